/*
 * Checks the order builders: BuildCommandOrder for each command number, and BuildSelectionOrder
 * and BuildGroupSelectionOrder for each selection mode. Helpers lay out the expected payloads as
 * little-endian 32-bit words and one-byte flags, and PayloadOf copies a package's bytes so they
 * can be compared. Each command case builds a target ThingInfo on cell (5, 6), calls the builder,
 * and then checks either that no package was made or the package's kind and exact payload. The
 * unique_ptr owners free every package through DeleteOrderPackage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/CommandOrders.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ThingInfo.h"

namespace {

using InfoOwner = std::unique_ptr<ThingInfo, tObjectDestroyer>;
using PackageOwner = std::unique_ptr<COrderPackage, decltype(&DeleteOrderPackage)>;

// Payload layouts of the order kinds: little-endian words and flag bytes.
std::string Word(int32_t value) {
  std::string bytes(4, '\0');
  // Writes the lowest byte first; for example 1002 becomes 0xEA, 0x03, 0, 0, and -1 becomes four
  // 0xFF bytes.
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<size_t>(i)] =
        static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  }
  return bytes;
}
std::string Flag(bool value) {
  // One byte: 1 for true, 0 for false.
  return std::string(1, value ? '\1' : '\0');
}
std::string OnThing(int32_t player, int32_t thing, bool a, bool b) {
  // 10 bytes: player word, thing word, then the two flags.
  return Word(player) + Word(thing) + Flag(a) + Flag(b);
}
std::string OnCell(int32_t player, int32_t x, int32_t y, bool a, bool b) {
  // 14 bytes: player, x and y words, then the two flags.
  return Word(player) + Word(x) + Word(y) + Flag(a) + Flag(b);
}
std::string Plain(int32_t player, bool a, bool b) {
  // 6 bytes: the player word and the two flags.
  return Word(player) + Flag(a) + Flag(b);
}

std::string PayloadOf(const COrderPackage& package) {
  // Copies exactly Length bytes, so embedded zero bytes are kept and compared.
  return std::string(reinterpret_cast<const char*>(package.Data.get()),
                     static_cast<size_t>(package.Length));
}

// Player 2, so these payloads differ from the player 3 cases of command 12.
constexpr int32_t kPlayer = 2;
constexpr int32_t kTarget = 17;  // the target's thing id; it stands on cell (5, 6)
constexpr int32_t kCellX = 40;   // the clicked cell
constexpr int32_t kCellY = 30;
// Appears in a payload only through command 14, in the place of the y word; command 15 puts 0
// there instead.
constexpr int32_t kAmount = 9;

// withTarget passes the target or null; a and b are passed as the click's flags; kind is the
// expected package kind, 0 when the builder must return null.
struct CommandCase {
  int32_t command;
  bool withTarget;
  const char* targetKind;  // "Unit" or null for a plain thing
  bool a, b;
  int32_t player;
  int16_t kind;  // 0: nothing is built
  std::string payload;
};

class CommandOrder : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandOrder, BuildsItsOrderWithItsArguments) {
  const CommandCase& test = GetParam();
  InfoOwner target(CreateThingInfo(5, 6, 0, 0, 1, test.targetKind));
  // Tid is set after creation so that every payload naming the target carries kTarget.
  target->Tid = kTarget;
  PackageOwner package(
      BuildCommandOrder(test.command, test.player, test.withTarget ? target.get() : nullptr, kCellX,
                        kCellY, test.a, test.b, kAmount),
      &DeleteOrderPackage);
  // Commands 0, 24 and -1 build nothing, and neither does command 18 with a unit target.
  if (test.kind == 0) {
    EXPECT_EQ(package, nullptr);
    return;
  }
  ASSERT_NE(package, nullptr);
  // Kinds are not one per command: commands 3 and 22 both give kind 8, and command 12 gives 11
  // with a target and otherwise 59 for player 2 or 54 for player 3.
  EXPECT_EQ(package->Kind, test.kind);
  // The flags are not always passed through: command 1 forces b true, commands 9, 10 and 22 turn
  // (true, true) into (true, false), command 21 sends (false, false), and command 11 writes the
  // target's cell when given, else the clicked cell.
  EXPECT_EQ(PayloadOf(*package), test.payload);
}

// Commands, the builder each reaches (by its order kind) and the payload;
// a and b are the click's two flags.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CommandOrder,
    testing::Values(
        CommandCase{1, true, "Unit", false, true, kPlayer, 3,
                    OnThing(kPlayer, kTarget, false, true)},
        CommandCase{1, true, "Unit", true, false, kPlayer, 3,
                    OnThing(kPlayer, kTarget, true, true)},
        CommandCase{2, true, "Unit", true, false, kPlayer, 7,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{3, true, "Unit", false, false, kPlayer, 8,
                    OnThing(kPlayer, kTarget, false, true)},
        CommandCase{3, true, nullptr, true, true, kPlayer, 8,
                    OnThing(kPlayer, kTarget, true, true)},
        CommandCase{3, true, nullptr, true, false, kPlayer, 8,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{4, true, nullptr, false, true, kPlayer, 10,
                    OnThing(kPlayer, kTarget, false, true)},
        CommandCase{5, true, nullptr, true, true, kPlayer, 15,
                    OnThing(kPlayer, kTarget, true, true)},
        CommandCase{6, true, nullptr, false, false, kPlayer, 15,
                    OnThing(kPlayer, kTarget, false, false)},
        CommandCase{7, true, "Unit", true, false, kPlayer, 9,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{8, false, nullptr, true, true, kPlayer, 18, Plain(kPlayer, true, false)},
        CommandCase{9, true, nullptr, true, true, kPlayer, 20,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{10, true, "Unit", true, true, kPlayer, 24,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{11, true, nullptr, true, false, kPlayer, 22,
                    OnCell(kPlayer, 5, 6, true, false)},
        CommandCase{11, false, nullptr, false, true, kPlayer, 22,
                    OnCell(kPlayer, kCellX, kCellY, false, true)},
        CommandCase{12, true, "Unit", true, true, kPlayer, 11,
                    OnThing(kPlayer, kTarget, true, true)},
        CommandCase{12, false, nullptr, true, false, kPlayer, 59,
                    OnCell(kPlayer, kCellX, kCellY, true, false)},
        CommandCase{12, false, nullptr, true, false, 3, 54, OnCell(3, kCellX, kCellY, true, false)},
        CommandCase{12, true, "Unit", false, false, 3, 11, OnThing(3, kTarget, false, false)},
        CommandCase{13, true, nullptr, true, false, kPlayer, 14,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{14, true, nullptr, true, true, kPlayer, 19,
                    OnCell(kPlayer, kTarget, kAmount, true, false)},
        CommandCase{15, true, nullptr, true, true, kPlayer, 19,
                    OnCell(kPlayer, kTarget, 0, true, false)},
        CommandCase{16, true, nullptr, false, true, kPlayer, 21,
                    OnThing(kPlayer, kTarget, false, true)},
        CommandCase{17, false, nullptr, true, true, kPlayer, 26, Plain(kPlayer, true, false)},
        CommandCase{18, true, "Unit", true, true, kPlayer, 0, ""},
        CommandCase{19, true, nullptr, false, false, kPlayer, 14,
                    OnThing(kPlayer, kTarget, false, false)},
        CommandCase{20, true, nullptr, true, false, kPlayer, 17,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{20, false, nullptr, false, true, kPlayer, 17, OnThing(kPlayer, 0, false, true)},
        CommandCase{21, true, "UnitLeader", true, true, kPlayer, 28,
                    OnThing(kPlayer, kTarget, false, false)},
        CommandCase{22, true, "Unit", true, true, kPlayer, 8,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{23, true, nullptr, true, false, kPlayer, 60,
                    OnThing(kPlayer, kTarget, true, false)},
        CommandCase{0, true, "Unit", true, true, kPlayer, 0, ""},
        CommandCase{24, true, "Unit", true, true, kPlayer, 0, ""},
        CommandCase{-1, false, nullptr, false, false, kPlayer, 0, ""}));

// builds says whether both builders make a package for the mode; add and select are the two flags
// expected in their payloads.
struct ModeCase {
  int32_t mode;
  bool builds;
  bool add, select;
};

class SelectionMode : public testing::TestWithParam<ModeCase> {};

TEST_P(SelectionMode, GivesTheFlagsOfItsMode) {
  const ModeCase& test = GetParam();
  PackageOwner single(BuildSelectionOrder(kPlayer, kTarget, test.mode), &DeleteOrderPackage);
  // The group number 255 is written as a single byte, unlike the player word.
  PackageOwner group(BuildGroupSelectionOrder(kPlayer, 255, test.mode), &DeleteOrderPackage);
  if (!test.builds) {
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(group, nullptr);
    return;
  }
  ASSERT_NE(single, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(single->Kind, 3);
  EXPECT_EQ(PayloadOf(*single), OnThing(kPlayer, kTarget, test.add, test.select));
  EXPECT_EQ(group->Kind, 4);
  // 7 bytes: player word, one group byte (0xFF here), then add and select.
  EXPECT_EQ(PayloadOf(*group),
            Word(kPlayer) + std::string(1, '\xFF') + Flag(test.add) + Flag(test.select));
}

// Mode 0 gives (false, true), mode 1 (true, true) and mode 2 (true, false), which match a plain,
// Shift and Control click in ClickTest; modes 3 and -1 build nothing.
INSTANTIATE_TEST_SUITE_P(Modes, SelectionMode,
                         testing::Values(ModeCase{0, true, false, true},
                                         ModeCase{1, true, true, true},
                                         ModeCase{2, true, true, false},
                                         ModeCase{3, false, false, false},
                                         ModeCase{-1, false, false, false}));

}  // namespace
