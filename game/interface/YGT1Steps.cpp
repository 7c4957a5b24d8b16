/*
 * Builds the training level's script as a chain of steps: each instruction step's constructor
 * opens its gates and adds its condition, and its CreateNext allocates the step after it, until
 * YGT1SFinished returns null. The second-shop step remembers looted food shops through its
 * building-change gate, and its Words splits the slot's line on "|" to name the unlooted,
 * unwrecked shops, grouped by distance from the pub. Beside the chain run two loops: the obedience
 * watcher and the warnings, which hand each other the warning level until the rebuke, and the idle
 * watcher and its reminder, which make each other without end.
 */
#include "game/interface/YGT1Steps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/LumoList.h"
#include "framework/ProgramRandom.h"
#include "game/ThingRecordQueries.h"
#include "game/YGThing.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGT1Conditions.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"

namespace {

constexpr uint32_t kFinishedWait = 12;  // frames

// The instruction step of that place in the chain: its text slot is the
// place, its sound "tut01" onwards.
constexpr const char* kInstructionSounds[] = {"tut01", "tut02", "tut03", "tut04", "tut05", "tut06", "tut07", "tut08",
                                              "tut09", "tut10", "tut11", "tut12", "tut13", "tut14", "tut15", "tut16",
                                              "tut17", "tut18", "tut19", "tut20", "tut21", "tut22"};
// Warning n (1 to 4) takes entry n - 1.
constexpr const char* kWarningSounds[] = {"tutwarn1", "tutwarn2", "tutwarn3", "tutwarn4"};
// Indexed by DrawRebuke, the same draw that picks the rebuke's text slot.
constexpr const char* kRebukeSounds[] = {"tutfuck1", "tutfuck2"};
constexpr const char* kReminderSounds[] = {"tutlazy1", "tutlazy2", "tutlazy3", "tutlazy4"};
// Text slots of the first warning and the first rebuke.
constexpr int32_t kFirstWarningText = 26;
// Warnings 1 to 4 take slots 26 to 29; the rebuke takes 30 or 31.
constexpr int32_t kFirstRebukeText = 30;

// The rebuke's draw: 0 or 1.
int32_t DrawRebuke() { return ProgramRandom().Signed(1); }

// The ids of the food shops that bear the wreck's mark.
std::vector<int32_t> WreckedFoodShops();

}  // namespace

// The place is both the text slot and the index into kInstructionSounds, so it must stay below
// that array's 22 entries; YGT1SMoveUnit at place 2, for example, gets "tut03". The body's
// statements run in the constructor, so the gates open as the step is made; the next step is
// allocated with new.
#define YGT1_INSTRUCTION(Name, place, Next, ...)                                   \
  Name::Name() : YGTStep(place, kInstructionSounds[place]) {                       \
    __VA_ARGS__;                                                                   \
  }                                                                                \
  YGTStep* Name::CreateNext() { return new Next; }

YGT1_INSTRUCTION(YGT1SWelcome, 0, YGT1SSelectUnit, YGTutorial::OpenGates({5}))
YGT1_INSTRUCTION(YGT1SSelectUnit, 1, YGT1SMoveUnit, YGTutorial::OpenGates({5, 12}); AddCondition(new YGT1CUnitsSelected);
                 if (Tutorial != nullptr && Tutorial->Steps != nullptr) {
                   // The obedience watcher is appended to the tutorial's step list beside the
                   // chain, starting at warning level 0; without a tutorial or a list, none is
                   // started.
                   Tutorial->Steps->Append(new YGT1SCheckObey(0));
                 })
YGT1_INSTRUCTION(YGT1SMoveUnit, 2, YGT1STrashObject, YGTutorial::OpenGates({8, 9, 12, 10});
                 AddCondition(new YGT1CUnitsMoved))
YGT1_INSTRUCTION(YGT1STrashObject, 3, YGT1SLootShop, YGTutorial::OpenGates({22, 13, 12});
                 AddCondition(new YGT1CObjectTrashed))
YGT1_INSTRUCTION(YGT1SLootShop, 4, YGT1SLoot2ndShop, YGTutorial::OpenGates({11, 24}); AddCondition(new YGT1CShopLooted))
// The lads that looted the first shop are still inside it: the shop's
// page lets the player pick them all at once (ALL) from here on.
YGT1_INSTRUCTION(YGT1SLoot2ndShop, 5, YGT1SEnterPub, YGTutorial::OpenGates({20}); AddCondition(new YGT1CQueueLooted);
                 Looted = WreckedFoodShops())
YGT1_INSTRUCTION(YGT1SEnterPub, 6, YGT1SClickHouseIcon, YGTutorial::OpenGates({26, 2}); AddCondition(new YGT1CPubEntered))
YGT1_INSTRUCTION(YGT1SClickHouseIcon, 7, YGT1SBuyBeer, YGTutorial::OpenGates({18});
                 AddCondition(new YGT1CHouseIconClicked))
YGT1_INSTRUCTION(YGT1SBuyBeer, 8, YGT1SSupporters, YGTutorial::OpenGates({14, 15}); AddCondition(new YGT1CBeerBought))
YGT1_INSTRUCTION(YGT1SSupporters, 9, YGT1SRecruitHardcore, )
YGT1_INSTRUCTION(YGT1SRecruitHardcore, 10, YGT1SExitPub, YGTutorial::OpenGates({20, 16, 17});
                 AddCondition(new YGT1CHardcoreRecruited))
YGT1_INSTRUCTION(YGT1SExitPub, 11, YGT1SAssign2Leader, YGTutorial::OpenGates({19}); AddCondition(new YGT1CPubExited))
YGT1_INSTRUCTION(YGT1SAssign2Leader, 12, YGT1SNormalSupporters, YGTutorial::OpenGates({27});
                 AddCondition(new YGT1CUnitsAssigned))
YGT1_INSTRUCTION(YGT1SNormalSupporters, 13, YGT1SChant, )
YGT1_INSTRUCTION(YGT1SChant, 14, YGT1SCheckStatistics, YGTutorial::OpenGates({25}); AddCondition(new YGT1CChanting))
YGT1_INSTRUCTION(YGT1SCheckStatistics, 15, YGT1SReinforcements, AddCondition(new YGT1CReinforcementsArrived);
                 PlanLvl1TrainTriggersNow())
YGT1_INSTRUCTION(YGT1SReinforcements, 16, YGT1SAssignNewUnits, AddCondition(new YGT1C2ndLeaderSelected))
YGT1_INSTRUCTION(YGT1SAssignNewUnits, 17, YGT1SRun, AddCondition(new YGT1CNewUnitsAssigned))
YGT1_INSTRUCTION(YGT1SRun, 18, YGT1SThrowBricks, AddCondition(new YGT1CRunning))
YGT1_INSTRUCTION(YGT1SThrowBricks, 19, YGT1STurret, YGTutorial::OpenGates({23}); AddCondition(new YGT1CBricksThrowed))
YGT1_INSTRUCTION(YGT1STurret, 20, YGT1SGoodLuck, YGTutorial::OpenGates({28}); AddCondition(new YGT1CTurretGiven))
YGT1_INSTRUCTION(YGT1SGoodLuck, 21, YGT1SFinished, )

#undef YGT1_INSTRUCTION

// ---- The shops left to loot ----

namespace {

constexpr int32_t kFoodShop = 2;
constexpr int32_t kPub = 3;
// The building's MoveNumber value that marks a food shop as wrecked.
constexpr int32_t kWreckedState = 2;
// Splits a slot's line into its parts in both YGT1SLoot2ndShop::Words and
// YGT1SAssign2Leader::Words.
constexpr char kPlaceMark = '|';

// "a grocer", "an ..." or "two grocers" for as many of that name.
std::string Counted(const std::string& name, int32_t count) {
  // Lowered so the name can sit inside a sentence; the article follows the lowered first letter,
  // so "Apple stall" with count 1 gives "an apple stall" and "Grocer" with count 2 gives "two
  // grocers".
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char character) { return static_cast<char>(std::tolower(static_cast<unsigned char>(character))); });
  if (count == 2) {
    return "two " + lower + "s";
  }
  const bool vowel = !lower.empty() && std::string("aeiou").find(lower.front()) != std::string::npos;
  return (vowel ? "an " : "a ") + lower;
}

// The names in the order met, counted, joined with commas and a last "and".
std::string Listed(const std::vector<std::string>& names) {
  // Counts keep the order in which each name is first met: {"Grocer", "Butcher", "Grocer"} gives
  // [(Grocer, 2), (Butcher, 1)], hence "two grocers and a butcher"; an empty list gives "".
  std::vector<std::pair<std::string, int32_t>> counts;
  for (const std::string& name : names) {
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == counts.end()) {
      counts.emplace_back(name, 1);
    } else {
      found->second += 1;
    }
  }
  std::string list;
  for (size_t index = 0; index < counts.size(); ++index) {
    if (index > 0) {
      // Only the join before the last entry is " and ": three names give "a baker, a grocer and a
      // butcher".
      list += index + 1 == counts.size() ? " and " : ", ";
    }
    list += Counted(counts[index].first, counts[index].second);
  }
  return list;
}

// A wreck, and one mended under the wreck's mark, lets nobody loot it.
bool IsWreckedFoodShop(const YGThing* thing) {
  // The null checks come first, so Info is never read through a null thing; a shop counts as
  // wrecked either by its state or while a condition word is found for it.
  return thing != nullptr && thing->Info != nullptr && !thing->Info->IsUnit() && thing->GetBuildingType() == kFoodShop &&
         (thing->Info->MoveNumber == kWreckedState || BuildingConditionWord(*thing->Info) != nullptr);
}

// Seeds YGT1SLoot2ndShop::Looted; without a running level it is empty.
std::vector<int32_t> WreckedFoodShops() {
  std::vector<int32_t> wrecked;
  if (const YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
    for (const YGThing* thing : level->Things) {
      if (IsWreckedFoodShop(thing)) {
        wrecked.push_back(thing->Info->Tid);
      }
    }
  }
  return wrecked;
}

}  // namespace

// Each shop's id is stored once, however often it is looted; the base gate's answer still decides
// whether the event passes.
bool YGT1SLoot2ndShop::GateBuildingChanged(YGThing* thing, const MoveStep* action) {
  if (YGT1CShopLooted::IsLootedShop(thing) &&
      std::find(Looted.begin(), Looted.end(), thing->Info->Tid) == Looted.end()) {
    Looted.push_back(thing->Info->Tid);
  }
  return YGTStep::GateBuildingChanged(thing, action);
}

std::string YGT1SLoot2ndShop::ShopsLeft(const std::string& nearThePub, const std::string& elsewhere,
                                        const std::vector<int32_t>& looted) {
  const YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  if (level == nullptr) {
    return "";
  }
  // The first pub in the level's list is the reference point; without one, every shop counts as
  // far.
  const YGThing* pub = nullptr;
  for (const YGThing* thing : level->Things) {
    if (thing != nullptr && thing->Info != nullptr && thing->GetBuildingType() == kPub) {
      pub = thing;
      break;
    }
  }
  std::vector<std::string> near;
  std::vector<std::string> far;
  for (YGThing* thing : level->Things) {
    // Skipped are units, non-food buildings, wrecks, shops already in the looted list, and shops
    // without a name.
    if (thing == nullptr || thing->Info == nullptr || thing->Info->IsUnit() || thing->GetBuildingType() != kFoodShop ||
        IsWreckedFoodShop(thing) || std::find(looted.begin(), looted.end(), thing->Info->Tid) != looted.end()) {
      continue;
    }
    const char* name = thing->GetName();
    if (name == nullptr || name[0] == '\0') {
      continue;
    }
    // With the pub at (100, 50), a shop at (120, 52) is near (dx 20 <= 24, dy 2 <= 3), while one
    // at (100, 54) is far.
    const bool byThePub = pub != nullptr && std::abs(thing->Info->X - pub->Info->X) <= kNearThePub &&
                          std::abs(thing->Info->Y - pub->Info->Y) <= kBesideThePub;
    (byThePub ? near : far).emplace_back(name);
  }
  std::string list;
  if (!near.empty()) {
    // The place words follow their group after a space, giving for example "a bakery by the pub,
    // two grocers over town"; empty place words add nothing.
    list = Listed(near) + (nearThePub.empty() ? "" : " " + nearThePub);
  }
  if (!far.empty()) {
    list += (list.empty() ? "" : ", ") + Listed(far) + (elsewhere.empty() ? "" : " " + elsewhere);
  }
  return list;
}

// Scans the step's own condition nodes for the queue condition; without one, the full kLootings is
// assumed.
int32_t YGT1SLoot2ndShop::LootingsLeft() const {
  for (const LumoNode* item = first; item != nullptr; item = item->next) {
    if (const auto* queue = dynamic_cast<const YGT1CQueueLooted*>(item)) {
      return queue->Left();
    }
  }
  return YGT1CQueueLooted::kLootings;
}

std::string YGT1SLoot2ndShop::Words() const {
  const std::string line = YGTStep::Words();
  // The line's parts: the sentence, the two place words, the last sentence.
  std::vector<std::string> parts;
  // Splits at every mark: "Loot %s.|by the pub|over town|Loot one more: %s." gives four parts.
  for (size_t start = 0;;) {
    const size_t mark = line.find(kPlaceMark, start);
    parts.push_back(line.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
    if (mark == std::string::npos) {
      break;
    }
    start = mark + 1;
  }
  if (parts.size() < 2) {
    return line;
  }
  constexpr size_t kLast = 3;
  // The fourth part replaces the first only when exactly one looting is left and that part is
  // non-empty.
  const bool last = LootingsLeft() == 1 && parts.size() > kLast && !parts[kLast].empty();
  std::string sentence = parts[last ? kLast : 0];
  const std::string& nearThePub = parts[1];
  const std::string elsewhere = parts.size() > 2 ? parts[2] : "";
  const size_t slot = sentence.find("%s");
  // A sentence without "%s" is returned without a list, and ShopsLeft is not called.
  if (slot == std::string::npos) {
    return sentence;
  }
  const std::string shops = ShopsLeft(nearThePub, elsewhere, Looted);
  if (!shops.empty()) {
    return sentence.replace(slot, 2, shops);
  }
  // No shop left to name: the sentence ends before its list.
  size_t end = slot;
  // "Loot one more: %s." with no shops gives "Loot one more."; the spaces and colons before the
  // slot and all text after it are dropped.
  while (end > 0 && (sentence[end - 1] == ' ' || sentence[end - 1] == ':')) {
    --end;
  }
  return sentence.substr(0, end) + ".";
}

// ---- The leader out of sight ----

namespace {

// LeaderNumber of the player's first leader.
constexpr int32_t kFirstLeader = 1;

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char character) { return static_cast<char>(std::tolower(static_cast<unsigned char>(character))); });
  return text;
}

}  // namespace

// Only the first leader numbered 1 in the level's list is checked; the dynamic_cast yields null
// when he has no container or it is not a YGThing.
YGThing* YGT1SAssign2Leader::LeaderInside() {
  const YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  if (level == nullptr) {
    return nullptr;
  }
  for (const YGThing* thing : level->Things) {
    if (thing != nullptr && thing->Info != nullptr && thing->Info->IsLeader() &&
        thing->LeaderNumber == kFirstLeader) {
      return dynamic_cast<YGThing*>(thing->Container);
    }
  }
  return nullptr;
}

// With the line "Hold the leader.|He is in the %s." and the leader inside "Bakery", the result is
// "Hold the leader. He is in the bakery."; an unnamed building gives the sentence alone.
std::string YGT1SAssign2Leader::Words() const {
  const std::string line = YGTStep::Words();
  const size_t mark = line.find(kPlaceMark);
  if (mark == std::string::npos) {
    return line;
  }
  const std::string sentence = line.substr(0, mark);
  YGThing* building = LeaderInside();
  const char* name = building != nullptr ? building->GetName() : nullptr;
  if (name == nullptr || name[0] == '\0') {
    return sentence;
  }
  std::string inside = line.substr(mark + 1);
  const size_t slot = inside.find("%s");
  if (slot != std::string::npos) {
    inside.replace(slot, 2, Lowered(name));
  }
  return sentence + " " + inside;
}

// No text and no sound; every gate is opened before the closing wait.
YGT1SFinished::YGT1SFinished() : YGTStep(kNoText, nullptr) {
  YGTutorial::OpenAllGates();
  AddCondition(new YGT1CWait(kFinishedWait));
}

// The null next step ends the script.
YGTStep* YGT1SFinished::CreateNext() { return nullptr; }

// ---- Obedience ----

YGT1SCheckObey::YGT1SCheckObey(int32_t warningLevel) : YGTStep(kNoText, nullptr), WarningLevel(warningLevel) {
  // Any input that the gates refuse completes this watcher.
  AddCondition(new YGT1CWrongInput);
}

// The first frame seen fixes StartFrame and every frame moves LastFrame, so their difference is
// the time the watcher has run; the result is the watcher's own gate flag.
bool YGT1SCheckObey::GateFrame(uint32_t frame) {
  if (FirstFrame) {
    FirstFrame = false;
    StartFrame = frame;
  }
  LastFrame = frame;
  return YGTutorial::Gates[YGTutorial::kGateObeyFrame];
}

YGTStep* YGT1SCheckObey::CreateNext() {
  // A watcher that ran kWarningSpell frames or more before the wrong input starts the warnings
  // again: a level-2 watcher that ran that long leads to Warning1, not Warning3.
  if (LastFrame - StartFrame >= YGTutorial::kWarningSpell) {
    WarningLevel = 0;
  }
  switch (WarningLevel) {
    case 0:
      return new YGT1SWarning1;
    case 1:
      return new YGT1SWarning2;
    case 2:
      return new YGT1SWarning3;
    case 3:
      return new YGT1SWarning4;
    default:
      // Level kLastWarningLevel (4), or anything else outside 0 to 3, brings the rebuke.
      return new YGT1SFuckYou;
  }
}

// The number must be 1 to 4: it picks text slots 26 to 29 and sound entries 0 to 3.
YGT1SWarning::YGT1SWarning(int32_t number)
    : YGTStep(kFirstWarningText + number - 1, kWarningSounds[number - 1]), Number(number) {}

// The watcher takes the warning's number as its level, so its next wrong input brings warning
// Number + 1, and after warning 4 the rebuke.
YGTStep* YGT1SWarning::CreateNext() { return new YGT1SCheckObey(Number); }

YGT1SFuckYou::YGT1SFuckYou() : YGTStep(kNoText, nullptr) {
  // One draw picks both the text and the sound, so they always match: 0 gives slot 30 with
  // "tutfuck1", 1 gives slot 31 with "tutfuck2".
  const int32_t choice = DrawRebuke();
  Text = kFirstRebukeText + choice;
  SoundName = kRebukeSounds[choice];
}

// The rebuke ends the script through YGT1SFinished.
YGTStep* YGT1SFuckYou::CreateNext() { return new YGT1SFinished; }

// ---- Idleness ----

YGT1STimeOut::YGT1STimeOut() : YGTStep(kNoText, nullptr) { AddCondition(new YGT1CIdle(YGTutorial::kIdleFrames)); }

// The idle watcher and the reminder make each other, so reminders keep coming for as long as the
// player stays idle.
YGTStep* YGT1STimeOut::CreateNext() { return new YGT1STimeOutMessage; }

// The sound is drawn once, when the reminder is made.
YGT1STimeOutMessage::YGT1STimeOutMessage() : YGTStep(kNoText, kReminderSounds[ProgramRandom().Signed(3)]) {}

YGTStep* YGT1STimeOutMessage::CreateNext() { return new YGT1STimeOut; }
