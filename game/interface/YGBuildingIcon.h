#pragma once

#include <cstdint>

#include "framework/LumoButton.h"

class LumoSequenceList;
class LumoSoundNode;
class LumoSprite;
class YGThing;

// The button of the building and vehicle pages that opens the building's
// inside page: it shows the building's own picture (by building type, lit
// while the pointer is over it) with a hit-point bar under it, and says the
// building's own sound when it opens. The training script may refuse it;
// a refused press does nothing at all, not even the sound, so the button
// has no click sound of its own and plays the building's after the gate.
class YGBuildingIcon : public LumoButton {
 public:
  static constexpr int32_t kBuildingTypes = 17;  // 0 to 16
  // The hit-point bar's place from the icon's corner, pixels.
  static constexpr int32_t kBarLeft = 7;
  static constexpr int32_t kBarTop = 42;
  static constexpr uint32_t kFramesPerPulse = 24;

  YGBuildingIcon() = default;

  const char* GetClassName() const override { return "YGBuildingIcon"; }
  // Takes input; makes the hit-point bar (hidden, beside the icon in its
  // owner) and the looks and sounds of every building type.
  void OnPopulate() override;
  // The hit-point bar follows the building's hit points while the icon
  // shows.
  void OnSelectFrame() override;
  // Asks the training script; when it agrees, plays the building's sound
  // and shows the building's inside page.
  void OnExecute() override;
  void DoAbortReferenceTo(LumoObject* other) override;

  // The building shown (none stops the icon): its type's looks and sound
  // (a vehicle has type 0's looks and no sound), and the icon shows.
  void SetBuilding(YGThing* thing);
  // The bar picture for a fill of hit points (0 to 1) among steps pictures.
  static int32_t BarStep(float hitPoints, int32_t steps);

  YGThing* Building = nullptr;                         // a view of the running level
  LumoSprite* Bar = nullptr;                           // referenced; an item of the icon's owner
  LumoSequenceList* NormalLooks[kBuildingTypes] = {};  // items of the icon
  LumoSequenceList* HotLooks[kBuildingTypes] = {};
  LumoSoundNode* Sounds[kBuildingTypes] = {};  // referenced
  LumoSoundNode* CurrentSound = nullptr;       // one of Sounds, or none

 private:
  // The building's type as the looks are indexed: 0 for a vehicle and for
  // types outside the table.
  int32_t LookType() const;
  void ShowLooksOf(int32_t type);
  void HideBar();
};
