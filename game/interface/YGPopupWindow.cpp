/*
 * A modal window drawn over the running level. It has a checkerboard background that shades the
 * level and takes mouse input, three pictures (waiting, paused and the exit question) and yes and
 * no buttons for that question. The flags Waiting, Paused and ExitAsked record which states are
 * set. While the exit question is up, calls to show or hide the waiting or paused picture only
 * change their flags, so that cancelling the question can restore the pictures the flags still
 * name. Keys reach the window through the background and the PopupWindow global.
 */
#include "game/interface/YGPopupWindow.h"

#include <algorithm>

#include "framework/LumoButton.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/YGMenuLevel.h"
#include "game/YGYobbozerzLevel.h"

// The window that the background and buttons report to. The destructor clears it only when it
// points at that window.
YGPopupWindow* PopupWindow = nullptr;

namespace {

// The pictures lie this far left of and above the screen's centre; the
// buttons below it.
constexpr int32_t kPictureLeft = -150;
constexpr int32_t kPopupWindowPictureTop = -20;
// For example, on a screen 640 pixels wide the centre is 320, so the yes button's left edge is at
// 194 and the no button's is at 383.
constexpr int32_t kYesLeft = -126;
constexpr int32_t kNoLeft = 63;
constexpr int32_t kButtonTop = 5;

// Shows or hides a part by forcing or preventing its animation. A null part, such as one whose
// reference was aborted, is skipped.
void Show(LumoSprite* part, bool show) {
  if (part == nullptr) {
    return;
  }
  if (show) {
    part->ForceAnimation();
  } else {
    part->PreventAnimation();
  }
}

// The answers' pictures have rounded corners of the key colour: every look
// of the button is drawn keyed, so the level shows there.
void KeyLooks(LumoButton* button) {
  if (button == nullptr) {
    return;
  }
  // Looks that are null are skipped. Only the sequence nodes of a look that carry a graphic are
  // keyed.
  for (LumoSequenceList* look : {button->NormalLook, button->HotLook, button->PressedLook, button->DisabledLook}) {
    for (LumoNode* node = look != nullptr ? look->first : nullptr; node != nullptr; node = node->next) {
      auto* frame = dynamic_cast<LumoSequenceNode*>(node);
      if (frame != nullptr && frame->Graphic() != nullptr) {
        frame->Graphic()->SetTransparent();
      }
    }
  }
}

void EnableControl(LumoControl* control, bool enable) {
  if (control == nullptr) {
    return;
  }
  if (enable) {
    control->Enable();
  } else {
    control->Disable();
  }
}

// Every second pixel of every row black, starting at x 0 in even rows and
// x 1 in odd rows; the rest keeps the key colour and shows the level. The
// pixels go through the lock held for the whole picture: a call that locks
// the surface for each pixel would take most of the level's opening for a
// screen-sized background.
void DrawCheckerboard(LumoGraphicNode* graphic) {
  LockedGraphic* const locked = graphic != nullptr ? graphic->CreateLock() : nullptr;
  if (locked == nullptr) {
    return;
  }
  const uint32_t black = ConvertRGB(sRGB{0, 0, 0});
  // Clipping to the smaller of the node's size and the locked surface's size keeps every write
  // inside both.
  const int32_t width = std::min(graphic->Width, locked->Description.Width);
  const int32_t height = std::min(graphic->Height, locked->Description.Height);
  for (int32_t y = 0; y < height; ++y) {
    SelectPixelY(locked, y);
    // Starting at y % 2 staggers the rows: row 0 sets x 0, 2, 4 and so on, and row 1 sets x 1, 3,
    // 5.
    for (int32_t x = y % 2; x < width; x += 2) {
      SelectPixelX(locked, x);
      SetPixelColor(locked, black);
    }
  }
  graphic->ReleaseLock();
}

}  // namespace

// ---- Background ----

bool YGPopupBackground::OnKeyDown(tInputEvent* event) {
  // Returns false when there is no event or no window, so the key is not taken.
  return event != nullptr && PopupWindow != nullptr && PopupWindow->OnBackgroundKey(event->Code);
}

// Every mouse event is swallowed, so no click reaches the level while the background takes input.
bool YGPopupBackground::OnMouseDown(tInputEvent*) { return true; }
bool YGPopupBackground::OnMouseUp(tInputEvent*) { return true; }
bool YGPopupBackground::OnMouseClick(tInputEvent*) { return true; }
bool YGPopupBackground::OnMouseDoubleClick(tInputEvent*) { return true; }

// ---- Buttons ----

void YGExitYesButton::OnExecute() {
  LumoButton::OnExecute();
  if (PopupWindow != nullptr) {
    PopupWindow->ConfirmExit();
  }
}

void YGExitNoButton::OnExecute() {
  LumoButton::OnExecute();
  if (PopupWindow != nullptr) {
    PopupWindow->CancelExit();
  }
}

// ---- Window ----

YGPopupWindow::YGPopupWindow() = default;

YGPopupWindow::~YGPopupWindow() {
  if (PopupWindow == this) {
    PopupWindow = nullptr;
  }
}

void YGPopupWindow::OnAbortReferenceTo(LumoObject* other) {
  if (other == Background) {
    Background = nullptr;
  }
  for (LumoPage** picture : {&WaitingPicture, &PausedPicture, &ExitPicture}) {
    if (other == *picture) {
      *picture = nullptr;
    }
  }
  if (other == YesButton) {
    YesButton = nullptr;
  }
  if (other == NoButton) {
    NoButton = nullptr;
  }
  // The window's own references are cleared before the base class handles the rest.
  LumoCell::OnAbortReferenceTo(other);
}

template <typename Part>
Part* YGPopupWindow::Keep(Part* part) {
  // The part is appended and then referenced. If the reference fails, the part is destroyed and
  // null is returned, so each field holds either null or a referenced part.
  Append(part);
  if (AddReference(part) == nullptr) {
    DestroyObject(part);
    return nullptr;
  }
  return part;
}

void YGPopupWindow::OnPopulate() {
  LumoCell::OnPopulate();
  const int32_t width = GameScreenWidth;
  const int32_t height = GameScreenHeight;
  SetViewport(0, 0, width, height);

  // The background covers the whole screen in the key colour with black pixels drawn over it. The
  // source key makes the unpainted pixels show the level. It starts hidden and takes no input.
  Background = Keep(new YGPopupBackground);
  if (Background != nullptr) {
    Background->Define(0, 0, width, height, kKeyColour, nullptr, true);
    if (Background->Graphic != nullptr) {
      DrawCheckerboard(Background->Graphic);
      Background->Graphic->SetSourceKey(kKeyColour);
    }
    Background->PreventAnimation();
    Background->SetInput(false);
  }

  const auto picture = [&](const char* name) {
    LumoPage* page = Keep(new LumoPage);
    if (page != nullptr) {
      // Each picture's top left lies 150 pixels left of the screen's centre and 20 pixels above
      // it.
      page->DefineWithGraphic(width / 2 + kPictureLeft, height / 2 + kPopupWindowPictureTop, name, nullptr, true);
      page->PreventAnimation();
    }
    return page;
  };
  WaitingPicture = picture("mnigwaiting");
  PausedPicture = picture("mnigpaused");
  ExitPicture = picture("mnigexit");

  YesButton = Keep(new YGExitYesButton);
  if (YesButton != nullptr) {
    YesButton->Define(width / 2 + kYesLeft, height / 2 + kButtonTop, false, "mnigok", nullptr, nullptr, nullptr,
                      nullptr, nullptr);
    KeyLooks(YesButton);
  }
  NoButton = Keep(new YGExitNoButton);
  if (NoButton != nullptr) {
    NoButton->Define(width / 2 + kNoLeft, height / 2 + kButtonTop, false, "mnigcancel", nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    KeyLooks(NoButton);
  }
  ShowButtons(false);
}

void YGPopupWindow::ShowFrame(bool show) {
  if (show) {
    ForceAnimation();
  } else {
    PreventAnimation();
  }
  // The background takes input only while the frame is shown.
  Show(Background, show);
  if (Background != nullptr) {
    Background->SetInput(show);
  }
}

void YGPopupWindow::ShowButtons(bool show) {
  Show(YesButton, show);
  Show(NoButton, show);
}

void YGPopupWindow::ShowWaiting() {
  // The screen changes only on the first call and never during the exit question. The flag is set
  // in every case, so CancelExit can bring the picture back.
  if (!ExitAsked && !Waiting) {
    ShowFrame(true);
    Show(WaitingPicture, true);
  }
  Waiting = true;
}

void YGPopupWindow::HideWaiting() {
  if (!ExitAsked && Waiting) {
    ShowFrame(false);
    Show(WaitingPicture, false);
  }
  Waiting = false;
}

void YGPopupWindow::ShowPaused() {
  if (!ExitAsked) {
    ShowFrame(true);
    Show(PausedPicture, true);
  }
  Paused = true;
}

void YGPopupWindow::HidePaused() {
  // The whole window goes, even while the waiting picture is set.
  if (!ExitAsked) {
    ShowFrame(false);
    Show(PausedPicture, false);
  }
  Paused = false;
}

// The paused picture is hidden, but Paused stays set, so a cancel shows it again.
void YGPopupWindow::AskExit() {
  ShowFrame(true);
  Show(PausedPicture, false);
  Show(ExitPicture, true);
  ShowButtons(true);
  EnableControl(YesButton, true);
  EnableControl(NoButton, true);
  ExitAsked = true;
}

void YGPopupWindow::CancelExit() {
  Show(ExitPicture, false);
  ShowButtons(false);
  EnableControl(YesButton, false);
  EnableControl(NoButton, false);
  // The frame is hidden only when neither state remains. Otherwise the pictures of the states
  // still set are shown again.
  if (!Paused && !Waiting) {
    ShowFrame(false);
  } else {
    if (Paused) {
      Show(PausedPicture, true);
    }
    if (Waiting) {
      Show(WaitingPicture, true);
    }
  }
  ExitAsked = false;
}

// Every part is hidden and every flag is cleared before the menu level is asked to exit the game.
void YGPopupWindow::ConfirmExit() {
  ShowFrame(false);
  for (LumoPage* picture : {WaitingPicture, PausedPicture, ExitPicture}) {
    Show(picture, false);
  }
  ShowButtons(false);
  EnableControl(YesButton, false);
  EnableControl(NoButton, false);
  Paused = false;
  ExitAsked = false;
  Waiting = false;
  if (MenuLevel != nullptr) {
    MenuLevel->ExitGame(1);
  }
}

bool YGPopupWindow::OnBackgroundKey(int32_t key) {
  if (!ExitAsked) {
    // With no state set and no question up, the key is left for the level.
    if (!Paused && !Waiting) {
      return false;
    }
    // Escape opens the exit question while the window is waiting or paused.
    if (key == kEscapeKey) {
      AskExit();
      return true;
    }
    // The level's pause key goes through; any other key is swallowed.
    return key != kPauseKey;
  }
  // During the question, Escape or cancel dismisses it and confirm exits. The pause key passes
  // through, and every other key is swallowed.
  switch (key) {
    case kEscapeKey:
    case kCancelKey:
      CancelExit();
      return true;
    case kConfirmKey:
      ConfirmExit();
      return true;
    default:
      return key != kPauseKey;
  }
}
