#include "game/menus/YGMenuIDEdit.h"

#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"

const char* YGMenuIDEdit::GetClassName() const { return "YGMenuIDEdit"; }

void YGMenuIDEdit::DoEnter(LumoControl* previous) {
  YGMenuNameEdit::DoEnter(previous);
  const YGProfileList* list = MenuLevel != nullptr ? MenuLevel->ProfileList : nullptr;
  RememberedIndex = list != nullptr ? list->IndexOfCurrent() : -1;
  RememberedProfile = list != nullptr ? list->GetCurrent() : nullptr;
}

void YGMenuIDEdit::OnExecute() {
  YGMenuNameEdit::OnExecute();
  if (MenuLevel == nullptr) {
    Leave(nullptr);
    return;
  }
  const YGProfileList* list = MenuLevel->ProfileList;
  const bool stillCurrent = list != nullptr && RememberedIndex >= 0 && list->IndexOfCurrent() == RememberedIndex &&
                            list->GetCurrent() == RememberedProfile;
  const uint32_t teamFocusBefore = MenuLevel->TeamFocusCount;
  if (stillCurrent) {
    MenuLevel->ApplyNames();
  }
  // A changed name has sent the player on to the team box.
  if (MenuLevel->TeamFocusCount == teamFocusBefore || this != MenuLevel->Identity.TeamField) {
    Leave(nullptr);
  }
}

void YGMenuIDEdit::OnReject() {
  YGMenuNameEdit::OnReject();
  Leave(nullptr);
}
