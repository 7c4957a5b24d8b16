/*
 * Runs the whore house's inside page and its two order buttons. Create makes the frame and the
 * scroll selection, then, once per page, the pleasure and escort buttons, the quality arrows,
 * pictures, captions, texts and six stat bars. ChangeQuality clamps Quality and lays the page out
 * again. Update fills the unit list, shows the current unit's name and stats, and shows the prices
 * from kQualityTable. It enables each buy button only if the local player's money covers the price
 * that button shows. On a press, the buttons look the page up through the panel and hand buy
 * orders for the local player.
 */
#include "game/interface/YGInfoSexInternals.h"

#include <algorithm>

#include "base/DebugFormat.h"
#include "framework/LumoSprite.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/YGChickScroll.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoStatBar.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/OrderBuilders.h"

namespace {

// The buttons look the page up on each press rather than storing it.
YGInfoSexInternals* SexPage() {
  return InfoPageAs<YGInfoSexInternals>(YGInfoPanel::kSexInternals);
}

// The escorts or suits a house still has; 0 for a thing without a
// building record.
int32_t StockOf(const YGThing* house) {
  // Only a thing whose record converts to a building record has stock; any missing link yields 0.
  const auto* building = house != nullptr && house->Info != nullptr ? house->Info->AsBuildingInfo() : nullptr;
  return building != nullptr ? building->SuitChick : 0;
}

YGChickScroll* MakeQualityArrow(YGInfoSexInternals* page, int32_t direction, int32_t left, const char* normal,
                                const char* hot, const char* pressed) {
  auto* arrow = new YGChickScroll(page, direction);
  YGInfoFiller::AddItem(arrow);
  // Both arrows share top 94 and differ only in their left edge: 11 backwards, 40 forwards.
  arrow->Define(left, 94, true, normal, hot, nullptr, pressed, "bttsmall", nullptr);
  arrow->PreventAnimation();
  return arrow;
}

}  // namespace

// ---- The buttons ----

bool YGInfoFuckButton::OnMouseDown(tInputEvent*) {
  // A disabled button or a missing page still reports the press as handled.
  YGInfoSexInternals* page = SexPage();
  if (!Enabled || page == nullptr) {
    return true;
  }
  YGThing* unit = page->CurrentUnit();
  if (unit != nullptr && page->Subject != nullptr) {
    // No order is sent without both a current unit and a house; the order names each of them by
    // its info id.
    Hand(GenerateBuyPleasureUnitOrder(LoadedLocalPlayer(), InfoThingId(page->Subject), InfoThingId(unit)));
  }
  return true;
}

bool YGHireEscortButton::OnMouseDown(tInputEvent*) {
  YGInfoSexInternals* page = SexPage();
  if (!Enabled || page == nullptr) {
    return true;
  }
  if (page->Subject != nullptr) {
    // The escort order carries the page's Quality index, not a price.
    Hand(GenerateBuyWhoreOrder(LoadedLocalPlayer(), InfoThingId(page->Subject), page->Quality));
  }
  return true;
}

// ---- The page ----

void YGInfoSexInternals::Create() {
  CreateFrame("ifbttcluba", "ifbttclubb", nullptr);
  YGInfoScrollSelection::Create();
  // Create may run again on the same page. A made pleasure button means the rest exists too, so
  // nothing is made twice; the frame and scroll selection are still set up each time.
  if (PleasureButton != nullptr) {
    return;
  }
  PleasureButton = new YGInfoFuckButton;
  PleasureButton->DefineOrder(153, 94, true, "ifsbttfcka", "ifsbttfckb", "ifsbttfckc", "ifsbttfuck");
  PleasurePriceText.Create(152, 84, 30, 10, Font7W());
  constexpr const char* kEscortNames[kQualities] = {"ifup11a", "ifup11b", "ifup11c"};
  for (int32_t quality = 0; quality < kQualities; ++quality) {
    // The three pictures share one place; Update shows only the chosen quality's.
    EscortPictures[quality] = AddInfoPicture(kEscortNames[quality], 63, 25);
  }
  QualityBackwards = MakeQualityArrow(this, -1, 11, "ifwscrlla", "ifwscrllb", "ifwscrllc");
  QualityForwards = MakeQualityArrow(this, 1, 40, "ifwscrlra", "ifwscrlrb", "ifwscrlrc");
  EscortButton = new YGHireEscortButton;
  EscortButton->DefineOrder(14, 29, true, "bttreca", "bttrecb", "bttrecc", "bttlarge");
  EscortPriceText.Create(16, 45, 40, 10, Font7W());
  AvailableText.Create(31, 57, 25, 10, Font7W());
  Captions[0] = AddInfoPicture("IFBIHQUALITY", 7, 64);
  Captions[1] = AddInfoPicture("IFBIHFLIRTS", 7, 74);
  Captions[2] = AddInfoPicture("IFBIHENDURANCE", 7, 84);
  FlirtsText.Create(51, 74, 6, 10, Font7W());
  EnduranceText.Create(51, 83, 12, 10, Font7W());
  struct Bar {
    const char* caption;
    int32_t stat;
  };
  // Stat indices follow YGInfoStatBar::StatValue: 0 health, 1 consciousness, 2 fear, 3 anger, 6
  // loyalty, 7 stamina. Carefulness and boredom are left out.
  static constexpr Bar kBars[kStatBars] = {{"IFBIHSTATHEALTH", 0}, {"IFBIHSTATCONSC", 1},   {"IFBIHSTATFEAR", 2},
                                           {"IFBIHSTATANGER", 3},  {"IFBIHSTATLOYALTY", 6}, {"IFBIHSTATSTAMINA", 7}};
  for (int32_t index = 0; index < kStatBars; ++index) {
    StatBars[index] = new YGInfoStatBar(kBars[index].caption, kBars[index].stat);
    AddItem(StatBars[index]);
    StatBars[index]->Populate();
    // The bars are stacked 11 pixels apart, so the sixth sits at top 85.
    StatBars[index]->SetPosition(230, 30 + 11 * index);
    StatBars[index]->PreventAnimation();
  }
}

void YGInfoSexInternals::ChangeQuality(int32_t step) {
  // Quality 2 with step +1 stays 2, and 0 with -1 stays 0; Update runs even when nothing changed.
  Quality = std::clamp(Quality + step, 0, kQualities - 1);
  Update();
}

void YGInfoSexInternals::Update() {
  // Any exception is logged and then rethrown, so the caller still sees it.
  try {
    ShowFrame();
    FillUnitList(false);
    YGInfoScrollSelection::Update();
    const int32_t money = YGInfoOrderButton::Money();
    // Clamped again in case Quality was written directly. Quality 1 shows price 500, 4 flirts and
    // endurance 45.
    const tQuality& quality = kQualityTable[std::clamp(Quality, 0, kQualities - 1)];
    SetTitleLeft("IFBIHTITLEFT");
    SetTitleMid("IFBIHTITMID");
    ShowItem(PleasureButton, true);
    PleasurePriceText.Show(InfoFormat("$%d", static_cast<int>(kPleasurePrice)));
    ShowItem(EscortButton, true);
    // The buttons test the prices they show.
    if (money >= quality.price) {
      EscortButton->Enable();
    } else {
      EscortButton->Disable();
    }
    YGThing* unit = CurrentUnit();
    if (unit != nullptr) {
      SetTitleRight(unit->GetName());
      for (YGInfoStatBar* bar : StatBars) {
        bar->SetThing(unit);
        ShowItem(bar, true);
      }
    } else {
      // With no unit the stat bars are hidden but keep their last thing.
      SetTitleRight(nullptr);
      for (YGInfoStatBar* bar : StatBars) {
        ShowItem(bar, false);
      }
    }
    // Pleasure needs both a unit and 25 money; the escort button is tested against the quality
    // price alone.
    if (unit != nullptr && money >= kPleasurePrice) {
      PleasureButton->Enable();
    } else {
      PleasureButton->Disable();
    }
    for (LumoSprite* caption : Captions) {
      ShowItem(caption, true);
    }
    EscortPriceText.Show(InfoFormat("$%d", static_cast<int>(quality.price)));
    // Shown as the house's stock over the fixed 5, for example 3/5.
    AvailableText.Show(InfoFormat("%d/%d", static_cast<int>(StockOf(Subject)), static_cast<int>(kStock)));
    FlirtsText.Show(InfoFormat("%d", static_cast<int>(quality.flirts)));
    EnduranceText.Show(InfoFormat("%d", static_cast<int>(quality.endurance)));
    for (int32_t index = 0; index < kQualities; ++index) {
      ShowItem(EscortPictures[index], index == Quality);
    }
    ShowItem(QualityBackwards, true);
    ShowItem(QualityForwards, true);
    // Both arrows are enabled first, then the one at an end is disabled; with three qualities,
    // quality 1 leaves both enabled.
    QualityBackwards->Enable();
    QualityForwards->Enable();
    if (Quality == 0) {
      QualityBackwards->Disable();
    }
    if (Quality == kQualities - 1) {
      QualityForwards->Disable();
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoSexInternals::Update()\n");
    throw;
  }
}
