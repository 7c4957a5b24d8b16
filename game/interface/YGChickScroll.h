#pragma once

#include <cstdint>

#include "framework/LumoButton.h"

class YGInfoSexInternals;

// An arrow of the whore-house inside page: steps the page's escort quality
// one way.
class YGChickScroll : public LumoButton {
 public:
  // The page lives as long as the panel whose item the arrow is.
  YGChickScroll(YGInfoSexInternals* page, int32_t direction);

  const char* GetClassName() const override { return "YGChickScroll"; }
  void OnExecute() override;

  YGInfoSexInternals* Page = nullptr;
  int32_t Direction = 1;  // +1 forwards, -1 backwards
};
