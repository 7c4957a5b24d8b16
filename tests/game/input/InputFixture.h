#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "game/YGGameLevel.h"
#include "game/YGThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ThingInfo.h"
#include "platform/Message.h"

namespace input_testing {

// One thing of the test's world, made through the logic's exports: its type
// keyword, its logic cell, its owner and its orientation.
struct Placed {
  const char* kind;
  int32_t x, y;
  int32_t owner = 1;
  uint8_t orientation = 0;
};

// An order as the logic received it at a frame's gate.
struct Delivered {
  int16_t kind;
  std::string payload;
  int32_t Player() const;
  bool operator==(const Delivered&) const = default;
};

// Payload layouts of the orders: little-endian words and flag bytes.
std::string Word(int32_t value);
std::string Flag(bool value);
std::string OnThing(int32_t player, int32_t thing, bool a, bool b);
std::string OnCell(int32_t player, int32_t x, int32_t y, bool a, bool b);
std::string OfGroup(int32_t player, uint8_t group, bool a, bool b);
// A unit order's payload with the mark of an order given at the controls
// behind it, as the interface sends the orders it gives.
std::string Given(const std::string& payload);

// A single-player game on the program's harness over a level whose world
// the test places, with a look (a 20 x 20 picture in every direction of
// every move) for each type the tests make. The local player is 1, player 2
// a computer player. The view's corner sits where the local player's start
// cell (50, 100) puts it.
class InputTest : public game_testing::GameTest {
 protected:
  // The look of every type keyword a test places or a cheat makes.
  static const std::vector<std::string>& LookNames();

  void SetUp() override;
  void TearDown() override;

  // Plays the level with these things (ids[n] is the thing id of things[n])
  // and runs one frame; from then on every order that reaches the logic is
  // recorded.
  void Play(const std::vector<Placed>& things);

  YGGameLevel* Level() const { return Running(); }
  YGThing* ViewOf(int32_t id) const;
  // The orders of the player delivered since the last call.
  std::vector<Delivered> TakeOrders(int32_t player = 1);
  // Every order delivered since the last call, of any player.
  std::vector<Delivered> TakeAllOrders();

  // The screen point over a logic cell's centre, with the view where it is.
  static void ScreenPointOf(int32_t cellX, int32_t cellY, int32_t& x, int32_t& y);
  // Mouse input on the presented screen.
  static void Send(const platform::Message& message);
  static void MouseTo(int32_t x, int32_t y);
  static void LeftClick(int32_t x, int32_t y, uint32_t modifiers = 0);
  static void RightClick(int32_t x, int32_t y, uint32_t modifiers = 0);

  std::vector<int32_t> ids;
  // Further members of the level archive Play writes (pictures, sounds),
  // and of the global archive SetUp writes (set before SetUp runs).
  std::vector<std::pair<std::string, std::string>> levelMembers;
  std::vector<std::pair<std::string, std::string>> globalMembers;
  // Changes the level Play writes, after its world is made.
  std::function<void(tLevelArchive&)> editLevel;
};

}  // namespace input_testing
