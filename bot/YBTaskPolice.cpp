/*
 * Turns the speech messages that units and buildings send into crime records for the controller.
 * Attackers and offenders of other owners are noted as criminals, and crime is added to the sector
 * where a reported criminal, building or offender stands. Messages outside the handled set go on
 * to YBTask's handling, and so do attacks once they are recorded.
 */
#include "bot/YBTaskPolice.h"

#include "base/LumoClass.h"
#include "bot/YBBot.h"
#include "bot/YBCriminal.h"
#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"

namespace {

LumoClassOf<YBTaskPolice> classOfYBTaskPolice(kVersion_1_6_0_6, "YBTaskPolice", "YBTask");

// A record of a unit whose owner is not the player.
YBUnit* ForeignUnit(const YBMasterMind* controller, int32_t id, int32_t player) {
  YBUnit* unit = controller->GetUnit(id);
  return unit != nullptr && unit->Info != nullptr && unit->Info->Owner != player ? unit : nullptr;
}

}  // namespace

void YBTaskPolice::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  if (message < kMessageAttacked || message == 6 || message > 17) {
    YBTask::SpeechMsg(unit, message, parameter);
    return;
  }
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Without a bot the player is -1, so ForeignUnit then takes any unit whose owner is not -1.
  const int32_t player = Bot != nullptr ? static_cast<int32_t>(Bot->ID) : -1;
  switch (message) {
    case kMessageAttacked:
      if (controller != nullptr) {
        // Attacks by the player's own units, or by units the controller does not know, mark
        // nobody.
        if (YBUnit* attacker = ForeignUnit(controller, parameter, player); attacker != nullptr) {
          YBMasterMind::MarkNode(controller->AddCriminal(attacker, 0.5f));
        }
      }
      YBTask::SpeechMsg(unit, message, parameter);
      return;
    case kMessageCriminal: {
      YBCriminal* criminal = controller != nullptr ? controller->GetCriminal(parameter) : nullptr;
      // Crime of 0.1 or less is ignored, and the negated comparison also turns away a NaN crime.
      if (criminal == nullptr || !(criminal->Crime > 0.1f)) {
        return;
      }
      YBUnit* offender = controller->GetUnit(static_cast<int32_t>(criminal->ID));
      if (offender != nullptr) {
        // Adds nothing, but notes the time of the crime.
        controller->AddCriminal(offender, 0.0f);
      }
      YBMasterMind::MarkNode(criminal);
      controller->AddSectorCrime(controller->GetSector(offender), criminal->Crime);
      return;
    }
    case kMessageBuilding:
      if (controller != nullptr) {
        if (YBBuilding* building = controller->GetBuilding(parameter); building != nullptr) {
          controller->AddSectorCrime(controller->GetSector(building), 0.5f);
        }
      }
      return;
    case kMessageMinorOffence:
    case kMessageOffence: {
      YBUnit* offender = controller != nullptr ? ForeignUnit(controller, parameter, player) : nullptr;
      if (offender == nullptr || offender->Info->Owner == kSparedOwner) {
        return;
      }
      YBSector* sector = controller->GetSector(offender);
      const bool major = message == kMessageOffence;
      // A minor offence adds 0.1 to the offender and 0.1 to its sector; a major one adds 0.2 to
      // the offender and 0.5 to the sector.
      controller->AddCriminal(offender, major ? 0.2f : 0.1f);
      controller->AddSectorCrime(sector, major ? 0.5f : 0.1f);
      return;
    }
    default:
      // 9 to 12 and 15 to 17 tell a police task nothing.
      return;
  }
}
