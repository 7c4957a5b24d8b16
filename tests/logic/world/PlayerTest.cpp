/*
 * Tests CPlayer and YLPlayerPolice: the parameter table and its reports, saturating sums, counters
 * kept as things are owned or lost, leader numbering, unit and group selection, and the stream
 * form. The fixture hooks a ReportListener into the logic and gives the player id 2, and the Own
 * and Leader helpers use that id. Each report is flattened into a short string, and Take drains
 * them, so a check sees only what happened since the last drain. Leaders get numbers only when the
 * player is told of them through OnThingOwned, so tests that need leader numbers go through Leader
 * rather than Own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "LogicWorldFixture.h"
#include "logic/core/CPlayer.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/YLPlayerPolice.h"

namespace logic_world_testing {
namespace {

// A unit a player may select (a hard-core kind).
class SelectableUnit : public TestUnit {
 public:
  // The selection calls and the selectable counter take this unit; a bare TestUnit is refused, as
  // the selection tests show.
  bool IsSelectable() const override { return true; }
};

// A leader: selectable, with a leader's record.
class LeaderUnit : public SelectableUnit {
 protected:
  // Gives the unit a LeaderInfo record, so helpers and tests can cast Info to reach GroupID and
  // the Group list.
  ThingInfo* MakeInfo() const override {
    auto* info = new LeaderInfo;
    info->Status = kStatusNewUnit;
    return info;
  }
};

// A police officer; its record's type tells plain police (5) from the riot
// squad (6).
class PoliceUnit : public SelectableUnit {
 public:
  // The police list takes a unit only if this answers true and its Gfx is 5; a type 6 officer or a
  // non-police unit of type 5 is left out.
  bool IsPolice() const override { return true; }
};

// Writes down every parameter and selection report.
class ReportListener : public YLEventListener {
 public:
  // For example, player 2's money set to 700 becomes "p2 1=700".
  void EventParameter(int32_t player, ParamEnum parameter, int32_t value) override {
    lines.push_back("p" + std::to_string(player) + " " + std::to_string(parameter) + "=" + std::to_string(value));
  }
  // Any nonzero flag counts as selected, so "s2 4+" means unit 4 joined player 2's selection.
  void EventSelection(int32_t player, int32_t id, int32_t selected) override {
    lines.push_back("s" + std::to_string(player) + " " + std::to_string(id) + (selected != 0 ? "+" : "-"));
  }
  // Swapping hands back everything gathered and leaves the list empty; calling it and ignoring the
  // result drains the reports from setup.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
  std::vector<std::string> lines;
};

class PlayerTest : public LogicWorldTest {
 protected:
  // The listener must be registered before anything reports, and the id must be set before the
  // helpers read player.ID as the owner.
  void SetUp() override {
    LogicWorldTest::SetUp();
    ASSERT_TRUE(logic.AddListener(&reports));
    player.ID = 2;
  }

  // A unit of class T at id owned by owner.
  template <typename T>
  T* Own(int32_t id, int32_t owner, int32_t type = 3) {
    // Owner and Gfx are written straight into the record and the player is not told; tests that
    // check counters call OnThingOwned themselves. The type lands in Gfx, which the player reads
    // as the unit's kind.
    T* unit = Add<T>(id);
    unit->Info->Owner = owner;
    unit->Info->Gfx = type;
    return unit;
  }

  // A leader of the player at id, registered; its group members given.
  LeaderUnit* Leader(int32_t id, const std::vector<int32_t>& group = {}) {
    LeaderUnit* leader = Own<LeaderUnit>(id, player.ID, 10);
    auto& info = static_cast<LeaderInfo&>(*leader->Info);
    for (int32_t member : group) {
      // Members are appended in the order given, and group selection later walks them in this
      // order.
      info.Group[info.GroupSize++] = member;
    }
    // Registering after the group is filled is what numbers the leader; without it GetLeaderID
    // finds nothing.
    player.OnThingOwned(true, leader);
    return leader;
  }

  std::vector<int32_t> Selected() const {
    // Copies the selection in stored order, which the tests expect to be ascending by id whatever
    // order units were added in.
    return std::vector<int32_t>(player.Selection.items, player.Selection.items + player.Selection.count);
  }

  ReportListener reports;
  CPlayer player;
};

// ---- Parameters ----

TEST_F(PlayerTest, ParametersReportTheirChanges) {
  // Creating reports only the two parameters it sets, in index order: 1 to 1000 and 14 to 2.
  player.OnCreated(2);
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"p2 1=1000", "p2 14=2"}));
  // Spending 300 lowers money to 700 and raises the money spent by 300; money is reported first.
  player.AddMoney(-300);
  EXPECT_EQ(player.GetMoney(), 700);
  EXPECT_EQ(player.GetParam(ParamMoneySpent), 300);
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"p2 1=700", "p2 10=300"}));
  // Writes that change nothing, such as the same value or a zero delta, send no report.
  player.SetParam(ParamMoney, 700);
  player.AddParam(ParamBeerDrunk, 0);
  player.AddMoney(0);
  EXPECT_TRUE(reports.Take().empty());
  // Reads outside the table give 0, both one past the end (36) and below it (-1).
  EXPECT_EQ(player.GetParam(36), 0);
  EXPECT_EQ(player.GetParam(-1), 0);
}

// The table has exactly 36 entries: writes elsewhere are refused and
// logged, and sums stop at the 32-bit limits.
TEST_F(PlayerTest, ParameterIndexesOutsideTheTableAreRefusedAndSumsSaturate) {
  // Each bad index is logged by number, and the table stays at kParamCount entries rather than
  // growing to fit.
  for (ParamEnum index : {-1, 36, 1000}) {
    const std::string log = Logged([&] {
      player.SetParam(index, 5);
      player.AddParam(index, 5);
    });
    EXPECT_NE(log.find("has no parameter " + std::to_string(index)), std::string::npos) << log;
    EXPECT_EQ(player.GetParams().count, CPlayer::kParamCount);
  }
  // Refused writes report nothing.
  EXPECT_TRUE(reports.Take().empty());
  // AddParam clamps to the int32 range: INT_MAX-1 plus 5 stops at INT_MAX, and INT_MIN+1 minus 5
  // stops at INT_MIN. INT_MAX plus INT_MIN is -1 with no clamping, and 10 minus 20 gives -10,
  // since values may go negative.
  const struct {
    int32_t start;
    int32_t delta;
    int32_t result;
  } cases[] = {
      {INT_MAX - 1, 5, INT_MAX}, {INT_MIN + 1, -5, INT_MIN}, {INT_MAX, INT_MIN, -1}, {10, -20, -10}};
  for (const auto& entry : cases) {
    player.SetParam(ParamScore, entry.start);
    player.AddParam(ParamScore, entry.delta);
    EXPECT_EQ(player.GetParam(ParamScore), entry.result) << entry.start << " + " << entry.delta;
  }
  // Spending INT_MIN adds 2^31 to the money spent, which does not fit in int32 and stops at
  // INT_MAX.
  player.SetParam(ParamMoneySpent, 0);
  player.AddMoney(INT_MIN);
  EXPECT_EQ(player.GetParam(ParamMoneySpent), INT_MAX);
}

TEST_F(PlayerTest, ReportAllSendsTheSelectionTwiceThenEveryParameter) {
  Own<SelectableUnit>(4, 2);
  Own<SelectableUnit>(7, 2);
  // Selected as 7 then 4, but the expected reports list 4 before 7, following the stored ascending
  // order.
  ASSERT_TRUE(player.SelectThing(7));
  ASSERT_TRUE(player.SelectThing(4));
  player.SetParam(ParamFrags, 3);
  reports.Take();
  player.ReportAll();
  std::vector<std::string> expected = {"s2 4-", "s2 7-", "s2 4+", "s2 7+"};
  // The loop starts at 1, so parameter 0 is never reported; every other index is reported, zeros
  // included.
  for (int32_t index = 1; index < CPlayer::kParamCount; ++index) {
    expected.push_back("p2 " + std::to_string(index) + "=" + (index == ParamFrags ? "3" : "0"));
  }
  EXPECT_EQ(reports.Take(), expected);
}

// ---- Owned things and leaders ----

TEST_F(PlayerTest, OwnedThingsCountByKind) {
  // Types 1, 2, 4, 7, 9, 11 and 12 each have a kind counter; type 3 is selectable with no counter,
  // and type 5 is neither.
  const struct {
    int32_t type;
    bool selectable;
    ParamEnum counter;
  } cases[] = {{1, true, ParamRats},     {2, true, ParamRavers},   {4, true, ParamSuits},
               {7, true, ParamBikers},   {9, true, ParamBulches},  {11, true, ParamChicks},
               {12, true, ParamYobbozers}, {3, true, 0},           {5, false, 0}};
  int32_t id = 1;
  for (const auto& entry : cases) {
    // The cast gives both arms of the conditional the common type YLThing*.
    YLThing* thing = entry.selectable ? static_cast<YLThing*>(Own<SelectableUnit>(id, 2, entry.type))
                                      : Own<TestUnit>(id, 2, entry.type);
    ++id;
    // A snapshot of the table lets each case check the change by one and the return to the old
    // value.
    const auto before = player.GetParams().count;
    std::vector<int32_t> params(player.GetParams().items, player.GetParams().items + before);
    // Owning raises ParamThings, the selectable count for selectable units, and the kind counter;
    // losing it (false) undoes each.
    player.OnThingOwned(true, thing);
    EXPECT_EQ(player.GetParam(ParamThings), params[ParamThings] + 1) << entry.type;
    EXPECT_EQ(player.GetParam(ParamSelectable), params[ParamSelectable] + (entry.selectable ? 1 : 0)) << entry.type;
    if (entry.counter != 0) {
      EXPECT_EQ(player.GetParam(entry.counter), 1) << entry.type;
    }
    player.OnThingOwned(false, thing);
    EXPECT_EQ(player.GetParam(ParamThings), params[ParamThings]) << entry.type;
    EXPECT_EQ(player.GetParam(ParamSelectable), params[ParamSelectable]) << entry.type;
    if (entry.counter != 0) {
      EXPECT_EQ(player.GetParam(entry.counter), 0) << entry.type;
    }
  }
  // Counters already at 0 stay there.
  player.OnThingOwned(false, Own<SelectableUnit>(id, 2, 1));
  // After the loop every counter is back at 0, so losing a thing never counted leaves them at 0,
  // not -1.
  EXPECT_EQ(player.GetParam(ParamThings), 0);
  EXPECT_EQ(player.GetParam(ParamSelectable), 0);
}

// Leaders are numbered 1 to 10 in registration order. The eleventh still counts as a thing and as
// selectable, but gets GroupID 0 and no number, and the leader count stops at 10.
TEST_F(PlayerTest, EleventhLeaderCountsWithoutANumber) {
  std::vector<LeaderUnit*> leaders;
  for (int32_t id = 1; id <= 11; ++id) {
    leaders.push_back(Leader(id));
  }
  EXPECT_EQ(player.GetParam(ParamThings), 11);
  EXPECT_EQ(player.GetParam(ParamSelectable), 11);
  EXPECT_EQ(player.GetLeaderCount(), 10);
  EXPECT_EQ(player.GetParam(ParamLivingLeaders), 10);
  for (int32_t number = 1; number <= 10; ++number) {
    EXPECT_EQ(player.GetLeaderID(number), number);
    // The number is also written back into the leader's record as GroupID.
    EXPECT_EQ(static_cast<LeaderInfo&>(*leaders[static_cast<size_t>(number - 1)]->Info).GroupID, number);
  }
  EXPECT_EQ(static_cast<LeaderInfo&>(*leaders[10]->Info).GroupID, 0);
  EXPECT_EQ(player.GetLeaderID(11), 0);
  // Numbers 0 and 11 are outside 1..10 and name no leader.
  EXPECT_EQ(player.GetLeaderID(0), 0);
  // The unnumbered leader's loss leaves the living leaders alone; numbered
  // ones count down, never below 0.
  player.OnThingOwned(false, leaders[10]);
  // An unnumbered leader (GroupID 0) is not among the living leaders, so losing it changes
  // nothing.
  EXPECT_EQ(player.GetParam(ParamLivingLeaders), 10);
  player.OnThingOwned(false, leaders[0]);
  EXPECT_EQ(player.GetParam(ParamLivingLeaders), 9);
  // Forced to 0, the counter stays at 0 when a numbered leader is lost.
  player.SetParam(ParamLivingLeaders, 0);
  player.OnThingOwned(false, leaders[1]);
  EXPECT_EQ(player.GetParam(ParamLivingLeaders), 0);
  // A leader's id that now names another player's unit counts no more.
  leaders[2]->Info->Owner = 1;
  // The owner is checked at lookup, so leader 3, whose record now says owner 1, reads as 0.
  EXPECT_EQ(player.GetLeaderID(3), 0);
}

TEST_F(PlayerTest, PoliceListTakesPlainOfficersOnly) {
  YLPlayerPolice police;
  police.OnCreated(3);
  // Creating a police player sets ParamState to kStatePolice, and money to 1000 as for a plain
  // player.
  EXPECT_EQ(police.GetParam(ParamState), CPlayer::kStatePolice);
  EXPECT_EQ(police.GetMoney(), 1000);
  police.OnThingOwned(true, Own<PoliceUnit>(4, 3, 5));
  police.OnThingOwned(true, Own<PoliceUnit>(5, 3, 6));  // riot squad
  police.OnThingOwned(true, Own<SelectableUnit>(6, 3, 5));
  police.OnThingOwned(true, Own<PoliceUnit>(7, 3, 5));
  // Only 4 and 7 qualify, kept in the order they were owned.
  EXPECT_EQ(std::vector<int32_t>(police.Police.items, police.Police.items + police.Police.count),
            (std::vector<int32_t>{4, 7}));
  reports.Take();
  // Group numbers index the police list from 1, so 1 gives 4 and 2 gives 7. 0, -1 and 3, past the
  // two officers, select nothing.
  const struct {
    int32_t index;
    std::vector<int32_t> afterAdd;
  } cases[] = {{0, {}}, {-1, {}}, {3, {}}, {2, {7}}, {1, {4}}};
  for (const auto& entry : cases) {
    police.DeselectAll();
    police.AddGroupToSelection(entry.index);
    EXPECT_EQ(std::vector<int32_t>(police.Selection.items, police.Selection.items + police.Selection.count),
              entry.afterAdd)
        << entry.index;
  }
  // Adding 7 again does not duplicate it, and SelectGroup replaces the selection, leaving one
  // entry.
  police.AddGroupToSelection(2);
  police.SelectGroup(2);
  EXPECT_EQ(police.Selection.count, 1);
  EXPECT_EQ(police.Selection[0], 7);
  // DeselectGroup with 9 or 0 names no officer and removes nothing.
  police.DeselectGroup(9);
  police.DeselectGroup(0);
  EXPECT_EQ(police.Selection.count, 1);
  police.DeselectGroup(2);
  EXPECT_EQ(police.Selection.count, 0);
}

// ---- Selection ----

TEST_F(PlayerTest, SelectThingTakesOnlyLivingSelectableUnitsOfThePlayer) {
  Own<SelectableUnit>(1, 1);             // another player's
  Own<SelectableUnit>(2, 2)->Info->Status = 0;  // dead
  Own<TestUnit>(3, 2);                   // a plain supporter
  Own<SelectableUnit>(4, 2);
  // Ids with no thing (9), 0 and -1 are refused as well, and refusals send no reports.
  for (int32_t id : {1, 2, 3, 9, 0, -1}) {
    EXPECT_FALSE(player.SelectThing(id)) << id;
  }
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(reports.Take().empty());
  // A second select of a unit already chosen still returns true, but adds and reports nothing.
  EXPECT_TRUE(player.SelectThing(4));
  EXPECT_TRUE(player.SelectThing(4));
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"s2 4+"}));
  // Indexes past the selection count give nullptr.
  EXPECT_EQ(player.GetSelectedUnit(0), logic.GetThing(4));
  EXPECT_EQ(player.GetSelectedUnit(1), nullptr);
  // Deselecting an id not in the selection returns false.
  EXPECT_FALSE(player.Deselect(3));
  EXPECT_TRUE(player.Deselect(4));
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"s2 4-"}));
}

TEST_F(PlayerTest, GroupSelectionSkipsStaleMembers) {
  Own<SelectableUnit>(5, 2);
  Own<SelectableUnit>(6, 2)->Info->Status = 0;  // a dead member
  Own<SelectableUnit>(7, 1);                    // the id now names another player's unit
  Own<SelectableUnit>(8, 2);
  // 6 is dead, 7 belongs to player 1, and 12 names no thing, so only 8 and 5 join the leader.
  Leader(3, {8, 6, 7, 5, 12});
  Leader(4, {});
  reports.Take();
  player.AddGroupToSelection(1);
  // The leader is added first and then members in group order (reports 3, 8, 5), while storage
  // stays ascending.
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 5, 8}));
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"s2 3+", "s2 8+", "s2 5+"}));
  // SelectGroup replaces the selection; leader 4's empty group leaves just the leader.
  player.SelectGroup(2);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4}));
  // None of these numbers names a registered leader or kAllGroups, so all three calls leave the
  // selection as it was.
  for (int32_t number : {0, 3, 11, 254, -1}) {
    player.AddGroupToSelection(number);
    player.SelectGroup(number);
    player.DeselectGroup(number);
  }
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4}));
  player.AddGroupToSelection(1);
  reports.Take();
  // Deselection reports members in group order, then the leader last.
  player.DeselectGroup(1);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4}));
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"s2 8-", "s2 5-", "s2 3-"}));
  // kAllGroups clears the whole selection.
  player.DeselectGroup(CPlayer::kAllGroups);
  EXPECT_TRUE(Selected().empty());
}

// 255 takes every selectable unit of the player in the whole thing table,
// from the highest id down.
TEST_F(PlayerTest, AllGroupsReachesEveryIdOfTheTable) {
  // 10 belongs to player 1 and 11 is not selectable, so both are skipped; the reports run from id
  // 50 down.
  Own<SelectableUnit>(50, 2);
  Own<SelectableUnit>(9, 2);
  Own<SelectableUnit>(10, 1);
  Own<TestUnit>(11, 2);
  Leader(2);
  reports.Take();
  player.SelectGroup(CPlayer::kAllGroups);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 9, 50}));
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"s2 50+", "s2 9+", "s2 2+"}));
  // SelectOnly replaces the selection with one unit; with id 0 nothing qualifies and the selection
  // is left empty.
  player.SelectOnly(9);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{9}));
  player.SelectOnly(0);
  EXPECT_TRUE(Selected().empty());
}

// ---- Stream form ----

std::unique_ptr<CPlayer, tObjectDestroyer> LoadPlayer(const Bytes& bytes) {
  auto loaded = Load(bytes);
  // Ownership moves to the result only after the cast succeeds. If the cast fails, loaded still
  // owns the object and destroys it on return, and nullptr comes back.
  auto* player = dynamic_cast<CPlayer*>(loaded.get());
  if (player != nullptr) {
    loaded.release();
  }
  return std::unique_ptr<CPlayer, tObjectDestroyer>(player);
}

// Writes big-endian: shift 0 writes the high byte, so 13 becomes 00 00 00 0D.
void PutPlayerInteger(Bytes& bytes, size_t at, int32_t value) {
  for (int shift = 0; shift < 4; ++shift) {
    bytes[at + static_cast<size_t>(shift)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * shift));
  }
}

size_t FindPattern(const Bytes& bytes, const Bytes& pattern) {
  // Gives the offset of the first match, or bytes.size() if there is none.
  return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin());
}

// The node's fields travel too, so the player keeps its name; the load hook
// then clears what the loaded things count again.
TEST_F(PlayerTest, RoundTripKeepsTheNodeAndResetsTheCounters) {
  player.SetName("Red");
  for (ParamEnum index = 1; index < CPlayer::kParamCount; ++index) {
    player.SetParam(index, 100 + index);
  }
  // After the load, Money reads 0 while GetMoney gives 126, the saved money parameter 101 plus
  // these 25.
  player.Money = 25;
  Own<SelectableUnit>(4, 2);
  ASSERT_TRUE(player.SelectThing(4));
  auto loaded = LoadPlayer(Save(player));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->Name, "Red");
  EXPECT_EQ(loaded->ID, 2);
  EXPECT_EQ(loaded->Money, 0);
  EXPECT_EQ(loaded->GetMoney(), 101 + 25);
  EXPECT_EQ(loaded->GetParams().count, CPlayer::kParamCount);
  for (ParamEnum index = 2; index < CPlayer::kParamCount; ++index) {
    // Parameter 1 is money and is checked above. Pubs and the range from leaders to yobbozers come
    // back 0, since these counters are rebuilt as things register again.
    const bool cleared = index == ParamPubs || (index >= ParamLeaders && index <= ParamYobbozers);
    EXPECT_EQ(loaded->GetParam(index), cleared ? 0 : 100 + index) << index;
  }
  // The selection is not restored by a load.
  EXPECT_EQ(loaded->Selection.count, 0);

  YLPlayerPolice police;
  police.OnCreated(3);
  // The saved state is overwritten, yet the loaded police player is still YLPlayerPolice and back
  // at kStatePolice.
  police.SetParam(ParamState, 1);
  auto loadedPolice = LoadPlayer(Save(police));
  ASSERT_NE(dynamic_cast<YLPlayerPolice*>(loadedPolice.get()), nullptr);
  EXPECT_EQ(loadedPolice->GetParam(ParamState), CPlayer::kStatePolice);
  EXPECT_EQ(loadedPolice->ID, 3);
}

TEST_F(PlayerTest, LoadedTablesOfOtherLengths) {
  player.SetParam(ParamState, CPlayer::kStateWon);
  player.SetParam(ParamScore, 77);
  const Bytes bytes = Save(player);
  // The count sits 11 bytes after the start of the marker, and the 4-byte values follow right
  // after it.
  const size_t count = FindPattern(bytes, MarkerBytes("params:")) + 11;
  const size_t values = count + 4;
  {
    // An old table of 13 entries: the game state starts as playing.
    Bytes old(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(values + 13 * 4));
    // Keeps the first 13 values, drops the other 23 and rewrites the count; the load pads the
    // table to 36, so score reads 0 and the state reads playing.
    old.insert(old.end(), bytes.begin() + static_cast<std::ptrdiff_t>(values + 36 * 4), bytes.end());
    PutPlayerInteger(old, count, 13);
    auto loaded = LoadPlayer(old);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetParam(ParamScore), 0);
    EXPECT_EQ(loaded->GetParam(ParamState), CPlayer::kStatePlaying);
    EXPECT_EQ(loaded->GetParams().count, CPlayer::kParamCount);
  }
  {
    // A longer table keeps its first 36 values.
    Bytes longer(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(values + 36 * 4));
    // Two extra values (8 bytes) and a count of 38; the load drops the extras and keeps the first
    // 36 as saved.
    longer.insert(longer.end(), 8, 0x11);
    longer.insert(longer.end(), bytes.begin() + static_cast<std::ptrdiff_t>(values + 36 * 4), bytes.end());
    PutPlayerInteger(longer, count, 38);
    auto loaded = LoadPlayer(longer);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetParams().count, CPlayer::kParamCount);
    EXPECT_EQ(loaded->GetParam(ParamScore), 77);
    EXPECT_EQ(loaded->GetParam(ParamState), CPlayer::kStateWon);
  }
  {
    // Without the marker the table keeps what the player had.
    Bytes older = bytes;
    // The cut removes the marker, count and values; the table stays as the new player had it, so
    // score reads 0, not 77.
    older.erase(older.begin() + static_cast<std::ptrdiff_t>(count - 11),
                older.begin() + static_cast<std::ptrdiff_t>(values + 36 * 4));
    auto loaded = LoadPlayer(older);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetParam(ParamScore), 0);
    EXPECT_EQ(loaded->GetParams().count, CPlayer::kParamCount);
  }
}

TEST_F(PlayerTest, LoadRefusesCountsBeyondTheStream) {
  Own<SelectableUnit>(4, 2);
  ASSERT_TRUE(player.SelectThing(4));
  const Bytes bytes = Save(player);
  const size_t paramsCount = FindPattern(bytes, MarkerBytes("params:")) + 11;
  // The selection count follows the params count, its 4 bytes and 36 values of 4 bytes each.
  const size_t selectionCount = paramsCount + 4 + 36 * 4;
  const struct {
    size_t at;
    int32_t value;
    const char* line;
  } cases[] = {{paramsCount, 0x7FFFFFFF, "count 2147483647 of Params"},
               {paramsCount, -4, "count -4 of Params"},
               {selectionCount, 0x10000000, "count 268435456 of Selection"},
               {selectionCount, -1, "count -1 of Selection"}};
  // Each count is either negative or larger than the bytes left; the load logs "count N of" the
  // table and returns no player.
  for (const auto& entry : cases) {
    Bytes damaged = bytes;
    PutPlayerInteger(damaged, entry.at, entry.value);
    std::unique_ptr<CPlayer, tObjectDestroyer> loaded;
    const std::string log = Logged([&] { loaded = LoadPlayer(damaged); });
    EXPECT_EQ(loaded, nullptr) << entry.line;
    EXPECT_NE(log.find(entry.line), std::string::npos) << entry.line << ": " << log;
  }
}

// After a load the things register in id order; each leader takes back the
// number its record kept.
TEST_F(PlayerTest, LeaderNumbersSurviveALoadWhateverTheIdOrder) {
  // Registered as 9, 4, 6, the leaders get numbers 1, 2, 3 by registration order, not by id.
  LeaderUnit* first = Leader(9);
  LeaderUnit* second = Leader(4);
  LeaderUnit* third = Leader(6);
  ASSERT_EQ(player.GetLeaderID(1), 9);
  ASSERT_EQ(player.GetLeaderID(2), 4);
  auto loaded = LoadPlayer(Save(player));
  ASSERT_NE(loaded, nullptr);
  // After a load there are no leaders until things register again, here in id order 4, 6, 9.
  EXPECT_EQ(loaded->GetLeaderCount(), 0);
  for (LeaderUnit* leader : {second, third, first}) {
    loaded->OnThingOwned(true, leader);
  }
  EXPECT_EQ(loaded->GetLeaderCount(), 3);
  EXPECT_EQ(loaded->GetLeaderID(1), 9);
  EXPECT_EQ(loaded->GetLeaderID(2), 4);
  EXPECT_EQ(loaded->GetLeaderID(3), 6);
  // A number taken already gives way to the next free one.
  LeaderUnit* newcomer = Own<LeaderUnit>(12, 2, 10);
  // The newcomer claims number 2, which is taken; it gets the next free number, 4, and its record
  // is rewritten to match.
  static_cast<LeaderInfo&>(*newcomer->Info).GroupID = 2;
  loaded->OnThingOwned(true, newcomer);
  EXPECT_EQ(loaded->GetLeaderID(4), 12);
  EXPECT_EQ(static_cast<LeaderInfo&>(*newcomer->Info).GroupID, 4);
}

TEST_F(PlayerTest, CopyFromTakesIdMoneyTableAndAddsTheSelection) {
  CPlayer other;
  other.ID = 5;
  other.Money = 9;
  other.SetParam(ParamFrags, 4);
  // AppendInt writes the selection directly, without the checks of SelectThing, so ids with no
  // unit go in.
  other.Selection.AppendInt(3);
  other.Selection.AppendInt(8);
  player.Selection.AppendInt(5);
  player.Selection.AppendInt(8);
  // ID, Money and the table are taken from the other player, while the selections are merged: {5,
  // 8} and {3, 8} give {3, 5, 8}, ascending, with no duplicate.
  player.CopyFrom(other);
  EXPECT_EQ(player.ID, 5);
  EXPECT_EQ(player.Money, 9);
  EXPECT_EQ(player.GetParam(ParamFrags), 4);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 5, 8}));
}

}  // namespace
}  // namespace logic_world_testing
