/*
 * Builds and fills the unit page: a pose, class and type labels, weapon grade, attack figures,
 * ammunition and dope counts, a portrait, a weapon icon and eight stat bars, all added to the info
 * panel. Create makes them once, and only when there is a panel. Update finds the thing shown (the
 * page's subject, else the first selected thing) and lets Lay pick which widgets to show for it.
 * Refresh then rewrites the texts, the weapon icon and the grade, and last the panel shows its
 * selection. Each text written is also kept in a string member.
 */
#include "game/interface/YGInfoUnitDetails.h"

#include <cstdio>
#include <string>

#include "base/DebugFormat.h"
#include "framework/LumoPage.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPose.h"
#include "game/interface/YGInfoStatBar.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/UnitTypes.h"

namespace {

constexpr sRGB kUnitDetailsTextColour{0, 0, 0};
// The ammunition page is drawn in this colour, and Create also sets it as that page's graphic
// source key.
constexpr sRGB kUnitDetailsKeyColour{255, 0, 255};

// The type label's frames, unit types 1-12 in order.
constexpr const char* kUnitDetailsTypeNames[] = {"IFUINAMERAT",    "IFUINAMERAVER",     "IFUINAMESUPPORTER", "IFUINAMESUIT",
                                      "IFUINAMEPOLICE", "IFUINAMERIOTSQUAD", "IFUINAMEBIKER",     "IFUINAMESKINHEAD",
                                      "IFUINAMEBULCH",  "IFUINAMELEADER",    "IFUINAMECHICK",     "IFUINAMEYOBBOZER"};
constexpr const char* kClassNames[] = {"IFUICLASSSUPPORTER", "IFUICLASSENEMY",   "IFUICLASSPOLICE",
                                       "IFUICLASSHARDCORE",  "IFUICLASSLEADER",  "IFUICLASSELEADER",
                                       "IFUICLASSSPECIAL"};


const UnitInfo* UnitOf(const YGThing& thing) {
  return thing.Info != nullptr ? thing.Info->AsUnitInfo() : nullptr;
}

// The doses a leader holds; 0 for every other thing.
int32_t DopeOf(const YGThing* thing) {
  // Checked first because the static_cast below holds only for a thing whose info is a leader's.
  if (thing == nullptr || thing->Info == nullptr || !thing->Info->IsLeader()) {
    return 0;
  }
  return static_cast<const LeaderInfo*>(thing->Info)->DopeDoses;
}

// Writes the text into the page and keeps what it shows.
void WriteText(LumoPage* page, std::string& shown, const char* text) {
  // The text is kept even when there is no page to write it into.
  shown = text;
  if (page != nullptr) {
    page->ClearPage();
    page->WriteFormatted("%s", text);
  }
}

int32_t Truncated(float value) {
  // Converting a float outside int32_t's range is undefined. Values beyond about ±2.147e9 read as
  // 0, and so does NaN, which fails both tests.
  if (!(value > -2147483000.0f && value < 2147483000.0f)) {
    return 0;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

void YGInfoUnitDetails::Create() {
  // Every widget is an item of the panel: without one, each would be
  // destroyed as it is added, so none is made.
  if (Panel == nullptr) {
    return;
  }
  Pose = new YGInfoPose;
  AddItem(Pose);
  Pose->Populate();
  Pose->SetPosition(11, 17);
  Pose->PreventAnimation();

  ClassLabel = new YGInfoLabel;
  ClassLabel->Define(72, 19, nullptr);
  for (const char* name : kClassNames) {
    ClassLabel->AddFrame(name);
  }
  NameText = AddPage(73, 39, 150, 14, kUnitDetailsTextColour, Font9W());
  TypeLabel = new YGInfoLabel;
  TypeLabel->Define(73, 36, nullptr);
  for (const char* name : kUnitDetailsTypeNames) {
    TypeLabel->AddFrame(name);
  }
  WeaponCaption = new YGInfoLabel;
  WeaponCaption->Define(72, 58, "IFUIWEAPONLVL");
  GradeLabel = new YGInfoLabel;
  GradeLabel->Define(72, 75, nullptr);
  // Frame 4 x type + level, after the first (type 0, level 0), which is
  // empty like the rest of type 0.
  for (int32_t frame = 1; frame < YGInfoPanel::kWeaponIcons; ++frame) {
    // With four levels per type, frame 9 is type 2, level 1.
    const std::string grade =
        YGInfoPanel::GradeName(frame / YGInfoPanel::kWeaponLevels, frame % YGInfoPanel::kWeaponLevels);
    GradeLabel->AddFrame(grade.c_str());
  }
  AttackCaption = new YGInfoLabel;
  AttackCaption->Define(73, 95, "IFUIATTACK");
  AttackText = AddPage(140, 98, 84, 14, kUnitDetailsTextColour, Font9W());
  Portrait = AddPlainSprite(184, 17);
  WeaponIcon = AddPlainSprite(188, 50);
  char name[48] = "";
  for (int32_t index = 0; index < kStatBars; ++index) {
    // The bars' frames run from IFUISTAT00 to IFUISTAT07. Each bar sits 11 pixels below the last,
    // so the eighth is at 22 + 77 = 99.
    std::snprintf(name, sizeof name, "IFUISTAT%02d", static_cast<int>(index));
    auto* bar = new YGInfoStatBar(name, index);
    AddItem(bar);
    bar->Populate();
    bar->SetPosition(232, 22 + 11 * index);
    bar->PreventAnimation();
    StatBars[index] = bar;
  }
  DopeMark = AddPlainSprite(139, 15);
  if (DopeMark != nullptr) {
    DopeMark->SetSequence(AppendInterfaceLook(*DopeMark, "ifddope1a", 0, 0, -1));
  }
  DopeText = AddPage(167, 22, 17, 10, kUnitDetailsTextColour, Font9W());
  AmmoText = AddPage(191, 78, 24, 15, kUnitDetailsKeyColour, Font9W());
  if (AmmoText != nullptr && AmmoText->Graphic != nullptr) {
    AmmoText->Graphic->SetSourceKey(kUnitDetailsKeyColour);
  }
}

YGThing* YGInfoUnitDetails::ShownThing() const {
  if (Subject != nullptr) {
    return Subject;
  }
  // The selection is copied. When it is empty, the page has no thing.
  const std::vector<YGThing*> selection = YGInfoPanel::SelectionList();
  return selection.empty() ? nullptr : selection.front();
}

int32_t YGInfoUnitDetails::ClassFrame(int32_t unitType, bool own) {
  // Types outside 1-12 give -1. Police (5, 6) and types 4 and 11 get the same frame whoever owns
  // them.
  switch (unitType) {
    case 1:
    case 2:
    case 7:
    case 8:
    case 9:
    case 12:
      return own ? kClassHardcore : kClassEnemy;
    case 3:
      return own ? kClassSupporter : kClassEnemy;
    case 4:
    case 11:
      return kClassSpecial;
    case 5:
    case 6:
      return kClassPolice;
    case 10:
      // A leader that the local player does not own gets kClassEnemyLeader.
      return own ? kClassLeader : kClassEnemyLeader;
    default:
      return -1;
  }
}

void YGInfoUnitDetails::Update() {
  InterfaceGuarded([] { DebugPrint("(INT) Unhandled exception during YGInfoUnitDetails::Update()\n"); },
                   [&] {
                     YGThing* thing = ShownThing();
                     // Pose is null only when Create returned for lack of a panel, and then Lay,
                     // which uses the widgets, is skipped. Refresh still runs and checks each
                     // widget it uses.
                     if (thing != nullptr && thing->Info != nullptr && Pose != nullptr) {
                       Lay(*thing);
                     }
                     Refresh();
                     if (Panel != nullptr) {
                       Panel->ShowSelection();
                     }
                   });
}

void YGInfoUnitDetails::Lay(YGThing& thing) {
  const ThingInfo& info = *thing.Info;
  // The type here is the info's Gfx value, not UnitTypeOf as in Refresh.
  const int32_t type = info.Gfx;
  Pose->SetThing(&thing);
  for (YGInfoStatBar* bar : StatBars) {
    ShowSprite(bar, true);
    bar->SetThing(&thing);
  }
  const int32_t classFrame = ClassFrame(type, info.Owner == LoadedLocalPlayer());
  if (classFrame >= 0) {
    ClassLabel->SetFrame(classFrame);
  }
  ShowSprite(ClassLabel, true);
  if (type == YGInfoPanel::kLeader) {
    const char* name = thing.GetName();
    // A missing name still writes a pair of quotes.
    const std::string quoted = std::string("\"") + (name != nullptr ? name : "") + "\"";
    WriteText(NameText, NameShown, quoted.c_str());
    ShowSprite(NameText, true);
  } else {
    // Types outside 1 to kUnitTypes - 1 fall back to frame 0.
    TypeLabel->SetFrame(type >= 1 && type < YGInfoPanel::kUnitTypes ? type : 0);
    ShowSprite(TypeLabel, true);
  }
  // The weapon caption, grade and icon are shown only for gang members. Lay shows widgets but
  // hides none.
  if (thing.IsGangMember()) {
    ShowSprite(WeaponCaption, true);
    ShowSprite(GradeLabel, true);
    ShowSprite(WeaponIcon, true);
  }
  ShowSprite(AttackCaption, true);
  ShowSprite(AttackText, true);
  if (Panel != nullptr) {
    Portrait->SetSequence(Panel->GetPortrait(&thing, 0));
  }
  ShowSprite(Portrait, true);
  const int32_t level = YGInfoPanel::WeaponLevelOf(&thing);
  // Ammunition is shown only for leaders and yobbozers with at least weapon level 1.
  if ((type == YGInfoPanel::kLeader || type == UnitType::kYobbozer) && level >= 1) {
    ShowSprite(AmmoText, true);
  }
  // Dope is shown only for a leader holding at least one dose.
  if (type == YGInfoPanel::kLeader && DopeOf(&thing) > 0) {
    ShowSprite(DopeMark, true);
    ShowSprite(DopeText, true);
  }
}

void YGInfoUnitDetails::Refresh() {
  YGThing* thing = ShownThing();
  // Refresh also runs with no thing. Ammunition then reads x0 and dope 0, and the attack comes
  // from whatever UnitTypeOf and WeaponLevelOf give for no thing.
  const UnitInfo* unit = thing != nullptr ? UnitOf(*thing) : nullptr;
  const int32_t type = YGInfoPanel::UnitTypeOf(thing);
  const int32_t level = YGInfoPanel::WeaponLevelOf(thing);
  char text[32] = "";
  std::snprintf(text, sizeof text, "x%d", static_cast<int>(unit != nullptr ? unit->Ammo : 0));
  WriteText(AmmoText, AmmoShown, text);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(DopeOf(thing)));
  WriteText(DopeText, DopeShown, text);
  const int32_t health = Truncated(GetWeaponHealthDamage(type, level) * 100.0f);
  const int32_t consciousness = Truncated(GetWeaponConsDamage(type, level) * 100.0f);
  // Health damage 0.25 and consciousness damage 0.4 are written as 25/40.
  std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(health), static_cast<int>(consciousness));
  WriteText(AttackText, AttackShown, text);
  if (WeaponIcon != nullptr && Panel != nullptr) {
    LumoSequenceList* icon = Panel->GetWeaponIcon(type, level);
    // The sequence is set again only when the icon changes.
    if (icon != WeaponIcon->SequenceList) {
      WeaponIcon->SetSequence(icon);
    }
  }
  if (GradeLabel != nullptr) {
    const bool named = YGInfoPanel::GetWeaponName(type, level) != nullptr;
    // Grades with no weapon name show frame 0. With four levels, type 3 at level 2 shows frame 14.
    GradeLabel->SetFrame(named ? YGInfoPanel::kWeaponLevels * type + level : 0);
  }
}
