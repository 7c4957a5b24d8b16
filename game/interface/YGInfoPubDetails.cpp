/*
 * Adds the pub's name, in double quotes, to the building page; a null name gives empty quotes.
 */
#include "game/interface/YGInfoPubDetails.h"

#include <string>

#include "game/YGThing.h"

void YGInfoPubDetails::Update() {
  YGInfoBuildingDetails::Update();
  if (Subject == nullptr) {
    return;
  }
  const char* name = Subject->GetName();
  ShowText(NameText, NameShown, "\"" + std::string(name != nullptr ? name : "") + "\"");
}
