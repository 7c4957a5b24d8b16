/*
 * Stops the front end's movies on player input. Once a movie has stopped, it disposes of it, hides
 * the sprite and calls the menu level's next step for the movie's Kind.
 */
#include "game/interface/YGMovieSprite.h"

#include "framework/LumoEngine.h"
#include "framework/LumoMovieNode.h"
#include "game/menus/YGMenuLevel.h"

const char* YGMovieSprite::GetClassName() const { return "YGMovieSprite"; }

bool YGMovieSprite::DoKeyDown(tInputEvent*) {
  // Without a movie playing the input is another sprite's.
  if (!Animating || Movie == nullptr) {
    return false;
  }
  // During a briefing a key is taken without stopping the movie; only a click ends it.
  if (Kind != KindBriefing) {
    StopMovie();
  }
  return true;
}

bool YGMovieSprite::DoMouseDown(tInputEvent*) {
  if (!Animating || Movie == nullptr) {
    return false;
  }
  StopMovie();
  return true;
}

void YGMovieSprite::StopMovie() {
  if (Movie != nullptr) {
    Movie->Stop();
  }
}

void YGMovieSprite::OnStopMovie() {
  LumoSprite::OnStopMovie();
  if (Movie != nullptr && Engine != nullptr) {
    LumoMovieNode* movie = Movie;
    // The sprite lets go of the movie before the engine disposes of it, so Movie never points at a
    // disposed node.
    SetMovie(nullptr);
    Engine->DisposeObject(movie);
  }
  PreventAnimation();
  if (MenuLevel == nullptr) {
    return;
  }
  switch (Kind) {
    case KindIntro:
      MenuLevel->ShowPage(4);
      break;
    case KindBriefing:
      MenuLevel->RunLevelAction(1);
      break;
    case KindLevelIntro:
      MenuLevel->RunLevelAction(3);
      break;
    case KindClosing:
      MenuLevel->PlayCredits();
      break;
    case KindCredits:
      MenuLevel->EndMovie();
      break;
    default:
      break;
  }
}
