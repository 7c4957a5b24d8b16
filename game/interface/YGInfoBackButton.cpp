/*
 * Takes the info panel from an inside page back to its subject's outside view, unless the training
 * script refuses; exceptions are logged and rethrown.
 */
#include "game/interface/YGInfoBackButton.h"

#include "base/DebugFormat.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"

void YGInfoBackButton::OnExecute() {
  try {
    if (InfoPanel == nullptr) {
      return;
    }
    YGThing* subject = InfoPanel->GetSubject();
    if (Tutorial != nullptr && !Tutorial->AllowInfoBack(subject)) {
      return;
    }
    InfoPanel->ShowThing(subject, false);
    InfoPanel->ShowSelection();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoBackButton::OnExecute()\n");
    throw;
  }
}
