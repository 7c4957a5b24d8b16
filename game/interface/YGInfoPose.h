#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "runtime/Graphics.h"

class LumoSequenceList;
class YGThing;

// The unit page's large picture of a unit: one pose per unit type, eight
// for the player's leaders (by leader number) and three for chicks (by
// weapon level). A pose's white and light grey are the unit's shirt: they
// are painted in the owner's colour, as the map paints the unit.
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

  // The colours of a pose's shirt, which the owner's colour replaces.
  static constexpr sRGB kShirtLight{255, 255, 255};
  static constexpr sRGB kShirtShade{200, 200, 200};

  int32_t Entry = -1;  // the pose shown, -1 for none
  LumoSequenceList* Poses[kPoses] = {};  // items of the sprite
  // The shown pose painted in its owner's colour (an item of the sprite,
  // made again when the pose or the colour changes); null while none is.
  LumoSequenceList* Painted = nullptr;
  int32_t PaintedEntry = -1;
  sRGB PaintedColour{};

 private:
  // The pose painted in the colour; null when it has no picture to paint.
  LumoSequenceList* PaintedPose(int32_t entry, const sRGB& colour);
};
