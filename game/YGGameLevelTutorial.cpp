// The game level's training script: made on every game level, run only on
// the training level of a single-player game that does not continue a save.
#include "game/YGDesktop.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/interface/YGTutorial.h"
#include "game/menus/YGMenuLevel.h"

namespace {

// The season's game mode of the training level.
constexpr int32_t kTrainingMode = 0;
// The tutorial's script level.
constexpr int32_t kTrainingScript = 1;

}  // namespace

void YGGameLevel::CreateTutorial() {
  auto* tutorial = new YGTutorial(kTrainingScript);
  Tutorial = tutorial;
  // A sprite hears of its sounds while it is an item: it lies on the
  // desktop, drawing nothing.
  if (Desktop != nullptr) {
    Desktop->Append(tutorial);
  } else {
    Append(tutorial);
  }
  if (Game != nullptr && Game->SinglePlayer && MenuLevel != nullptr && MenuLevel->GameMode == kTrainingMode &&
      Game->SavedGame[0] == '\0') {
    tutorial->Populate();
  }
}

void YGGameLevel::StartTutorial() {
  if (Tutorial != nullptr) {
    Tutorial->OnLevelStart();
  }
}

void YGGameLevel::ForgetTutorial() { Tutorial = nullptr; }
