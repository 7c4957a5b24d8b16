#pragma once

// The season's levels played by their computer players alone, with no
// input from player 1, as the game runs its single-player frames (the
// controller, the bots, their orders through the comms gate, the logic),
// counting what the computer players get done and how they go about it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SampleGameFixture.h"
#include "SeasonWatches.h"

class YBCrewAssignment;
class YBMasterMind;

namespace season_testing {

class SeasonBots : public yobdata_testing::SampleGame,
                   public ::testing::WithParamInterface<size_t> {
 protected:
  size_t LevelIndex() const override { return GetParam(); }

  bool IsComputer(int32_t player) const;
  bool IsGang(int32_t player) const;
  bool IsPolice(int32_t player) const;
  // The looted buildings counted by their kind.
  std::map<std::string, int32_t> KindsOf(const std::set<int32_t>& buildings) const;
  // Whether the level gives a gang an objective of the kind (its class).
  bool HasObjective(const char* kind) const;
  // Whether a player has an objective switched on that one of its crews
  // can work for.
  static bool WantsUnits(YBMasterMind& controller, int32_t player);
  // The buildings' records as they stand.
  static std::map<int32_t, BuildingSeen> SeeBuildings(YBMasterMind& controller);
  // Whether a crew works for an objective: it is bound to one, or an
  // objective proposed the move its task carries out.
  static bool WorksForObjective(const YBCrewAssignment& assignment);

  // Plays the level, counting as it goes.
  Counts Play(int32_t frames);
  // Plays the level as the game does, with no watch asking anything of the
  // computer players: the logic's state every kStateHashEvery frames, as
  // Play gives it in Counts::stateHashes.
  std::vector<uint64_t> PlayUnwatched(int32_t frames);
};

// The computer players' units each frame and the logic's state, as one run
// leaves them for another to compare.
void WriteFingerprints(const std::filesystem::path& file, const std::vector<uint64_t>& values);
std::vector<uint64_t> ReadFingerprints(const std::filesystem::path& file);

}  // namespace season_testing
