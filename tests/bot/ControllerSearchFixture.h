#pragma once

// The controller's search and realisation on the small logic level: an
// objective that sends its player's crews to listed sectors, and a fixture
// whose frames run the controller, the bots' tasks and the logic as a
// single-player game does.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bot/YBBot.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskAttack.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnit.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OneBotFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {

// An objective that sends its player's crews to listed sectors: it proposes
// Move, Guard and Loot for each and scores crews in (or bound for) them and
// the money made.
class SectorObjective : public YBObjective {
 public:
  int32_t GetKind() const override { return 7; }
  LumoList* CreatePropositions(YBSituation* situation) override {
    LumoList* list = YBObjective::CreatePropositions(situation);
    for (int32_t sector : Sectors) {
      Propose(list, new YBPropositionMove(sector), 0.5f);
      Propose(list, new YBPropositionGuard(sector), 0.3f);
      Propose(list, new YBPropositionLoot(sector), 0.8f);
    }
    return list;
  }
  float Evaluate(YBSituation* situation) override {
    float score = 0.0f;
    for (int32_t index = 0; index < situation->GetCrewCount(); ++index) {
      const YBCrew* crew = situation->GetCrew(index);
      if (crew->Player != GetPlayer()) {
        continue;
      }
      if (Wants(crew->Sector)) {
        score += 1.0f;
      } else if (Wants(crew->FinalDestination)) {
        score += 0.5f;
      }
    }
    return score + static_cast<float>(situation->GetMoney(GetPlayer())) * 0.001f;
  }
  bool Wants(int32_t sector) const { return std::find(Sectors.begin(), Sectors.end(), sector) != Sectors.end(); }
  static void Propose(LumoList* list, YBProposition* proposition, float priority) {
    list->Append(proposition);
    proposition->SetPriority(priority);
  }
  std::vector<int32_t> Sectors;
};

class ControllerSearchTest : public BotLevelTest {
 protected:
  void SetUp() override {
    BotLevelTest::SetUp();
    for (int32_t player = 0; player < 4; ++player) {
      recorders[player].Attach(Bot(player));
    }
  }
  // A unit of a crew busy elsewhere when the crew's task was made comes
  // free; the test's realisation follows that many search calls (one
  // straight away for none).
  void FreedUnitJoinsAtTheNextRealisation(int32_t searchCalls);
  SectorObjective* AddObjective(int32_t player, std::vector<int32_t> sectors) {
    auto* objective = new SectorObjective;
    objective->SetID((1u << 16) | static_cast<uint32_t>(player));
    objective->Priority = 1.0f;
    objective->DependencyMask = 0xFF;
    objective->Sectors = std::move(sectors);
    controller->GetObjectives()->Append(objective);
    return objective;
  }
  // One game frame: the controller, every bot's tasks, the orders they
  // sent applied by the logic, then the logic's step.
  void Frame() {
    ASSERT_TRUE(controller->Compute());
    for (int32_t player = 0; player < 4; ++player) {
      Bot(player)->RunTasks();
    }
    for (OrderRecorder& recorder : recorders) {
      DeliverRecorded(recorder);
    }
    ASSERT_TRUE(LogicCompute());
  }
  template <typename Kind>
  Kind* FindTask(int32_t player) const {
    for (int32_t index = 0; index < Bot(player)->GetTaskCount(); ++index) {
      if (auto* task = dynamic_cast<Kind*>(Bot(player)->GetTask(index)); task != nullptr) {
        return task;
      }
    }
    return nullptr;
  }
  int32_t SectorOf(const ThingInfo* info) const { return controller->GetSectorID(Unit(info)); }
  // The answer of our unit's crew to the attacker, run once: our unit is in
  // one of its groups. Null when there is none.
  YBTaskAttack* AnswerTo(const UnitInfo* ours, const UnitInfo* attacker) {
    controller->Compute();
    controller->Realize();
    YBCrewAssignment* assignment = Unit(ours)->Assignment;
    if (assignment == nullptr || assignment->Task == nullptr) {
      ADD_FAILURE() << "our unit's crew has no task";
      return nullptr;
    }
    assignment->Task->SpeechMsg(Unit(ours), YBTask::kMessageAttacked, attacker->Tid);
    Bot(ours->Owner)->RunTasks();
    // The logic carries out the answer's order: our unit hits back.
    Strikes(ours, attacker);
    return dynamic_cast<YBTaskAttack*>(Unit(ours)->GetTask());
  }
  // The unit's present step becomes a blow at the target (null: none).
  static void Strikes(const UnitInfo* hitter, const UnitInfo* target) {
    auto* unit = static_cast<YLUnit*>(DebugGetThing(hitter->Tid));
    ASSERT_NE(unit, nullptr);
    unit->CurrentMove.reset(target != nullptr ? new PsychicPlanAttack(target->Tid, 0, 0.7f, false) : nullptr);
  }
  // A case of a table is over: its units drop their steps and plans and
  // die, so that the next case's units are on their own.
  void EndCase(std::initializer_list<UnitInfo*> units) {
    for (UnitInfo* unit : units) {
      if (auto* logicUnit = static_cast<YLUnit*>(DebugGetThing(unit->Tid)); logicUnit != nullptr) {
        logicUnit->CurrentMove.reset();
        logicUnit->ClearPlan();
      }
      unit->Hp = 0.0f;
    }
    controller->Compute();
    controller->Realize();
  }
  // Freed by its task, the unit is in no task; at the next realisation it
  // joins its assignment's next task.
  void ExpectJoinsItsAssignmentsNextTask(const UnitInfo* unit) {
    EXPECT_EQ(Unit(unit)->GetTask(), nullptr);
    controller->Realize();
    ASSERT_NE(Unit(unit)->Assignment, nullptr);
    YBTask* next = Unit(unit)->Assignment->Task;
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->Assignment, nullptr);
    EXPECT_TRUE(next->Assignment->Contains(unit->Tid));
  }

  // The child in which the crew makes the move on the sector for the
  // objective, scored and backed up into its parent.
  YBSituation* ApplyScored(YBSituation* from, YBCrew* mover, YBSectorProposition* proposition, int32_t sector,
                           YBObjective* objective) {
    proposition->SectorNumber = sector;
    proposition->SetPriority(0.5f);
    proposition->Objective = objective;
    YBSituation* child = proposition->Apply(from, mover);
    EXPECT_NE(child, nullptr);
    child->Score(controller->GetObjectives());
    from->BackUp(child);
    return child;
  }

  OrderRecorder recorders[4];
};

// Whether the bot runs the task.
inline bool Runs(const YBBot* bot, const YBTask* task) {
  for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
    if (bot->GetTask(index) == task) {
      return true;
    }
  }
  return false;
}

}  // namespace bot_testing
