/*
 * Runs the info panel: populating lays the backs, fills the picture tables with endless one-frame
 * sequences, makes one page object per tPage slot and a title cell, then starts on the selection.
 * Each frame, an inside page whose building changed state turns to the outside page, the current
 * page refreshes, and a set RefreshFlag hides the items and rebuilds that page. ShowThing,
 * ShowSelection and SelectPage route a subject to a slot by building type and the inside flag
 * through Choose. OnFree and the destructor both release pages and tables; the tables' slots are
 * nulled as they go, so releasing twice destroys nothing twice.
 */
#include "game/interface/YGInfoPanel.h"

#include <cstdio>
#include <set>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoBuildingInternals.h"
#include "game/interface/YGInfoDopeDetails.h"
#include "game/interface/YGInfoDopeInternals.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPubDetails.h"
#include "game/interface/YGInfoPubInternals.h"
#include "game/interface/YGInfoScrollSelection.h"
#include "game/interface/YGInfoSelection.h"
#include "game/interface/YGInfoSexDetails.h"
#include "game/interface/YGInfoSexInternals.h"
#include "game/interface/YGInfoShackDetails.h"
#include "game/interface/YGInfoSuitInternals.h"
#include "game/interface/YGInfoUnitData.h"
#include "game/interface/YGInfoUnitDetails.h"
#include "game/interface/YGInfoVehicleDetails.h"
#include "game/interface/YGInfoWeaponDetails.h"
#include "game/interface/YGInfoWeaponInternals.h"
#include "game/interface/YGPanelBack.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

// The destructor clears this only when it still points at the panel being destroyed.
YGInfoPanel* InfoPanel = nullptr;

namespace {

// Building types of the page switch.
constexpr int32_t kPub = 3;
constexpr int32_t kDopeHouse = 4;
constexpr int32_t kWeaponShop = 5;
constexpr int32_t kWhoreHouse = 6;
constexpr int32_t kHotel = 7;
constexpr int32_t kShack = 15;

// The title cell lies inside the panel's top edge.
constexpr int32_t kTitleInset = 10;
constexpr int32_t kPanelTitleTop = 4;
constexpr int32_t kTitleHeight = 9;

// A table entry: one named picture, endless.
LumoSequenceList* TableSequence(const char* name) {
  auto* sequence = new LumoSequenceList;
  sequence->SetFramesPerPulse(kInterfaceFramesPerPulse);
  sequence->SetRepeats(-1);
  sequence->AppendNamedFrame(name, 1);
  return sequence;
}

struct tWeaponNames {
  int32_t unitType;
  const char* names[3];  // levels 1-3
};

// Only the unit types listed here have named weapons; GetWeaponName answers null at levels 1-3 for
// any other type, and names[level - 1] picks the entry, so level 3 gives the third name.
constexpr tWeaponNames kWeaponNames[] = {
    {1, {"Swiss Knife(1)", "Stiletto(2)", "Army Knife(3)"}},
    {2, {"Pipe(1)", "Club(2)", "Blackjack(3)"}},
    {7, {"Chain(1)", "Heavy chain(2)", "Morning star(3)"}},
    {9, {"2by4(1)", "Lead pipe(2)", "Crowbar(3)"}},
    {10, {".22 Pistol(1)", "9MM Gun(2)", "SMG(3)"}},
    {12, {"Firework(1)", "Molotov(2)", "Grenade(3)"}},
};

}  // namespace

YGInfoPanel::YGInfoPanel(YGPanel* partner) {
  SetParentPanel(partner);
  SetOpenPlacement(110, -116, 330, 116);
  SetClosedPlacement(110, -15, 15, 330);
  // Set directly here, so the panel counts as open from its first frame.
  Opened = true;
}

// Pages go before the tables. The shared widgets are forgotten only while YGInfoFiller::Panel is
// this panel, so a newer panel's shared state stays.
YGInfoPanel::~YGInfoPanel() {
  // A panel freed without OnFree still lets go of its pages and tables.
  for (auto& page : Pages) {
    page.reset();
  }
  DestroyTables();
  if (YGInfoFiller::Panel == this) {
    YGInfoSelection::ForgetWidgets();
    YGInfoFiller::ForgetShared();
  }
  if (InfoPanel == this) {
    InfoPanel = nullptr;
  }
}

// TitleCell is held through AddReference; the engine calls this when the cell goes away, and
// nulling it keeps PlaceTitleCell and OnFree off a freed cell.
void YGInfoPanel::OnAbortReferenceTo(LumoObject* other) {
  if (other == TitleCell) {
    TitleCell = nullptr;
  }
  YGPanel::OnAbortReferenceTo(other);
}

// ---- Layout ----

void YGInfoPanel::OnPopulate() {
  // The order matters: backs first so they sit under everything; CreatePages sets
  // YGInfoFiller::Panel before any page is created; HideItems then blanks all but the backs.
  // SelectPage picks the unit page for a single selected unit, else the selection page, and the
  // set RefreshFlag makes the first OnSelectFrame build it.
  YGPanel::OnPopulate();
  AddBacks();
  BuildTables();
  CreatePages();
  CreateTitleCell();
  HideItems();
  // The panel starts on the selection.
  SelectPage(nullptr, false);
  RefreshFlag = 1;
}

void YGInfoPanel::AddBacks() {
  struct tBack {
    const char* name;
    int32_t left;
  };
  static constexpr tBack kBacks[] = {{"IFBL", 0}, {"IFBM", 55}, {"IFBM", 165}, {"IFBR", 275}};
  for (const tBack& spec : kBacks) {
    auto* back = new YGPanelBack(this, spec.name);
    Append(back);
    back->Populate();
    back->SetPosition(spec.left, 0);
    // Alpha is turned off for each back's graphic.
    if (back->SequenceNode != nullptr && back->SequenceNode->Graphic() != nullptr) {
      back->SequenceNode->Graphic()->DisableAlpha();
    }
  }
}

void YGInfoPanel::BuildTables() {
  char name[32] = "";
  for (int32_t variant = 0; variant < 2; ++variant) {
    const char* suffix = variant == 0 ? "" : "S";
    for (int32_t type = 0; type < kUnitTypes; ++type) {
      // Plain and emphasised portraits share one array: type 7 with variant 1 is named "HI07S" and
      // stored at 7 + 13 = 20.
      std::snprintf(name, sizeof name, "HI%02d%s", static_cast<int>(type), suffix);
      UnitPortraits[type + kUnitTypes * variant] = TableSequence(name);
    }
  }
  for (int32_t variant = 0; variant < 2; ++variant) {
    const char* suffix = variant == 0 ? "" : "s";
    for (int32_t number = 0; number < kLeaderNumbers; ++number) {
      // Leader 3 emphasised is "leader3s" at 3 + 10 = 13.
      std::snprintf(name, sizeof name, "leader%d%s", static_cast<int>(number), suffix);
      LeaderPortraits[number + kLeaderNumbers * variant] = TableSequence(name);
    }
  }
  for (int32_t variant = 0; variant < 2; ++variant) {
    const char* suffix = variant == 0 ? "" : "s";
    for (int32_t level = 0; level < kChickLevels; ++level) {
      // The level picks a letter: level 2 gives 'c', so "hi11c", at 2 + 3 * variant.
      std::snprintf(name, sizeof name, "hi11%c%s", static_cast<char>('a' + level), suffix);
      ChickPortraits[level + kChickLevels * variant] = TableSequence(name);
    }
  }
  for (int32_t type = 0; type < kUnitTypes; ++type) {
    for (int32_t level = 0; level < kWeaponLevels; ++level) {
      // Level 0 of every type shows "Fist", each type with its own sequence; type 10 at level 2 is
      // "IFW102", stored at 4 * 10 + 2 = 42.
      if (level == 0) {
        std::snprintf(name, sizeof name, "Fist");
      } else {
        std::snprintf(name, sizeof name, "IFW%02d%d", static_cast<int>(type), static_cast<int>(level));
      }
      WeaponIcons[kWeaponLevels * type + level] = TableSequence(name);
    }
  }
  for (int32_t step = 0; step < kMeterSteps; ++step) {
    std::snprintf(name, sizeof name, "MTRHOR%02d", static_cast<int>(step));
    HorizontalMeter[step] = TableSequence(name);
  }
  for (int32_t step = 0; step < kMeterSteps; ++step) {
    std::snprintf(name, sizeof name, "MTRVER%02d", static_cast<int>(step));
    VerticalMeter[step] = TableSequence(name);
  }
  HorizontalMeterSteps = kMeterSteps;
  VerticalMeterSteps = kMeterSteps;
}

void YGInfoPanel::CreatePages() {
  // The destructor compares against this to decide whether the shared page state belongs to this
  // panel.
  YGInfoFiller::Panel = this;
  for (int32_t index = 0; index < kPageCount; ++index) {
    Pages[index] = MakePage(static_cast<tPage>(index));
    // Create runs only on a slot that MakePage filled; MakePage answers null only for kPageCount.
    if (Pages[index]) {
      Pages[index]->Create();
    }
  }
}

std::unique_ptr<YGInfoFiller> YGInfoPanel::MakePage(tPage page) {
  switch (page) {
    case kEmptyPage:
      return std::make_unique<YGInfoFiller>();
    case kSelectionPage:
      return std::make_unique<YGInfoSelection>();
    case kUnitPage:
      return std::make_unique<YGInfoUnitDetails>();
    // ---- The outside pages of buildings and vehicles ----
    case kBuildingDetails:
      return std::make_unique<YGInfoBuildingDetails>();
    case kPubDetails:
      return std::make_unique<YGInfoPubDetails>();
    case kWeaponDetails:
      return std::make_unique<YGInfoWeaponDetails>();
    case kDopeDetails:
      return std::make_unique<YGInfoDopeDetails>();
    case kSexDetails:
      return std::make_unique<YGInfoSexDetails>();
    case kVehiclePage:
      return std::make_unique<YGInfoVehicleDetails>();
    case kShackDetails:
      return std::make_unique<YGInfoShackDetails>();
    // ---- The inside pages and their parts ----
    case kScrollSelection:
      return std::make_unique<YGInfoScrollSelection>();
    case kBuildingInternals:
      return std::make_unique<YGInfoBuildingInternals>();
    case kPubInternals:
      return std::make_unique<YGInfoPubInternals>();
    case kWeaponInternals:
      return std::make_unique<YGInfoWeaponInternals>();
    case kDopeInternals:
      return std::make_unique<YGInfoDopeInternals>();
    case kSexInternals:
      return std::make_unique<YGInfoSexInternals>();
    case kSuitInternals:
      return std::make_unique<YGInfoSuitInternals>();
    case kUnitData:
      return std::make_unique<YGInfoUnitData>();
    case kPageCount:
      break;
  }
  return nullptr;
}

void YGInfoPanel::CreateTitleCell() {
  auto* cell = new LumoCell;
  // The title lies over the panel: a neighbour drawn just after it.
  LumoList* owner = parent != nullptr ? parent : this;
  owner->Append(cell);
  // If the reference cannot be taken the cell is destroyed and TitleCell stays null, which turns
  // PlaceTitleCell into a no-op.
  if (AddReference(cell) == nullptr) {
    DestroyObject(cell);
    return;
  }
  TitleCell = cell;
  PlaceTitleCell();
  cell->Populate();
  if (owner != this) {
    cell->MoveAfter(this);
  }
}

void YGInfoPanel::PlaceTitleCell() {
  if (TitleCell != nullptr) {
    // The title keeps 10 pixels clear on each side and sits 4 below the panel's top: a panel 330
    // wide gets a cell 310 wide and 9 high starting at Left + 10.
    TitleCell->SetViewport(Left + kTitleInset, Top + kPanelTitleTop, Width - 2 * kTitleInset, kTitleHeight);
  }
}

// Opening and closing move the panel, so the title cell is placed again from the new Left, Top and
// Width.
void YGInfoPanel::Open() {
  YGPanel::Open();
  PlaceTitleCell();
}

void YGInfoPanel::Close() {
  YGPanel::Close();
  PlaceTitleCell();
}

void YGInfoPanel::HideItems() {
  VisitItems([](LumoNode* item) {
    auto* animator = dynamic_cast<LumoAnimator*>(item);
    // Backs are skipped so the panel's background keeps drawing while pages are hidden.
    if (animator != nullptr && dynamic_cast<YGPanelBack*>(item) == nullptr) {
      animator->PreventAnimation();
    }
    return false;
  });
}

// ---- Frames ----

void YGInfoPanel::OnSelectFrame() {
  YGPanel::OnSelectFrame();
  // Runs before the refresh: a switch to the outside page sets RefreshFlag through ShowSelection,
  // so the outside page is rebuilt in this same frame.
  ReturnFromChangedBuilding();
  if (CurrentPage != nullptr) {
    CurrentPage->Refresh();
  }
  if (RefreshFlag != 0) {
    // Cleared before the rebuild: a page that asks for its own rebuild
    // (the unit page) is laid out again next frame.
    RefreshFlag = 0;
    HideItems();
    if (CurrentPage != nullptr) {
      CurrentPage->Update();
    }
  }
}

void YGInfoPanel::ReturnFromChangedBuilding() {
  if (CurrentPage == nullptr || !CurrentPage->IsInsidePage()) {
    return;
  }
  // A building that is opened, trashed or being repaired has no inside to
  // show: its outside page tells its state.
  YGThing* building = CurrentPage->Subject;
  // Building type 0 marks a thing that is not a building; only buildings with a nonzero appearance
  // state turn back.
  if (building != nullptr && building->GetBuildingType() != 0 && AppearanceStateOf(*building) != 0) {
    ShowThing(building, false);
    ShowSelection();
  }
}

// ---- The subject ----

void YGInfoPanel::ShowThing(YGThing* thing, bool inside) {
  // Subject belongs to the panel and is distinct from the chosen page's Subject, which Choose
  // sets.
  Subject = thing;
  SelectPage(thing, inside);
}

void YGInfoPanel::ShowSelection() {
  // With a subject, ShowThing has already chosen its page; only the rebuild is requested.
  if (Subject != nullptr) {
    RefreshFlag = 1;
    return;
  }
  // Selected units all inside one building show that building.
  const std::vector<YGThing*> selection = SelectionList();
  YGThing* building = nullptr;
  // An empty selection starts false and falls to SelectPage(nullptr). Three units whose Container
  // is the same building B give SelectPage(B, false), B's outside page; one unit with no YGThing
  // container, or two different buildings, ends the loop with false.
  bool allInOne = !selection.empty();
  for (YGThing* unit : selection) {
    auto* container = dynamic_cast<YGThing*>(unit->Container);
    if (container == nullptr || (building != nullptr && container != building)) {
      allInOne = false;
      break;
    }
    building = container;
  }
  SelectPage(allInOne ? building : nullptr, false);
  RefreshFlag = 1;
}

void YGInfoPanel::SelectPage(YGThing* thing, bool inside) {
  if (thing == nullptr) {
    const std::vector<YGThing*> selection = SelectionList();
    // Exactly one selected unit gets the unit page with it as subject; none or several get the
    // selection page.
    if (selection.size() == 1) {
      Choose(kUnitPage, selection.front());
    } else {
      Choose(kSelectionPage, nullptr);
    }
    return;
  }
  switch (thing->GetBuildingType()) {
    case 0:
      // Not a building: a record marked vehicle gets the vehicle page; any other thing, including
      // one without a record, gets the unit page.
      Choose(thing->Info != nullptr && thing->Info->IsVehicle() ? kVehiclePage : kUnitPage, thing);
      return;
    case kPub:
      Choose(inside ? kPubInternals : kPubDetails, thing);
      return;
    case kDopeHouse:
      Choose(inside ? kDopeInternals : kDopeDetails, thing);
      return;
    case kWeaponShop:
      Choose(inside ? kWeaponInternals : kWeaponDetails, thing);
      return;
    case kWhoreHouse:
      Choose(inside ? kSexInternals : kSexDetails, thing);
      return;
    // The hotel's outside is the generic details page and its inside the suit page; the shack is
    // reversed, its own page outside and the generic details inside. Any other building type gets
    // the generic details page whatever the inside flag.
    case kHotel:
      Choose(inside ? kSuitInternals : kBuildingDetails, thing);
      return;
    case kShack:
      Choose(inside ? kBuildingDetails : kShackDetails, thing);
      return;
    default:
      Choose(kBuildingDetails, thing);
      return;
  }
}

void YGInfoPanel::Choose(tPage page, YGThing* thing) {
  YGInfoFiller* chosen = Pages[page].get();
  // A slot without a page also lands on the selection page, with that page's subject left
  // unchanged.
  if (chosen == nullptr || page == kSelectionPage) {
    // The selection page keeps its subject (it shows the selection).
    CurrentPage = Pages[kSelectionPage].get();
    return;
  }
  chosen->Subject = thing;
  CurrentPage = chosen;
}

YGThing* YGInfoPanel::GetSubject() const { return CurrentPage != nullptr ? CurrentPage->Subject : nullptr; }

// ---- Pictures and names ----

LumoSequenceList* YGInfoPanel::GetPortrait(const YGThing* thing, int32_t variant) const {
  // A null thing, a thing without a record, or a variant other than 0 or 1 gives null before any
  // table is read.
  if (thing == nullptr || thing->Info == nullptr || variant < 0 || variant > 1) {
    return nullptr;
  }
  const ThingInfo& info = *thing->Info;
  // Leadership is checked before the unit type: leader 4 with variant 1 reads LeaderPortraits[14].
  if (info.IsLeader()) {
    const int32_t number = thing->LeaderNumber;
    if (number < 0 || number >= kLeaderNumbers) {
      return nullptr;
    }
    return LeaderPortraits[number + kLeaderNumbers * variant];
  }
  const int32_t type = info.Gfx;
  if (type == kChick) {
    // A chick's picture follows its record's weapon level; an out-of-range level such as 5 falls
    // back to level 0, the "hi11a" picture.
    int32_t level = WeaponLevelOfRecord(info);
    if (level < 0 || level >= kChickLevels) {
      level = 0;
    }
    return ChickPortraits[level + kChickLevels * variant];
  }
  return GetUnitPortrait(type, variant);
}

LumoSequenceList* YGInfoPanel::GetUnitPortrait(int32_t unitType, int32_t variant) const {
  if (unitType < 0 || unitType >= kUnitTypes || variant < 0 || variant > 1) {
    return nullptr;
  }
  return UnitPortraits[unitType + kUnitTypes * variant];
}

LumoSequenceList* YGInfoPanel::GetWeaponIcon(int32_t unitType, int32_t level) const {
  if (unitType < 0 || unitType >= kUnitTypes || level < 0 || level >= kWeaponLevels) {
    return nullptr;
  }
  // Type-major layout: each unit type owns four consecutive slots, one per level.
  return WeaponIcons[kWeaponLevels * unitType + level];
}

LumoSequenceList* YGInfoPanel::GetHorizontalMeter(int32_t step) const {
  return step >= 0 && step < kMeterSteps ? HorizontalMeter[step] : nullptr;
}

LumoSequenceList* YGInfoPanel::GetVerticalMeter(int32_t step) const {
  return step >= 0 && step < kMeterSteps ? VerticalMeter[step] : nullptr;
}

const char* YGInfoPanel::GetWeaponName(int32_t unitType, int32_t level) {
  if (unitType < 0 || unitType >= kUnitTypes || level < 0 || level >= kWeaponLevels) {
    return nullptr;
  }
  // Level 0 answers "Fist(0)" for every type in range, even one without an entry in kWeaponNames.
  if (level == 0) {
    return "Fist(0)";
  }
  for (const tWeaponNames& entry : kWeaponNames) {
    if (entry.unitType == unitType) {
      return entry.names[level - 1];
    }
  }
  return nullptr;
}

std::string YGInfoPanel::GradeName(int32_t unitType, int32_t level) {
  // Unlike GetWeaponName, type 0 is rejected here.
  if (unitType < 1 || unitType >= kUnitTypes || level < 0 || level >= kWeaponLevels) {
    return "";
  }
  if (level == 0) {
    return "IFBIUGRADE000";
  }
  char name[24] = "";
  // Two digits of type and one of level: type 9 at level 3 gives "IFBIUGRADE093".
  std::snprintf(name, sizeof name, "IFBIUGRADE%02d%1d", static_cast<int>(unitType), static_cast<int>(level));
  return name;
}

// ---- Queries the pages share ----

YGInfoFiller* YGInfoPanel::Page(tPage page) const {
  return page >= 0 && page < kPageCount ? Pages[page].get() : nullptr;
}

std::vector<YGThing*> YGInfoPanel::SelectionList() {
  auto* level = dynamic_cast<YGGameLevel*>(GameLevel);
  // No running level, or one that is not a YGGameLevel, gives an empty list.
  return level != nullptr ? level->GetSelectionList() : std::vector<YGThing*>{};
}

std::vector<YGThing*> YGInfoPanel::InsideList(const YGThing* container) {
  std::vector<YGThing*> inside;
  if (container == nullptr || !container->Occupants) {
    return inside;
  }
  // Walks the occupant nodes from first through next; nodes with null Data are skipped and every
  // other Data is taken as a YGThing.
  for (LumoNode* node = container->Occupants->first; node != nullptr; node = node->next) {
    if (auto* thing = reinterpret_cast<YGThing*>(node->Data)) {
      inside.push_back(thing);
    }
  }
  return inside;
}

int32_t YGInfoPanel::UnitTypeOf(const YGThing* thing) {
  return thing != nullptr && thing->Info != nullptr ? thing->Info->Gfx : -1;
}

int32_t YGInfoPanel::WeaponLevelOfRecord(const ThingInfo& info) {
  if (!info.IsUnit()) {
    return 0;
  }
  // The cast relies on IsUnit meaning the record is a UnitInfo.
  return static_cast<const UnitInfo&>(info).Weapon;
}

int32_t YGInfoPanel::WeaponLevelOf(const YGThing* thing) {
  if (thing == nullptr || thing->Info == nullptr || !thing->Info->IsUnit()) {
    return 0;
  }
  const int32_t type = thing->Info->Gfx;
  // Suits and chicks count as level 0 here, although a chick's portrait uses its record's level.
  if (type == kSuit || type == kChick) {
    return 0;
  }
  return WeaponLevelOfRecord(*thing->Info);
}

// ---- Freeing ----

void YGInfoPanel::OnFree() {
  for (auto& page : Pages) {
    page.reset();
  }
  // Both pointed into the pages or the level's views and are cleared so no later frame uses them.
  CurrentPage = nullptr;
  Subject = nullptr;
  // The items showing a table's picture let go of it before the tables go.
  std::set<const LumoSequenceList*> tables;
  const auto collect = [&tables](LumoSequenceList* const* table, int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
      if (table[index] != nullptr) {
        tables.insert(table[index]);
      }
    }
  };
  collect(UnitPortraits, kUnitPortraits);
  collect(LeaderPortraits, kLeaderPortraits);
  collect(ChickPortraits, kChickPortraits);
  collect(WeaponIcons, kWeaponIcons);
  collect(HorizontalMeter, kMeterSteps);
  collect(VerticalMeter, kMeterSteps);
  VisitItems([&tables](LumoNode* item) {
    auto* sprite = dynamic_cast<LumoSprite*>(item);
    if (sprite != nullptr && tables.count(sprite->SequenceList) != 0) {
      sprite->SetSequence(nullptr);
    }
    return false;
  });
  DestroyTables();
  YGInfoSelection::ForgetWidgets();
  YGInfoFiller::ForgetShared();
  // The reference is given up before the base class frees the panel's items.
  if (TitleCell != nullptr) {
    RemoveReference(TitleCell);
    TitleCell = nullptr;
  }
  YGPanel::OnFree();
}

void YGInfoPanel::DestroyTables() {
  // Each slot is nulled after destroying, so the destructor's second DestroyTables after OnFree
  // destroys nothing twice.
  const auto destroy = [](LumoSequenceList** table, int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
      if (table[index] != nullptr) {
        DestroyObject(table[index]);
        table[index] = nullptr;
      }
    }
  };
  destroy(UnitPortraits, kUnitPortraits);
  destroy(LeaderPortraits, kLeaderPortraits);
  destroy(ChickPortraits, kChickPortraits);
  destroy(WeaponIcons, kWeaponIcons);
  destroy(HorizontalMeter, kMeterSteps);
  destroy(VerticalMeter, kMeterSteps);
}
