#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

// The sprite that plays the front end's movies. When its movie ends, or the
// player clicks it (or presses a key, except during a briefing), it tells
// the menu level by its kind.
class YGMovieSprite : public LumoSprite {
 public:
  // 1 the start-up intro, 2 a level briefing, 3 a level intro, 4 the
  // closing movie, 5 the credits; 0 none.
  enum tMovieKind : int32_t { KindNone = 0, KindIntro = 1, KindBriefing = 2, KindLevelIntro = 3, KindClosing = 4,
                              KindCredits = 5 };

  const char* GetClassName() const override;

  // A key stops the movie unless it is a briefing; the key is handled.
  bool DoKeyDown(tInputEvent* event) override;
  // A click always stops it.
  bool DoMouseDown(tInputEvent* event) override;
  // Disposes of the movie, hides the sprite and acts by kind.
  void OnStopMovie() override;

  int32_t Kind = KindNone;

 private:
  void StopMovie();
};
