/*
 * Lays out and refreshes the weapon shack's outside page. Create adds four weapon-level buttons, a
 * count font, a 4 x 3 grid of grade pictures, one count text per column, the storage label, the
 * condition meter and the grab. Update shows them all, enables the level buttons while the keeper
 * is present, then calls Refresh. Refresh, which also runs every frame, keeps the condition meter,
 * the grab's enabled state, the shown grade pictures and the column counts in step with the
 * shack's stock record.
 */
#include "game/interface/YGInfoShackDetails.h"

#include <cstdio>

#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSprite.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoGrab.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelectWeaponLevel.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/ThingInfo.h"

namespace {

constexpr sRGB kShackDetailsKeyColour{255, 0, 255};
constexpr int32_t kColumnLeft = 79;
constexpr int32_t kColumnStep = 42;
constexpr int32_t kPictureTop = 69;
constexpr int32_t kCountLeft = 11;
constexpr int32_t kCountTop = 101;

// Each column's pictures by grade; the dope is the same at every grade.
const char* PictureFormat(int32_t column) {
  switch (column) {
    case 0:
      return "ifwlvl%d";
    case 1:
      return "ifw12%d";
    case 2:
      return "ifw10%d";
    default:
      return "ifwdope";
  }
}

}  // namespace

void YGInfoShackDetails::Create() {
  YGInfoBuildingDetails::Create();
  for (int32_t level = 0; level < kLevels; ++level) {
    LevelButtons[level] = new YGInfoSelectWeaponLevel(level);
    LevelButtons[level]->Create();
  }
  if (Engine != nullptr && Engine->FontList) {
    // Only with an engine and a font list; otherwise CountFont stays null and the count texts are
    // made with a null font.
    CountFont = Engine->FontList->ConfigureFont("IGFF8ZW", 9, 3, 1, -1);
    if (CountFont != nullptr) {
      CountFont->LoadFontCharacters(33, 95);
    }
  }
  char name[16] = "";
  for (int32_t column = 0; column < kColumns; ++column) {
    // Column 2 starts at 79 + 2 x 42 = 163. Its three grade pictures stack on that spot, and its
    // count text sits at 174, 101.
    const int32_t left = kColumnLeft + kColumnStep * column;
    for (int32_t grade = 0; grade < kGrades; ++grade) {
      LumoSprite* picture = AddPlainSprite(left, kPictureTop);
      if (picture != nullptr) {
        // Grades are stored 0 to 2 but named from 1, so column 1 at stored grade 1 loads "ifw122".
        std::snprintf(name, sizeof name, PictureFormat(column), static_cast<int>(grade + 1));
        picture->SetSequence(AppendInterfaceLook(*picture, name, 0, 0, -1));
      }
      GradePictures[column][grade] = picture;
    }
    CountTexts[column] = AddPage(left + kCountLeft, kCountTop, 20, 10, kShackDetailsKeyColour, CountFont);
    if (CountTexts[column] != nullptr && CountTexts[column]->Graphic != nullptr) {
      // The same key colour is set on the page and on its graphic, so that colour is keyed out of
      // the count text.
      CountTexts[column]->Graphic->SetSourceKey(kShackDetailsKeyColour);
    }
  }
  StorageLabel = new YGInfoLabel;
  // On failure the page keeps no label, and Update's ShowSprite is given null.
  if (!StorageLabel->Define(251, 75, "IFBIWEAPONSTORAGE")) {
    StorageLabel = nullptr;
  }
  ConditionMeter = AddPlainSprite(273, 101);
  Grab = new YGInfoGrab;
  Grab->Create();
}

void YGInfoShackDetails::Update() {
  YGInfoBuildingDetails::Update();
  ShowCondition();
  ShowSprite(ConditionMeter, true);
  const bool keeper = Subject != nullptr && Subject->HasQarvPart();
  for (YGInfoSelectWeaponLevel* button : LevelButtons) {
    if (button == nullptr) {
      continue;
    }
    // Without the keeper the buttons are not disabled here; they keep whatever state they had.
    if (keeper) {
      button->Enable();
    }
    ShowSprite(button, true);
  }
  ShowSprite(StorageLabel, true);
  ShowSprite(Grab, true);
  Refresh();
}

void YGInfoShackDetails::ShowCondition() {
  if (ConditionMeter == nullptr || Panel == nullptr || Subject == nullptr ||
      Subject->Info == nullptr) {
    return;
  }
  // The meter picture is chosen from the shack's hit points, scaled to the panel's number of meter
  // steps.
  LumoSequenceList* meter = Panel->GetHorizontalMeter(
      YGBuildingIcon::BarStep(Subject->Info->Hp, Panel->HorizontalMeterSteps));
  if (meter != nullptr && ConditionMeter->SequenceList != meter) {
    ConditionMeter->SetSequence(meter);
  }
}

// Any column past 2 reads the dope count. A thing with no shack record counts 0 in every column.
int32_t YGInfoShackDetails::ColumnCount(const YGThing& shack, int32_t column) {
  const auto* stock = shack.Info != nullptr ? shack.Info->AsShackInfo() : nullptr;
  if (stock == nullptr) {
    return 0;
  }
  switch (column) {
    case 0:
      return stock->WeaponCount;
    case 1:
      return stock->Ammo;
    case 2:
      return stock->Guns;
    default:
      return stock->Dope;
  }
}

void YGInfoShackDetails::Refresh() {
  if (Subject == nullptr || Subject->Info == nullptr) {
    return;
  }
  // Here the meter is re-read only while it animates; Update reads it on its own.
  if (ConditionMeter != nullptr && ConditionMeter->Animating) {
    ShowCondition();
  }
  if (Grab != nullptr) {
    const bool goods = YGInfoGrab::HasGoodsFor(*Subject);
    // Enable and Disable are called only when the state actually changes.
    if (goods && !Grab->Enabled) {
      Grab->Enable();
    } else if (!goods && Grab->Enabled) {
      Grab->Disable();
    }
  }
  const auto* stock = Subject->Info != nullptr ? Subject->Info->AsShackInfo() : nullptr;
  // Pictures stand for grades 1 to 3, so grade 0 or a missing record hides all of them.
  const int32_t grade = stock != nullptr ? stock->WeaponGrade : 0;
  for (int32_t column = 0; column < kColumns; ++column) {
    for (int32_t picture = 0; picture < kGrades; ++picture) {
      ShowSprite(GradePictures[column][picture], picture + 1 == grade);
    }
    const std::string count = Formatted("%d", ColumnCount(*Subject, column));
    // The text is rewritten when the count changed, and also whenever the count text is not
    // animating.
    if (count != CountsShown[column] ||
        (CountTexts[column] != nullptr && !CountTexts[column]->Animating)) {
      ShowText(CountTexts[column], CountsShown[column], count);
    }
  }
}
