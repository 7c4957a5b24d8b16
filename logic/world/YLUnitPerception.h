#pragma once

// The perception's walk over the perceived units, a template so that the
// kinds that weigh the same neighbours for their own ends do it in the same
// walk, each call inlined: a unit in a crowd perceives hundreds.

#include <cstdint>
#include <type_traits>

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
  // The catalogue stays as it is while the walk weighs.
  const WeaponCatalog* weapons = GetWeaponCatalog();
  float friends = DamageIn(weapons) * info->Hp;
  const int32_t ownX = GetX();
  const int32_t ownY = GetY();
  // The danger reflexes' nearest enemy, measured on the way (KeptDanger):
  // kept unless a perceived id of 0 (which ends the reflexes' walk) or a
  // unit with a footprint turned up.
  bool measureDanger = slowStepRunning;
  int32_t dangerId = 0;
  int32_t dangerDistance = kDangerReach;
  const DistanceFrom from(ownX, ownY);
  // Walked in one of two forms, the walker's side fixed in each: a
  // civilian's or a side's unit.
  const auto walk = [&](auto civilian) __attribute__((always_inline)) {
    for (const Perceived& seen : PerceivedThings()) {
      // Ids of 0 and below name no unit, nor do the direction codes; one
      // comparison tells all three apart from the rest.
      if (static_cast<uint32_t>(seen.id) - 1u >= static_cast<uint32_t>(kDirectionCodes) - 1u) {
        measureDanger = measureDanger && seen.id != 0;
        continue;
      }
      const YLUnit* other = seen.unit;
      if (other == nullptr || other->Info == nullptr) {
        continue;
      }
      const ThingInfo& otherRecord = *other->Info;
      const UnitInfo* otherInfo = otherRecord.UnitRecord();
      // The distance to the unit's place, measured once for the kinds' own
      // weighing too.
      const int32_t placeDistance = from.To(otherRecord.X, otherRecord.Y);
      const int32_t otherOwner = otherRecord.Owner;
      const bool sameSide = otherOwner == owner;
      alsoWeigh(seen, *other, otherInfo, placeDistance, sameSide);
      if constexpr (decltype(civilian)::value) {
        // A civilian weighs the sides' units alone: the others' power is
        // not even looked up. Its reflexes flee the police too.
        if (otherOwner == 0 || otherOwner == CLogic::kPolicePlayer) {
          if (otherOwner != 0 && (otherRecord.Status & StatusAlive) != 0) {
            measureDanger = measureDanger && otherRecord.Ground == nullptr;
            if (placeDistance < dangerDistance) {
              dangerDistance = placeDistance;
              dangerId = seen.id;
            }
          }
          continue;
        }
      }
      // Without a footprint the nearest point is the place itself.
      int32_t distance = placeDistance;
      if (otherRecord.Ground != nullptr) [[unlikely]] {
        measureDanger = false;
        int32_t x = 0;
        int32_t y = 0;
        GetNearestPoint(other, ownX, ownY, x, y);
        distance = from.To(x, y);
      }
      if (distance < dangerDistance && !sameSide && otherOwner != 0 && (otherRecord.Status & StatusAlive) != 0) {
        dangerDistance = distance;
        dangerId = seen.id;
      }
      const float d = distance == 0 ? 0.1f : static_cast<float>(distance);
      const float w = other->DamageIn(weapons, otherInfo) * otherRecord.Hp / d;
      if constexpr (decltype(civilian)::value) {
        fear += 4.0f * w;
        care = care + (1.0f - care) * w;
        count += 1;
        continue;
      }
      if (sameSide) {
        friends = friends + (1.0f - friends) * w;
        continue;
      }
      const float anger = otherInfo != nullptr ? otherInfo->Anger : 0.0f;
      fear += anger * w * 5.0f;
      care = care + (1.0f - care) * w;
      count += 1;
      if (other->IsPoliceUnit()) {
        fear += anger * w * 2.0f;
        care = care + (1.0f - care) * (4.0f * w);
        count += 1;
      }
    }
  };
  if (owner == 0) {
    walk(std::true_type{});
  } else {
    walk(std::false_type{});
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
  if (measureDanger) {
    keptDanger = KeptDanger{true, logic->GetThingTableStamp(), GetPerceptionChanges(), ownX, ownY, owner, dangerId,
                            dangerDistance};
  }
  return true;
}
