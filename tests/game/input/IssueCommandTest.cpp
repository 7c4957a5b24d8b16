/*
 * Calls YGGameLevel::IssueCommand directly for each command number, with a fixed pixel, an
 * optional target and the two flags. It then checks the one order, if any, that the logic receives
 * after one frame. The world holds an enemy rat of player 2 at cell (60, 102) and a bench at (48,
 * 106). Expected payloads in the table carry kUnitId or kBenchId in their second word, and WithIds
 * swaps that word for the real thing id before comparing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "game/YGLevel.h"

namespace input_testing {
namespace {

// The thing a command is aimed at: none, an enemy rat (id in the payload as
// kUnit) or a bench (kBench) standing on cell (48, 106).
enum Target { kNone, kUnit, kBench };
constexpr int32_t kUnitId = -100;   // replaced by the rat's id
constexpr int32_t kBenchId = -200;  // replaced by the bench's id
// The pixel the command is given for: cell (40, 108).
constexpr int32_t kPixelX = 815;
// 815 = 40 * 20 + 15 and 1087 = 108 * 10 + 7, so at 20 x 10 pixels per cell this pixel lies inside
// cell (40, 108).
constexpr int32_t kPixelY = 1087;
// The amount is passed on every call. Only the command 14 case expects it back, as the third word
// of the payload, while command 15 expects 0 there.
constexpr int32_t kAmount = 9;

struct CommandCase {
  const char* name;
  int32_t command;
  Target target;
  bool a, b;
  int32_t player;  // the local player
  int16_t kind;    // the builder's order kind; 0 for nothing sent
  std::string payload;
};

class Command : public InputTest, public testing::WithParamInterface<CommandCase> {
 protected:
  // ids[0] is the enemy rat and ids[1] is the bench, matching the targets kUnit and kBench.
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 60, 102, 2}, {"SceneBench", 48, 106}});
  }
  // Checks only bytes 4 to 7, the word after the player. This also covers OnCell payloads whose x
  // word holds kBenchId. Payloads shorter than 8 bytes are returned unchanged.
  std::string WithIds(std::string payload) const {
    if (payload.size() >= 8) {
      const std::string id = payload.substr(4, 4);
      if (id == Word(kUnitId)) {
        payload.replace(4, 4, Word(ids[0]));
      } else if (id == Word(kBenchId)) {
        payload.replace(4, 4, Word(ids[1]));
      }
    }
    return payload;
  }
};

TEST_P(Command, SendsItsBuildersOrder) {
  const CommandCase& test = GetParam();
  // The local player is changed for the player-3 case and set back to 1 before any checks run.
  LevelLoader->LocalPlayer = test.player;
  YGThing* target = test.target == kUnit    ? ViewOf(ids[0])
                    : test.target == kBench ? ViewOf(ids[1])
                                            : nullptr;
  Level()->IssueCommand(test.command, target, kPixelX, kPixelY, test.a, test.b, kAmount);
  // One frame lets the order travel to the logic's gate, where RecordAndAccept records it.
  Frames(1);
  // Orders are filtered by the case's player, so only orders naming that player count.
  const std::vector<Delivered> sent = TakeOrders(test.player);
  LevelLoader->LocalPlayer = 1;
  // A kind of 0 means the command must produce no order for that player at all.
  if (test.kind == 0) {
    EXPECT_TRUE(sent.empty());
    return;
  }
  // Exactly one order is expected, with equal kind and identical bytes, so an extra or missing
  // flag byte fails the test.
  EXPECT_EQ(sent, (std::vector<Delivered>{{test.kind, WithIds(test.payload)}}));
}

constexpr int32_t P = 1;

// The case name becomes the test's name. The Select and AddToGroup cases expect no trailing byte
// from Given, while every other command that sends an order expects one.
INSTANTIATE_TEST_SUITE_P(
    Commands, Command,
    testing::Values(
        CommandCase{"Select", 1, kUnit, false, false, P, 3, OnThing(P, kUnitId, false, true)},
        CommandCase{"SelectAdding", 1, kUnit, true, false, P, 3, OnThing(P, kUnitId, true, true)},
        CommandCase{"GotoThing", 2, kUnit, true, false, P, 7,
                    Given(OnThing(P, kUnitId, true, false))},
        CommandCase{"AttackUnit", 3, kUnit, false, false, P, 8,
                    Given(OnThing(P, kUnitId, false, true))},
        CommandCase{"AttackThingFast", 3, kBench, true, true, P, 8,
                    Given(OnThing(P, kBenchId, true, true))},
        CommandCase{"AttackThing", 3, kBench, true, false, P, 8,
                    Given(OnThing(P, kBenchId, true, false))},
        CommandCase{"ThrowBrick", 4, kUnit, false, true, P, 10,
                    Given(OnThing(P, kUnitId, false, true))},
        CommandCase{"Loot", 5, kBench, true, true, P, 15, Given(OnThing(P, kBenchId, true, true))},
        CommandCase{"Rob", 6, kBench, false, false, P, 15,
                    Given(OnThing(P, kBenchId, false, false))},
        CommandCase{"Shoot", 7, kUnit, true, false, P, 9, Given(OnThing(P, kUnitId, true, false))},
        CommandCase{"Chant", 8, kNone, true, true, P, 18,
                    Given(Word(P) + Flag(true) + Flag(false))},
        CommandCase{"GetDope", 9, kBench, true, true, P, 20,
                    Given(OnThing(P, kBenchId, true, false))},
        CommandCase{"Flirt", 10, kUnit, true, true, P, 24, Given(OnThing(P, kUnitId, true, false))},
        CommandCase{"BombOnAThingsCell", 11, kBench, true, false, P, 22,
                    Given(OnCell(P, 48, 106, true, false))},
        CommandCase{"BombOnTheCell", 11, kNone, false, true, P, 22,
                    Given(OnCell(P, 40, 108, false, true))},
        CommandCase{"Molotov", 12, kUnit, true, true, P, 11,
                    Given(OnThing(P, kUnitId, true, true))},
        CommandCase{"MolotovOnTheCell", 12, kNone, true, false, P, 59,
                    Given(OnCell(P, 40, 108, true, false))},
        CommandCase{"TearGasOfPlayer3", 12, kNone, true, false, 3, 54,
                    Given(OnCell(3, 40, 108, true, false))},
        CommandCase{"Enter", 13, kBench, true, false, P, 14,
                    Given(OnThing(P, kBenchId, true, false))},
        CommandCase{"BarricadeWithAmount", 14, kBench, true, true, P, 19,
                    Given(OnCell(P, kBenchId, kAmount, true, false))},
        CommandCase{"Barricade", 15, kBench, true, true, P, 19,
                    Given(OnCell(P, kBenchId, 0, true, false))},
        CommandCase{"Burgle", 16, kBench, false, true, P, 21,
                    Given(OnThing(P, kBenchId, false, true))},
        CommandCase{"Rave", 17, kNone, true, true, P, 26,
                    Given(Word(P) + Flag(true) + Flag(false))},
        CommandCase{"NothingFor18", 18, kUnit, true, true, P, 0, ""},
        CommandCase{"EnterVehicle", 19, kBench, false, false, P, 14,
                    Given(OnThing(P, kBenchId, false, false))},
        CommandCase{"Leave", 20, kBench, true, false, P, 17,
                    Given(OnThing(P, kBenchId, true, false))},
        CommandCase{"LeaveAny", 20, kNone, false, true, P, 17, Given(OnThing(P, 0, false, true))},
        CommandCase{"AddToGroup", 21, kUnit, true, true, P, 28, OnThing(P, kUnitId, false, false)},
        CommandCase{"AttackOnce", 22, kUnit, true, true, P, 8,
                    Given(OnThing(P, kUnitId, true, false))},
        CommandCase{"Turret", 23, kBench, true, false, P, 60,
                    Given(OnThing(P, kBenchId, true, false))},
        CommandCase{"NothingFor0", 0, kUnit, true, true, P, 0, ""},
        CommandCase{"NothingFor24", 24, kUnit, true, true, P, 0, ""},
        CommandCase{"NothingForNegative", -1, kNone, true, true, P, 0, ""}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace input_testing
