// The game level's leader shortcut bar, target marker and command pop-up:
// made while the level populates, forgotten when it is freed, and the keys
// "1" to "9" on the bar's leaders.
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGThing.h"
#include "game/YGThingLayer.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGShortcut.h"
#include "game/interface/YGShortcutPanel.h"
#include "game/interface/YGTargetDesignator.h"
#include "runtime/Keyboard.h"

namespace {

// Selection modes of a group selection: replace, add, take out.
constexpr int32_t kReplace = 0;
constexpr int32_t kAdd = 1;
constexpr int32_t kTakeOut = 2;
constexpr int32_t kAddToGroupCommand = 21;

}  // namespace

void YGGameLevel::CreateShortcutPanel() {
  // A new game numbers its leaders from 1 again: the buttons' pictures
  // follow the numbers, and the numbers of an earlier game would name
  // pictures past the leaders the level has.
  YGThing::ResetLeaderNumbers();
  auto* panel = new YGShortcutPanel;
  ShortcutPanel = panel;
  Append(panel);
  panel->Populate();
}

void YGGameLevel::CreateTargetDesignator() {
  if (ThingLayer == nullptr) {
    return;
  }
  auto* marker = new YGTargetDesignator;
  TargetDesignator = marker;
  ThingLayer->Append(marker);
  marker->Populate();
}

void YGGameLevel::CreateCommandPopup(LumoCell* screen) {
  auto* popup = new YGPopupMenu;
  CommandPopup = popup;
  screen->Append(popup);
  popup->Populate();
}

void YGGameLevel::ForgetCommandParts() {
  ShortcutPanel = nullptr;
  TargetDesignator = nullptr;
  CommandPopup = nullptr;
}

void YGGameLevel::OpenCommandPopup(YGThing* target, int32_t x, int32_t y) {
  CommandPressHeld = true;
  if (CommandPopup == nullptr) {
    return;
  }
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  if (Engine != nullptr) {
    Engine->QueryCursorPosition(pointerX, pointerY);
  }
  // The pop-up waits for the release of the button that opened it; a
  // second press meanwhile leaves it where it is.
  if (!CommandPopup->IsOpen()) {
    CommandPopup->SetPosition(CommandPopup->ScreenToCellX(pointerX), CommandPopup->ScreenToCellY(pointerY));
  }
  CommandPopup->Open(target, x, y);
}

void YGGameLevel::ReleaseCommandPopup() {
  if (CommandPopup != nullptr) {
    CommandPopup->ReleaseTargetAndClose();
  }
}

bool YGGameLevel::OnShortcutKey(int32_t index, uint32_t modifiers) {
  YGShortcut* button = ShortcutPanel != nullptr ? ShortcutPanel->ButtonAt(index) : nullptr;
  YGThing* leader = button != nullptr ? button->Leader : nullptr;
  if (leader == nullptr || leader->Info == nullptr) {
    return false;
  }
  const int32_t group = leader->GetGroupID();
  const bool shift = (modifiers & InputShift) != 0;
  const bool control = (modifiers & InputControl) != 0;
  if ((modifiers & InputAlt) != 0) {
    IssueCommand(kAddToGroupCommand, leader, 0, 0, false, false, 0);
    if (shift) {
      SendGroupSelectionOrder(group, kAdd);
    } else if (control) {
      SendGroupSelectionOrder(group, kReplace);
    }
    return true;
  }
  if (shift) {
    SendGroupSelectionOrder(group, kAdd);
  } else if (control) {
    SendGroupSelectionOrder(group, kTakeOut);
  } else {
    if (leader->Visible != 0) {
      ScrollToThing(leader);
    }
    SendGroupSelectionOrder(group, kReplace);
  }
  return true;
}
