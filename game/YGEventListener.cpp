#include "game/YGEventListener.h"

#include "base/DebugFormat.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGTileLayer.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGPubMarkers.h"
#include "navigation/YLKnowledgeMap.h"

namespace {

template <typename Handler>
void GuardedEvent(const char* text, Handler&& handler) {
  try {
    handler();
  } catch (...) {
    DebugPrint("%s", text);
    throw;
  }
}

}  // namespace

YGEventListener::YGEventListener() { SetName("Rivudar eventlistener"); }

void YGEventListener::EventMap(const void* grid) {
  GuardedEvent("(INT) YGGameLevel: Unhandled exception during EventMap()\n", [&] {
    if (LevelLoader != nullptr) {
      // The logic hands its knowledge map as the grid of the map event.
      LevelLoader->SetKnowledgeMap(static_cast<YLKnowledgeMap*>(const_cast<void*>(grid)));
      // The ground was laid before the logic had its map: the water cells
      // are known only now.
      if (TileLayer != nullptr) {
        TileLayer->SetTileMap(LevelLoader->MapWidth, LevelLoader->MapHeight, LevelLoader->Map.get());
        // The map laid again shows every cell's own tile: the pub markers
        // of a restarted level, drawn before, go back onto their copies.
        if (YGPubMarkers* markers = PubMarkers()) {
          markers->Redraw();
        }
      }
    }
  });
}

void YGEventListener::EventGameOver(int32_t player, int32_t won, void*) {
  GuardedEvent("(INT) YGGameLevel: Unhandled exception during EventGameOver()\n", [&] {
    if (LevelLoader == nullptr || player != LevelLoader->LocalPlayer) {
      return;
    }
    if (Game != nullptr && Game->SinglePlayer) {
      Game->StartMenu(true, 0, 0, won != 0 ? YGGameLevel::kWonPage : YGGameLevel::kLostPage);
      return;
    }
    if (auto* level = dynamic_cast<YGGameLevel*>(GameLevel)) {
      level->GameOverCountdown = 1;
      level->Won = won != 0;
    }
  });
}
