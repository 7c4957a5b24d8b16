#pragma once

#include "framework/LumoCell.h"
#include "framework/LumoPage.h"

class LumoFontNode;
class LumoGraphicNode;
class YGScrolltjePage;

// The credits scroller: a cell whose text page climbs by itself over a
// picture.
class YGScrolltje : public LumoCell {
 public:
  static constexpr int32_t kVirtualWidth = 355;
  static constexpr int32_t kVirtualHeight = 2000;

  YGScrolltje();
  ~YGScrolltje() override;
  YGScrolltje(const YGScrolltje&) = delete;
  YGScrolltje& operator=(const YGScrolltje&) = delete;

  const char* GetClassName() const override;
  // Showing or hiding the scroller shows or hides both pages.
  void DoForceAnimation() override;
  void DoPreventAnimation() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // Lays out the text page in the font and the picture page with the
  // picture, both items of the scroller (the text above the picture), both
  // hidden.
  void Build(LumoFontNode* font, LumoGraphicNode* picture);

  // Items of the scroller, referenced.
  YGScrolltjePage* TextPage = nullptr;
  LumoPage* PicturePage = nullptr;
  LumoGraphicNode* Picture = nullptr;  // not owned
};
