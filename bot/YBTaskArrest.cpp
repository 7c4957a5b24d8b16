/*
 * Drives the arrest task. Start looks up the prison record and builds one YBCommandArrestUnitGroup
 * per target. Each Compute first settles the groups whose targets are jailed, gone or indoors,
 * then hands every groupless unit of the assignment to the open arrest group with the best
 * GetScore. SavePlay writes the targets of the live groups, LoadPlay keeps them in savedGroups_,
 * and the next Start builds its groups from that list instead of Targets. Stop clears
 * PrisonRecord, and the next Start looks it up again.
 */
#include "bot/YBTaskArrest.h"

#include <cmath>
#include <utility>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCriminal.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

namespace {

// Recorded with the plain task as base: the police base has no properties.
LumoClassOf<YBTaskArrest> classOfYBTaskArrest(kVersion_1_6_0_6, "YBTaskArrest", "YBTask");
// Targets is read and written through LoadTargets and SaveTargets; Prison uses the generic integer
// field that LUMO_GENERIC_FIELD makes below.
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskArrest, Targets, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskArrest, Prison, PropertyInteger, "tInteger");

// True only for a record with info whose status carries the arrested bit; a null record or null
// info counts as not arrested.
bool IsArrested(const YBThing* record) {
  return record != nullptr && record->Info != nullptr && (record->Info->Status & kStatusArrested) != 0;
}

// A target that went into a building cannot be reached by the arrest order:
// officers sent after it would stand at the door, given the order again and
// again, while the crew's other work waits.
bool IsInside(const YBThing* record) {
  return record != nullptr && record->Info != nullptr && (record->Info->Status & kStatusContained) != 0;
}

int64_t ArrestSquaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Widened to 64 bits before subtracting, so far-apart coordinates cannot overflow; (0,0) and
  // (3,4) give 25, the squared distance and not the distance.
  const int64_t dx = static_cast<int64_t>(x1) - x2;
  const int64_t dy = static_cast<int64_t>(y1) - y2;
  return dx * dx + dy * dy;
}

}  // namespace

LUMO_GENERIC_FIELD(YBTaskArrest, Prison)

bool YBTaskArrest::LoadTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Targets, "YBTaskArrest::LoadTargets");
}

bool YBTaskArrest::SaveTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Targets.get());
}

void YBTaskArrest::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendList(names, values, "Targets", Targets.get());
  YBTaskForm::AppendNumber(names, values, "Prison", Prison);
}

int32_t YBTaskArrest::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    // A new list replaces the old one and the started state is dropped, so the groups of old
    // targets do not outlive the change.
    Targets = YBTaskForm::ReadList(text);
    State.reset();
  } else if (index == 2) {
    SetPrison(ReadNumber(text));
  } else {
    return YBTaskPolice::SetProperty(index, text);
  }
  // Only the two handled indexes get here; every other index went to the police base unchanged.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskArrest::Start() {
  // Taken out before the base start, so the saved list serves this start only, even when the start
  // fails.
  const std::optional<std::vector<int32_t>> saved = std::exchange(savedGroups_, std::nullopt);
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller != nullptr && Targets != nullptr) {
    // Looked up only with a controller and a target list; otherwise PrisonRecord keeps the null
    // that Stop left, and the check below fails.
    PrisonRecord = Prison == 0 ? controller->GetPoliceBase() : controller->GetThing(Prison);
  }
  if (PrisonRecord == nullptr) {
    // Nobody to arrest or nowhere to take them: the task stays not started.
    Stop();
    return false;
  }
  // After a load, the saved group targets replace Targets in their saved order; an ID with no unit
  // record gets no group.
  for (int32_t id : saved.has_value() ? *saved : Targets->Values) {
    if (YBUnit* target = controller->GetUnit(id); target != nullptr) {
      AddToState(new YBCommandArrestUnitGroup(Bot, this, target, PrisonRecord));
    }
  }
  return true;
}

void YBTaskArrest::SavePlay(YBPlayFields& fields) const {
  YBTaskPolice::SavePlay(fields);
  // The task's own fields go in a section of their own after the base's fields, and LoadPlay reads
  // them back in the same order.
  const YBPlayFields::PutSection own(fields);
  std::vector<int32_t> targets;
  // Only arrest groups with a target are written, so a null or foreign entry in the state leaves
  // no gap in the list.
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandArrestUnitGroup*>((*State)[index]);
    if (group != nullptr && group->Target != nullptr) {
      targets.push_back(group->Target->GetID());
    }
  }
  // The count comes first, then the IDs, which is the layout LoadPlay reads.
  fields.Put(static_cast<int32_t>(targets.size()));
  for (int32_t target : targets) {
    fields.Put(target);
  }
}

void YBTaskArrest::LoadPlay(YBPlayFields& fields) {
  YBTaskPolice::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  savedGroups_.reset();
  // An empty section, from a save without this part, leaves savedGroups_ empty, so Start falls
  // back to Targets.
  if (fields.Remaining() == 0) {
    return;
  }
  const int32_t count = fields.TakeCount("YBTaskArrest::LoadPlay()", {"groups"});
  // A failed count also leaves savedGroups_ empty.
  if (count < 0) {
    return;
  }
  savedGroups_.emplace();
  for (int32_t index = 0; index < count; ++index) {
    savedGroups_->push_back(fields.Take(-1));
  }
}

bool YBTaskArrest::Stop() {
  // The record belongs to the controller, so only the pointer is dropped before the base stop.
  PrisonRecord = nullptr;
  return YBTask::Stop();
}

bool YBTaskArrest::PrisonHolds(const YBThing* record) const {
  // A prison record that is not a container holds nobody, so PrisonHolds is false for every
  // record.
  const auto* prison = dynamic_cast<const YBContainer*>(PrisonRecord);
  return prison != nullptr && prison->Contains(record);
}

bool YBTaskArrest::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskArrest::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || State == nullptr) {
      return true;
    }
    // The index is advanced by hand; after RemoveFromState it stays put, so the same slot is read
    // again.
    for (int32_t index = 0; index < State->count;) {
      auto* group = dynamic_cast<YBCommandArrestUnitGroup*>((*State)[index]);
      YBThing* target = group != nullptr ? group->Target : nullptr;
      if (target == nullptr) {
        ++index;
      } else if (IsArrested(target) && PrisonHolds(target)) {
        group->ReleaseMembers();
        ++index;
      } else if (target->IsGone()) {
        group->ReleaseMembers();
        RemoveFromState(group);
      } else if (IsInside(target) && !IsArrested(target)) {
        group->ReleaseMembers();
        ++index;
      } else {
        ++index;
      }
    }
    if (Assignment == nullptr) {
      return true;
    }
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      // Units without a record, or already in any group, are left alone; only idle units are
      // handed out.
      if (unit == nullptr || unit->Group != nullptr) {
        continue;
      }
      YBCommandArrestUnitGroup* best = nullptr;
      float bestScore = kLowestScore;
      for (int32_t index = 0; index < State->count; ++index) {
        auto* group = dynamic_cast<YBCommandArrestUnitGroup*>((*State)[index]);
        auto* target = group != nullptr ? dynamic_cast<YBUnit*>(group->Target) : nullptr;
        // Groups of arrested or indoor targets, or of targets that are not units, get no new
        // members.
        if (target == nullptr || IsArrested(target) || IsInside(target)) {
          continue;
        }
        const float score = GetScore(group, unit);
        // The comparison is strict, so of equal scores the first group in the state wins, and a
        // unit that scores no more than kLowestScore anywhere stays idle.
        if (score > bestScore) {
          best = group;
          bestScore = score;
        }
      }
      if (best != nullptr) {
        best->AddMember(unit, true);
      }
    }
    return true;
  });
}

float YBTaskArrest::GetScore(const YBCommandArrestUnitGroup* group, const YBUnit* unit) const {
  const auto* target = dynamic_cast<const YBUnit*>(group->Target);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (target == nullptr || unit == nullptr) {
    return kLowestScore;
  }
  const UnitInfo* info = target->GetUnitInfo();
  const float cons = info != nullptr ? info->Cons : 0.0f;
  const int32_t targetX = target->GetX();
  const int32_t targetY = target->GetY();
  const int32_t prisonX = PrisonRecord != nullptr ? PrisonRecord->GetX() : 0;
  const int32_t prisonY = PrisonRecord != nullptr ? PrisonRecord->GetY() : 0;
  const int64_t unitDistance = ArrestSquaredDistance(targetX, targetY, unit->GetX(), unit->GetY());
  const int64_t prisonDistance = ArrestSquaredDistance(prisonX, prisonY, targetX, targetY);
  // The unit's nearness uses the squared distance, the prison's the plain distance. With cons 0.5,
  // the unit 3 cells away (squared 9) and the prison 10 cells away: 1.0 × (10/10 + 10/11) ≈ 1.91.
  float score = (cons + 0.5f) * (10.0f / static_cast<float>(unitDistance + 1) +
                                 10.0f / (std::sqrt(static_cast<float>(prisonDistance)) + 1.0f));
  if (const YBCriminal* criminal = controller != nullptr ? controller->GetCriminal(target->GetID()) : nullptr;
      criminal != nullptr) {
    // A criminal record adds its squashed crime before the sharing below.
    score += SquashUnsigned(criminal->Crime);
  }
  // With one member already in the group, the 1.91 above becomes 1.91 / 2 ≈ 0.95.
  return score / static_cast<float>(group->GetMemberCount() + 1);
}

bool YBTaskArrest::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Targets == nullptr) {
    return true;
  }
  for (int32_t id : Targets->Values) {
    const YBUnit* target = controller->GetUnit(id);
    // A known target not yet arrested, or arrested and held by the prison, keeps the task running;
    // IDs with no unit record do not count.
    if (target != nullptr && (!IsArrested(target) || PrisonHolds(target))) {
      return false;
    }
  }
  return true;
}

void YBTaskArrest::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 32, 32, 176); }
