#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "game/YG2DSoundNode.h"

class YGChantNode;
class YGThing;

// Turns chanting units into chants that keep in step: a sprite without
// pictures whose children after its own sequence are the chant groups
// (YGChantNode), one per look and owner. Each group sings its chant once;
// when no chant plays any more, every group starts again together from the
// beginning in the next frame.
class YGChantController : public LumoSprite, public YG2DSoundReceiver {
 public:
  static constexpr uint32_t kFramesPerPulse = 24;
  static constexpr int32_t kChantMove = 16;
  static constexpr int32_t kChantingType = 1;  // only looks of this Type chant

  YGChantController();
  // Forgets the program-wide pointer when it names this controller.
  ~YGChantController() override;

  const char* GetClassName() const override;
  // Its own sequence; no restart pending.
  void OnPopulate() override;
  // Restarts every chant from its beginning when asked to.
  void OnSelectFrame() override;
  // When no chant plays any more, every chant restarts in the next frame.
  void OnStopSound(YG2DSoundNode* node) override;
  using LumoSprite::OnStopSound;

  // A unit starting to chant joins its look's and owner's group, or starts
  // one, whose chant then starts where the group before it stands.
  void AddChanter(YGThing* view);
  // A unit that stopped chanting leaves its group; the last one ends it.
  void RemoveChanter(YGThing* view);

  YGChantNode* FirstGroup() const;
  static YGChantNode* NextGroup(const YGChantNode* group);

  int32_t SyncPosition = 0;  // a playing position of another group's chant
  uint8_t RestartChants = 0;

 private:
  // Centre, once through, played for this controller from the position.
  void StartChant(YGChantNode& group, int32_t position);
};

// The running level's chant controller, made and freed with the level.
extern YGChantController* ChantController;
