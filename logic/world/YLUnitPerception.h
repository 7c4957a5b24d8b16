#pragma once

// The perception's walk over the perceived units, a template so that the
// kinds that weigh the same neighbours for their own ends do it in the same
// walk, each call inlined: a unit in a crowd perceives hundreds.

#include <cstdint>

#include "logic/core/CLogic.h"
#include "logic/world/YLUnit.h"

template <typename AlsoWeigh>
bool YLUnit::PerceiveUnits(AlsoWeigh&& alsoWeigh) {
  UnitInfo* info = GetUnitInfo();
  const CLogic* logic = GetLogic();
  if (info == nullptr || logic == nullptr || HasStatus(kStatusArrested | kStatusSwitchedOff)) {
    return false;
  }
  const int32_t owner = GetOwner();
  float care = 0.0f;
  float fear = 0.0f;
  int32_t count = 0;
  float friends = GetDamage() * info->Hp;
  const int32_t ownX = GetX();
  const int32_t ownY = GetY();
  for (const Perceived& seen : PerceivedThings()) {
    if (seen.id >= kDirectionCodes) {
      continue;
    }
    const YLUnit* other = seen.unit;
    if (other == nullptr || other->Info == nullptr) {
      continue;
    }
    alsoWeigh(seen, *other);
    const int32_t otherOwner = other->GetOwner();
    // A civilian weighs the sides' units alone: the others' power is not
    // even looked up.
    if (owner == 0 && (otherOwner == 0 || otherOwner == CLogic::kPolicePlayer)) {
      continue;
    }
    int32_t x = 0;
    int32_t y = 0;
    GetNearestPoint(other, ownX, ownY, x, y);
    const int32_t distance = IntDistance(ownX, ownY, x, y);
    const float d = distance == 0 ? 0.1f : static_cast<float>(distance);
    const float w = other->GetDamage() * other->Info->Hp / d;
    if (owner == 0) {
      fear += 4.0f * w;
      care = care + (1.0f - care) * w;
      count += 1;
      continue;
    }
    if (otherOwner == owner) {
      friends = friends + (1.0f - friends) * w;
      continue;
    }
    const UnitInfo* otherInfo = other->GetUnitInfo();
    const float anger = otherInfo != nullptr ? otherInfo->Anger : 0.0f;
    fear += anger * w * 5.0f;
    care = care + (1.0f - care) * w;
    count += 1;
    if (other->IsPolice()) {
      fear += anger * w * 2.0f;
      care = care + (1.0f - care) * (4.0f * w);
      count += 1;
    }
  }
  info->Carefulness = care - friends * 0.5f;
  if (info->Carefulness < 0.0f) {
    info->Carefulness = 0.0f;
  }
  const float average = count == 0 ? fear : fear / static_cast<float>(count);
  if (average > info->Fear) {
    info->Fear = average;
  }
  if (info->Fear > 1.0f) {
    info->Fear = 1.0f;
  }
  return true;
}
