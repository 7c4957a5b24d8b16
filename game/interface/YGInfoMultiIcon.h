#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/LumoSprite.h"

class LumoPage;
class YGThing;

// One unit type's group on the selection and building pages when they hold
// more things than icons: the type's portrait, the count of the group (and
// in the inside mode of the selected ones among them) and the cup mark
// while a selected one carries the cup. Clicks select within the group.
//
// The things are views of the running level; views live as long as the
// level, which frees the info panel first.
class YGInfoMultiIcon : public LumoSprite {
 public:
  static constexpr int32_t kTextTop = 31;
  static constexpr int32_t kTextWidth = 29;
  static constexpr int32_t kTextHeight = 12;
  static constexpr int32_t kCupTop = 9;

  explicit YGInfoMultiIcon(int32_t code);

  void OnAbortReferenceTo(LumoObject* other) override;
  const char* GetClassName() const override { return "YGInfoMultiIcon"; }
  // The count text and the cup mark, attached and hidden; input on.
  void OnPopulate() override;
  // The counts and the portrait follow the group while the icon shows.
  void OnSelectFrame() override;
  bool OnMouseClick(tInputEvent* event) override;

  // Empties the group; the next frame writes its counts again.
  void ClearThings();
  void AddThing(YGThing* thing);
  // The click's action for its event flags.
  void Clicked(uint32_t eventFlags);

  int32_t Code = 0;  // the group's unit type
  std::vector<YGThing*> Things;
  int32_t ShownTotal = -1;
  int32_t ShownSelected = -1;
  bool Mode = false;  // with selected things: "selected/total" and the emphasised portrait
  LumoPage* CountText = nullptr;
  LumoSprite* CupMark = nullptr;
  std::string CountShown;  // what the count text shows
};
