// The training level's own: its second leader, the hard-core lads its pub
// recruits, and the things its lessons need.

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "logic/core/TriggerExports.h"
#include "logic/core/UnitTypes.h"
#include "tools/yobdata/SampleLevelCommon.h"

namespace levels {
namespace {

// The frame at which the training level's pub gets its hard-core lads.
constexpr int32_t kRecruitFrame = 20;

}  // namespace

// The training level's second leader: once the tutorial releases the
// level's triggers, a leader of player 1's own turns up in the pub, after
// the first checks of the win and lose conditions, and walks out beside
// it, where his button's view finds him and a lad can be given to him
// through the command pop-up (inside, no pop-up reaches him).
TriggerPlan SecondLeaderTrigger(std::pair<int32_t, int32_t> pub) {
  return {kCustomTrigger,
          {{"time", std::to_string(kParkedFrame + kSecondLeaderDelay)},
           {"trigerid", "8"},
           {"#actions", "1"},
           {"0: type:", "fixedidspawn"},
           {"in building", "1"},
           {"build#", "1"},
           {"b[0]", std::to_string(kPubId)},
           {"unit#", "1"},
           {"type[0]", std::to_string(UnitType::kLeader)},
           {"team", std::to_string(kHumanPlayer)},
           {"command", "g"},
           {"par1", std::to_string(pub.first + kSecondLeaderRightOfPub)},
           {"par2", std::to_string(pub.second + kSecondLeaderBelowPub)}}};
}

TriggerPlan PubRecruitsTrigger() {
  std::vector<TriggerLine> lines = {{"time", std::to_string(kRecruitFrame)},
                                    {"trigerid", "9"},
                                    {"#actions", "1"},
                                    {"0: type:", "available"},
                                    {"pub id", std::to_string(kPubId)},
                                    {"unit types", std::to_string(std::size(kTrainingRecruitTypes))}};
  for (size_t index = 0; index < std::size(kTrainingRecruitTypes); ++index) {
    lines.push_back({std::to_string(index), std::to_string(kTrainingRecruitTypes[index])});
  }
  return {kCustomTrigger, lines};
}

void AddTrainingThings(Town& town, std::pair<int32_t, int32_t> home) {
  // The lesson of looting asks for two shops after the first.
  town.AddOnPlot("Shop02-Grocer");
  // A pile of bricks below the gang's square, and bricks lying about on
  // the cells around it.
  town.AddWithId(kBrickPileKeyword, kBrickPileId, home.first, home.second + kBrickPileBelow, 0, 0);
  // A lamp a brick's throw from the pile, clear of the cells beside it
  // where the lesson sends a lad.
  constexpr int32_t kLampRight = 5;
  constexpr int32_t kLampBelow = 2;
  town.AddWithId("Scene01-Lamp", kPileLampId, home.first + kLampRight, home.second + kBrickPileBelow + kLampBelow,
                 0, 0);
  // Wide enough that wherever a player sends a lad "at the pile", from any
  // side, he stands on bricks, and the lamp's pop-up offers BRICK. They lie
  // as far from the pile every way on the screen: a logic cell is twice as
  // wide as it is high, so twice as many rows as columns.
  constexpr int32_t kReach = 100;  // pixels
  constexpr int32_t kCellWidth = 20;
  constexpr int32_t kCellHeight = 10;
  constexpr int32_t kAcross = kReach / kCellWidth;
  constexpr int32_t kAlong = kReach / kCellHeight;
  for (int32_t y = home.second + kBrickPileBelow - kAlong; y <= home.second + kBrickPileBelow + kAlong; ++y) {
    for (int32_t x = home.first - kAcross; x <= home.first + kAcross; ++x) {
      town.level.brickCells.emplace_back(x, y);
    }
  }
}

}  // namespace levels
