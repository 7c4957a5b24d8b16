/*
 * Looks up the season tests' tables: a level's ending, a building keyword's kind, summed and
 * printed kind counts, and how many frames a level is played. Soak mode overrides the per-level
 * frame count.
 */
#include "SeasonTables.h"

#include <algorithm>

#include "support/SoakLength.h"

namespace season_testing {

bool SeasonSoak() {
  return testing_support::SoakLength(0, 1) == 1;
}

const SeasonEnding* EndingOf(const std::string& level) {
  for (const SeasonEnding& ending : kSeasonEndings) {
    if (level == ending.level) {
      return &ending;
    }
  }
  return nullptr;
}

std::string BuildingKindOf(const std::string& keyword) {
  // The kind is the keyword up to its first digit, so "Bank12" gives "Bank"; a keyword with no
  // digit is kept whole.
  return keyword.substr(0, keyword.find_first_of("0123456789"));
}

int32_t CountOfKinds(const std::map<std::string, int32_t>& kinds,
                     const std::vector<std::string>& wanted) {
  int32_t count = 0;
  for (const std::string& kind : wanted) {
    const auto found = kinds.find(kind);
    // A kind absent from the map counts zero, and a kind listed twice in wanted is added twice.
    count += found != kinds.end() ? found->second : 0;
  }
  return count;
}

std::string KindsText(const std::map<std::string, int32_t>& kinds) {
  std::string text;
  for (const auto& [kind, count] : kinds) {
    text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  }
  // Kinds come in key order, e.g. "Bank 2, Shop 1".
  return text.empty() ? "none" : text;
}

int32_t SeasonFramesToPlay(const std::string& level) {
  if (SeasonSoak()) {
    return kSeasonSoakFrames;
  }
  // The longest need wins: a goal with by 900 needs 901 frames.
  int32_t frames = kSeasonShortFrames;
  for (const SeasonGoal& goal : kSeasonGoals) {
    if (goal.check == kInTestSuite && level == goal.level) {
      frames = std::max(frames, goal.by + 1);
    }
  }
  for (const SeasonIdleRun& run : kIdleRuns) {
    if (level == run.level) {
      frames = std::max(frames, run.frames);
    }
  }
  for (const SeasonWindowRun& run : kWindowRuns) {
    if (level == run.level) {
      frames = std::max(frames, run.frames);
    }
  }
  return frames;
}

}  // namespace season_testing
