#pragma once

#include <array>
#include <cstdint>

#include "base/LumoList.h"

class LumoGraphicNode;

// The pub markers of the in-game interface: per player an emblem picture,
// from which the markers on the ground under that player's pubs are made.
// The lobby shows the players' pictures through the same emblems, so the
// picture exchange and the bot logo hand their graphics here.
class YGPubMarkers : public LumoList {
 public:
  // Emblem slots, by player number.
  static constexpr int32_t kPlayerSlots = 8;

  YGPubMarkers();

  const char* GetClassName() const override;
  // Lets go of every emblem.
  void DoFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // The player's emblem becomes the graphic (none: no markers for that
  // player). The graphic stays its list's; the markers refer to it and
  // forget it when it is freed. A player outside the slots is ignored,
  // logged.
  virtual void EnablePlayer(int32_t player, LumoGraphicNode* emblem);
  // The player's emblem, or null.
  LumoGraphicNode* Emblem(int32_t player) const;

 private:
  std::array<LumoGraphicNode*, kPlayerSlots> emblems_{};
};

// The program's pub markers, published by the menu level that makes them;
// null while there are none.
YGPubMarkers* PubMarkers();
void SetPubMarkers(YGPubMarkers* markers);
