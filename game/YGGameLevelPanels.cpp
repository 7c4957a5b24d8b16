// The game level's minimap and sliding panels: made while the level
// populates, items of the level from then on, forgotten when it is freed.
#include <algorithm>

#include "framework/LumoEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGTileLayer.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGMiniMap.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/interface/YGPubMarkers.h"

namespace {

// The minimap's side in pixels before it takes the ground picture's size.
constexpr int32_t kMiniMapSide = 96;
// A map cell is two logic cells wide and four high.
constexpr int32_t kLogicCellsAcross = 2;
constexpr int32_t kLogicCellsDown = 4;

}  // namespace

void YGGameLevel::CreateMiniMap() {
  auto* miniMap = new YGMiniMap(kMiniMapSide, kMiniMapSide);
  MiniMap = miniMap;
  if (LevelLoader != nullptr) {
    miniMap->SetBackground(LevelLoader->Minimap, LevelLoader->GetMapWidth() * kLogicCellsAcross,
                           LevelLoader->GetMapHeight() * kLogicCellsDown);
  }
  // Populated free; the minimap panel takes it in.
  miniMap->Populate();
}

void YGGameLevel::CreatePanels() {
  auto* miniMapPanel = new YGMiniMapPanel(nullptr);
  MiniMapPanel = miniMapPanel;
  Append(miniMapPanel);
  miniMapPanel->Populate();
  if (MiniMap != nullptr && MiniMap->parent == nullptr) {
    // No panel took the minimap: it goes with the level.
    DestroyObject(MiniMap);
    MiniMap = nullptr;
  }
  // The info panel follows the minimap panel, which opens and closes it.
  auto* infoPanel = new YGInfoPanel(miniMapPanel);
  InfoPanel = infoPanel;
  Append(infoPanel);
  infoPanel->Populate();
  auto* extensionPanel = new YGExtensionPanel(this, LcdFont);
  ExtensionPanel = extensionPanel;
  extensionPanel->Populate();
  extensionPanel->Open();
  miniMapPanel->UpdateViewFrame(TileLayer);
  // The markers of an earlier level are gone with its ground; the decals are
  // made from the emblems the players have now.
  if (YGPubMarkers* markers = PubMarkers()) {
    markers->Redraw();
    markers->PrepareColours();
  }
}

void YGGameLevel::ForgetPanels() {
  MiniMap = nullptr;
  MiniMapPanel = nullptr;
  InfoPanel = nullptr;
  ExtensionPanel = nullptr;
}

// ---- The selection list ----

void YGGameLevel::AddToSelectionList(int32_t thingId) {
  if (std::find(SelectionIds.begin(), SelectionIds.end(), thingId) == SelectionIds.end()) {
    SelectionIds.push_back(thingId);
  }
}

void YGGameLevel::RemoveFromSelectionList(int32_t thingId) {
  SelectionIds.erase(std::remove(SelectionIds.begin(), SelectionIds.end(), thingId), SelectionIds.end());
}

std::vector<YGThing*> YGGameLevel::GetSelectionList() const {
  std::vector<YGThing*> list;
  list.reserve(SelectionIds.size());
  for (int32_t id : SelectionIds) {
    if (YGThing* thing = GetThing(id)) {
      list.push_back(thing);
    }
  }
  return list;
}
