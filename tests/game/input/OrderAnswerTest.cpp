// The player's lads answer an order they take with its line ("Move" for a
// walk); a step a lad picks himself, as an idle fan strolls about, goes
// unsaid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "InputFixture.h"
#include "game/CommsFrontEnd.h"
#include "game/YGSpeechController.h"
#include "game/YGSpeechNode.h"
#include "logic/core/OrderBuilders.h"
#include "tools/ArchiveWriter.h"

namespace input_testing {
namespace {

// A speaker and the kind of line it says.
using Saying = std::pair<int32_t, int32_t>;

constexpr int32_t kMoveLine = 2;
constexpr size_t kFans = 5;  // things 0 to 4, then the rats
constexpr size_t kRats = 3;

// Five fans and three rats of the local player standing about with nothing
// to do: the fans stroll on their own, the rats wait for orders. The lines
// that answer a step (a walk, a fight, a brick, a loot) last five seconds,
// so every line said shows at the next frame.
class OrderAnswer : public InputTest {
 protected:
  void SetUp() override {
    const std::string line = WaveBytes(1, 8000, 16, std::string(8000 * 2 * 5, '\x20'));
    for (const int voice : {1, 3}) {  // rats, fans
      for (const char* word : {"Move", "Fight", "Brick", "Loot"}) {
        char name[32];
        std::snprintf(name, sizeof name, "YS%02d%s0.wav", voice, word);
        globalMembers.emplace_back(name, line);
      }
    }
    InputTest::SetUp();
    Play({{"UnitSupporter", 52, 102}, {"UnitSupporter", 54, 102}, {"UnitSupporter", 52, 104},
          {"UnitSupporter", 54, 104}, {"UnitSupporter", 56, 103},
          {"UnitRat", 52, 110}, {"UnitRat", 54, 110}, {"UnitRat", 52, 112}});
    ASSERT_NE(SpeechController, nullptr);
  }

  // Runs frames and gives the lines begun in them, one entry each.
  std::vector<Saying> LinesBegunIn(int32_t frames) {
    std::vector<Saying> begun;
    for (int32_t frame = 0; frame < frames; ++frame) {
      Frames(1);
      std::set<Saying> now;
      for (LumoNode* item = SpeechController->first; item != nullptr; item = item->next) {
        if (const auto* line = dynamic_cast<YGSpeechNode*>(item)) {
          now.emplace(line->ThingId, line->Kind);
        }
      }
      std::set_difference(now.begin(), now.end(), saying.begin(), saying.end(), std::back_inserter(begun));
      saying = std::move(now);
    }
    return begun;
  }

 private:
  std::set<Saying> saying;
};

TEST_F(OrderAnswer, IdleLadsSayNothing) {
  // The fans walk about on steps of their own choosing all the while.
  EXPECT_EQ(LinesBegunIn(300), std::vector<Saying>{});
}

TEST_F(OrderAnswer, EachLadAnswersAWalkOnceAndNothingAfter) {
  std::vector<Saying> answers;
  for (size_t index = kFans; index < kFans + kRats; ++index) {
    CommsSend(GenerateSelectionOrder(1, ids[index], index != kFans, true));
    answers.emplace_back(ids[index], kMoveLine);
  }
  LinesBegunIn(1);  // the selection taken
  CommsSend(GenerateGotoOrder(1, 62, 120, false, false));
  EXPECT_EQ(LinesBegunIn(1), answers);
  // They walk there and stand about again, saying nothing more.
  EXPECT_EQ(LinesBegunIn(240), std::vector<Saying>{});
}

}  // namespace
}  // namespace input_testing
