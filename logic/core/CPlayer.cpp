/*
 * Keeps one player's state for the game logic: a fixed table of integer parameters (money, state
 * and per-type unit counters), the numbered slots of its leaders, and a sorted list of selected
 * thing ids. Changes made through SetParam, AddParam and the selection methods are reported to the
 * running logic, when there is one. OnThingOwned raises and lowers the counters as things join or
 * leave the player, and hands out leader numbers. On load, the stream fills the table. OnLoadFrom
 * then zeroes the registration counters and the leader slots, so the things raise them again as
 * they register. RestoreLoadedCounters can afterwards put the saved counter values back.
 */
#include "logic/core/CPlayer.h"

#include <iterator>
#include <limits>

#include "base/DebugFormat.h"
#include "base/ElementCallbacks.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "logic/core/CLogic.h"
#include "logic/core/RecordFields.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/YLThing.h"
#include "logic/world/YLUnit.h"
#include "logic/world/YLUnitLeader.h"

namespace {

// A player is a node: its chain streams the node's fields (with the
// player's id in place of the node's) before its own.
LumoClassOf<CPlayer> classOfCPlayer(kVersion_1_6_0_6, "CPlayer", "LumoNode");
// Params is streamed through LoadParams and SaveParams, so its stream form is a marker followed by
// the counted values.
LOGIC_FIELD_PROPERTY(CPlayer, Params, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(CPlayer, Selection, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(CPlayer, ID, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(CPlayer, Money, PropertyInteger, "tInteger");

constexpr const char* kParamsMarker = "params:";
// Added to the money parameter by OnCreated on top of whatever it already holds, which is 0 after
// construction.
constexpr int32_t kStartMoney = 1000;
// Passed as the last constructor argument of both the selection and the parameter collections.
constexpr int32_t kGrowth = 16;
// Tables older than the game state held fewer entries than this.
constexpr int32_t kTableWithState = 14;
// The counters that the loaded things raise again as they register.
constexpr ParamEnum kRegisteredCounters[] = {ParamPubs,  ParamLeaders, ParamLivingLeaders, ParamThings,
                                             ParamSelectable, ParamRats, ParamRavers, ParamBikers,
                                             ParamBulches, ParamChicks, ParamSuits, ParamYobbozers};

// Adds in 64 bits and clamps to the int32 range, so the table never wraps. For example, 2147483000
// plus 1000 gives 2147483647.
int32_t SaturatingAdd(int32_t value, int64_t delta) {
  const int64_t sum = int64_t{value} + delta;
  if (sum > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (sum < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(sum);
}

// The counter of a unit type; 0 for types that count nowhere.
ParamEnum TypeCounter(int32_t type) {
  switch (type) {
    case 1:
      return ParamRats;
    case 2:
      return ParamRavers;
    case 4:
      return ParamSuits;
    case 7:
      return ParamBikers;
    case 9:
      return ParamBulches;
    case 11:
      return ParamChicks;
    case 12:
      return ParamYobbozers;
    default:
      return 0;
  }
}

// A thing without an info record counts as not alive, so SelectThing refuses it.
bool PlayerIsAlive(const YLThing* thing) { return thing->Info != nullptr && (thing->Info->Status & StatusAlive) != 0; }

}  // namespace

// Selection is built with CompareIntElements, which is what lets Search find an id and give the
// sorted insertion point. Params has no comparator and is sized to kParamCount with every entry
// set to 0.
CPlayer::CPlayer() : Selection(nullptr, CompareIntElements, nullptr, kGrowth), Params(nullptr, nullptr, nullptr, kGrowth) {
  Params.SetCount(kParamCount);
  for (int32_t index = 0; index < kParamCount; ++index) {
    Params[index] = 0;
  }
}

CPlayer::~CPlayer() = default;

const char* CPlayer::GetClassName() const { return "CPlayer"; }

// Empties both collections before the base class frees the node.
void CPlayer::DoFree() {
  Reserved = 0;
  Selection.Clear();
  Params.Clear();
  LumoNode::DoFree();
}

// ---- Reports ----

void CPlayer::Report(ParamEnum index, int32_t value) const {
  // With no running logic the report is dropped, and the stored value still changes.
  if (CLogic* logic = YLThing::GetLogic()) {
    logic->NotifyParameter(ID, index, value);
  }
}

void CPlayer::ReportSelection(int32_t id, bool selected) const {
  if (CLogic* logic = YLThing::GetLogic()) {
    logic->NotifySelection(ID, id, selected ? 1 : 0);
  }
}

// ---- Parameters ----

int32_t CPlayer::GetParam(ParamEnum index) const { return Params.At(index); }

// The table has exactly 36 entries: a write elsewhere would grow it without
// bound (or before its start), so it is refused.
void CPlayer::SetParam(ParamEnum index, int32_t value) {
  if (index < 0 || index >= Params.count) {
    DebugPrint("CPlayer::SetParam: player %d has no parameter %d\n", ID, index);
    return;
  }
  // An unchanged value returns early, so observers get no duplicate report.
  if (Params[index] == value) {
    return;
  }
  Params[index] = value;
  Report(index, value);
}

void CPlayer::AddParam(ParamEnum index, int32_t delta) {
  if (index < 0 || index >= Params.count) {
    DebugPrint("CPlayer::AddParam: player %d has no parameter %d\n", ID, index);
    return;
  }
  // A zero delta changes nothing and sends no report.
  if (delta == 0) {
    return;
  }
  Params[index] = SaturatingAdd(Params[index], delta);
  Report(index, Params[index]);
}

void CPlayer::AddMoney(int32_t amount) {
  if (amount == 0) {
    return;
  }
  AddParam(ParamMoney, amount);
  // Spending also raises the spent counter by the absolute amount. For example, AddMoney(-250)
  // lowers money by 250 and raises the spent counter by 250. The negation happens in 64 bits and
  // is capped, so INT32_MIN adds 2147483647 rather than overflowing.
  if (amount < 0) {
    const int64_t spent = -int64_t{amount};
    AddParam(ParamMoneySpent, static_cast<int32_t>(std::min<int64_t>(spent, std::numeric_limits<int32_t>::max())));
  }
}

// ---- Set-up and ownership ----

void CPlayer::OnCreated(int32_t id) {
  ID = id;
  AddParam(ParamMoney, kStartMoney);
  SetParam(ParamState, kStatePlaying);
}

void CPlayer::EmptyHook() {}

bool CPlayer::IsGroupNumber(int32_t number) const { return number >= 1 && number <= GetLeaderCount(); }

// A slot holds only an id, so it counts as filled only while that id still names a leader unit
// owned by this player. Otherwise the slot reads as empty and its number can be reused.
YLUnit* CPlayer::LeaderAt(int32_t number) const {
  if (number < 1 || number > kMaxLeaders) {
    return nullptr;
  }
  const CLogic* logic = YLThing::GetLogic();
  auto* unit = logic != nullptr ? UnitOf(logic->GetThing(Leaders[number - 1])) : nullptr;
  if (unit == nullptr || unit->Info == nullptr || !unit->Info->IsLeader() || unit->GetOwner() != ID) {
    return nullptr;
  }
  return unit;
}

int32_t CPlayer::GetLeaderID(int32_t number) const {
  const YLUnit* leader = IsGroupNumber(number) ? LeaderAt(number) : nullptr;
  return leader != nullptr ? leader->Info->Tid : 0;
}

bool CPlayer::GiveUnitToLeader(YLUnit* unit, int32_t number) {
  // A leader that is not a YLUnitLeader, or a member the leader refuses, gives false.
  auto* leader = IsGroupNumber(number) ? dynamic_cast<YLUnitLeader*>(LeaderAt(number)) : nullptr;
  return leader != nullptr && leader->AddGroupMember(unit);
}

// Keeps the wanted number when that slot is empty, and otherwise takes the lowest empty one. For
// example, wanted 3 with slot 3 filled and slot 1 empty gives 1. The answer is 0 when all
// kMaxLeaders slots are filled.
int32_t CPlayer::FreeLeaderNumber(int32_t wanted) const {
  if (wanted >= 1 && wanted <= kMaxLeaders && LeaderAt(wanted) == nullptr) {
    return wanted;
  }
  for (int32_t number = 1; number <= kMaxLeaders; ++number) {
    if (LeaderAt(number) == nullptr) {
      return number;
    }
  }
  return 0;
}

void CPlayer::OnThingOwned(bool added, YLThing* thing) {
  if (thing == nullptr || thing->Info == nullptr) {
    return;
  }
  // Adding raises the thing count, then the selectable count, and then either the per-type counter
  // or a leader slot. Removal mirrors this, but each decrement is skipped at 0 so the counters
  // never go negative.
  ThingInfo& info = *thing->Info;
  if (added) {
    AddParam(ParamThings, 1);
    if (!thing->IsSelectable()) {
      return;
    }
    AddParam(ParamSelectable, 1);
    if (!info.IsLeader()) {
      // Types for which TypeCounter answers 0 raise only the thing and selectable counts.
      if (TypeCounter(info.Gfx) != 0) {
        AddParam(TypeCounter(info.Gfx), 1);
      }
      return;
    }
    if (GetParam(ParamLeaders) >= kMaxLeaders) {
      return;  // counted as a unit, without a number
    }
    // A loaded leader takes back its number when it is free, so numbers do
    // not depend on the order in which the loaded things register.
    auto& leader = static_cast<LeaderInfo&>(info);
    const int32_t number = FreeLeaderNumber(leader.GroupID);
    if (number == 0) {
      return;
    }
    Leaders[number - 1] = info.Tid;
    AddParam(ParamLivingLeaders, 1);
    AddParam(ParamLeaders, 1);
    // The leader's record is rewritten to the number it actually got, so the next load asks for
    // that same number.
    leader.GroupID = static_cast<uint8_t>(number);
    return;
  }
  // Deselecting first means a thing that leaves the player cannot stay selected.
  Deselect(info.Tid);
  if (GetParam(ParamThings) > 0) {
    AddParam(ParamThings, -1);
  }
  if (!thing->IsSelectable()) {
    return;
  }
  if (GetParam(ParamSelectable) > 0) {
    AddParam(ParamSelectable, -1);
  }
  if (!info.IsLeader()) {
    if (TypeCounter(info.Gfx) != 0) {
      AddParam(TypeCounter(info.Gfx), -1);
    }
    // Every leader of the player drops the unit, so no group keeps an id
    // that a later thing may take.
    for (int32_t number = 1; number <= kMaxLeaders; ++number) {
      if (auto* leader = dynamic_cast<YLUnitLeader*>(LeaderAt(number))) {
        leader->RemoveGroupMemberID(info.Tid);
      }
    }
    return;
  }
  // Only a numbered leader counted among the living ones.
  bool numbered = false;
  // The leader counts as numbered if its id stands in any slot.
  for (const int32_t leader : Leaders) {
    numbered = numbered || leader == info.Tid;
  }
  if (numbered && GetParam(ParamLivingLeaders) > 0) {
    AddParam(ParamLivingLeaders, -1);
  }
}

// ---- Selection ----

bool CPlayer::IsSelected(int32_t id) const {
  int32_t index = 0;
  return Selection.Search(id, index);
}

// Search returns the sorted insertion point, so the list stays ordered without a separate sort.
// Only an actual insertion is reported. A duplicate or a failed insert returns false with no
// report.
bool CPlayer::InsertSelected(int32_t id) {
  int32_t index = 0;
  if (Selection.Search(id, index) || !Selection.Insert(index, id)) {
    return false;
  }
  ReportSelection(id, true);
  return true;
}

bool CPlayer::SelectThing(int32_t id) {
  const CLogic* logic = YLThing::GetLogic();
  YLThing* thing = logic != nullptr ? logic->GetThing(id) : nullptr;
  // A thing is selectable only if it exists, is selectable, belongs to this player and is alive.
  // It answers true even when it was already selected, since the result of InsertSelected is not
  // used.
  if (thing == nullptr || !thing->IsSelectable() || thing->GetOwner() != ID || !PlayerIsAlive(thing)) {
    return false;
  }
  InsertSelected(id);
  return true;
}

bool CPlayer::Deselect(int32_t id) {
  int32_t index = 0;
  if (!Selection.Search(id, index)) {
    return false;
  }
  // The report goes out while the id is still in the list, before DeleteAt removes it.
  ReportSelection(id, false);
  Selection.DeleteAt(index);
  return true;
}

void CPlayer::DeselectAll() {
  // Every selected id is reported as deselected before the list is emptied.
  for (int32_t index = 0; index < Selection.count; ++index) {
    ReportSelection(Selection[index], false);
  }
  Selection.Clear();
}

void CPlayer::SelectOnly(int32_t id) {
  DeselectAll();
  // An id of 0 simply clears the selection.
  if (id != 0) {
    SelectThing(id);
  }
}

YLUnit* CPlayer::GetSelectedUnit(int32_t index) const {
  const CLogic* logic = YLThing::GetLogic();
  if (logic == nullptr || index < 0 || index >= Selection.count) {
    return nullptr;
  }
  return UnitOf(logic->GetThing(Selection[index]));
}

// The whole player: every id of the thing table (not only as many as the
// logic counts, which falls as things die while their ids stay in use),
// from the highest down.
void CPlayer::AddGroupToSelection(int32_t leader) {
  if (leader == kAllGroups) {
    const CLogic* logic = YLThing::GetLogic();
    // With no logic or no thing table, last is 0, so the loop never runs and the null logic is
    // never used.
    const int32_t last = logic != nullptr && logic->Things != nullptr ? logic->Things->count - 1 : 0;
    for (int32_t id = last; id >= 1; --id) {
      if (UnitOf(logic->GetThing(id)) != nullptr) {
        SelectThing(id);
      }
    }
    return;
  }
  if (!IsGroupNumber(leader)) {
    return;
  }
  YLUnit* unit = LeaderAt(leader);
  if (unit == nullptr) {
    return;
  }
  SelectThing(unit->Info->Tid);
  // A stale member id may name another player's unit or a dead one: each
  // member is selected only as SelectThing accepts it.
  const auto& group = static_cast<const LeaderInfo&>(*unit->Info);
  // GroupSize is capped at kMaxGroupSize, so a stored size larger than the array cannot read past
  // Group.
  const int32_t size = std::min<int32_t>(group.GroupSize, LeaderInfo::kMaxGroupSize);
  for (int32_t member = 0; member < size; ++member) {
    SelectThing(group.Group[member]);
  }
}

void CPlayer::SelectGroup(int32_t leader) {
  // An invalid number returns before DeselectAll, which leaves the current selection untouched.
  if (leader != kAllGroups && !IsGroupNumber(leader)) {
    return;
  }
  DeselectAll();
  AddGroupToSelection(leader);
}

void CPlayer::DeselectGroup(int32_t leader) {
  if (leader == kAllGroups) {
    DeselectAll();
    return;
  }
  YLUnit* unit = IsGroupNumber(leader) ? LeaderAt(leader) : nullptr;
  if (unit == nullptr) {
    return;
  }
  const int32_t leaderId = unit->Info->Tid;
  // Inserting the leader first means the final Deselect always finds it. A deselection of the
  // leader is therefore reported even when it was not selected before.
  InsertSelected(leaderId);
  const auto& group = static_cast<const LeaderInfo&>(*unit->Info);
  const int32_t size = std::min<int32_t>(group.GroupSize, LeaderInfo::kMaxGroupSize);
  for (int32_t member = 0; member < size; ++member) {
    Deselect(group.Group[member]);
  }
  Deselect(leaderId);
}

// Each selected id is reported as deselected and then selected again, so an observer rebuilds the
// whole selection. The parameters follow.
void CPlayer::ReportAll() {
  for (int32_t index = 0; index < Selection.count; ++index) {
    ReportSelection(Selection[index], false);
  }
  for (int32_t index = 0; index < Selection.count; ++index) {
    ReportSelection(Selection[index], true);
  }
  for (int32_t index = 1; index < Params.count; ++index) {
    Report(index, Params[index]);
  }
}

void CPlayer::CopyFrom(const CPlayer& other) {
  ID = other.ID;
  Money = other.Money;
  Params.SetCount(other.Params.count);
  for (int32_t index = 0; index < other.Params.count; ++index) {
    Params[index] = other.Params[index];
  }
  // The other player's ids are merged into this selection. Ids already present are kept, and
  // nothing is reported.
  for (int32_t index = 0; index < other.Selection.count; ++index) {
    int32_t place = 0;
    if (!Selection.Search(other.Selection[index], place)) {
      Selection.Insert(place, other.Selection[index]);
    }
  }
}

// ---- Stream form ----

bool CPlayer::SaveParams(LumoStream* stream, const LumoProperty*) {
  return WriteMarker(stream, kParamsMarker) && WriteCountedValues(stream, Params);
}

bool CPlayer::LoadParams(LumoStream* stream, const LumoProperty*) {
  // A stream without the marker leaves the table as it is, does not set loadedParamCount, and
  // still counts as success.
  if (!ReadMarker(stream, kParamsMarker)) {
    return true;
  }
  int32_t count = 0;
  if (!ReadValueCount(stream, *this, "Params", false, count)) {
    return false;
  }
  // Values past the 36 the table holds are read and dropped.
  for (int32_t index = 0; index < kParamCount; ++index) {
    Params[index] = 0;
  }
  for (int32_t index = 0; index < count; ++index) {
    int32_t value = 0;
    if (!stream->ReadInteger(value)) {
      return false;
    }
    if (index < kParamCount) {
      Params[index] = value;
    }
  }
  // OnLoadFrom reads this count to tell an older, shorter table from a full one.
  loadedParamCount = count;
  return true;
}

bool CPlayer::SaveSelection(LumoStream* stream, const LumoProperty*) { return WriteCountedValues(stream, Selection); }

bool CPlayer::LoadSelection(LumoStream* stream, const LumoProperty*) {
  int32_t count = 0;
  return ReadValueCount(stream, *this, "Selection", false, count) && ReadValues(stream, Selection, count);
}

// Does nothing unless a full set of counters was stashed by OnLoadFrom. The stash is cleared after
// use, so a second call changes nothing.
void CPlayer::RestoreLoadedCounters() {
  if (loadedCounters.size() != std::size(kRegisteredCounters)) {
    return;
  }
  for (size_t index = 0; index < loadedCounters.size(); ++index) {
    Params[kRegisteredCounters[index]] = loadedCounters[index];
  }
  loadedCounters.clear();
}

LUMO_GENERIC_FIELD(CPlayer, Money)
LUMO_GENERIC_FIELD(CPlayer, ID)

bool CPlayer::OnLoadFrom(LumoStream* stream) {
  if (!LumoNode::OnLoadFrom(stream)) {
    return false;
  }
  // The table is forced back to kParamCount entries, since the stream may have given another
  // count.
  if (Params.count != kParamCount) {
    Params.SetCount(kParamCount);
  }
  // A nonzero Money field from the stream is folded into the money parameter and then cleared, so
  // it is counted only once.
  if (Money != 0) {
    Params[ParamMoney] = SaturatingAdd(Params[ParamMoney], Money);
    Money = 0;
  }
  // Tables shorter than kTableWithState held no state entry, so such players start as playing. For
  // example, a loaded count of 10 sets the state to playing.
  if (loadedParamCount >= 0 && loadedParamCount < kTableWithState) {
    Params[ParamState] = kStatePlaying;
  }
  loadedCounters.clear();
  // Only a table long enough to hold every registration counter is stashed, in the order of
  // kRegisteredCounters.
  if (loadedParamCount > ParamYobbozers) {
    for (const ParamEnum index : kRegisteredCounters) {
      loadedCounters.push_back(Params[index]);
    }
  }
  // The counters restart at 0, because each loaded thing raises them again through OnThingOwned as
  // it registers.
  for (const ParamEnum index : kRegisteredCounters) {
    Params[index] = 0;
  }
  for (int32_t& leader : Leaders) {
    leader = 0;
  }
  Selection.Clear();
  // Reset so that a later load finding no parameter marker takes neither the state branch nor the
  // stash branch.
  loadedParamCount = -1;
  return true;
}
