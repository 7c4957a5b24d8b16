#pragma once

#include <cstdint>

#include "framework/LumoButton.h"
#include "framework/LumoCell.h"
#include "framework/LumoPage.h"

class YGExitNoButton;
class YGExitYesButton;

// The darkening checkerboard over the whole screen behind the pop-up's
// picture. While the pop-up shows it takes the keys (and the clicks, so
// nothing on the map beneath is hit).
class YGPopupBackground : public LumoPage {
 public:
  const char* GetClassName() const override { return "YGPopupBackground"; }
  bool OnKeyDown(tInputEvent* event) override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseUp(tInputEvent* event) override;
  bool OnMouseClick(tInputEvent* event) override;
  bool OnMouseDoubleClick(tInputEvent* event) override;
};

// The pop-up's OK and cancel buttons of the exit question.
class YGExitYesButton : public LumoButton {
 public:
  const char* GetClassName() const override { return "YGExitYesButton"; }
  void OnExecute() override;
};

class YGExitNoButton : public LumoButton {
 public:
  const char* GetClassName() const override { return "YGExitNoButton"; }
  void OnExecute() override;
};

// The screen-filling pop-up of a running game: "waiting" for the other
// players of a network game, "paused", or the question whether to leave the
// game, each a centred picture over a checkerboard that darkens the level.
// Waiting and paused are states that may hold together; the exit question
// stands on top of either and blocks their showing and hiding until it is
// answered, after which the picture of the state still set returns.
class YGPopupWindow : public LumoCell {
 public:
  static constexpr int32_t kEscapeKey = 27;
  static constexpr int32_t kCancelKey = 'C';
  static constexpr int32_t kConfirmKey = 'O';
  static constexpr int32_t kPauseKey = 'P';
  static constexpr sRGB kKeyColour{255, 0, 255};

  YGPopupWindow();
  ~YGPopupWindow() override;

  const char* GetClassName() const override { return "YGPopupWindow"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The whole screen, the hidden checkerboard, pictures and buttons.
  void OnPopulate() override;

  void ShowWaiting();
  void HideWaiting();
  void ShowPaused();
  void HidePaused();
  void AskExit();
  // The cancel button, Escape or "C".
  void CancelExit();
  // The OK button or "O": everything hides and the menus leave the game.
  void ConfirmExit();
  // A key on the background: true when the pop-up handled (or swallowed)
  // it; false lets it through to the level.
  bool OnBackgroundKey(int32_t key);

  bool Paused = false;
  bool ExitAsked = false;
  bool Waiting = false;
  // Parts, items of the window; each referenced.
  YGPopupBackground* Background = nullptr;
  LumoPage* WaitingPicture = nullptr;
  LumoPage* PausedPicture = nullptr;
  LumoPage* ExitPicture = nullptr;
  YGExitYesButton* YesButton = nullptr;
  YGExitNoButton* NoButton = nullptr;

 private:
  // The window and the background shown (or hidden), the background's
  // input with them.
  void ShowFrame(bool show);
  void ShowButtons(bool show);
  template <typename Part>
  Part* Keep(Part* part);
};

// The running level's pop-up window, while one lives.
extern YGPopupWindow* PopupWindow;
