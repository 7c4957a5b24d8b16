/*
 * Turns a click on a tip's picture into a scroll of the extension panel to the tip's first or
 * second point, chosen by the half of the picture that was hit.
 */
#include "game/interface/YGMTPage.h"

#include "game/interface/YGExtensionPanel.h"

void YGMTPage::ClickAt(int32_t cellX) {
  if (ExtensionPanel == nullptr) {
    return;
  }
  // The sum is taken in 64 bits so that the left edge plus half the width cannot overflow. A click
  // exactly on the middle counts as the left half.
  const bool rightHalf = static_cast<int64_t>(cellX) > static_cast<int64_t>(ActualLeft) + ActualWidth / 2;
  ExtensionPanel->ScrollToTip(HasSecondPoint && rightHalf);
}

bool YGMTPage::OnMouseDown(tInputEvent* event) {
  if (event == nullptr) {
    return false;
  }
  ClickAt(ScreenToCellX(event->X));
  return true;
}
