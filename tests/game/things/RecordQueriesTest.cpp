/*
 * Checks the record queries on bare ThingInfo records with no level running. LeaderGroupID follows
 * Leader ids through a lookup function to a UnitLeader record and gives its GroupID. It gives 0
 * when the chain breaks, loops or starts at a non-unit; RecordTable builds those records and their
 * lookup. The remaining tests fix display names, reported and special building types, gang
 * graphics, the Qarv name test and the condition words of marked buildings. Each is written as a
 * table of inputs and expected answers.
 */
#include <gtest/gtest.h>

#include <map>

#include "ThingRecordFixture.h"
#include "game/ThingRecordQueries.h"

using namespace thing_testing;

namespace {

// Records by thing id, as the level's table of views gives them.
struct RecordTable {
  // Owns every record, keyed by its thing id.
  std::map<int32_t, InfoOwner> records;

  // Only unit records take the leader id; for a Shop the argument is dropped.
  ThingInfo& Add(int32_t id, const char* kind, int32_t leader) {
    InfoOwner& record = records[id] = MakeRecord(kind);
    record->Tid = id;
    if (UnitInfo* unit = record->AsUnitInfo()) {
      unit->Leader = leader;
    }
    return *record;
  }
  // The closure captures this, so the table must outlive every call; unknown ids answer null.
  std::function<ThingInfo*(int32_t)> Lookup() {
    return [this](int32_t id) -> ThingInfo* {
      auto found = records.find(id);
      return found == records.end() ? nullptr : found->second.get();
    };
  }
};

}  // namespace

TEST(ThingRecordQueries, GroupIdClimbsThroughLeaderIdsToTheLeader) {
  RecordTable table;
  // The leader names itself as its own leader.
  auto& leader = static_cast<LeaderInfo&>(table.Add(1, "UnitLeader", 1));
  leader.GroupID = 7;
  table.Add(2, "Unit", 1);
  ThingInfo& follower = table.Add(3, "Unit", 2);  // through unit 2 to the leader
  EXPECT_EQ(LeaderGroupID(follower, table.Lookup()), 7);
  // Starting at the leader answers its own group.
  EXPECT_EQ(LeaderGroupID(leader, table.Lookup()), 7);
}

TEST(ThingRecordQueries, GroupIdIsZeroForBrokenChainsAndNonUnits) {
  RecordTable table;
  table.Add(1, "Shop", 0);
  // Its leader is a Shop, which ends the chain with 0.
  ThingInfo& underBuilding = table.Add(2, "Unit", 1);
  // Leader id 9 is not in the table, so the lookup answers null.
  ThingInfo& orphan = table.Add(3, "Unit", 9);
  ThingInfo& negative = table.Add(4, "Unit", -1);
  EXPECT_EQ(LeaderGroupID(underBuilding, table.Lookup()), 0);
  EXPECT_EQ(LeaderGroupID(orphan, table.Lookup()), 0);
  EXPECT_EQ(LeaderGroupID(negative, table.Lookup()), 0);
  EXPECT_EQ(LeaderGroupID(*table.records[1], table.Lookup()), 0);
}

TEST(ThingRecordQueries, GroupIdStopsAtAUnitAlreadyPassed) {
  RecordTable table;
  table.Add(5, "Unit", 6);
  table.Add(6, "Unit", 7);
  ThingInfo& start = table.Add(7, "Unit", 5);  // 7 -> 5 -> 6 -> 7
  // A plain unit leading itself also loops without reaching a leader.
  ThingInfo& self = table.Add(8, "Unit", 8);
  // The loop 7 -> 5 -> 6 -> 7 answers 0 once it meets unit 7 again.
  EXPECT_EQ(LeaderGroupID(start, table.Lookup()), 0);
  EXPECT_EQ(LeaderGroupID(self, table.Lookup()), 0);
}

TEST(ThingRecordQueries, NamesOfLeadersPubsAndOtherThings) {
  ResourceOwner look = MakeResource({}, "PubLook");
  InfoOwner leader = MakeRecord("UnitLeader");
  static_cast<LeaderInfo&>(*leader).SetName("Big Norm");
  InfoOwner pub = MakeRecord("Pub");
  pub->BuildingType = 3;
  static_cast<PubInfo&>(*pub).SetName("The Rose");
  InfoOwner unnamedPub = MakeRecord("Pub");
  unnamedPub->BuildingType = 3;
  static_cast<PubInfo&>(*unnamedPub).SetName(nullptr);
  InfoOwner shopOfType3 = MakeRecord("Shop");
  shopOfType3->BuildingType = 3;
  InfoOwner pubOfType2 = MakeRecord("Pub");
  pubOfType2->BuildingType = 2;
  static_cast<PubInfo&>(*pubOfType2).SetName("Not Shown");

  EXPECT_STREQ(ThingDisplayName(*leader, look.get()), "Big Norm");
  EXPECT_STREQ(ThingDisplayName(*pub, look.get()), "The Rose");
  // A type 3 pub with no name falls back to the look's short name.
  EXPECT_STREQ(ThingDisplayName(*unnamedPub, look.get()), "PubLook");
  EXPECT_STREQ(ThingDisplayName(*shopOfType3, look.get()), "PubLook");
  // A pub's own name is only used at type 3; with no look, the fixed text comes back.
  EXPECT_STREQ(ThingDisplayName(*pubOfType2, nullptr), "No Resource, no name");
  EXPECT_STREQ(ResourceShortName(look.get()), "PubLook");
}

TEST(ThingRecordQueries, BuildingTypesAndGangTypes) {
  InfoOwner record = MakeRecord(nullptr);
  const struct {
    int32_t type;
    int32_t reported;
    bool special;
  } types[] = {{0, 0, false}, {1, 1, false}, {3, 3, false}, {10, 0, true},
               {11, 0, true}, {12, 12, false}, {14, 0, false}, {15, 15, false}};
  for (const auto& row : types) {
    record->BuildingType = row.type;
    EXPECT_EQ(ReportedBuildingType(*record), row.reported) << row.type;
    EXPECT_EQ(IsSpecialBuildingType(*record), row.special) << row.type;
  }
  // The logic's shack is a plain container of type 0: its record tells it.
  InfoOwner shack = MakeRecord("Shack");
  EXPECT_EQ(shack->BuildingType, 0);
  // The Shack kind, not the stored 0, decides what is reported.
  EXPECT_EQ(ReportedBuildingType(*shack), kShackBuildingType);
  EXPECT_FALSE(IsSpecialBuildingType(*shack));
  for (int32_t gfx = 0; gfx <= 13; ++gfx) {
    // Graphics 1, 2, 7, 8, 9, 10 and 12 are gang types; every other one from 0 to 13 is not.
    const bool gang = gfx == 1 || gfx == 2 || gfx == 7 || gfx == 8 || gfx == 9 || gfx == 10 || gfx == 12;
    EXPECT_EQ(IsGangType(gfx), gang) << gfx;
  }
}

TEST(ThingRecordQueries, QarvTestAnswersWhetherAnyNameIsNoQarv) {
  const char* allQarv[] = {"Qarv", "QarvDriver"};
  const char* mixed[] = {"QarvDriver", "Punter"};
  // Matching is case-sensitive, so a lower-case name is not Qarv.
  const char* lowerCase[] = {"qarvDriver"};
  // A null name counts as not Qarv.
  const char* noLook[] = {nullptr};
  // An empty list has no such name, so the answer is false.
  EXPECT_FALSE(HasNonQarvName({}));
  EXPECT_FALSE(HasNonQarvName(allQarv));
  EXPECT_TRUE(HasNonQarvName(mixed));
  EXPECT_TRUE(HasNonQarvName(lowerCase));
  EXPECT_TRUE(HasNonQarvName(noLook));
}

// A building with the wreck's mark is named a wreck, and one mended under
// that mark as under repair; no other thing, and no unmarked building in
// any state, has a word.
TEST(ThingRecordQueries, ConditionWordsOfWreckedAndMendedBuildings) {
  InfoOwner shop = MakeRecord("Shop");
  InfoOwner unit = MakeRecord("Unit");
  const struct {
    int32_t state;
    bool marked;
    const char* word;  // null: none
  } rows[] = {{0, false, nullptr}, {1, false, nullptr},     {2, false, nullptr},          {3, false, nullptr},
              {2, true, "WRECKED"}, {1, true, "WRECKED"}, {3, true, "UNDER REPAIR"}};
  for (const auto& row : rows) {
    for (ThingInfo* record : {shop.get(), unit.get()}) {
      // Shop and unit get the same state and mark, so only the kind separates their answers.
      record->MoveNumber = row.state;
      record->Status = row.marked ? StatusWrecked : 0u;
    }
    const char* word = BuildingConditionWord(*shop);
    // Null on either side is shown as (none), so a missing or unexpected word reads plainly in a
    // failure.
    EXPECT_STREQ(word != nullptr ? word : "(none)", row.word != nullptr ? row.word : "(none)") << row.state;
    EXPECT_EQ(BuildingConditionWord(*unit), nullptr) << row.state;
  }
}
