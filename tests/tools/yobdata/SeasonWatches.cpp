/*
 * Turns what a level's run sees each frame, and each order a computer player sends, into the
 * counts its checks and report read. RivalWatch keeps per-unit maps of when runs began: standing
 * in an attack, resting on one cell, still in an attack. It also counts attack steps at lying or
 * dead units by side. OrderWatch rebuilds each player's selection from its selection orders and
 * counts unit orders sent to units already doing that step. RepeatWatch reads those selections, so
 * OrderWatch must take each package first. PoliceNearWatch and MoneyFallWatch measure officers'
 * squared distance to buildings after alarms and money falls.
 */
#include "SeasonWatches.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/COrder.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/PsychicPlanItem.h"

namespace season_testing {

bool RivalWatch::IsAttackStep(const PsychicPlanItem* move) {
  return move != nullptr &&
         (move->Action == OrderKind::kAttack || move->Action == OrderKind::kShoot);
}

// A unit counts as lying only while it still has hit points, so a dead unit is never lying and a
// blow at it goes to deadHits, not lyingHits.
bool RivalWatch::IsLying(const YBUnit* unit) {
  return unit != nullptr && unit->Info != nullptr && unit->Info->Hp > 0.0f &&
         unit->Info->MoveNumber == kMoveLying;
}

// Written as not-greater-than-zero, so a NaN hit point value also counts as dead.
bool RivalWatch::IsDead(const YBUnit* unit) {
  return unit != nullptr && unit->Info != nullptr && !(unit->Info->Hp > 0.0f);
}

// Gathers every unit named in any attack task of each bot that isGang accepts; a unit in two tasks
// appears once. A null list gives an empty set.
std::set<int32_t> RivalWatch::InAttacks(const YBBotList* bots,
                                        const std::function<bool(int32_t)>& isGang) {
  std::set<int32_t> units;
  for (LumoNode* item = bots != nullptr ? bots->first : nullptr; item != nullptr;
       item = item->next) {
    // List nodes that are not bots are skipped.
    const auto* bot = dynamic_cast<const YBBot*>(item);
    if (bot == nullptr || !isGang(static_cast<int32_t>(bot->ID))) {
      continue;
    }
    for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
      const YBTask* task = bot->GetTask(index);
      if (task != nullptr && task->GetKind() == YBTask::kKindAttack &&
          task->Assignment != nullptr) {
        units.insert(task->Assignment->Values.begin(), task->Assignment->Values.end());
      }
    }
  }
  return units;
}

// Keeps the first frame of each unit's current run: emplace leaves an existing start alone, and a
// frame with on false erases it. Example: on at frames 10, 11 and 12 gives start 10 and length 2;
// off at 13 and on at 14 starts again at length 0. A tie never replaces the recorded unit.
void RivalWatch::Lengthen(std::map<int32_t, int32_t>& since, int32_t id, int32_t frame, bool on,
                          int32_t& longest, int32_t& longestUnit) {
  if (!on) {
    since.erase(id);
    return;
  }
  const int32_t start = since.emplace(id, frame).first->second;
  if (frame - start > longest) {
    longest = frame - start;
    longestUnit = id;
  }
}

void RivalWatch::See(YBMasterMind& controller, const YBBotList* bots, int32_t frame,
                     const std::function<bool(int32_t)>& isGang,
                     const std::function<bool(int32_t)>& isPolice) {
  // Built once per frame, before the unit loop reads it.
  const std::set<int32_t> inAttacks = InAttacks(bots, isGang);
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    const YBUnit* unit = controller.GetUnit(id);
    if (unit == nullptr || unit->Info == nullptr) {
      continue;
    }
    const ThingInfo& info = *unit->Info;
    if (IsDead(unit)) {
      // emplace keeps the first frame the unit was seen dead.
      deadSince.emplace(id, frame);
    }
    const PsychicPlanItem* move = GetCurrMove(id);
    const bool free = !unit->IsGone() && (info.Status & kInCustody) == 0 && info.Hp > 0.0f;
    // Gang is tested before police; every other owner, player 1's own units included, counts as
    // the human side.
    const size_t side =
        isGang(info.Owner) ? kHitByRival : (isPolice(info.Owner) ? kHitByPolice : kHitByHuman);
    if (free && !IsLying(unit) && IsAttackStep(move)) {
      const YBUnit* target = controller.GetUnit(move->Param1);
      lyingHits[side] += IsLying(target) ? 1 : 0;
      if (IsDead(target)) {
        ++deadHits[side];
        const auto since = deadSince.find(move->Param1);
        // Counts only deaths recorded on an earlier frame. A target first seen dead this frame
        // either has this frame's entry or none yet, depending on whether its id came first, so it
        // adds to deadHits alone.
        deadHitsAfterFall[side] += since != deadSince.end() && since->second < frame ? 1 : 0;
      }
    }
    // The stand and cell runs below are kept only for gang units that are not supporters.
    if (!isGang(info.Owner) || IsSupporter(info.Gfx)) {
      continue;
    }
    const bool standing = free && !IsLying(unit) && inAttacks.count(id) != 0 && !IsAttackStep(move);
    Lengthen(standingSince, id, frame, standing, longestUnderAttack, longestUnderAttackUnit);
    const std::pair<int32_t, int32_t> place{info.X, info.Y};
    // The cell is compared with the one stored on the previous frame, so a unit's first frame is
    // never on the same cell. The stored cell is updated even while the unit is not free.
    const bool sameCell = free && cell.count(id) != 0 && cell[id] == place;
    cell[id] = place;
    Lengthen(onCellSince, id, frame, sameCell, longestOnCell, longestOnCellUnit);
    Lengthen(onFeetOnCellSince, id, frame, sameCell && !IsLying(unit), longestOnFeetOnCell,
             longestOnFeetOnCellUnit);
    Lengthen(stillInAttackSince, id, frame, standing && sameCell, longestStillInAttack,
             longestStillInAttackUnit);
    // A stand on its feet on one cell counts whole once the unit was in an
    // attack task on any frame of it: an attack taken up by a unit that
    // had stood there long, or one left for a stand that goes on.
    if (onFeetOnCellSince.count(id) == 0) {
      // The stand has ended, so its attack mark is dropped.
      attackedInStand.erase(id);
    } else {
      if (inAttacks.count(id) != 0) {
        attackedInStand.insert(id);
      }
      // Measured from the start of the stand on its feet, not from when the attack was taken up,
      // so frames before the attack task count too.
      if (attackedInStand.count(id) != 0 && frame - onFeetOnCellSince[id] > longestOnCellInAttack) {
        longestOnCellInAttack = frame - onFeetOnCellSince[id];
        longestOnCellInAttackUnit = id;
      }
    }
  }
}

void OrderWatch::Sent(const COrderPackage& package) {
  const std::unique_ptr<COrder> order = CreateOrder(package.Kind);
  if (order == nullptr || !order->Unpack(package)) {
    return;
  }
  // The pending leave is settled by whatever order comes next. It counts as not resent only when
  // this is the same player's non-selection order with FlagA set. The pending mark is cleared
  // either way, so a selection order in between counts the leave.
  if (resentUnlessFollowed >= 0) {
    const bool followed = resentUnlessFollowed == order->Player && order->FlagA != 0 &&
                          dynamic_cast<const COrderSelection*>(order.get()) == nullptr;
    if (!followed) {
      ++resent;
    }
    resentUnlessFollowed = -1;
  }
  std::set<int32_t>& selected = selections[order->Player];
  if (const auto* selection = dynamic_cast<const COrderSelection*>(order.get())) {
    // FlagB zero removes the thing. Otherwise FlagA zero replaces the selection, and a thing of 0
    // adds nothing, which leaves the selection cleared.
    if (selection->FlagB == 0) {
      selected.erase(selection->Thing);
    } else {
      if (selection->FlagA == 0) {
        selected.clear();
      }
      if (selection->Thing != 0) {
        selected.insert(selection->Thing);
      }
    }
    return;
  }
  // Counted only when a custody test was given.
  if (inCustody && std::any_of(selected.begin(), selected.end(), inCustody)) {
    ++toCustody;
  }
  // Orders with FlagA set, and orders with nothing selected, are not judged as resent.
  if (order->FlagA != 0 || selected.empty()) {
    return;
  }
  const std::unique_ptr<PsychicPlanItem, tObjectDestroyer> step(order->BuildPlan());
  if (step == nullptr) {
    return;
  }
  // Resent only when every selected unit's current move matches the built step's action and both
  // parameters.
  const bool carried = std::all_of(selected.begin(), selected.end(), [&](int32_t id) {
    const PsychicPlanItem* move = GetCurrMove(id);
    return move != nullptr && move->Action == step->Action && move->Param1 == step->Param1 &&
           move->Param2 == step->Param2;
  });
  // A carried leave is judged only by the next order; until then Resent() counts it.
  if (carried && step->Action == OrderKind::kLeave) {
    resentUnlessFollowed = order->Player;
  } else if (carried) {
    ++resent;
  }
}

// The key is the kind's two bytes, low first, then the payload, with the selected set. The first
// sending stores its time. A later one counts when at most kRepeatWindow frames have passed, and
// it always moves the stored time. Example: sent at 100, then 116 counts (16), then 133 does not
// (17).
void RepeatWatch::Sent(const COrderPackage& package, const OrderWatch& orders, uint32_t time) {
  const std::unique_ptr<COrder> order = CreateOrder(package.Kind);
  if (order == nullptr || !order->Unpack(package) ||
      dynamic_cast<const COrderSelection*>(order.get()) != nullptr) {
    return;
  }
  const auto selection = orders.selections.find(order->Player);
  if (selection == orders.selections.end()) {
    return;
  }
  const std::set<int32_t>& selected = selection->second;
  if (selected.empty()) {
    return;
  }
  std::vector<uint8_t> words{static_cast<uint8_t>(package.Kind & 0xFF),
                             static_cast<uint8_t>(package.Kind >> 8)};
  words.insert(words.end(), package.Data.get(), package.Data.get() + package.Length);
  const auto [last, first] = lastSent.try_emplace({std::move(words), selected}, time);
  if (!first) {
    if (time - last->second <= static_cast<uint32_t>(kRepeatWindow)) {
      ++repeated;
    }
    last->second = time;
  }
}

void PoliceNearWatch::See(int32_t frame,
                          const std::map<int32_t, std::pair<int32_t, int32_t>>& alarms,
                          YBMasterMind& controller, const std::function<bool(int32_t)>& isOfficer) {
  std::vector<std::pair<int32_t, int32_t>> officers;
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    const YBUnit* unit = controller.GetUnit(id);
    if (unit != nullptr && unit->Info != nullptr && !unit->IsGone() &&
        isOfficer(unit->Info->Owner)) {
      officers.emplace_back(unit->Info->X, unit->Info->Y);
    }
  }
  // try_emplace fixes a building's alarm frame at its first alarm seen; later alarm entries for it
  // change nothing. The entry is made even when the building is not found.
  for (const auto& [id, alarm] : alarms) {
    const YBThing* building = controller.GetThing(id);
    auto& [alarmFrame, squared] = nearest.try_emplace(id, alarm.first, INT64_MAX).first->second;
    if (building == nullptr || frame > alarmFrame + kPoliceNearWindow) {
      continue;
    }
    for (const auto& [x, y] : officers) {
      // Widened to 64 bits so the squares cannot overflow.
      const int64_t dx = static_cast<int64_t>(x) - building->GetX();
      const int64_t dy = static_cast<int64_t>(y) - building->GetY();
      squared = std::min(squared, dx * dx + dy * dy);
    }
  }
}

// Looted buildings with no alarm entry are skipped. A building already within kPoliceNearCells is
// judged even while its window is open.
void PoliceNearWatch::Judge(const std::set<int32_t>& looted, int32_t framesPlayed,
                            int32_t& farthest, int32_t& neverNear) const {
  farthest = -1;
  neverNear = 0;
  constexpr int64_t kNearSquared = static_cast<int64_t>(kPoliceNearCells) * kPoliceNearCells;
  for (const int32_t id : looted) {
    const auto seen = nearest.find(id);
    if (seen == nearest.end()) {
      continue;
    }
    // A window still open, or one in which no officer stood on the map
    // at all (all of them dead or jailed), is not judged.
    const auto& [alarmFrame, squared] = seen->second;
    if ((squared > kNearSquared && framesPlayed <= alarmFrame + kPoliceNearWindow) ||
        squared == INT64_MAX) {
      continue;
    }
    int32_t cells = 0;
    // Rounds the distance up to whole cells. Example: squared 65 gives 9, since 64 < 65; that is
    // beyond 8 cells, so it counts as never near.
    while (static_cast<int64_t>(cells) * cells < squared) {
      ++cells;
    }
    farthest = std::max(farthest, cells);
    neverNear += squared > kNearSquared ? 1 : 0;
  }
}

void MoneyFallWatch::See(int32_t frame, YBMasterMind& controller,
                         const std::function<bool(int32_t)>& isOfficer) {
  constexpr int64_t kNearSquared = static_cast<int64_t>(kPoliceNearCells) * kPoliceNearCells;
  std::vector<std::pair<int32_t, int32_t>> officers;
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    const YBUnit* unit = controller.GetUnit(id);
    if (unit != nullptr && unit->Info != nullptr && !unit->IsGone() &&
        isOfficer(unit->Info->Owner)) {
      officers.emplace_back(unit->Info->X, unit->Info->Y);
    }
  }
  // reached is set once, at the first frame any officer stands within kPoliceNearCells, and is
  // never looked at again.
  for (Fall& fall : falls) {
    const YBThing* building = controller.GetThing(fall.building);
    if (fall.reached >= 0 || building == nullptr) {
      continue;
    }
    for (const auto& [x, y] : officers) {
      const int64_t dx = static_cast<int64_t>(x) - building->GetX();
      const int64_t dy = static_cast<int64_t>(y) - building->GetY();
      if (dx * dx + dy * dy <= kNearSquared) {
        fall.reached = frame;
        break;
      }
    }
  }
}

void MoneyFallWatch::Judge(int32_t framesPlayed, int32_t& slowest, int32_t& late) const {
  slowest = -1;
  late = 0;
  for (const Fall& fall : falls) {
    // A fall never reached runs to the frames played. Example: a fall at 300, unreached after 1000
    // frames, took 700, more than kPoliceNearWindow, so it is late. With no falls, slowest stays
    // -1.
    const int32_t took = (fall.reached >= 0 ? fall.reached : framesPlayed) - fall.frame;
    slowest = std::max(slowest, took);
    late += took > kPoliceNearWindow ? 1 : 0;
  }
}

}  // namespace season_testing
