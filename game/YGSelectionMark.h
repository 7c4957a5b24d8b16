#pragma once

#include "framework/LumoSprite.h"

class ThingInfo;
class YGSelectionResource;

// The circle under a selected thing: colour 1, size 0, its step chosen by the
// thing's hit points. The circle is picked again only when the hit points
// changed since the last pick.
class YGSelectionMark : public LumoSprite {
 public:
  // The thing's record (owned by the logic) and the level's selection
  // circles; both outlive the mark.
  YGSelectionMark(const ThingInfo* thing, const YGSelectionResource* circles);

  const char* GetClassName() const override;
  // The shown circle belongs to the selection resource.
  void DoFree() override;
  // Shows the circle of the kept hit points and starts animating.
  void OnPopulate() override;
  // Picks the circle again when the thing's hit points changed.
  void OnSelectFrame() override;

  static constexpr int32_t kCircleColour = 1;
  static constexpr int32_t kCircleSize = 0;

  const ThingInfo* Thing = nullptr;
  const YGSelectionResource* Circles = nullptr;
  float Hp = 1.0f;  // the value the circle shows

 private:
  void ShowCircle();
};
