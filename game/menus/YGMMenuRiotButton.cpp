#include "game/menus/YGMMenuRiotButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuRiotButton::GetClassName() const { return "YGMMenuRiotButton"; }

void YGMMenuRiotButton::OnExecute() {
  // No action: the button stays disabled.
  YGMenuPButton::OnExecute();
}
