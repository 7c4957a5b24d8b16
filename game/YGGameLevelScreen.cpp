// The game level's pointer, message window, pop-up window and score board:
// made while the level populates, items of the level from then on,
// forgotten when it is freed.
#include "game/YGGameLevel.h"
#include "game/interface/YGMessageWindow.h"

void YGGameLevel::CreateMessageWindow() {
  auto* window = new YGMessageWindow;
  MessageWindow = window;
  Append(window);
  window->Populate();
}

void YGGameLevel::ForgetScreenParts() { MessageWindow = nullptr; }
