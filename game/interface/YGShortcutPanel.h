#pragma once

#include <cstdint>
#include <memory>

#include "base/LumoObjects.h"
#include "game/interface/YGPanel.h"

class LumoSprite;
class YGShortCutEnd;
class YGShortcut;
class YGThing;

// The leader shortcut bar in the top-left corner: a start piece, one button
// for each leader of the local player, and the end piece that slides the
// bar open and closed. Open, it is 14 pixels wide plus 31 a button; closed,
// 11 pixels, where only the start and end pieces show.
class YGShortcutPanel : public YGPanel {
 public:
  static constexpr int32_t kButtonWidth = 31;
  static constexpr int32_t kFirstButtonLeft = 3;
  static constexpr int32_t kOpenWidth = 14;
  static constexpr int32_t kClosedWidth = 11;
  static constexpr int32_t kHeight = 32;

  YGShortcutPanel();
  ~YGShortcutPanel() override;

  const char* GetClassName() const override { return "YGShortcutPanel"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The panel, the end and start pieces, then a button for every leader of
  // the local player among the level's things, in their order.
  void OnPopulate() override;
  // The end piece follows the last button.
  void Open() override;
  // The end piece goes to the bar's start.
  void Close() override;

  // A button for the leader behind the others, the open bar 31 pixels
  // wider (applied at once while open). A thing that has a button already
  // gets no second one; null then, and for none.
  YGShortcut* AddLeader(YGThing* thing);
  int32_t ButtonCount() const { return Buttons ? Buttons->count : 0; }
  // The button at an index (0 for the first leader), or null.
  YGShortcut* ButtonAt(int32_t index) const;
  // Whether the thing is a leader of the local player.
  static bool IsLocalLeader(const YGThing* thing);

  // The buttons in order; items of the panel, which owns them.
  std::unique_ptr<LumoObjects, tObjectDestroyer> Buttons;
  LumoSprite* StartPiece = nullptr;  // referenced
  YGShortCutEnd* EndPiece = nullptr;  // referenced

 private:
  YGShortcut* AppendButton(YGThing* thing);
  // Keeps the end piece drawn over the buttons, so the closed bar shows
  // only its two pieces.
  void PlaceEndPiece(int32_t left);
};

// The running level's shortcut bar, while one lives.
extern YGShortcutPanel* ShortcutPanel;
