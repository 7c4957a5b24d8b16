/*
 * Builds and refreshes the outside page of a building. Its widgets live in static members:
 * CreateBuildingWidgets makes them only while Icon is null, so the first page created makes the
 * set and later pages reuse it, and destroying any page nulls them again. Update fills the shared
 * widgets from the current Subject and hides the kind, money and state for a shack. The static
 * helpers for money, state, units inside, prices and texts are shared with the derived shop pages.
 */
#include "game/interface/YGInfoBuildingDetails.h"

#include <cstdio>
#include <iterator>

#include "framework/LumoPage.h"
#include "framework/LumoSprite.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelectAll.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ThingInfo.h"

LumoSprite* YGInfoBuildingDetails::Rule = nullptr;
YGInfoLabel* YGInfoBuildingDetails::TypeLabel = nullptr;
LumoPage* YGInfoBuildingDetails::NameText = nullptr;
YGInfoLabel* YGInfoBuildingDetails::GoodsLabel = nullptr;
LumoPage* YGInfoBuildingDetails::MoneyText = nullptr;
YGInfoLabel* YGInfoBuildingDetails::StateLabel = nullptr;
YGInfoLabel* YGInfoBuildingDetails::StateValue = nullptr;
YGBuildingIcon* YGInfoBuildingDetails::Icon = nullptr;
std::string YGInfoBuildingDetails::NameShown;
std::string YGInfoBuildingDetails::MoneyShown;

namespace {

constexpr sRGB kTextColour{0, 0, 0};

// The type label's pictures by building type 1-16; none for the types the
// logic does not report.
constexpr const char* kTypeNames[] = {"IFBIBUILDINGRESIDENTIAL",
                                      "IFBIBUILDINGCOMMERCIAL",
                                      "IFBIBUILDINGPUB",
                                      "IFBIBUILDINGDOPEHOUSE",
                                      "IFBIBUILDINGWEAPONSHOP",
                                      "IFBIBUILDINGWHOREHOUSE",
                                      "IFBIBUILDINGHOTEL",
                                      "IFBIBUILDINGSTRUCTURE",
                                      "IFBIBUILDINGPUBLIC",
                                      nullptr,
                                      nullptr,
                                      "IFBIBUILDINGBANK",
                                      "IFBIBUILDINGPOLICE",
                                      nullptr,
                                      "IFBIBUILDINGSHACK",
                                      "IFBIBUILDINGVEHICLE"};
// Indexed by the value StateOf returns, so its size is tied to kStates.
constexpr const char* kStateNames[YGInfoBuildingDetails::kStates] = {
    "IFBISTATEINTACT", "IFBISTATEOPENED", "IFBISTATETRASHED", "IFBISTATEREPAIRING"};

}  // namespace

// Type 1 is index 0, so type 16 gives IFBIBUILDINGVEHICLE; types 10, 11 and 14 give null, as does
// anything below 1 or above 16.
const char* YGInfoBuildingDetails::TypeLabelOf(int32_t buildingType) {
  if (buildingType < 1 || buildingType > static_cast<int32_t>(std::size(kTypeNames))) {
    return nullptr;
  }
  return kTypeNames[buildingType - 1];
}

YGInfoBuildingDetails::~YGInfoBuildingDetails() {
  ForgetBuildingWidgets();
}

void YGInfoBuildingDetails::Create() {
  YGInfoSelection::Create();
  CreateBuildingWidgets();
  IconLimit = kBuildingIcons;
  InsideFlag = true;
  SingleUnitFlag = false;
}

void YGInfoBuildingDetails::CreateBuildingWidgets() {
  // Icon is made last, so a non-null Icon means the set exists; with no panel nothing is made and
  // a later Create tries again.
  if (Panel == nullptr || Icon != nullptr) {
    return;
  }
  Rule = AddPlainSprite(22, 60);
  if (Rule != nullptr) {
    Rule->SetSequence(AppendInterfaceLook(*Rule, "linehor", 0, 0, -1));
  }
  TypeLabel = new YGInfoLabel;
  TypeLabel->Define(11, 68, nullptr);
  // One frame per table entry, nulls included, after Define's empty frame 0, so SetFrame(type)
  // picks that type's picture: type 3 is frame 3, IFBIBUILDINGPUB.
  for (const char* name : kTypeNames) {
    TypeLabel->AddFrame(name);
  }
  NameText = AddPage(18, 83, 120, 12, kTextColour, Font7O());
  GoodsLabel = new YGInfoLabel;
  GoodsLabel->Define(191, 75, "IFBIGOODS");
  MoneyText = AddPage(256, 78, 64, 14, kTextColour, Font9W());
  StateLabel = new YGInfoLabel;
  StateLabel->Define(191, 88, "IFBISTATE");
  StateValue = new YGInfoLabel;
  StateValue->Define(254, 88, kStateNames[0]);
  for (int32_t state = 1; state < kStates; ++state) {
    StateValue->AddFrame(kStateNames[state]);
  }
  Icon = new YGBuildingIcon;
  AddItem(Icon);
  Icon->Define(146, 65, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  Icon->PreventAnimation();
}

void YGInfoBuildingDetails::ForgetBuildingWidgets() {
  Rule = nullptr;
  TypeLabel = nullptr;
  NameText = nullptr;
  GoodsLabel = nullptr;
  MoneyText = nullptr;
  StateLabel = nullptr;
  StateValue = nullptr;
  Icon = nullptr;
  NameShown.clear();
  MoneyShown.clear();
}

void YGInfoBuildingDetails::Update() {
  YGInfoSelection::Update();
  if (Subject == nullptr) {
    return;
  }
  const int32_t type = Subject->GetBuildingType();
  // A shack shows its stock instead of the kind, money, state and icon.
  const bool shack = type == kShack;
  ShowSprite(Rule, true);
  if (TypeLabel != nullptr) {
    TypeLabel->SetFrame(type);
    ShowSprite(TypeLabel, !shack);
  }
  ShowSprite(GoodsLabel, !shack);
  // The money is written even for a shack, which keeps MoneyShown current, and the page is hidden
  // right after.
  ShowText(MoneyText, MoneyShown, Formatted("$ %i", MoneyOf(*Subject)));
  ShowSprite(MoneyText, !shack);
  ShowSprite(StateLabel, !shack);
  if (StateValue != nullptr) {
    StateValue->SetFrame(StateOf(*Subject));
    ShowSprite(StateValue, !shack);
  }
  if (Icon != nullptr) {
    // A shack's icon is enabled or disabled like any other, then left with no building.
    Icon->SetBuilding(Subject);
    const int32_t owner = Subject->Info != nullptr ? Subject->Info->Owner : 0;
    // Usable when the local player owns the building, or when it is unowned (owner 0, also used
    // without a record) and any of the player's units is inside.
    const bool usable = owner == LoadedLocalPlayer() || (owner == 0 && LocalUnitInside(*Subject, false));
    if (usable) {
      Icon->Enable();
    } else {
      Icon->Disable();
    }
    if (shack) {
      Icon->SetBuilding(nullptr);
    }
  }
  ShowSprite(SelectAll, true);
  if (shack) {
    ShowSprite(NameText, false);
  }
}

int32_t YGInfoBuildingDetails::MoneyOf(const YGThing& thing) {
  const auto* building = thing.Info != nullptr ? thing.Info->AsBuildingInfo() : nullptr;
  return building != nullptr ? building->Money : 0;
}

int32_t YGInfoBuildingDetails::StateOf(const YGThing& thing) {
  // A state the table has no picture for shows as intact.
  const int32_t state = AppearanceStateOf(thing);
  // Example: a state of 5 or -1 from AppearanceStateOf becomes 0, intact; 2 stays 2, trashed.
  return state >= 0 && state < kStates ? state : 0;
}

std::vector<YGThing*> YGInfoBuildingDetails::SelectedInside(const YGThing& thing) {
  std::vector<YGThing*> selected;
  for (YGThing* unit : YGInfoPanel::InsideList(&thing)) {
    if (unit != nullptr && unit->IsSelected()) {
      selected.push_back(unit);
    }
  }
  return selected;
}

bool YGInfoBuildingDetails::LocalUnitInside(const YGThing& thing, bool leadersOnly) {
  const int32_t player = LoadedLocalPlayer();
  for (YGThing* unit : YGInfoPanel::InsideList(&thing)) {
    // Skips nulls, things without a record, non-units and other players' units; with leadersOnly
    // false the first remaining unit answers true, otherwise only a leader does.
    if (unit == nullptr || unit->Info == nullptr || !unit->Info->IsUnit() ||
        unit->Info->Owner != player) {
      continue;
    }
    if (!leadersOnly || unit->Info->IsLeader()) {
      return true;
    }
  }
  return false;
}

void YGInfoBuildingDetails::ShowText(LumoPage* page, std::string& shown, const std::string& text) {
  // With no page the text is still kept in shown, so the stored text stays in step even when the
  // widget is missing.
  if (page == nullptr) {
    shown = text;
    return;
  }
  page->ClearPage();
  page->WriteFormatted("%s", text.c_str());
  shown = text;
  ShowSprite(page, true);
}

void YGInfoBuildingDetails::ShowPrice(LumoPage* page, std::string& shown, int32_t price) {
  // Example: a price of 40 shows "$40"; 0 or a negative price clears shown and hides the page.
  if (price > 0) {
    ShowText(page, shown, Formatted("$%d", price));
    return;
  }
  shown.clear();
  ShowSprite(page, false);
}

std::string YGInfoBuildingDetails::Formatted(const char* format, int32_t value) {
  char text[32] = "";
  // The value is passed as int to match %i and %d; a result longer than 31 characters is cut by
  // snprintf.
  std::snprintf(text, sizeof text, format, static_cast<int>(value));
  return text;
}
