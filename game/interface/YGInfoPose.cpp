#include "game/interface/YGInfoPose.h"

#include <cstdio>

#include "framework/LumoSequenceList.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"

void YGInfoPose::PoseName(int32_t entry, char (&name)[16]) {
  if (entry >= kFirstLeaderPose && entry < kFirstLeaderPose + kLeaderPoses) {
    std::snprintf(name, sizeof name, "ifup10%c", static_cast<char>('a' + entry - kFirstLeaderPose));
  } else if (entry >= kFirstChickPose && entry < kFirstChickPose + kChickPoses) {
    std::snprintf(name, sizeof name, "ifup11%c", static_cast<char>('a' + entry - kFirstChickPose));
  } else if (entry == kYobbozerPose) {
    std::snprintf(name, sizeof name, "ifup12");
  } else {
    std::snprintf(name, sizeof name, "ifup%02d", static_cast<int>(entry));
  }
}

void YGInfoPose::OnPopulate() {
  LumoSprite::OnPopulate();
  char name[16] = "";
  for (int32_t entry = 0; entry < kPoses; ++entry) {
    PoseName(entry, name);
    Poses[entry] = AppendInterfaceLook(*this, name, 0, 0, -1);
  }
}

int32_t YGInfoPose::PoseOf(const YGThing* thing) {
  const int32_t type = YGInfoPanel::UnitTypeOf(thing);
  if (type == YGInfoPanel::kLeader) {
    // Leader numbers count the player's leaders without bound; only the
    // first eight have a pose of their own.
    const int32_t number = thing->LeaderNumber;
    return number >= 0 && number < kLeaderPoses ? kFirstLeaderPose + number : -1;
  }
  if (type == YGInfoPanel::kChick) {
    // A level outside the chick's three shows the first, as the portrait does.
    const int32_t level = YGInfoPanel::WeaponLevelOfRecord(*thing->Info);
    return kFirstChickPose + (level >= 0 && level < kChickPoses ? level : 0);
  }
  if (type == 12) {
    return kYobbozerPose;
  }
  return type >= 0 && type < kFirstLeaderPose ? type : -1;
}

void YGInfoPose::SetThing(const YGThing* thing) {
  Entry = PoseOf(thing);
  if (Entry < 0) {
    SetSequence(nullptr);
    YGInfoFiller::ShowSprite(this, false);
    return;
  }
  if (SequenceList != Poses[Entry]) {
    SetSequence(Poses[Entry]);
  }
  YGInfoFiller::ShowSprite(this, true);
}
