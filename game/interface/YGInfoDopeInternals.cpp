/*
 * Runs the dope house's inside page, which shows the player's units inside one at a time, the dope
 * a leader holds, three doses to choose from and a buy button. A dose button stores itself as the
 * page's ChosenDose and runs Update again. The buy button reads ChosenDose and the current unit
 * and hands a buy order for that dose. Update lays the whole page out from scratch and records
 * UnitShown and DopeShown. Refresh compares those against the current state and calls Update only
 * when either has changed.
 */
#include "game/interface/YGInfoDopeInternals.h"

#include "base/DebugFormat.h"
#include "framework/LumoSprite.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

namespace {

// The buttons hold no pointer to their page, so they reach it through the panel's dope-inside
// slot; it can be null.
YGInfoDopeInternals* DopePage() {
  return InfoPageAs<YGInfoDopeInternals>(YGInfoPanel::kDopeInternals);
}

}  // namespace

// ---- The buttons ----

bool YGInfoDopeButton::OnMouseDown(tInputEvent*) {
  YGInfoDopeInternals* page = DopePage();
  // A disabled button or a missing page does nothing, but the click still answers true, as every
  // path here does.
  if (!Enabled || page == nullptr) {
    return true;
  }
  // Running Update after choosing makes the dose text, the price and the buy button's state follow
  // the new dose at once.
  page->ChosenDose = this;
  page->Update();
  return true;
}

bool YGInfoBuyDope::OnMouseDown(tInputEvent*) {
  YGInfoDopeInternals* page = DopePage();
  // With no dose chosen there is no amount to buy, so a click does nothing.
  if (!Enabled || page == nullptr || page->ChosenDose == nullptr) {
    return true;
  }
  YGThing* unit = page->CurrentUnit();
  // The order needs the ids of both the house and the unit; the amount is the chosen dose's, so
  // 10, 20 or 30.
  if (unit != nullptr && page->Subject != nullptr) {
    Hand(GenerateBuyDopeLeaderOrder(LoadedLocalPlayer(), InfoThingId(page->Subject), InfoThingId(unit),
                                    page->ChosenDose->Amount));
  }
  return true;
}

// ---- The page ----

int32_t YGInfoDopeInternals::DopeOf(const YGThing* unit) {
  // Null things, things without info and non-leaders all give 0, so Refresh can compare any
  // current unit the same way.
  if (unit == nullptr || unit->Info == nullptr || !unit->Info->IsLeader()) {
    return 0;
  }
  const auto* leader = unit->Info->AsLeaderInfo();
  return leader != nullptr ? leader->DopeDoses : 0;
}

void YGInfoDopeInternals::Create() {
  // Create can run more than once: the three base parts are built on every call, but the page's
  // own buttons and texts only on the first, which a non-null BuyButton marks.
  YGInfoBuildingInternals::Create();
  YGInfoScrollSelection::Create();
  YGInfoUnitData::Create();
  if (BuyButton != nullptr) {
    return;
  }
  BuyButton = new YGInfoBuyDope;
  BuyButton->DefineOrder(15, 27, true, "ifwbttbuya", "ifwbttbuyb", "ifwbttbuyc", "bttlarge");
  struct Dose {
    int32_t left;
    int32_t amount;
    const char* normal;
    const char* lit;
  };
  // The lefts are 10, 43 and 77, all at top 79; the lit graphic serves both for the button's
  // second and third looks.
  static constexpr Dose kDoseButtons[kDoses] = {
      {10, 10, "ifddope1a", "ifddope1b"}, {43, 20, "ifddope2a", "ifddope2b"}, {77, 30, "ifddope3a", "ifddope3b"}};
  for (int32_t index = 0; index < kDoses; ++index) {
    const Dose& dose = kDoseButtons[index];
    DoseButtons[index] = new YGInfoDopeButton(dose.amount);
    DoseButtons[index]->DefineOrder(dose.left, 79, true, dose.normal, dose.lit, dose.lit, "bttlarge");
  }
  PriceText.Create(50, 29, 40, 10, Font7W());
  DoseText.Create(50, 41, 40, 10, Font7W());
  AmountCaption = AddInfoPicture("IFBIDSELAMOUNT", 7, 66);
  PossessionCaption = AddInfoPicture("IFBIDCURPOSSESSION", 112, 28);
  DopeText.Create(190, 29, 24, 10, Font7W());
  MostCaption = AddInfoPicture("IFBIDDOPEMAX", 112, 76);
}

void YGInfoDopeInternals::Update() {
  try {
    // When FillUnitList answers false, the rest of the layout is skipped and the page stays as it
    // was.
    if (!FillUnitList(true)) {
      return;
    }
    ShowFrame();
    YGInfoScrollSelection::Update();
    YGThing* unit = CurrentUnit();
    // Recording the unit and its dope here is what lets Refresh notice later changes.
    UnitShown = unit;
    DopeShown = DopeOf(unit);
    const bool withUnit = unit != nullptr;
    SetTitleMid(withUnit ? "IFBIDTITMID" : nullptr);
    ShowItem(PossessionCaption, withUnit);
    ShowItem(AmountCaption, withUnit);
    ShowItem(MostCaption, withUnit);
    if (withUnit) {
      DopeText.Show(InfoFormat("%d", static_cast<int>(DopeShown)));
    } else {
      DopeText.Hide();
    }
    SetTitleLeft("IFBIDTITLEFT");
    for (YGInfoDopeButton* dose : DoseButtons) {
      ShowItem(dose, true);
    }
    ShowItem(BuyButton, true);
    // The buy button starts disabled and the texts start hidden; each is turned back on below only
    // when its own condition holds.
    BuyButton->Disable();
    PriceText.Hide();
    DoseText.Hide();
    if (ChosenDose != nullptr) {
      DoseText.Show(InfoFormat("%d", static_cast<int>(ChosenDose->Amount)));
      if (withUnit) {
        const int32_t price = GetDopeCost(ChosenDose->Amount);
        PriceText.Show(InfoFormat("$%d", static_cast<int>(price)));
        const bool leader = unit->Info->IsLeader();
        // The unit needs enough money, and a leader also needs to be below kMostDope. A leader
        // holding 99 can't buy even with money, because 99 < 99 is false; a leader holding 98 can,
        // whatever the dose.
        if (price <= YGInfoOrderButton::Money() && (!leader || DopeShown < kMostDope)) {
          BuyButton->Enable();
        }
      }
    }
    // Unit is set before the unit-data base updates, so that part describes the same unit as the
    // rest of the page.
    Unit = unit;
    YGInfoUnitData::Update();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoDopeInternals::Update()\n");
    throw;
  }
}

void YGInfoDopeInternals::Refresh() {
  YGThing* unit = CurrentUnit();
  // For example, after a buy raises a leader's dope from 10 to 30, DopeOf no longer matches
  // DopeShown and the page is laid out again.
  if (unit != UnitShown || DopeOf(unit) != DopeShown) {
    Update();
  }
}
