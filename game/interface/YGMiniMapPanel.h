#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGPanel.h"

class LumoCell;
class LumoPage;
class LumoSprite;
class YGMinimapPointer;

// The panel at the bottom left that frames the minimap: the minimap, the
// view frame over it, the player's money and the two blinking markers of a
// training tip's points. Closed, only a strip of 15 pixels shows.
class YGMiniMapPanel : public YGPanel {
 public:
  static constexpr int32_t kMapSide = 96;

  explicit YGMiniMapPanel(YGPanel* parent);
  ~YGMiniMapPanel() override;

  const char* GetClassName() const override { return "YGMiniMapPanel"; }
  void OnPopulate() override;
  void OnAbortReferenceTo(LumoObject* other) override;
  void Open() override;
  void Close() override;

  // The frame follows the view (a cell scrolled over the world in pixels).
  void UpdateViewFrame(const LumoCell* view);
  void SetMoney(int32_t amount);
  // Shows a marker at each point that is not (-1, -1).
  void ShowMarkers(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void HideMarkers();

  YGMinimapPointer* ViewFrame = nullptr;
  LumoPage* MoneyPage = nullptr;
  std::string MoneyText;  // what the money page shows
  LumoSprite* Markers[2] = {nullptr, nullptr};

 private:
  LumoSprite* MakeMarker();
  // The message window's bottom edge follows the panel's top.
  void SitMessageWindowOnTop();
};

// The running level's minimap panel, while one lives.
extern YGMiniMapPanel* MiniMapPanel;
