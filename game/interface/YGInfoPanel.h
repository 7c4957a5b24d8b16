#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/interface/YGPanel.h"
#include "logic/core/UnitTypes.h"

class LumoCell;
class LumoSequenceList;
class ThingInfo;
class YGInfoFiller;
class YGThing;

// The strip at the bottom of the game screen that tells what the player
// looks at: the selected units, a building from outside or inside, or a
// vehicle. It owns one page per kind of subject and shows one at a time;
// the level's clicks, the logic's events and the pages' own buttons ask it
// to show a thing or the selection again.
//
// The subject and the pages' things are views of the running level. Views
// live as long as the level (none is removed while it runs) and the level
// frees the panel before its views, so a kept view is never stale.
class YGInfoPanel : public YGPanel {
 public:
  // The pages, in the order they are made.
  enum tPage : int32_t {
    kEmptyPage = 0,
    kSelectionPage,
    kScrollSelection,
    kUnitPage,
    kBuildingDetails,
    kPubDetails,
    kWeaponDetails,
    kDopeDetails,
    kSexDetails,
    kVehiclePage,
    kShackDetails,
    kBuildingInternals,
    kPubInternals,
    kWeaponInternals,
    kDopeInternals,
    kSexInternals,
    kSuitInternals,
    kUnitData,
    kPageCount
  };

  // Sizes of the picture tables.
  static constexpr int32_t kUnitTypes = 13;  // unit types 0-12
  static constexpr int32_t kLeaderNumbers = 10;
  static constexpr int32_t kChickLevels = 3;
  static constexpr int32_t kWeaponLevels = 4;
  static constexpr int32_t kMeterSteps = 11;  // fill steps 0-10
  static constexpr int32_t kUnitPortraits = 2 * kUnitTypes;
  static constexpr int32_t kLeaderPortraits = 2 * kLeaderNumbers;
  static constexpr int32_t kChickPortraits = 2 * kChickLevels;
  static constexpr int32_t kWeaponIcons = kWeaponLevels * kUnitTypes;
  // Unit types the panel tells apart.
  static constexpr int32_t kSuit = UnitType::kSuit;
  static constexpr int32_t kLeader = UnitType::kLeader;
  static constexpr int32_t kChick = UnitType::kChick;

  // Links itself to the partner (the minimap panel), whose opening and
  // closing it follows; starts open.
  explicit YGInfoPanel(YGPanel* partner);
  ~YGInfoPanel() override;

  const char* GetClassName() const override { return "YGInfoPanel"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The backs, the picture tables, the pages and the title cell; the items
  // start hidden and the current page is built in the first frame.
  void OnPopulate() override;
  // The current page's per-frame follow-up, then its rebuild when asked.
  void OnSelectFrame() override;
  // Each also places the title cell again.
  void Open() override;
  void Close() override;
  // Destroys the picture tables and the pages.
  void OnFree() override;

  // ---- The subject ----

  // The thing becomes the subject (none: the selection) and its page is
  // chosen. The page is built by a following ShowSelection.
  void ShowThing(YGThing* thing, bool inside);
  // Asks for a rebuild of the subject's page, or, without a subject, of the
  // page of the selection.
  void ShowSelection();
  // Chooses the page of a thing (none: of the selection) and gives it the
  // thing as its subject.
  void SelectPage(YGThing* thing, bool inside);
  // The current page's subject; null without a current page.
  YGThing* GetSubject() const;
  // Stops every item but the backs from drawing.
  void HideItems();

  // ---- Pictures and names ----

  // A unit's portrait: a leader's by its leader number, a chick's by its
  // weapon level, else by its unit type. Variant 0 plain, 1 emphasised. Null
  // when the number or the type is out of range.
  LumoSequenceList* GetPortrait(const YGThing* thing, int32_t variant) const;
  // Null for types outside 0-12 and variants other than 0 and 1.
  LumoSequenceList* GetUnitPortrait(int32_t unitType, int32_t variant) const;
  // The weapon icon of a unit type (0-12) at a level (0-3); null outside.
  LumoSequenceList* GetWeaponIcon(int32_t unitType, int32_t level) const;
  // A meter picture of a fill step; null outside 0-10.
  LumoSequenceList* GetHorizontalMeter(int32_t step) const;
  LumoSequenceList* GetVerticalMeter(int32_t step) const;
  // The weapon of a unit type at a level as the pages name it; null for a
  // type without weapons and outside types 0-12 and levels 0-3.
  static const char* GetWeaponName(int32_t unitType, int32_t level);
  // The weapon grade picture's name of a unit type at a level: level 0 of
  // every type shares one picture; "" for type 0 and outside types 1-12
  // and levels 0-3.
  static std::string GradeName(int32_t unitType, int32_t level);

  // ---- Queries the pages share ----

  // The page in that slot; null for a slot without a page.
  YGInfoFiller* Page(tPage page) const;
  YGInfoFiller* GetCurrentPage() const { return CurrentPage; }
  // The running game level's selection list, in the order of selection.
  static std::vector<YGThing*> SelectionList();
  // The things inside a view, in the order they went in.
  static std::vector<YGThing*> InsideList(const YGThing* container);
  // A thing's unit type (its record's type), -1 without a record.
  static int32_t UnitTypeOf(const YGThing* thing);
  // A unit's weapon level as the pages count it: 0 for things that are no
  // units, for suits and for chicks.
  static int32_t WeaponLevelOf(const YGThing* thing);
  // The record's weapon level as it stands; 0 for a thing that is no unit.
  static int32_t WeaponLevelOfRecord(const ThingInfo& info);

  // ---- Fields ----

  YGThing* Subject = nullptr;           // set by ShowThing only
  YGInfoFiller* CurrentPage = nullptr;  // one of the pages, or null
  uint8_t RefreshFlag = 0;              // rebuild the current page next frame
  LumoCell* TitleCell = nullptr;        // referenced; an item of the panel's owner
  // The picture tables: sequences of the panel's own, not items of a sprite.
  LumoSequenceList* UnitPortraits[kUnitPortraits] = {};
  LumoSequenceList* LeaderPortraits[kLeaderPortraits] = {};
  LumoSequenceList* ChickPortraits[kChickPortraits] = {};
  LumoSequenceList* WeaponIcons[kWeaponIcons] = {};
  LumoSequenceList* HorizontalMeter[kMeterSteps] = {};
  LumoSequenceList* VerticalMeter[kMeterSteps] = {};
  int32_t HorizontalMeterSteps = kMeterSteps;
  int32_t VerticalMeterSteps = kMeterSteps;
  std::unique_ptr<YGInfoFiller> Pages[kPageCount];

 private:
  void AddBacks();
  void BuildTables();
  void CreatePages();
  // The page of a slot, made and created; a slot whose page kind is not
  // built yet stays empty.
  static std::unique_ptr<YGInfoFiller> MakePage(tPage page);
  // An inside page whose building stopped being intact turns to the
  // building's outside page.
  void ReturnFromChangedBuilding();
  void CreateTitleCell();
  void PlaceTitleCell();
  // Makes the page current with the thing as its subject; a slot without a
  // page falls back to the selection page, whose subject stays.
  void Choose(tPage page, YGThing* thing);
  void DestroyTables();
};

// The running level's info panel, while one lives.
extern YGInfoPanel* InfoPanel;

// The program's panel's page of that slot as its own class; null without a
// panel or when the slot holds another class.
template <class tPageClass>
tPageClass* InfoPageAs(YGInfoPanel::tPage page) {
  return InfoPanel != nullptr ? dynamic_cast<tPageClass*>(InfoPanel->Page(page)) : nullptr;
}
