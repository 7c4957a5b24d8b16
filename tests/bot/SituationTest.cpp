/*
 * Tests the bot's search situations against a level fixture. The areas covered are tables a child
 * shares with its parent until it writes them, freeing of whole trees, back-up and human
 * prediction on hand-built trees, passing between players, expansion by objectives' propositions,
 * assignment bonuses, and arena blocks for objects made during a search. Most tests build a root
 * with MakeRoot, make children with MakeChild, and compare what parent and child read. Objectives
 * are FixedObjective instances appended to the controller's list, so each test sets their values
 * and propositions. Made and freed counters for situations, crews, table bytes and arena blocks
 * are compared before and after a scope to show nothing outlives it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBFightPropositions.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"
#include "bot/YBSearchArena.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBSupporterPropositions.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

using SituationPointer = std::unique_ptr<YBSituation, tObjectDestroyer>;

// An objective that scores a fixed value and proposes what the test lists.
class FixedObjective : public YBObjective {
 public:
  // Returns the list built by the test's proposals function when one is set; otherwise it falls
  // back to the base list, which the base-objective test below shows to be empty for a kind of 9.
  LumoList* CreatePropositions(YBSituation* situation) override {
    LumoList* list = proposals ? proposals() : YBObjective::CreatePropositions(situation);
    return list;
  }
  // The same value for every situation; tests change it between scorings to move a child's score.
  float Evaluate(YBSituation*) override { return value; }
  int32_t GetKind() const override { return kind; }
  // Read by Evaluate; a changed value shows only in situations scored afterwards.
  float value = 0.0f;
  int32_t kind = 0;
  // Left empty, CreatePropositions defers to the base class.
  std::function<LumoList*()> proposals;
};

// Adds helpers that build objectives, crews and fully prepared roots on top of the level fixture.
class SituationTest : public BotLevelTest {
 protected:
  // The player number goes to SetID, and the objective is appended to the controller's list, so
  // the first one added is read back as objective value 0.
  FixedObjective* AddObjective(int32_t player, float priority, float value = 0.0f) {
    auto* objective = new FixedObjective;
    objective->SetID(static_cast<uint32_t>(player));
    objective->Priority = priority;
    objective->value = value;
    // Evaluated again after every move, so a changed value shows.
    objective->DependencyMask = YBSituation::kChangedMove;
    controller->GetObjectives()->Append(objective);
    return objective;
  }
  // A crew of a player standing in a sector, with a might of its own.
  static YBCrew* MakeCrew(uint32_t id, int32_t player, int16_t sector, float might = 1.0f) {
    auto* crew = new YBCrew;
    crew->ID = id;
    crew->Player = player;
    crew->Sector = crew->Destination = crew->FinalDestination = sector;
    crew->Health = might;
    crew->Damage = 1.0f;
    return crew;
  }
  // A root as the controller makes one: every table made.
  SituationPointer MakeRoot(std::initializer_list<YBCrew*> crews) {
    SituationPointer root(new YBSituation);
    for (YBCrew* crew : crews) {
      root->AddCrew(crew);
    }
    // One amount per player, indexed 0 to 3.
    const int32_t money[4] = {10, 20, 30, 40};
    root->SetMoney(money);
    root->CountVehicles();
    root->CopyCrime();
    root->RecomputeThreat();
    root->Score(controller->GetObjectives());
    return root;
  }
  LumoList* Objectives() const { return controller->GetObjectives(); }
};

// ---- Copy on write ----

TEST_F(SituationTest, AChildsChangeCopiesOnlyThatTableAndLeavesTheParentAsItWas) {
  // A player-1 objective with priority 0.5 and value 0.25 gives the root objective values and
  // scores worth sharing.
  AddObjective(1, 0.5f, 0.25f);
  // Each case names the tables its change must make private to the child, how to change the child,
  // and one value to read from either side.
  struct Case {
    const char* name;
    uint32_t flags;
    std::function<void(YBSituation&)> change;
    std::function<float(const YBSituation&)> read;
  };
  const Case cases[] = {
      {"threat", YBSituation::kSharedThreat, [](YBSituation& s) { s.AddThreat(2, 1, 5.0f); },
       [](const YBSituation& s) { return s.GetThreat(2, 1); }},
      {"threat recomputed", YBSituation::kSharedThreat,
       [](YBSituation& s) {
         // A copy of crew 0 (player 1, sector 1) moved to sector 3 replaces it, so the child's
         // recomputed threat for player 1 in sector 3 differs from the root's.
         auto* moved = new YBCrew(*s.GetCrew(0));
         moved->Sector = 3;
         s.ReplaceCrew(s.GetCrew(0), moved);
         s.RecomputeThreat();
       },
       [](const YBSituation& s) { return s.GetThreat(3, 1); }},
      {"crime", YBSituation::kSharedCrime,
       [&](YBSituation& s) {
         // The sector's crime is raised on the controller only while the child copies it, then set
         // back, so any later copy by another situation reads the old value.
         controller->GetSector(3)->Crime = 4.0f;
         s.CopyCrime();
         controller->GetSector(3)->Crime = 0.0f;
       },
       [](const YBSituation& s) { return s.GetCrime(3); }},
      {"vehicles", YBSituation::kSharedVehicles,
       [&](YBSituation& s) {
         // A vehicle added to the level after the root counted, so only the child's recount sees
         // it in sector 5.
         Make("Vehicle022-Manta", 6, 30, 1);
         s.CountVehicles();
       },
       [](const YBSituation& s) { return static_cast<float>(s.GetVehicleCount(5)); }},
      {"money", YBSituation::kSharedMoney, [](YBSituation& s) { s.SetPlayerMoney(2, 99); },
       [](const YBSituation& s) { return static_cast<float>(s.GetMoney(2)); }},
      {"crews", YBSituation::kSharedCrews, [](YBSituation& s) { s.AddCrew(MakeCrew(9, 2, 4)); },
       [](const YBSituation& s) { return static_cast<float>(s.GetCrewCount()); }},
      // Scoring writes the scores beside the values.
      {"objective values", YBSituation::kSharedObjectiveValues | YBSituation::kSharedScores,
       [&](YBSituation& s) {
         // Changes set to every bit so Score evaluates again; scoring writes both the objective
         // values and the scores tables.
         static_cast<FixedObjective*>(Objectives()->first)->value = 0.75f;
         s.Changes = 0xFF;
         s.Score(Objectives());
       },
       [](const YBSituation& s) { return s.GetObjectiveValue(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before each case because the objective-values case leaves 0.75 behind and every case
    // builds a new root.
    static_cast<FixedObjective*>(Objectives()->first)->value = 0.25f;
    SituationPointer root = MakeRoot({MakeCrew(0, 1, 1), MakeCrew(1, 2, 2)});
    YBSituation* child = root->MakeChild();
    // A fresh child shares every table with its parent.
    EXPECT_EQ(child->Flags & YBSituation::kSharedTables, YBSituation::kSharedTables);
    const float before = c.read(*root);
    c.change(*child);
    EXPECT_EQ(c.read(*root), before);
    EXPECT_NE(c.read(*child), before);
    // Steps a single bit left from kSharedObjectiveValues to kSharedThreat, so these flags are
    // consecutive bits in that order; flags named by the case must now be private with their own
    // data, and every other flag must still point at the root's data.
    for (uint32_t flag = YBSituation::kSharedObjectiveValues; flag <= YBSituation::kSharedThreat; flag <<= 1) {
      const bool changed = (flag & c.flags) != 0;
      EXPECT_EQ(child->SharesTable(flag), !changed) << std::hex << flag;
      EXPECT_EQ(child->TableData(flag) == root->TableData(flag), !changed) << std::hex << flag;
    }
  }
}

TEST_F(SituationTest, DestroyingTheRootFreesEverySituationCrewAndTable) {
  AddObjective(1, 0.5f, 0.25f);
  // Baselines taken after the fixture has made its own objects, so only what this scope makes is
  // measured.
  const int64_t situations = YBSituation::GetMadeCount() - YBSituation::GetFreedCount();
  const int64_t crews = YBCrew::GetMadeCount() - YBCrew::GetFreedCount();
  const int64_t bytes = YBSituation::GetTableBytesMade() - YBSituation::GetTableBytesFreed();
  {
    SituationPointer root = MakeRoot({MakeCrew(0, 1, 1), MakeCrew(1, 1, 2), MakeCrew(2, 2, 5)});
    // Ply advances with the round, so each move is applied at a new ply.
    for (int32_t round = 0; round < 6; ++root->Ply, ++round) {
      auto* move = new YBPropositionMove(6);
      // Apply can return null; the test then frees the move itself.
      YBSituation* child = move->Apply(root.get(), root->GetCrew(0));
      if (child == nullptr) {
        DestroyObject(move);
      } else {
        child->Score(Objectives());
        // A scored child with a passed grandchild gives the tree depth before it is destroyed.
        child->MakeChild()->Pass();
      }
    }
    // While the root lives, more situations and crews are alive than at the start.
    EXPECT_GT(YBSituation::GetMadeCount() - YBSituation::GetFreedCount(), situations);
    EXPECT_GT(YBCrew::GetMadeCount() - YBCrew::GetFreedCount(), crews);
  }
  // Destroying the root brings situations, crews and table bytes back to the baselines.
  EXPECT_EQ(YBSituation::GetMadeCount() - YBSituation::GetFreedCount(), situations);
  EXPECT_EQ(YBCrew::GetMadeCount() - YBCrew::GetFreedCount(), crews);
  EXPECT_EQ(YBSituation::GetTableBytesMade() - YBSituation::GetTableBytesFreed(), bytes);
}

// A line of predictions, each replacing a crew (one of them twice, then
// more than a situation keeps beside its parent's table): every situation
// reads its own crews in their places, its parent's stay as they were, and
// freeing the line frees every crew it made.
TEST_F(SituationTest, ReplacedCrewsReadInTheirPlacesDownALineOfPredictions) {
  const int64_t crews = YBCrew::GetMadeCount() - YBCrew::GetFreedCount();
  {
    SituationPointer root =
        MakeRoot({MakeCrew(0, 1, 1), MakeCrew(1, 1, 2), MakeCrew(2, 2, 5), MakeCrew(3, 2, 6), MakeCrew(4, 1, 7),
                  MakeCrew(5, 2, 8)});
    // The index replaced at each step.
    const int32_t replaced[] = {4, 1, 4, 0, 5, 2, 3, 1};
    // One expected id list per depth; new ids start at 10 so they cannot match the root's 0 to 5.
    std::vector<std::vector<uint32_t>> expected = {{0, 1, 2, 3, 4, 5}};
    std::vector<YBSituation*> line = {root.get()};
    const auto ids = [](const YBSituation& situation) {
      std::vector<uint32_t> read;
      for (int32_t index = 0; index < situation.GetCrewCount(); ++index) {
        read.push_back(situation.GetCrew(index)->ID);
      }
      return read;
    };
    uint32_t nextId = 10;
    for (const int32_t index : replaced) {
      YBSituation* child = line.back()->MakeChild();
      YBCrew* old = child->GetCrew(index);
      // The replacement keeps the player and sector of the crew it replaces; only the ID differs.
      child->ReplaceCrew(old, MakeCrew(nextId, old->Player, old->Sector));
      std::vector<uint32_t> now = expected.back();
      now[static_cast<size_t>(index)] = nextId++;
      expected.push_back(now);
      line.push_back(child);
      // Every earlier situation is checked again after each step, so a write that leaked into an
      // ancestor fails at once.
      for (size_t depth = 0; depth < line.size(); ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(ids(*line[depth]), expected[depth]);
        for (uint32_t id : expected[depth]) {
          ASSERT_NE(line[depth]->FindCrew(id), nullptr);
          EXPECT_EQ(line[depth]->FindCrew(id)->ID, id);
        }
      }
    }
    // Replacing one crew left the first child sharing the root's crews table, so the replaced crew
    // is kept beside that table rather than in a copy of it.
    EXPECT_EQ(line[1]->TableData(YBSituation::kSharedCrews), root->TableData(YBSituation::kSharedCrews));
    // Indices outside the crews read null at either end.
    EXPECT_EQ(root->GetCrew(-1), nullptr);
    EXPECT_EQ(line.back()->GetCrew(6), nullptr);
    EXPECT_GT(YBCrew::GetMadeCount() - YBCrew::GetFreedCount(), crews);
  }
  EXPECT_EQ(YBCrew::GetMadeCount() - YBCrew::GetFreedCount(), crews);
}

// ---- Hand-built trees ----

TEST_F(SituationTest, BackUpGivesTiesToTheLastChild) {
  // Both children score the same value of 0.
  AddObjective(1, 1.0f);
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 1)});
  root->Ply = 1;
  YBSituation* first = root->MakeChild();
  YBSituation* second = root->MakeChild();
  first->Score(Objectives());
  second->Score(Objectives());
  // The back-up names the first child, yet the later of two equal children becomes the best.
  root->BackUp(first);
  EXPECT_EQ(root->GetBestChild(), second);
  EXPECT_EQ(root->GetBestLine(1), second);
}

// A back-up after a back-up compares the changed child with the best one it
// remembers; each step must still answer what a look at every child does.
TEST_F(SituationTest, RepeatedBackUpsAnswerAsALookAtEveryChild) {
  // The children are scored 0.5, 0.3 and 0.4, so child 0 starts as the best.
  FixedObjective* objective = AddObjective(1, 1.0f);
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 1)});
  root->Ply = 1;
  std::vector<YBSituation*> children;
  for (const float value : {0.5f, 0.3f, 0.4f}) {
    objective->value = value;
    YBSituation* child = root->MakeChild();
    child->Changes = YBSituation::kChangedMove;
    child->Score(Objectives());
    children.push_back(child);
  }
  root->BackUp(children[0]);
  ASSERT_EQ(root->GetBestChild(), children[0]);
  struct Step {
    const char* what;
    size_t child;
    float value;
    // When false, the back-up names child (child + 2) % 3 instead of the rescored one.
    bool backUp;  // false: rescored only, another child's back-up follows
    size_t best;
  };
  // Traced values: after step 4 they are 0.5, 0.6, 0.2, so child 1 is best; step 6 ties children 0
  // and 1 at 0.55 and child 1, the later, stays; step 7 lifts child 0 to 0.9 while the back-up
  // names child 2.
  const Step steps[] = {
      {"a lower child rises to a tie after the best: the later one wins", 1, 0.5f, true, 1},
      {"the best rises: it stays", 1, 0.6f, true, 1},
      {"a child rises above the best", 2, 0.7f, true, 2},
      {"the best falls: the highest of the others", 2, 0.2f, true, 1},
      {"a child before the best rises, still below it", 0, 0.55f, true, 1},
      {"the best falls to a tie with an earlier child: it stays", 1, 0.55f, true, 1},
      {"a child rescored without a back-up still counts", 0, 0.9f, false, 0},
      {"a lower child changes: the best stays", 2, 0.8f, true, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    objective->value = step.value;
    YBSituation* changed = children[step.child];
    changed->Changes = YBSituation::kChangedMove;
    changed->Score(Objectives());
    // For step 7 this names child (0 + 2) % 3 = 2, yet child 0 must still become the best.
    root->BackUp(step.backUp ? changed : children[(step.child + 2) % children.size()]);
    EXPECT_EQ(root->GetBestChild(), children[step.best]);
  }
  // A child taken out and one added: the best is looked for among them all.
  objective->value = 0.95f;
  // The added child scores 0.95, above children 1 (0.55) and 2 (0.8), so after child 0 is removed
  // and freed the back-up must look past the child it was given.
  YBSituation* added = root->MakeChild();
  added->Changes = YBSituation::kChangedMove;
  added->Score(Objectives());
  root->Remove(children[0]);
  DestroyObject(children[0]);
  root->BackUp(children[1]);
  EXPECT_EQ(root->GetBestChild(), added);
}

TEST_F(SituationTest, BackUpCarriesTheChangedChildsScoresUpWhileItIsBest) {
  FixedObjective* objective = AddObjective(1, 1.0f, 0.5f);
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 1)});
  root->Ply = 1;
  YBSituation* middle = root->MakeChild();
  // Middle and root both hold 0.5 from the first scoring.
  middle->Score(Objectives());
  objective->value = 0.9f;
  YBSituation* leaf = middle->MakeChild();
  // Every change bit set so the leaf is evaluated again at 0.9.
  leaf->Changes = 0xFF;
  leaf->Score(Objectives());
  middle->BackUp(leaf);
  EXPECT_EQ(middle->GetBestChild(), leaf);
  EXPECT_EQ(root->GetBestChild(), middle);
  // Priority 1 times (0.9 plus the 0.1 bonus of an objective with no moving crews), carried up two
  // levels; the root's own score stays 0.5 plus 0.1.
  EXPECT_NEAR(root->GetBackedUpScore(1), (0.9f + 0.1f), 1e-5f);
  EXPECT_NEAR(root->GetScore(1), 0.5f + 0.1f, 1e-5f);
  EXPECT_EQ(root->GetBestLine(1), leaf);
}

TEST_F(SituationTest, PredictHumanGivesTiesToTheFirstChild) {
  // No objectives, so both children read equal for player 2.
  SituationPointer root = MakeRoot({MakeCrew(0, 2, 1)});
  root->Ply = 2;
  YBSituation* first = root->MakeChild();
  root->MakeChild();
  EXPECT_EQ(root->PredictHuman(), first);
  // A situation without children predicts itself.
  EXPECT_EQ(first->PredictHuman(), first);
}

TEST_F(SituationTest, PredictHumanPrefersTheChildThatAgreesWithTheAssignments) {
  // The fixture gives the unit an assignment whose crew the root then holds by the same ID.
  UnitInfo* unit = MakeUnit(1, 2, 30, 30);  // sector 7
  YBCrewAssignment* assignment = Unit(unit)->Assignment;
  ASSERT_NE(assignment, nullptr);
  const uint32_t id = assignment->Crew->ID;
  SituationPointer root = MakeRoot({MakeCrew(id, 2, 1)});
  root->Ply = 2;
  YBSituation* elsewhere = root->MakeChild();
  YBSituation* there = root->MakeChild();
  // Only this child moves the assigned crew to sector 7, the unit's sector, raising its assignment
  // share from 0 to 1.
  there->ReplaceCrew(there->GetCrew(0), MakeCrew(id, 2, 7));
  EXPECT_FLOAT_EQ(controller->GetAssignmentShare(2, elsewhere), 0.0f);
  EXPECT_FLOAT_EQ(controller->GetAssignmentShare(2, there), 1.0f);
  EXPECT_FLOAT_EQ(controller->GetAssignmentShare(1, there), 1.0f);
  EXPECT_EQ(root->PredictHuman(), there);
  // The replacement in the child left the root's crew in sector 1.
  EXPECT_EQ(root->GetCrew(0)->Sector, 1);
}

TEST_F(SituationTest, ASituationWithChildrenButNoBestChildIsItsOwnBestLine) {
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 1)});
  root->Ply = 1;
  // The child is never scored or backed up, so no best child is set.
  root->MakeChild();
  EXPECT_EQ(root->GetBestChild(), nullptr);
  EXPECT_EQ(root->GetBestLine(1), root.get());
}

TEST_F(SituationTest, PassGoesToTheNextPlayerWithACrewAndAdvancesFollowedPropositions) {
  // A player-3 crew following a wait proposition made at time 4.
  YBCrew* follower = MakeCrew(0, 3, 1);
  auto* proposition = new YBPropositionWait;
  proposition->Time = 4;
  follower->SetProposition(proposition);
  SituationPointer root = MakeRoot({MakeCrew(1, 1, 1), follower});
  root->Ply = 1;
  // Only players 1 and 3 have crews, so from ply 1 the pass skips player 2 and lands on 3; the
  // next pass skips player 0 at ply 4 and lands on 5.
  root->Pass();
  EXPECT_EQ(root->Ply, 3);
  YBCrew* now = root->FindCrew(0);
  // Passing copies the following crew, advances its proposition's Time from 4 to 5 and points the
  // copy at this situation.
  EXPECT_NE(now, follower);
  ASSERT_NE(now->GetProposition(), nullptr);
  EXPECT_EQ(now->GetProposition()->Time, 5);
  EXPECT_EQ(now->Situation, root.get());
  root->Pass();
  EXPECT_EQ(root->Ply, 5);
  // A situation with children is not passed.
  root->MakeChild();
  root->Pass();
  EXPECT_EQ(root->Ply, 5);
}

TEST_F(SituationTest, PassWithOnlyTheBitsOfPlayersPastThreeStopsAfterARound) {
  SituationPointer root = MakeRoot({});
  // Player bits run from bit 31 downward, bit 31 minus the player, as the player-1 bit 30 and
  // player-2 bit 29 below also show.
  root->Flags |= 0x0F000000u;  // bits 24-27: players 4-7, who never move
  root->Ply = 2;
  // No player 0 to 3 bit is set, so the pass goes once round, from ply 2 to ply 6, and stops.
  root->Pass();
  EXPECT_EQ(root->Ply, 6);
  root->Flags &= ~YBSituation::kPlayerBits;
  // With no player bits left, Pass leaves Ply alone.
  root->Pass();
  EXPECT_EQ(root->Ply, 6);
}

TEST_F(SituationTest, RemovingThePlayersLastCrewPassesAndRecomputesThePlayerBits) {
  YBCrew* only = MakeCrew(0, 1, 1);
  SituationPointer root = MakeRoot({only, MakeCrew(1, 2, 2)});
  root->Ply = 1;
  EXPECT_EQ(root->Flags & YBSituation::kPlayerBits, (1u << 30) | (1u << 29));
  YBSituation* child = root->MakeChild();
  // Crew 0 is player 1's only crew; removing it clears bit 30, and since player 1 was to move, the
  // child passes to ply 2 while the root keeps both crews and ply 1.
  child->RemoveCrew(child->GetCrew(0));
  EXPECT_EQ(child->Flags & YBSituation::kPlayerBits, 1u << 29);
  EXPECT_EQ(child->Ply, 2);
  EXPECT_EQ(root->GetCrewCount(), 2);
  EXPECT_EQ(root->Ply, 1);
}

TEST_F(SituationTest, PlayersOutsideZeroToThreeTakeNoPart) {
  // An objective of player 5 must be ignored, logged once, while the player-1 one counts.
  AddObjective(5, 1.0f, 0.5f);
  FixedObjective* counted = AddObjective(1, 1.0f, 0.5f);
  // The crews of player 5 and player -1 have might 3 but add no threat; only the player-1 crew
  // with might 1 in sector 2 does.
  SituationPointer root = MakeRoot({MakeCrew(0, 5, 2, 3.0f), MakeCrew(1, -1, 2, 3.0f), MakeCrew(2, 1, 2, 1.0f)});
  EXPECT_EQ(root->Flags & YBSituation::kPlayerBits, 1u << 30);
  for (int32_t sector = 0; sector < root->GetSectorCount(); ++sector) {
    for (int32_t player = 0; player < 4; ++player) {
      EXPECT_FLOAT_EQ(root->GetThreat(sector, player), sector == 2 && player == 1 ? 0.7f + 0.3f : 0.0f)
          << sector << " " << player;
    }
  }
  for (int32_t player = 0; player < 4; ++player) {
    // Only player 1 holds a score: value 0.5 plus the objective's bonus at priority 1.
    EXPECT_NEAR(root->GetScore(player), player == 1 ? (0.5f + counted->AssignmentBonus(root.get())) : 0.0f, 1e-6f);
  }
  // A second scoring after MakeRoot's must not log the ignored objective again.
  root->Score(Objectives());
  const std::string log = Log();
  const std::string line = "(BOT) Objective 0 of player 5 takes no part in the search\n";
  const size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST_F(SituationTest, SectorsPastTheCountReadZeroAndAreNotWritten) {
  // The crew stands in sector 200, which the check below treats as out of range.
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 200, 2.0f)});
  const int32_t count = controller->GetSectorCount();
  ASSERT_EQ(root->GetSectorCount(), count);
  // Writes at the count and below zero are dropped rather than stored anywhere.
  root->AddThreat(count, 1, 1.0f);
  root->AddThreat(-3, 1, 1.0f);
  for (int32_t sector : {count, count + 1, 200, -1}) {
    EXPECT_EQ(root->GetThreat(sector, 1), 0.0f) << sector;
    EXPECT_EQ(root->GetCrime(sector), 0.0f) << sector;
    EXPECT_EQ(root->GetVehicleCount(sector), 0) << sector;
  }
  // No sector in range picked up the dropped threat or the crew's might.
  for (int32_t sector = 0; sector < count; ++sector) {
    EXPECT_EQ(root->GetThreat(sector, 1), 0.0f) << sector;
  }
}

// ---- Expansion ----

TEST_F(SituationTest, APlayerWithoutObjectivesGetsOnePassedChild) {
  // A negative priority leaves player 1 with no objective the expansion uses, so its only child is
  // a pass to player 2.
  AddObjective(1, -1.0f);
  AddObjective(2, 1.0f);
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 1), MakeCrew(1, 2, 2)});
  root->Ply = 1;
  YBSituation* result = root->Expand(Objectives());
  ASSERT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(result, root->GetChild(0));
  EXPECT_EQ(result->Ply, 2);
  EXPECT_EQ(result->GetMovedCrew(), nullptr);
  EXPECT_EQ(root->GetBestChild(), result);
}

TEST_F(SituationTest, ACrewWhosePropositionIsNotBeforeThePlyIsNotMovedAgain) {
  AddObjective(1, 1.0f);
  struct Case {
    int32_t time;
    bool moved;
  };
  // At ply 5, a proposition made at time 6 or 5 keeps the crew still; only time 4, before the ply,
  // lets it move.
  for (const Case& c : {Case{6, false}, Case{5, false}, Case{4, true}}) {
    YBCrew* crew = MakeCrew(0, 1, 1);
    auto* proposition = new YBPropositionWait;
    proposition->Time = c.time;
    crew->SetProposition(proposition);
    SituationPointer root = MakeRoot({crew, MakeCrew(1, 2, 2)});
    root->Ply = 5;
    YBSituation* result = root->Expand(Objectives());
    ASSERT_NE(result, nullptr);
    // Without a move only the passed copy is made; a move gives a wait
    // child and no pass.
    EXPECT_EQ(root->GetChildCount(), 1) << c.time;
    EXPECT_EQ(result->GetMovedCrew() != nullptr, c.moved) << c.time;
    if (result->GetMovedCrew() != nullptr) {
      // Following the same kind again is tried at 0.1 above the proposal.
      EXPECT_FLOAT_EQ(result->GetMovedCrew()->GetProposition()->Priority, 0.01f + 0.1f);
      EXPECT_EQ(result->GetMovedCrew()->GetProposition()->Time, 5);
      // A move keeps the child at ply 5; without one the passed copy goes to ply 6.
      EXPECT_EQ(result->Ply, 5);
    } else {
      EXPECT_EQ(result->Ply, 6);
    }
  }
}

TEST_F(SituationTest, ExpandKeepsTheBestScoringChildAndItsObjective) {
  FixedObjective* objective = AddObjective(1, 1.0f);
  objective->kind = 7;
  // Proposes moves to sectors 2 and 6 with priorities 0.1 and 0.9, each giving one child.
  objective->proposals = [] {
    auto* list = new LumoList;
    for (int32_t sector : {2, 6}) {
      auto* move = new YBPropositionMove(sector);
      list->Append(move);
      move->SetPriority(sector == 6 ? 0.9f : 0.1f);
    }
    return list;
  };
  SituationPointer root = MakeRoot({MakeCrew(0, 1, 1, 2.0f)});
  root->Ply = 1;
  YBSituation* best = root->Expand(Objectives());
  ASSERT_EQ(root->GetChildCount(), 2);
  ASSERT_NE(best, nullptr);
  ASSERT_NE(best->GetMovedCrew(), nullptr);
  // The moved crew records the objective that proposed its move and the move's destination, 6.
  EXPECT_EQ(best->GetMovedCrew()->Objective, objective);
  EXPECT_EQ(best->GetMovedCrew()->FinalDestination, 6);
  EXPECT_EQ(root->GetBestChild(), best);
  // The proposal's Time is the ply it was applied in.
  EXPECT_EQ(best->GetMovedCrew()->GetProposition()->Time, 1);
}

// ---- Objectives ----

TEST_F(SituationTest, TheBaseObjectiveProposesOneWaitAndScoresNothing) {
  YBObjective objective;
  SituationPointer root = MakeRoot({});
  // A plain objective proposes one wait at priority 0.01, evaluates to 0, and has a bonus of 0.1
  // with no crews assigned.
  std::unique_ptr<LumoList, tObjectDestroyer> list(objective.CreatePropositions(root.get()));
  ASSERT_EQ(list->Count, 1);
  auto* wait = dynamic_cast<YBPropositionWait*>(list->first);
  ASSERT_NE(wait, nullptr);
  EXPECT_FLOAT_EQ(wait->Priority, 0.01f);
  EXPECT_EQ(objective.Evaluate(root.get()), 0.0f);
  EXPECT_EQ(objective.AssignmentBonus(root.get()), 0.1f);
  FixedObjective other;
  other.kind = 9;
  // A FixedObjective of kind 9 without proposals falls back to the base list and gets none.
  std::unique_ptr<LumoList, tObjectDestroyer> none(other.CreatePropositions(root.get()));
  EXPECT_EQ(none->Count, 0);
}

TEST_F(SituationTest, AssignmentBonusStaysBetweenZeroAndTwoTenths) {
  YBObjective* objective = AddObjective(1, 1.0f);
  struct Case {
    float might, priority;
    int16_t sector, destination;
  };
  // Extremes of might (0, 1e6, ±1e30), a negative priority and a destination of 255 must all keep
  // the bonus within 0 to 0.2.
  const Case cases[] = {{0.0f, 1.0f, 1, 1},       {1.0f, 0.5f, 1, 1},      {1e6f, 1.0f, 1, 1},
                        {1e30f, 1.0f, 0, 7},      {-1e30f, 1.0f, 1, 1},    {5.0f, -1.0f, 1, 1},
                        {3.0f, 1.0f, 0, 255},     {3.0f, 1.0f, 0, 7}};
  for (const Case& c : cases) {
    YBCrew* crew = MakeCrew(0, 1, c.sector, c.might);
    crew->FinalDestination = c.destination;
    crew->Objective = objective;
    auto* move = new YBPropositionMove(3);
    move->Priority = c.priority;
    crew->SetProposition(move);
    SituationPointer root = MakeRoot({crew});
    const float bonus = objective->AssignmentBonus(root.get());
    EXPECT_GE(bonus, 0.0f) << c.might;
    EXPECT_LE(bonus, 0.2f) << c.might;
  }
  // Waiting crews and crews of other objectives add nothing.
  YBCrew* waiting = MakeCrew(0, 1, 1, 9.0f);
  waiting->Objective = objective;
  waiting->SetProposition(new YBPropositionWait);
  YBCrew* stranger = MakeCrew(1, 1, 1, 9.0f);
  stranger->SetProposition(new YBPropositionMove(2));
  SituationPointer root = MakeRoot({waiting, stranger});
  // A waiting crew of the objective and a moving crew of none leave the bonus at 0.1, as with no
  // crews at all.
  EXPECT_EQ(objective->AssignmentBonus(root.get()), 0.1f);
}

// Scoring finds the bonuses of all objectives in one look at the crews:
// each is the bonus the objective's own look gives, to the last bit, with
// its crews interleaved with others', waiting crews, crews of no objective
// or of one not listed, and an objective listed twice.
TEST_F(SituationTest, TheBonusesOfAListAreThoseOfEachObjectiveAlone) {
  YBObjective* first = AddObjective(1, 1.0f);
  YBObjective* second = AddObjective(2, 1.0f);
  // Added to the controller but left out of the list passed below, so its crews must not disturb
  // the listed bonuses.
  YBObjective* unlisted = AddObjective(1, 1.0f);
  struct Crew {
    YBObjective* objective;
    float might;
    float priority;  // negative: a waiting crew
    int16_t sector, destination;
  };
  const Crew crews[] = {{first, 2.0f, 0.5f, 1, 4},  {second, 3.0f, 0.7f, 2, 2},
                        {first, 0.3f, 0.9f, 0, 7},  {nullptr, 5.0f, 0.4f, 1, 3},
                        {first, 9.0f, -1.0f, 1, 1}, {unlisted, 4.0f, 0.6f, 3, 0},
                        {second, 1.5f, 0.2f, 5, 1}, {first, 7.0f, 0.3f, 2, 6}};
  SituationPointer root(new YBSituation);
  uint32_t id = 0;
  for (const Crew& entry : crews) {
    // Crews of the second objective belong to player 2, all others to player 1.
    YBCrew* crew = MakeCrew(id++, entry.objective == second ? 2 : 1, entry.sector, entry.might);
    crew->FinalDestination = entry.destination;
    crew->Objective = entry.objective;
    YBProposition* proposition = entry.priority < 0.0f
                                     ? static_cast<YBProposition*>(new YBPropositionWait)
                                     : new YBPropositionMove(3);
    // Waiting crews are given priority 0, since their negative entry only marks them as waits.
    proposition->Priority = std::max(entry.priority, 0.0f);
    crew->SetProposition(proposition);
    root->AddCrew(crew);
  }
  // Order differs from the controller's, includes a null and lists the first objective twice.
  const std::vector<YBObjective*> listed{second, first, nullptr, first};
  std::vector<float> bonuses;
  YBObjective::AssignmentBonuses(root.get(), listed, bonuses);
  ASSERT_EQ(bonuses.size(), listed.size());
  EXPECT_EQ(bonuses[0], second->AssignmentBonus(root.get()));
  EXPECT_EQ(bonuses[1], first->AssignmentBonus(root.get()));
  // A null entry gets the neutral 0.1, and the duplicate gets the same bonus as its first listing.
  EXPECT_EQ(bonuses[2], 0.1f);
  EXPECT_EQ(bonuses[3], bonuses[1]);
  EXPECT_NE(bonuses[1], 0.1f);
  EXPECT_NE(bonuses[0], 0.1f);
  // A score holds each objective's value and bonus times its priority.
  root->Score(Objectives());
  EXPECT_EQ(root->GetObjectiveValue(0), first->AssignmentBonus(root.get()));
  EXPECT_EQ(root->GetObjectiveValue(1), second->AssignmentBonus(root.get()));
  EXPECT_EQ(root->GetObjectiveValue(2), unlisted->AssignmentBonus(root.get()));
}

// The children of an expansion read its crews from what the expansion keeps
// once for all of them: each child holds its moved crew in the original's
// place, and its scores and threat are, to the last bit, those a walk
// over every crew gives (the child scored and its threat recomputed again
// outside the expansion), whatever crew it moved, with sums of crews and
// assignment bonuses past a few dozen crews.
TEST_F(SituationTest, AnExpansionsChildrenScoreAsAWalkOverEveryCrew) {
  // Player 1's objective proposes two moves, a chant, a beer, a guard and an attack.
  FixedObjective* objective = AddObjective(1, 1.0f, 0.25f);
  objective->kind = 7;
  objective->proposals = [] {
    auto* list = new LumoList;
    for (int32_t sector : {2, 6}) {
      auto* move = new YBPropositionMove(sector);
      list->Append(move);
      move->SetPriority(0.1f * static_cast<float>(sector));
    }
    // A chant raises the moved crew's loyalty, a term of the party's sum.
    auto* chant = new YBPropositionChant;
    list->Append(chant);
    chant->SetPriority(0.3f);
    // Beer in sector 5 for the crews that reach it: a new destination.
    auto* beer = new YBPropositionBeer(5, 0.1f);
    list->Append(beer);
    beer->SetPriority(0.25f);
    // A guard of sector 3 by the crews there, which recomputes the threat.
    auto* guard = new YBPropositionGuard(3);
    list->Append(guard);
    guard->SetPriority(0.4f);
    // An attack on crew 2 (player 2, in sector 3) by the crews there.
    auto* attack = new YBPropositionAttack(2);
    list->Append(attack);
    attack->SetPriority(0.2f);
    return list;
  };
  // A second objective, of player 2 at priority 0.5, whose sum includes the crews' loyalty.
  auto* party = new YBObjectiveParty;
  party->SetID(2);
  party->Priority = 0.5f;
  Objectives()->Append(party);
  std::vector<YBCrew*> crews;
  for (uint32_t id = 0; id < 48; ++id) {
    // E.g. id 5 is player 2 (5 % 3 = 2) in sector 6 with might 1.0, and id 2 is the player-2 crew
    // in sector 3 that the attack targets.
    YBCrew* crew = MakeCrew(id, id % 3 == 2 ? 2 : 1, static_cast<int16_t>(1 + id % 7), 0.5f + 0.1f * id);
    crew->FinalDestination = static_cast<int16_t>(1 + id * 3 % 7);
    crew->Support = 0.05f * static_cast<float>(id % 11);
    crew->Loyalty = 0.3f + 0.01f * static_cast<float>(id);
    crew->Intoxication = 0.02f * static_cast<float>(id % 5);
    // Every fourth crew has no objective and every fifth waits; Time -1 lies before ply 1, so
    // every proposing crew may move.
    if (id % 4 != 3) {
      crew->Objective = objective;
      YBProposition* proposition = id % 5 == 0 ? static_cast<YBProposition*>(new YBPropositionWait)
                                               : new YBPropositionMove(1 + static_cast<int32_t>(id % 7));
      proposition->Priority = 0.2f + 0.01f * static_cast<float>(id);
      proposition->Time = -1;
      crew->SetProposition(proposition);
    }
    crews.push_back(crew);
  }
  SituationPointer root(new YBSituation);
  for (YBCrew* crew : crews) {
    root->AddCrew(crew);
  }
  // Only player 1 has money.
  const int32_t money[4] = {0, 1000, 0, 0};
  root->SetMoney(money);
  root->RecomputeThreat();
  root->Score(Objectives());
  root->Ply = 1;
  root->Expand(Objectives());
  ASSERT_GT(root->GetChildCount(), 20);
  int32_t attacks = 0;
  for (int32_t index = 0; index < root->GetChildCount(); ++index) {
    // Every child moved a crew, so the moved crew is read without a null check.
    const YBProposition* moved = root->GetChild(index)->GetMovedCrew()->GetProposition();
    attacks += moved->GetKind() == YBPropositionAttack::kKind ? 1 : 0;
  }
  EXPECT_GT(attacks, 0);
  int32_t recomputed = 0;
  int32_t beers = 0;
  for (int32_t index = 0; index < root->GetChildCount(); ++index) {
    SCOPED_TRACE(index);
    YBSituation* child = root->GetChild(index);
    // The moved crew stands in its original's place, every other crew but
    // an attacked one in its own.
    ASSERT_EQ(child->GetCrewCount(), root->GetCrewCount());
    for (int32_t place = 0; place < root->GetCrewCount(); ++place) {
      const YBCrew* original = root->GetCrew(place);
      const YBCrew* read = child->GetCrew(place);
      EXPECT_EQ(read->ID, original->ID);
      // The attacked crew 2 may be replaced by a changed copy, so only its ID and its lookup by ID
      // are checked.
      if (original->ID == child->GetMovedCrew()->ID) {
        EXPECT_EQ(read, child->GetMovedCrew());
      } else if (original->ID != 2) {
        EXPECT_EQ(read, original);
      }
      EXPECT_EQ(child->FindCrew(original->ID), read);
    }
    std::vector<float> threat;
    for (int32_t sector = 0; sector < child->GetSectorCount(); ++sector) {
      for (int32_t player = 0; player < 4; ++player) {
        threat.push_back(child->GetThreat(sector, player));
      }
    }
    // Scores kept from the expansion must equal, bit for bit, those from scoring the child again
    // over all its crews.
    const float scores[2] = {child->GetScore(1), child->GetScore(2)};
    child->Score(Objectives());
    EXPECT_EQ(child->GetScore(1), scores[0]);
    EXPECT_EQ(child->GetScore(2), scores[1]);
    // Guards and attacks recomputed the threat in the expansion.
    const int32_t kind = child->GetMovedCrew()->GetProposition()->GetKind();
    // Only guard, attack and beer children are checked against a fresh threat recomputation; the
    // rest continue.
    if (kind != YBPropositionGuard::kKind && kind != YBPropositionAttack::kKind &&
        kind != YBPropositionBeer::kKind) {
      continue;
    }
    ++recomputed;
    beers += kind == YBPropositionBeer::kKind ? 1 : 0;
    child->RecomputeThreat();
    for (int32_t sector = 0; sector < child->GetSectorCount(); ++sector) {
      for (int32_t player = 0; player < 4; ++player) {
        EXPECT_EQ(child->GetThreat(sector, player), threat[static_cast<size_t>(sector * 4 + player)]);
      }
    }
  }
  // Attacks alone are counted in both, so a larger count shows at least one guard or beer child
  // was checked too.
  EXPECT_GT(recomputed, attacks);
  EXPECT_GT(beers, 0);
}

// What the search makes for its children shares blocks while a scope
// lives; a block goes back once its objects are freed and the thread took
// another.
TEST_F(SituationTest, ObjectsMadeInTheSearchsScopeShareBlocksThatGoBackWhenFreed) {
  // Counts are global, so only differences from these baselines are compared.
  const long long aliveBefore = YBSearchArena::GetBlocksMade() - YBSearchArena::GetBlocksFreed();
  const long long madeBefore = YBSearchArena::GetBlocksMade();
  {
    std::vector<std::unique_ptr<YBCrew, tObjectDestroyer>> crews;
    {
      // While the scope lives, crews are placed in shared arena blocks.
      const YBSearchArena::Scope scope;
      for (int32_t count = 0; count < 2000; ++count) {
        crews.emplace_back(new YBCrew);
        crews.back()->ID = static_cast<uint32_t>(count);
      }
    }
    const long long made = YBSearchArena::GetBlocksMade() - madeBefore;
    // 2000 crews took more than 2 blocks but fewer than 250, so each block holds more than 8 on
    // average.
    EXPECT_GT(made, 2);
    EXPECT_LT(made, 2000 / 8);
    // A crew made after the scope ends takes no new block.
    crews.emplace_back(new YBCrew);
    EXPECT_EQ(YBSearchArena::GetBlocksMade() - madeBefore, made);
    // Crews made in the scope keep their IDs after it ends.
    for (int32_t count = 0; count < 2000; ++count) {
      EXPECT_EQ(crews[static_cast<size_t>(count)]->ID, static_cast<uint32_t>(count));
    }
  }
  // With every crew freed, at most one block beyond the baseline stays alive, the one the thread
  // took next.
  EXPECT_LE(YBSearchArena::GetBlocksMade() - YBSearchArena::GetBlocksFreed(), aliveBefore + 1);
}

}  // namespace
}  // namespace bot_testing
