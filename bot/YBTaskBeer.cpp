/*
 * Runs a crew's drinking in one pub. Start picks the first pub of the chosen sector that nobody or
 * the bot's player owns, and makes an enter and a leave group for it. Compute then moves each
 * assigned unit between these groups by its beer level, and on every 13th call pays for those
 * inside. Stop sends whoever is inside out through the leave group before the base stop, and the
 * task counts as finished once every known unit is in that group. Only the payment counter is
 * saved with a play; the groups are not.
 */
#include "bot/YBTaskBeer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/LumoClass.h"
#include "bot/YBBot.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"

namespace {

// Registers the class for streaming under its name, with YBTask as its base; the two field
// properties below stream Sector as an integer and Limit as a single.
LumoClassOf<YBTaskBeer> classOfYBTaskBeer(kVersion_1_6_0_6, "YBTaskBeer", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskBeer, Sector, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskBeer, Limit, PropertySingle, "tSingle");

// A unit without unit info counts as having no beer, so with a positive limit it counts as sober
// enough to go in.
float BeerOf(const YBUnit* unit) {
  const UnitInfo* info = unit->GetUnitInfo();
  return info != nullptr ? info->Beer : 0.0f;
}

}  // namespace

LUMO_GENERIC_FIELD(YBTaskBeer, Sector)
LUMO_GENERIC_FIELD(YBTaskBeer, Limit)

void YBTaskBeer::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  // Rounded, not truncated: hundredths are not exact in a float, so 40 is
  // kept as 0.39999998 and would show as 39, and setting the shown value
  // again would lower the limit by a hundredth every time.
  YBTaskForm::AppendNumber(names, values, "Limit", static_cast<int32_t>(std::lround(Limit * 100.0f)));
  YBTaskForm::AppendNumber(names, values, "Sectors", Sector);
}

int32_t YBTaskBeer::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    // For example 40 gives 0.4 and 250 is held at 1; the value goes through SetLimit, so an
    // override sees it.
    SetLimit(std::clamp(static_cast<float>(ReadNumber(text)) * 0.01f, 0.0f, 1.0f));
  } else if (index == 2) {
    SetSector(ReadNumber(text));
  } else {
    return YBTask::SetProperty(index, text);
  }
  // Only the two own properties stop the task after the change; other indexes return the base's
  // result without stopping.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

void YBTaskBeer::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(PaymentCounter);
}

void YBTaskBeer::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  // The counter is read back within 0 to kPaymentCalls, the range Compute keeps it in.
  PaymentCounter = fields.TakeWithin(0, 0, kPaymentCalls, "YBTaskBeer::LoadPlay()");
}

bool YBTaskBeer::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBSector* sector = controller != nullptr ? controller->GetSector(Sector) : nullptr;
  // Without a bot the player is 0, so only pubs that nobody owns qualify.
  const int32_t player = Bot != nullptr ? static_cast<int32_t>(Bot->ID) : 0;
  for (int32_t index = 0; sector != nullptr && index < sector->GetBuildingCount(); ++index) {
    YBBuilding* building = sector->GetBuilding(index);
    if (building->Info->BuildingType == kPubType && (building->Info->Owner == 0 || building->Info->Owner == player)) {
      Pub = building;
      EnterGroup = new YBCommandEnterBuildingGroup(Bot, this, building);
      AddToState(EnterGroup);
      LeaveGroup = new YBCommandLeaveGroup(Bot, this, building);
      AddToState(LeaveGroup);
      break;
    }
  }
  if (EnterGroup == nullptr || LeaveGroup == nullptr) {
    // No pub to drink in: the task stays not started.
    YBTaskBeer::Stop();
    return false;
  }
  return true;
}

bool YBTaskBeer::Stop() {
  if (IsStarted() && LeaveGroup != nullptr && Pub != nullptr && Assignment != nullptr) {
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    bool added = false;
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller != nullptr ? controller->GetUnit(id) : nullptr;
      // Only members the pub holds and that are not already leaving are collected, then a single
      // Issue sends the order to all of them.
      if (unit != nullptr && Pub->Contains(unit) && unit->Group != LeaveGroup) {
        LeaveGroup->AddMember(unit, false);
        added = true;
      }
    }
    if (added) {
      LeaveGroup->Issue();
    }
  }
  YBTask::Stop();
  // Clearing the pointers after the base stop lets the next Start's null check tell whether it
  // found a pub.
  LeaveGroup = nullptr;
  EnterGroup = nullptr;
  Pub = nullptr;
  return true;
}

int32_t YBTaskBeer::CountDrinkers() const {
  int32_t count = 0;
  // Needs EnterGroup and Pub set, as after a successful Start; members still on the way in are not
  // counted and so not paid for.
  for (int32_t index = 0; index < EnterGroup->GetMemberCount(); ++index) {
    if (Pub->Contains(EnterGroup->GetMember(index))) {
      ++count;
    }
  }
  return count;
}

void YBTaskBeer::SendEveryoneOut(bool issueNow) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Needs the controller and Assignment; with issueNow each unit gets the leave order as it is
  // added, with no later Issue.
  for (int32_t id : Assignment->Values) {
    YBUnit* unit = controller->GetUnit(id);
    if (unit != nullptr && unit->Group != LeaveGroup) {
      LeaveGroup->AddMember(unit, issueNow);
    }
  }
}

bool YBTaskBeer::Compute() {
  if (!YBTask::Compute()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Before a successful Start there is nothing to manage, yet the call still counts as done.
  if (controller == nullptr || EnterGroup == nullptr || LeaveGroup == nullptr || Assignment == nullptr) {
    return true;
  }
  const ContainerInfo* pub = Pub->GetContainerInfo();
  // A pub without container info has no room, so nobody goes in.
  const int32_t room = pub != nullptr ? pub->GetMaxItems() : 0;
  bool entering = false;
  bool leaving = false;
  for (int32_t id : Assignment->Values) {
    YBUnit* unit = controller->GetUnit(id);
    if (unit == nullptr) {
      continue;
    }
    const float beer = BeerOf(unit);
    if (unit->Group == EnterGroup) {
      if (beer > Limit) {
        LeaveGroup->AddMember(unit, false);
        leaving = true;
      }
    } else if (unit->Group != LeaveGroup && EnterGroup->GetMemberCount() < room && beer < Limit * 0.5f) {
      EnterGroup->AddMember(unit, false);
      entering = true;
    }
  }
  if (entering) {
    EnterGroup->Issue();
  }
  if (leaving) {
    LeaveGroup->Issue();
  }
  // The counter runs from 0 to 12 and pays on the call that finds it at 12, so there is one
  // payment every 13 calls.
  if (PaymentCounter < kPaymentCalls) {
    ++PaymentCounter;
    return true;
  }
  PaymentCounter = 0;
  // Computed in 64 bits; four drinkers cost 20.
  const int64_t cost = int64_t{kBeerPrice} * CountDrinkers();
  const int64_t money = Bot != nullptr ? Bot->Money : 0;
  if (cost > money) {
    // When the bot cannot pay, every known unit is sent out at once, those not inside included.
    SendEveryoneOut(true);
  } else if (cost > 0 && Bot != nullptr) {
    // DeleteOrderPackage frees the order package when it goes out of scope, after the broadcast.
    const std::unique_ptr<COrderPackage, void (*)(COrderPackage*)> order(
        GenerateGiveBeerOrder(static_cast<int32_t>(Bot->ID), Pub->GetID(), static_cast<int32_t>(cost)),
        DeleteOrderPackage);
    if (order != nullptr) {
      Bot->Broadcast(order.get());
    }
  }
  return true;
}

bool YBTaskBeer::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Assignment == nullptr) {
    return true;
  }
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    // Units the controller no longer knows are skipped, so an empty or wholly gone crew counts as
    // finished; before Start every known unit keeps the task going.
    if (unit != nullptr && (LeaveGroup == nullptr || unit->Group != LeaveGroup)) {
      return false;
    }
  }
  return true;
}

void YBTaskBeer::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 32, 176, 176); }
