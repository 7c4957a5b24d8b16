#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoSequenceList;
class YGThing;

// The unit page's large picture of a unit: one pose per unit type, eight
// for the player's leaders (by leader number) and three for chicks (by
// weapon level).
class YGInfoPose : public LumoSprite {
 public:
  static constexpr int32_t kPoses = 22;
  static constexpr int32_t kFirstLeaderPose = 10;
  static constexpr int32_t kLeaderPoses = 8;
  static constexpr int32_t kFirstChickPose = 18;
  static constexpr int32_t kChickPoses = 3;
  static constexpr int32_t kYobbozerPose = 21;

  YGInfoPose() = default;

  const char* GetClassName() const override { return "YGInfoPose"; }
  // The 22 poses.
  void OnPopulate() override;

  // The graphic name of a pose entry ("ifup00" ... "ifup10a" ... "ifup12").
  static void PoseName(int32_t entry, char (&name)[16]);
  // The pose entry of a thing; -1 for none (the pose hides).
  static int32_t PoseOf(const YGThing* thing);
  // Shows the thing's pose, or hides the sprite when it has none.
  void SetThing(const YGThing* thing);

  int32_t Entry = -1;  // the pose shown, -1 for none
  LumoSequenceList* Poses[kPoses] = {};  // items of the sprite
};
