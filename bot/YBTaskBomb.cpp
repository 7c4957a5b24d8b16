/*
 * Runs a crew's bombing of a list of targets. The crew gets a unit into a suit, makes that unit
 * the bomber in the bomb group of its best target, follows it, and flees once its ammo runs out.
 * Start makes one bomb group per known target, then a shop group at the first suit building found,
 * and picks a bomber. Compute works in phases: fleeing while FleeTimer runs, following while a
 * bomber lives, and otherwise shopping, where the crew enters the shop and a suit is bought if the
 * player owns the shop and has the money. SavePlay writes the counters and the shop, follow and
 * flight groups; LoadPlay keeps them in saved_, and the next Start rebuilds them from it once.
 */
#include "bot/YBTaskBomb.h"

#include <climits>
#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"

namespace {

// Registers the class with YBTask as its base; the Targets property streams through YBTargetTask's
// own load and save functions.
LumoClassOf<YBTaskBomb> classOfYBTaskBomb(kVersion_1_6_0_6, "YBTaskBomb", "YBTask");
LumoFieldProperty<YBTargetTask, &YBTargetTask::LoadTargets, &YBTargetTask::SaveTargets> bombTargets(
    kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");

// The building type FindSuitBuilding looks for.
constexpr int32_t kSuitBuildingType = 7;
// Starting value of Flee's nearest distance: a sector at this distance or beyond is never chosen.
constexpr int32_t kNoDistance = 100000;

// -1 when the task has no bot.
int32_t BombPlayerOf(const YBTask* task) { return task->Bot != nullptr ? static_cast<int32_t>(task->Bot->ID) : -1; }

// Linear search of the state by identity; a null state holds nothing, and at gets the index of the
// first match.
bool IsInState(const LumoObjects* state, const LumoObject* value, int32_t* at = nullptr) {
  for (int32_t index = 0; state != nullptr && index < state->count; ++index) {
    if (state->At(index) == value) {
      if (at != nullptr) {
        *at = index;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

YBBuilding* YBTaskBomb::FindSuitBuilding() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr) {
    return nullptr;
  }
  // Returns the first building among the controller's things that has the suit building type and a
  // positive SuitChick; ownership is checked only later, in Shop, before buying.
  for (YBThing* thing : controller->Things) {
    auto* building = dynamic_cast<YBBuilding*>(thing);
    const auto* info = building != nullptr && building->Info != nullptr ? building->Info->AsBuildingInfo() : nullptr;
    if (info != nullptr && info->BuildingType == kSuitBuildingType && info->SuitChick > 0) {
      return building;
    }
  }
  return nullptr;
}

// Only forgets the pointers and counters; the groups stay in the state.
void YBTaskBomb::ClearFields() {
  ShopGroup = nullptr;
  FollowGroup = nullptr;
  FleeGroup = nullptr;
  Bomber = 0;
  FleeTimer = 0;
  FollowCounter = 0;
}

void YBTaskBomb::TargetsChanged() {
  // Any change of the targets ends the task through the form with a restart.
  YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskBomb::Stop() {
  ClearFields();
  return YBTargetTask::Stop();
}

void YBTaskBomb::SavePlay(YBPlayFields& fields) const {
  YBTargetTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(Bomber);
  fields.Put(FleeTimer);
  fields.Put(FollowCounter);
  // Records go out in state order, three values each: the kind and the target identifier with a 0
  // for shop and follow groups, or the kind and x, y for the flight group. A shop or follow group
  // without a target is not saved.
  std::vector<std::array<int32_t, 3>> groups;
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    const LumoObject* value = State->At(index);
    const auto* shop = value == ShopGroup ? dynamic_cast<const YBCommandThingGroup*>(ShopGroup) : nullptr;
    const auto* follow = value == FollowGroup ? dynamic_cast<const YBCommandGotoThingGroup*>(FollowGroup) : nullptr;
    if (shop != nullptr && shop->Target != nullptr) {
      groups.push_back({kSavedShop, shop->Target->GetID(), 0});
    } else if (follow != nullptr && follow->Target != nullptr) {
      groups.push_back({kSavedFollow, follow->Target->GetID(), 0});
    } else if (value != nullptr && value == FleeGroup) {
      groups.push_back({kSavedFlight, FleeGroup->GetX(), FleeGroup->GetY()});
    }
  }
  // The count comes first, as LoadPlay reads it.
  fields.Put(static_cast<int32_t>(groups.size()));
  for (const std::array<int32_t, 3>& group : groups) {
    for (int32_t value : group) {
      fields.Put(value);
    }
  }
}

void YBTaskBomb::LoadPlay(YBPlayFields& fields) {
  YBTargetTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  // Dropped first, so a load that finds nothing leaves no earlier save for Start to use.
  saved_.reset();
  // An older save, or a task saved before it started, starts afresh.
  if (fields.Remaining() == 0 || !WasStarted()) {
    return;
  }
  const char* reader = "YBTaskBomb::LoadPlay()";
  SavedPlay saved;
  // The bomber may be an identifier or kSuitOrdered, so the floor is kSuitOrdered.
  saved.bomber = fields.TakeWithin(0, kSuitOrdered, INT32_MAX, reader);
  saved.fleeTimer = fields.TakeWithin(0, 0, kFlightRuns, reader);
  saved.followCounter = fields.TakeWithin(0, 0, kFollowRuns, reader);
  // The shop, follow and flight groups: three at most.
  const int32_t count = fields.TakeCount(reader, {"groups", 3, 3});
  // A failed count leaves saved_ empty, so the next start is a fresh one.
  if (count < 0) {
    return;
  }
  for (int32_t index = 0; index < count; ++index) {
    std::array<int32_t, 3> group{};
    for (int32_t& value : group) {
      value = fields.Take(0);
    }
    saved.groups.push_back(group);
  }
  // Moved in only once every record was read.
  saved_ = std::move(saved);
}

void YBTaskBomb::StartSaved(const SavedPlay& saved) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // A flight group needs only its coordinates. A shop group needs its thing to still be a
  // building, and a follow group needs any known thing. A record whose thing is gone is dropped
  // with a debug note.
  for (const auto& [kind, first, second] : saved.groups) {
    if (kind == kSavedFlight) {
      FleeGroup = new YBCommandRunGroup(Bot, this, first, second);
      AddToState(FleeGroup);
      continue;
    }
    YBThing* thing = controller != nullptr ? controller->GetThing(first) : nullptr;
    auto* building = dynamic_cast<YBBuilding*>(thing);
    if (kind == kSavedShop && building != nullptr) {
      ShopGroup = new YBCommandEnterBuildingGroup(Bot, this, building);
      AddToState(ShopGroup);
    } else if (kind == kSavedFollow && thing != nullptr) {
      FollowGroup = new YBCommandGotoThingGroup(Bot, this, thing);
      AddToState(FollowGroup);
    } else {
      DebugPrint("(BOT) YBTaskBomb::Start() left out a saved group of kind %d for thing %d\n", kind, first);
    }
  }
  // The counters come last, over the zeros that Start's ClearFields left.
  Bomber = saved.bomber;
  FleeTimer = saved.fleeTimer;
  FollowCounter = saved.followCounter;
}

bool YBTaskBomb::Start() {
  // Taken out before anything else, so the save is used at most once and even a failed start
  // discards it.
  const std::optional<SavedPlay> saved = std::exchange(saved_, std::nullopt);
  if (!YBTargetTask::Start() || Targets == nullptr) {
    ClearFields();
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Identifiers the controller no longer knows get no bomb group.
  for (int32_t id : Targets->Values) {
    if (YBThing* target = controller != nullptr ? controller->GetThing(id) : nullptr; target != nullptr) {
      AddToState(new YBCommandBombObjectGroup(Bot, this, target));
    }
  }
  // Clears the shop, follow and flight pointers and the counters of any earlier run, so the code
  // below sets them afresh.
  ClearFields();
  if (saved.has_value()) {
    // The bomber's place in a bomb group comes back with the saved members.
    StartSaved(*saved);
    return true;
  }
  // Without a suit building no shop group is made now; Compute keeps looking for one.
  if (YBBuilding* shop = FindSuitBuilding(); shop != nullptr) {
    ShopGroup = new YBCommandEnterBuildingGroup(Bot, this, shop);
    AddToState(ShopGroup);
  }
  ChooseBomber();
  return true;
}

void YBTaskBomb::DropFollowGroup() {
  int32_t at = -1;
  // Only a follow group found in the state past its first place is taken out and forgotten.
  if (FollowGroup != nullptr && IsInState(State.get(), FollowGroup, &at) && at > 0) {
    RemoveFromState(FollowGroup);
    FollowGroup = nullptr;
  }
}

void YBTaskBomb::TakeIntoCrew(YBUnit* bomber) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBCrewAssignment* crew = nullptr;
  // Needs a controller. The crew is the assignment whose Task is this; without one, or when the
  // bomber is already in it, nothing changes.
  for (int32_t index = 0; index < controller->GetAssignmentCount(); ++index) {
    if (YBCrewAssignment* assignment = controller->GetAssignment(index); assignment->Task == this) {
      crew = assignment;
      break;
    }
  }
  if (crew == nullptr || crew->HasUnit(bomber)) {
    return;
  }
  // The bomber leaves its old assignment and its old task before joining this crew.
  if (bomber->Assignment != nullptr) {
    bomber->Assignment->RemoveUnit(bomber);
  }
  crew->AddUnit(bomber);
  if (YBTask* old = bomber->GetTask(); old != nullptr) {
    old->RemoveUnit(bomber);
  }
  if (Assignment == nullptr) {
    Assignment = std::make_unique<YBIdentifierList>();
  }
  // The task's own list is made if missing, so Compute's loops reach the bomber.
  Assignment->Append(bomber->GetID());
}

void YBTaskBomb::ChooseBomber() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr) {
    return;
  }
  // A new bomber is looked for only when Bomber holds no identifier; any old follow group is
  // dropped first, so the new one replaces it.
  if (Bomber <= 0) {
    DropFollowGroup();
    const int32_t player = BombPlayerOf(this);
    for (YBThing* thing : controller->Things) {
      auto* unit = dynamic_cast<YBUnit*>(thing);
      const UnitInfo* info = unit != nullptr ? unit->GetUnitInfo() : nullptr;
      // A candidate is a unit of the player with the suit graphic and ammo left, and not already
      // held by a task of this kind.
      if (info == nullptr || info->Gfx != kSuitType || info->Owner != player || info->Ammo <= 0) {
        continue;
      }
      if (const YBTask* current = unit->GetTask(); current != nullptr && current->GetKind() == GetKind()) {
        continue;
      }
      Bomber = unit->GetID();
      FollowGroup = new YBCommandGotoThingGroup(Bot, this, unit);
      AddToState(FollowGroup);
      break;
    }
  }
  if (YBUnit* bomber = Bomber > 0 ? controller->GetUnit(Bomber) : nullptr; bomber != nullptr) {
    TakeIntoCrew(bomber);
    YBCommandThingGroup* best = nullptr;
    float bestScore = kLowestScore;
    for (int32_t index = 0; index < State->count; ++index) {
      auto* group = dynamic_cast<YBCommandBombObjectGroup*>(State->At(index));
      if (group == nullptr || group->Target == nullptr || group->Target->IsGone()) {
        continue;
      }
      // Hit points over squared distance plus one; the +1 keeps a bomber standing on its target
      // from dividing by zero. A target of 100 hp at squared distance 9 scores 10 and beats one of
      // 200 hp at squared distance 99, which scores 2.
      const float score = group->Target->Info->Hp / static_cast<float>(SquaredDistance(bomber, group->Target) + 1);
      if (score > bestScore) {
        best = group;
        bestScore = score;
      }
    }
    if (best != nullptr) {
      // The bomber is sent its bomb group's order at once.
      best->AddMember(bomber, true);
    }
  }
  // Restarts the follow count, so the next follow order goes out after kFollowRuns more calls.
  FollowCounter = 0;
}

void YBTaskBomb::Flee(const YBUnit* bomber) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Needs a controller.
  const int32_t from = controller->GetSectorID(bomber);
  const YBSector* target = nullptr;
  int32_t nearest = kNoDistance;
  for (int32_t index = 0; index < controller->GetSectorCount(); ++index) {
    const YBSector* sector = controller->GetSector(index);
    if (sector == nullptr || index == from) {
      continue;
    }
    const int32_t distance = controller->GetSectorDistance(from, index);
    // The chosen sector is the nearest one, other than the bomber's own, that lies farther than
    // kFlightDistance and nearer than kNoDistance.
    if (distance > kFlightDistance && distance < nearest) {
      target = sector;
      nearest = distance;
    }
  }
  if (target != nullptr) {
    FleeGroup = new YBCommandRunGroup(Bot, this, target->X, target->Y);
    AddToState(FleeGroup);
  }
  // The timer runs even when no sector qualified, so the crew waits out the flight with no flight
  // group. Bomber goes to 0, so a new one is sought afterwards.
  FleeTimer = kFlightRuns;
  Bomber = 0;
}

void YBTaskBomb::Shop() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Needs ShopGroup; every known unit not in it is sent in at once.
  if (Assignment != nullptr) {
    for (int32_t id : Assignment->Values) {
      if (YBUnit* unit = controller->GetUnit(id); unit != nullptr && unit->Group != ShopGroup) {
        ShopGroup->AddMember(unit, true);
      }
    }
  }
  // With a bomber or a suit already ordered, no second suit is bought; ChooseBomber takes up the
  // suited unit once one exists.
  if (Bomber != 0) {
    ChooseBomber();
    return;
  }
  const auto* shop = dynamic_cast<const YBCommandThingGroup*>(ShopGroup);
  const YBThing* building = shop != nullptr ? shop->Target : nullptr;
  const int32_t player = BombPlayerOf(this);
  // A suit is bought only in a shop the player owns and with at least kSuitPrice money.
  if (building != nullptr && building->Info != nullptr && building->Info->Owner == player &&
      GetPlayerParam(player, ParamMoney) >= kSuitPrice) {
    COrderPackage* order = GenerateBuySuitOrder(player, building->GetID());
    Bot->Broadcast(order);
    // The broadcast order is freed here; Bomber set to kSuitOrdered then keeps Shop from ordering
    // again.
    DeleteOrderPackage(order);
    Bomber = kSuitOrdered;
  }
}

bool YBTaskBomb::Compute() {
  // An exception in the body is caught by BotGuard and reported with this message.
  return BotGuard("(BOT) Unhandled exception during YBTaskBomb::Compute()\n", [&] {
    if (!YBTargetTask::Compute()) {
      return false;
    }
    YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr) {
      return true;
    }
    // The flight phase takes every call until the timer runs out: units keep being pulled into the
    // flight group, and on the last call its members are let go and the group is removed.
    if (FleeTimer > 0) {
      --FleeTimer;
      if (FleeGroup != nullptr && Assignment != nullptr) {
        for (int32_t id : Assignment->Values) {
          if (YBUnit* unit = controller->GetUnit(id); unit != nullptr && unit->Group != FleeGroup) {
            FleeGroup->AddMember(unit, true);
          }
        }
      }
      if (FleeTimer == 0 && FleeGroup != nullptr) {
        FleeGroup->ReleaseMembers();
        RemoveFromState(FleeGroup);
        FleeGroup = nullptr;
      }
      return true;
    }
    if (Bomber > 0) {
      YBUnit* bomber = controller->GetUnit(Bomber);
      const UnitInfo* info = bomber != nullptr ? bomber->GetUnitInfo() : nullptr;
      if (info == nullptr || bomber->IsGone()) {
        // A dead bomber keeps its bomb for good: the crew stops following
        // it and goes for a new suit.
        Bomber = 0;
        if (FollowGroup != nullptr) {
          FollowGroup->ReleaseMembers();
          RemoveFromState(FollowGroup);
          FollowGroup = nullptr;
        }
      } else if (info->Ammo == 0) {
        Flee(bomber);
        return true;
      } else {
        // The crew, except the bomber, is gathered without an order; the follow order goes out
        // only every kFollowRuns calls, each time sending the gathered members after the bomber
        // again.
        if (FollowGroup != nullptr && Assignment != nullptr) {
          for (int32_t id : Assignment->Values) {
            YBUnit* unit = controller->GetUnit(id);
            if (unit != nullptr && id != Bomber && unit->Group != FollowGroup) {
              FollowGroup->AddMember(unit, false);
            }
          }
        }
        if (++FollowCounter >= kFollowRuns) {
          if (FollowGroup != nullptr) {
            FollowGroup->Issue();
          }
          FollowCounter = 0;
        }
        return true;
      }
    }
    // After a dead bomber the same call falls through to here. Without a shop group, one is looked
    // for and shopping waits for the next call.
    if (ShopGroup == nullptr) {
      if (YBBuilding* shop = FindSuitBuilding(); shop != nullptr) {
        ShopGroup = new YBCommandEnterBuildingGroup(Bot, this, shop);
        AddToState(ShopGroup);
      }
      return true;
    }
    Shop();
    return true;
  });
}

void YBTaskBomb::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  // Messages are ignored during the flight, so nothing turns the fleeing crew back.
  if (FleeTimer <= 0) {
    YBTargetTask::SpeechMsg(unit, message, parameter);
  }
}

void YBTaskBomb::GetCode(uint8_t code[3]) const {
  code[0] = 0x40;
  code[1] = 0x40;
  code[2] = 0xFF;
}
