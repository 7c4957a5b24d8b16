/*
 * Runs a splash page as a state machine that moves one step on each timer pass. Setup stores the
 * next action and the fade's speed and hold length. Show resets the alpha and starts the sound.
 * OnTimer walks FadingIn, Holding, FadingOut, Finished, and the pass that finds Finished calls
 * Finish, which stops the sound and asks the menu level for the next page. A key only sets
 * Finished, so the page ends on the following pass.
 */
#include "game/menus/YGFadeIn.h"

#include <cstdio>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/menus/YGMenuLevel.h"

const char* YGFadeIn::GetClassName() const { return "YGFadeIn"; }

void YGFadeIn::Setup(int32_t nextAction, const char* soundName, int32_t fadeStep, int32_t holdFrames) {
  NextAction = nextAction;
  // snprintf cuts a name past 63 characters, and a null name becomes empty, which Show takes as no
  // sound.
  std::snprintf(SoundName, sizeof SoundName, "%s", soundName != nullptr ? soundName : "");
  FadeStep = fadeStep;
  HoldFrames = holdFrames;
}

void YGFadeIn::Show() {
  Alpha = 0;
  HoldCounter = 0;
  State = FadingIn;
  ApplyAlpha();
  if (MenuLevel != nullptr && MenuLevel->SoundList && SoundName[0] != '\0') {
    Sound = dynamic_cast<LumoSoundNode*>(MenuLevel->SoundList->GetLoaded(SoundName));
    if (Sound != nullptr) {
      Sound->SetRepeats(1);
      Sound->Play(this);
    }
  }
  ForceAnimation();
}

void YGFadeIn::OnTimer() {
  LumoPage::OnTimer();
  switch (State) {
    case FadingIn:
      // With FadeStep 16, the 16th pass reaches 256 and is held at 255. Fading out also takes 16
      // passes: 255 - 16 * 15 = 15, and the next step goes below 1.
      Alpha += FadeStep;
      if (Alpha >= 255) {
        Alpha = 255;
        State = Holding;
      }
      ApplyAlpha();
      break;
    case Holding:
      // The counter is pre-incremented, so HoldFrames 96 holds for 96 passes, and a HoldFrames of
      // 0 or less leaves after one.
      if (++HoldCounter >= HoldFrames) {
        State = FadingOut;
      }
      break;
    case FadingOut:
      Alpha -= FadeStep;
      if (Alpha < 1) {
        Alpha = 0;
        State = Finished;
      }
      ApplyAlpha();
      break;
    case Finished:
      Finish();
      break;
    default:
      break;
  }
}

bool YGFadeIn::DoKeyDown(tInputEvent* event) {
  // A hidden splash lets the key pass to the one shown.
  if (!Animating) {
    return false;
  }
  // A second key before the finishing pass is taken without changing NextAction.
  if (State == Finished) {
    return true;
  }
  if (event != nullptr && event->Code == kEscapeKey) {
    NextAction = NextMainMenu;
  }
  State = Finished;
  return true;
}

void YGFadeIn::OnAbortReferenceTo(LumoObject* other) {
  // The pointer is cleared so that Finish never stops a sound node that has gone.
  if (other == Sound) {
    Sound = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}

void YGFadeIn::ApplyAlpha() {
  if (Graphic != nullptr) {
    Graphic->SetAlphaFactor(static_cast<uint8_t>(Alpha));
  }
}

// The page is hidden before the next page shows: that page may dispose of
// this one.
void YGFadeIn::Finish() {
  if (Sound != nullptr) {
    Sound->Stop();
    Sound = nullptr;
  }
  PreventAnimation();
  if (MenuLevel == nullptr) {
    return;
  }
  // Any other NextAction value only hides the page and shows no next page.
  switch (NextAction) {
    case NextSecondSplash:
      MenuLevel->ShowPage(2);
      break;
    case NextIntro:
      MenuLevel->ShowPage(3);
      break;
    case NextMainMenu:
      MenuLevel->ShowPage(4);
      break;
    default:
      break;
  }
}
