#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class LumoSoundNode;

// A splash picture of the front end's start: it fades in with its sound,
// holds, fades out and then passes on to a menu page. Any key ends it at
// once; Escape jumps straight to the main menu's passage.
class YGFadeIn : public LumoPage {
 public:
  enum tState : int32_t { FadingIn = 0, Holding = 1, FadingOut = 2, Finished = 3 };
  // What runs when the fade ends: page 2, page 3, page 4.
  enum tNextAction : int32_t { NextSecondSplash = 0, NextIntro = 1, NextMainMenu = 10 };
  static constexpr int32_t kEscapeKey = 27;

  const char* GetClassName() const override;

  void Setup(int32_t nextAction, const char* soundName, int32_t fadeStep, int32_t holdFrames);

  // Shows the page from transparent; the sound plays once. (A restart of
  // the page's animation by the framework does not start the fade again.)
  void Show();
  // One step of the fade a frame (every timer pass).
  void OnTimer() override;
  bool DoKeyDown(tInputEvent* event) override;
  void OnAbortReferenceTo(LumoObject* other) override;

  int32_t NextAction = NextSecondSplash;
  int32_t FadeStep = 16;  // alpha a frame
  int32_t HoldFrames = 96;
  int32_t Alpha = 0;  // 0..255
  int32_t HoldCounter = 0;
  int32_t State = FadingIn;
  char SoundName[64] = "";
  LumoSoundNode* Sound = nullptr;  // the level's, while it plays

 private:
  void ApplyAlpha();
  void Finish();
};
