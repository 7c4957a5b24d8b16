#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "game/interface/YGTStep.h"
#include "game/interface/YGTutorial.h"

class LogicPlanItem;

namespace interface_testing {

// The training level played alone (game mode 0): its texts ("TEXT0" to
// "TEXT31" after a comment line) and its sounds in the global archive, and
// a world of two rats and a leader of player 1, a shop and a pub of
// player 1 and a bench. Instruction sounds last tenths of a second, the
// welcome a second, warnings half a second.
class TutorialTest : public InterfaceTest {
 public:
  // The placed things, by index.
  static constexpr int32_t kFirstUnit = 0;
  static constexpr int32_t kSecondUnit = 1;
  static constexpr int32_t kLeader = 2;
  static constexpr int32_t kShop = 3;
  static constexpr int32_t kPub = 4;
  static constexpr int32_t kBench = 5;

 protected:
  // The level's click flags: buttons, Control (run).
  static constexpr uint32_t kLeft = 1;
  static constexpr uint32_t kRight = 2;
  static constexpr uint32_t kRun = 16;
  static constexpr int32_t kFreeCellX = 58;
  static constexpr int32_t kFreeCellY = 108;

  void SetUp() override;
  void TearDown() override;

  // Whether the archive holds the script's voices (a game without a sound
  // device loads none).
  bool voices = true;

  YGThing* Thing(int32_t index) const { return ViewOf(ids[static_cast<size_t>(index)]); }
  // The class of the instruction shown last ("" for none).
  static std::string Instruction();
  // The name of the sound the script plays now ("" for none or one that
  // stopped).
  static std::string Speaking();
  // The text of the message the script shows now ("" for none), once it is
  // among the message window's pages.
  static std::string Message();
  // The running steps' classes, in list order.
  static std::vector<std::string> RunningClasses();
  // The first running step of that class, or null.
  static YGTStep* RunningStep(const std::string& name);
  // Frames until the test holds; false when it does not within the limit.
  template <typename Test>
  bool FramesUntil(Test&& test, int32_t limit = 100) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (test()) {
        return true;
      }
      Frames(1);
    }
    return test();
  }
  bool ReachInstruction(const std::string& name, int32_t limit = 100) {
    return FramesUntil([&] { return Instruction() == name; }, limit);
  }
  // Clicks on a thing's view on the presented screen.
  void LeftClickOn(const YGThing* thing, uint32_t modifiers = 0);
  // The thing starts an action of that kind, as the logic tells the game.
  void Act(int32_t index, int32_t kind);
  // A parked trigger of the level, due long after the tests end once
  // released.
  static LogicPlanItem* ParkTrigger();
  static bool Released(const LogicPlanItem* item);
  // A wrong key: one the script has not opened while keys are closed.
  static void WrongKey() { KeyDown('A'); }

  uint32_t savedSeed = 0;
};

}  // namespace interface_testing
