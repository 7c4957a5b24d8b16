#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoPage;
class LumoSequenceList;
class YGThing;

// A unit's portrait on the selection and building pages, with a health
// meter, the unit's weapon level and its arrest, cup and flirt marks, all
// attached so that they move with it. A left click is the level's thing
// click on the unit; a right click selects the units of its type among the
// page's things.
//
// The thing is a view of the running level; views live as long as the
// level, which frees the info panel first.
class YGInfoIcon : public LumoSprite {
 public:
  // Places of the attached parts, from the icon.
  static constexpr int32_t kMeterLeft = 30;
  static constexpr int32_t kCupLeft = 16;
  static constexpr int32_t kCupTop = 11;
  static constexpr int32_t kFlirtTop = 19;
  // The unit status bits the marks show.
  static constexpr uint32_t kArrestedBit = 1u << 10;
  static constexpr uint32_t kCupBit = 1u << 11;
  static constexpr uint32_t kFlirtBit = 1u << 20;

  YGInfoIcon() = default;

  void OnAbortReferenceTo(LumoObject* other) override;
  const char* GetClassName() const override { return "YGInfoIcon"; }
  // The meter, the marks and the level text, attached and hidden; input on.
  void OnPopulate() override;
  // Meter, portrait and marks follow the thing while the icon shows.
  void OnSelectFrame() override;
  bool OnMouseClick(tInputEvent* event) override;

  // The thing to show (none hides the icon). Nothing changes while the
  // thing and its weapon level are those shown.
  void SetThing(YGThing* thing);
  // The level's thing-click flags of an icon click: Shift and Control one
  // bit up, Alt kept, and the left button.
  static uint32_t ClickFlags(uint32_t eventFlags);
  // The click's action for its event flags.
  void Clicked(uint32_t eventFlags);

  YGThing* Thing = nullptr;
  int32_t ShownLevel = -1;  // the thing's weapon level as last shown
  bool Emphasis = false;    // a selected thing shows the emphasised portrait
  LumoSprite* HealthMeter = nullptr;
  LumoSprite* ArrestMark = nullptr;
  LumoPage* LevelText = nullptr;
  LumoSprite* CupMark = nullptr;
  LumoSprite* FlirtMark = nullptr;
  bool ArrestShown = false;
  bool CupShown = false;
  bool FlirtShown = false;

 private:
  LumoSprite* MakeMark(const char* name, int32_t dx, int32_t dy);
  void SelectByType(uint32_t eventFlags);
};
