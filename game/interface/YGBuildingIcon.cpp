/*
 * A button showing a building's type picture with a hit-point bar beside it. OnPopulate builds
 * each type's normal and lit looks ("IFBI<nn>" and "IFBI<nn>S") and its sound, once. SetBuilding
 * picks the type's looks and sound. OnSelectFrame keeps the bar's picture in step with the
 * building's Hp each frame. OnExecute passes the tutorial's gate before it plays the sound and
 * opens the inside page. DoAbortReferenceTo clears the Bar and sound pointers when those objects
 * go away.
 */
#include "game/interface/YGBuildingIcon.h"

#include <algorithm>
#include <cstdio>

#include "framework/LumoSequenceList.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/ThingInfo.h"

void YGBuildingIcon::OnPopulate() {
  LumoButton::OnPopulate();
  SetInput(true);
  // The bar is made in the icon's parent, not in the icon, and is placed at the icon's corner plus
  // the bar offsets.
  if (Bar == nullptr && parent != nullptr) {
    auto* bar = new LumoSprite;
    parent->Append(bar);
    bar->Populate();
    bar->SetPosition(Left + kBarLeft, Top + kBarTop);
    bar->PreventAnimation();
    Keep(Bar, static_cast<LumoSprite*>(bar));
  }
  char name[24] = "";
  for (int32_t type = 0; type < kBuildingTypes; ++type) {
    // Type 3, for example, gives "IFBI03".
    std::snprintf(name, sizeof name, "IFBI%02d", static_cast<int>(type));
    if (NormalLooks[type] == nullptr) {
      // Looks that already exist are kept, so populating again adds no duplicates.
      NormalLooks[type] = AppendInterfaceLook(*this, name, 0, 0, -1);
    }
    if (SoundList != nullptr && Sounds[type] == nullptr) {
      Keep(Sounds[type], dynamic_cast<LumoSoundNode*>(SoundList->GetLoaded(name)));
    }
  }
  for (int32_t type = 0; type < kBuildingTypes; ++type) {
    std::snprintf(name, sizeof name, "IFBI%02dS", static_cast<int>(type));
    if (HotLooks[type] == nullptr) {
      LumoSequenceList* look = AppendInterfaceLook(*this, name, 0, 0, -1);
      // A missing graphic leaves the new sequence with no first frame; such a sequence is dropped
      // rather than kept empty.
      if (look != nullptr && look->first == nullptr) {
        // A type without a lit picture stays plain under the pointer.
        DestroyObject(look);
        look = nullptr;
      }
      // Without a lit picture, the hot look is the normal one.
      HotLooks[type] = look != nullptr ? look : NormalLooks[type];
    }
  }
}

void YGBuildingIcon::DoAbortReferenceTo(LumoObject* other) {
  LumoButton::DoAbortReferenceTo(other);
  if (static_cast<LumoObject*>(Bar) == other) {
    Bar = nullptr;
  }
  for (LumoSoundNode*& sound : Sounds) {
    if (static_cast<LumoObject*>(sound) == other) {
      // CurrentSound points into Sounds, so it is cleared together with the entry, leaving no
      // pointer to the lost node.
      if (CurrentSound == sound) {
        CurrentSound = nullptr;
      }
      sound = nullptr;
    }
  }
}

int32_t YGBuildingIcon::LookType() const {
  if (Building == nullptr || Building->Info == nullptr || Building->Info->IsVehicle()) {
    return 0;
  }
  const int32_t type = Building->GetBuildingType();
  // Building types outside 0 to 16 use type 0's looks.
  return type >= 0 && type < kBuildingTypes ? type : 0;
}

void YGBuildingIcon::ShowLooksOf(int32_t type) {
  SetNormalLook(NormalLooks[type]);
  SetHotLook(HotLooks[type]);
  UpdateLookAtCursor();
}

void YGBuildingIcon::HideBar() {
  if (Bar != nullptr) {
    Bar->PreventAnimation();
  }
}

void YGBuildingIcon::SetBuilding(YGThing* thing) {
  Building = thing;
  if (thing == nullptr) {
    HideBar();
    PreventAnimation();
    return;
  }
  const int32_t type = LookType();
  const bool vehicle = thing->Info != nullptr && thing->Info->IsVehicle();
  // A vehicle shows type 0's looks but plays no sound.
  CurrentSound = vehicle ? nullptr : Sounds[type];
  ShowLooksOf(type);
  ForceAnimation();
}

int32_t YGBuildingIcon::BarStep(float hitPoints, int32_t steps) {
  if (steps < 1) {
    return 0;
  }
  // With 5 steps, Hp 0.6 gives a fill of 2.4 and picture 2, and Hp 1.0 gives picture 4. Hp above 1
  // is capped at picture 4. Hp of 0, negative or NaN fails the test below and gives 0.
  const float fill = hitPoints * static_cast<float>(steps - 1);
  if (!(fill > 0.0f)) {
    return 0;
  }
  return std::min(static_cast<int32_t>(std::min(fill, static_cast<float>(steps - 1))), steps - 1);
}

void YGBuildingIcon::OnSelectFrame() {
  LumoButton::OnSelectFrame();
  if (Bar == nullptr || Building == nullptr || Building->Info == nullptr || !Animating ||
      InfoPanel == nullptr) {
    return;
  }
  LumoSequenceList* picture =
      InfoPanel->GetHorizontalMeter(BarStep(Building->Info->Hp, InfoPanel->HorizontalMeterSteps));
  if (picture == nullptr) {
    // Without a meter picture for the step, the bar is hidden instead of showing a stale picture.
    HideBar();
    return;
  }
  if (Bar->SequenceList != picture) {
    Bar->SetSequence(picture);
  }
  if (!Bar->Animating) {
    Bar->ForceAnimation();
  }
}

void YGBuildingIcon::OnExecute() {
  LumoButton::OnExecute();
  YGThing* building = Building;
  if (building == nullptr) {
    return;
  }
  // A refused press returns before the sound and the page, so it has no effect at all.
  if (Tutorial != nullptr && !Tutorial->AllowBuildingIcon(building)) {
    return;
  }
  if (CurrentSound != nullptr) {
    CurrentSound->Play(this);
  }
  if (InfoPanel == nullptr) {
    return;
  }
  InfoPanel->ShowThing(building, true);
  // The looks are reapplied from the current Building after the page has been shown.
  ShowLooksOf(LookType());
  InfoPanel->ShowSelection();
}
