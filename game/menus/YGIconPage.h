#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

// A badge on the identity page: a page showing one named picture of the
// menus (a shirt, or a team's badge) at the picture's own size. It takes no
// input.
class YGIconPage : public LumoPage {
 public:
  // The side of a badge picture, in pixels.
  static constexpr int32_t kIconSide = 98;

  const char* GetClassName() const override;
  // Places the page and shows the named picture (of the current graphic
  // folder when the level's list has not loaded it yet); without one the
  // page is an empty canvas.
  void DefineIcon(int32_t left, int32_t top, const char* name);
  // Whether a picture was found and it is a badge's 98 x 98 pixels.
  bool HasIconSize() const;
};
