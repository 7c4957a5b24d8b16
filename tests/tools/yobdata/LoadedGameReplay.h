#pragma once

// A season level played headless with no input, as the game plays its
// single-player frames, saved at points found by the state of play (through
// the game's own save, to a file, as the load page saves), and each save
// loaded again into the running game and played on beside the record of
// the game that was never loaded: every frame the logic's state hash, the
// things' places and the orders each computer player (the police too)
// sends are compared. The first frame that differs is told: which things
// stand otherwise, which orders were sent otherwise.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SampleGameFixture.h"

class YBMasterMind;

namespace yobdata_testing {

// One order a computer player sent: its player, kind and bytes.
struct ReplayOrder {
  int32_t player = 0;
  int16_t kind = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const ReplayOrder&) const = default;
};

// A thing of the logic as a frame left it: identifier, place, state.
using ReplayThing = std::array<int32_t, 8>;

// What one frame did: the orders sent while the logic stood at that frame,
// and the state the frame left.
struct ReplayFrame {
  std::vector<ReplayOrder> orders;
  uint64_t hash = 0;
  std::vector<ReplayThing> things;
};

// A situation a save is made in: the first frame at or after `from` where
// `due` holds.
struct ReplaySavePoint {
  const char* name;
  int32_t from;
  std::function<bool(YBMasterMind&)> due;
};

class LoadedGameReplay : public SampleGame {
 protected:
  // The logic's frame.
  static int32_t LogicFrame();
  // Pulses until the logic has gone one frame on.
  void Frame();

  // Plays the level from its start, saving at each point (the file takes
  // the point's name) and recording every frame from the first save on for
  // `compared` frames past the last. Fails the test when a point is not
  // seen by frame `last`.
  void PlayAndSave(const std::vector<ReplaySavePoint>& points, int32_t compared, int32_t last);
  // Loads the save of a point into the running game and plays `compared`
  // frames, each checked against the record: the state, and the orders
  // when ordersCompared. Answers the frames alike; the first that differs
  // fails the test with what differs.
  int32_t LoadAndCompare(const ReplaySavePoint& point, int32_t compared, bool ordersCompared);

  // The frame each point was saved at, by name.
  std::map<std::string, int32_t> savedAt;

 private:
  // Routes every bot's orders through the record of the frame, then on to
  // the game's comms as the game sends them.
  void RecordOrders();
  // Records the state the frame left.
  static void RecordState(ReplayFrame& frame);
  std::string SavePath(const char* name) const;
  // The orders waiting in the comms queue, as the frame's.
  static void TakeQueuedOrders(ReplayFrame& played, const std::vector<ReplayOrder>& sent);

  std::map<int32_t, ReplayFrame> record_;
  // The frames the loaded game plays, as they go.
  std::map<int32_t, ReplayFrame> replay_;
  std::map<int32_t, ReplayFrame>* recording_ = nullptr;
};

}  // namespace yobdata_testing
