/*
 * Drives the in-game cheat box through the level's key handler and checks what each cheat word
 * does to units, players and the tip counter. CheatBoxGame places two selected own rats and an
 * enemy rat, then rests the pointer on a target cell. Its helpers read unit records and find the
 * local player's units on a cell. Each Cheat case may prepare some state first, then types the
 * word at its index in YGCheat::kWords, expects the box text to be emptied, and runs its own
 * check. The other tests cover the box's start state, the level sound each word plays, letters
 * typed without Control, and letters typed before a word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGCheat.h"
#include "game/YGLevel.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/UnitInfo.h"

namespace input_testing {
namespace {

// The modifier value sent with every letter in Type; LettersWithoutControlAreNotCollected sends 0
// instead, and then nothing is collected.
constexpr uint32_t kControl = 8;
// The map cell under the pointer when a cheat runs.
constexpr int32_t kTargetX = 60;
constexpr int32_t kTargetY = 110;

// Two own rats, both selected, and a rat of player 2; the pointer rests on
// cell (60, 110).
class CheatBoxGame : public InputTest {
 public:
  void SetUp() override {
    InputTest::SetUp();
    // ids follows this placement order, so RatRecord(0) and RatRecord(1) are own rats and
    // RatRecord(2) is player 2's rat, which the checks rely on.
    Play({{"UnitRat", 52, 102}, {"UnitRat", 54, 102}, {"UnitRat", 56, 104, 2}});
    // Mode 0 makes the first rat the only selection and mode 1 adds the second to it, matching the
    // add and select flags of the selection modes that CommandOrdersTest checks.
    Level()->SendSelectionOrder(ViewOf(ids[0]), 0);
    Level()->SendSelectionOrder(ViewOf(ids[1]), 1);
    // The selections are asserted only after a frame has run.
    Frames(1);
    ASSERT_TRUE(ViewOf(ids[0])->IsSelected());
    ASSERT_TRUE(ViewOf(ids[1])->IsSelected());
    int32_t x = 0;
    int32_t y = 0;
    // Converts the target map cell to screen coordinates so the pointer rests on it; cheats that
    // act at the pointer then use kTargetX, kTargetY.
    ScreenPointOf(kTargetX, kTargetY, x, y);
    MouseTo(x, y);
  }
  // Types the word with Control held, as the player does.
  void Type(const std::string& word) {
    for (char letter : word) {
      // Letters are sent in upper case because the box collects only capital letters (see
      // CheatKeysTest), so lower-case input such as "qqz" still matches.
      Level()->OnGameKey(std::toupper(static_cast<unsigned char>(letter)), kControl, true);
    }
  }
  // Indices follow the placement order in SetUp; the record is reached through the view's Info, so
  // changes made here are what the cheats read.
  UnitInfo& RatRecord(size_t index) const { return *ViewOf(ids[index])->Info->AsUnitInfo(); }
  // The views of the local player's units standing on a cell.
  std::vector<YGThing*> UnitsAt(int32_t x, int32_t y) const {
    std::vector<YGThing*> found;
    // Skips null entries, then keeps units of player 1 whose record sits exactly on (x, y); the
    // enemy's units are never counted.
    for (YGThing* view : Level()->Things) {
      if (view != nullptr && view->Info->IsUnit() && view->Info->X == x && view->Info->Y == y &&
          view->Info->Owner == 1) {
        found.push_back(view);
      }
    }
    return found;
  }
  int32_t OwnUnitCount() const {
    int32_t count = 0;
    for (YGThing* view : Level()->Things) {
      // The two placed rats are part of this count, which is why the checks expect 2 plus the
      // number of made units.
      count += view != nullptr && view->Info->IsUnit() && view->Info->Owner == 1 ? 1 : 0;
    }
    return count;
  }
  // The unit of the kind made on the cell at an offset from the target,
  // facing that way.
  void ExpectMade(const char* kind, int32_t dx, int32_t dy, int32_t facing) const {
    const std::vector<YGThing*> there = UnitsAt(kTargetX + dx, kTargetY + dy);
    // Exactly one own unit must stand on the cell, so a missing unit or two stacked units fail
    // here before the kind and facing are compared.
    ASSERT_EQ(there.size(), 1u) << kind << " at " << dx << "," << dy;
    EXPECT_STREQ(there[0]->GetShortName(), kind) << dx << "," << dy;
    EXPECT_EQ(there[0]->Info->GetFacing(), facing) << kind << " at " << dx << "," << dy;
  }
};

// index picks the word in YGCheat::kWords; before, when set, prepares state that the cheat should
// change; check asserts the result.
struct CheatCase {
  int32_t index;
  std::function<void(CheatBoxGame&)> before;
  std::function<void(CheatBoxGame&)> check;
};

class Cheat : public CheatBoxGame, public testing::WithParamInterface<CheatCase> {};

TEST_P(Cheat, HasItsEffectInTheGame) {
  const CheatCase& test = GetParam();
  if (test.before) {
    test.before(*this);
  }
  Type(YGCheat::kWords[test.index]);
  // An empty text shows that the word was taken out of the box once it ran.
  EXPECT_STREQ(CheatBox->Text, "");
  test.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    CheatBox, Cheat,
    testing::Values(
        CheatCase{0, nullptr, [](CheatBoxGame&) { EXPECT_EQ(GetPlayerParam(1, 1), 454338); }},
        CheatCase{1, nullptr,
                  [](CheatBoxGame& game) {
                    // Nine units fill the target cell and its eight neighbours. Going round from
                    // (-1,-1) through (-1,0), (-1,1), (0,1), (1,1), (1,0) and (1,-1) to (0,-1),
                    // the expected facing counts down from 7 to 0, and the centre unit faces 0.
                    EXPECT_EQ(game.OwnUnitCount(), 2 + 9);
                    game.ExpectMade("UnitLeader", 0, 0, 0);
                    game.ExpectMade("UnitRozav", -1, -1, 7);
                    game.ExpectMade("UnitBiker", -1, 0, 6);
                    game.ExpectMade("UnitRat", -1, 1, 5);
                    game.ExpectMade("UnitRaver", 0, 1, 4);
                    game.ExpectMade("UnitYobbozer", 1, 1, 3);
                    game.ExpectMade("UnitRat", 1, 0, 2);
                    game.ExpectMade("UnitRaver", 1, -1, 1);
                    game.ExpectMade("UnitYobbozer", 0, -1, 0);
                  }},
        CheatCase{2, nullptr,
                  [](CheatBoxGame& game) {
                    // The 21 made units fill the 5x5 square around the target except its four
                    // corners (25 - 4).
                    EXPECT_EQ(game.OwnUnitCount(), 2 + 21);
                    std::set<float> loyalties;
                    for (int32_t dx = -2; dx <= 2; ++dx) {
                      for (int32_t dy = -2; dy <= 2; ++dy) {
                        // A corner has both offsets at -2 or 2; these cells must stay empty.
                        const bool corner = (dx == -2 || dx == 2) && (dy == -2 || dy == 2);
                        const std::vector<YGThing*> there =
                            game.UnitsAt(kTargetX + dx, kTargetY + dy);
                        ASSERT_EQ(there.size(), corner ? 0u : 1u) << dx << "," << dy;
                        if (!corner) {
                          loyalties.insert(there[0]->Info->AsUnitInfo()->Loyalty);
                        }
                      }
                    }
                    // The set drops equal values, so 21 entries means no two made units share a
                    // loyalty.
                    EXPECT_EQ(loyalties.size(), 21u) << "each unit has its own loyalty";
                    // The three middle cells of the left edge hold chicks facing 6, and those of
                    // the right edge hold suits facing 2.
                    for (int32_t dy = -1; dy <= 1; ++dy) {
                      game.ExpectMade("UnitChick", -2, dy, 6);
                      game.ExpectMade("UnitSuit", 2, dy, 2);
                    }
                    game.ExpectMade("UnitLeader", 0, 0, 0);
                  }},
        CheatCase{3,
                  [](CheatBoxGame& game) {
                    // Each rat gets a different stat lowered, so the check shows that both stats
                    // are restored on both rats.
                    game.RatRecord(0).Hp = 0.25f;
                    game.RatRecord(1).Stamina = 0.5f;
                  },
                  [](CheatBoxGame& game) {
                    for (size_t rat : {0u, 1u}) {
                      EXPECT_EQ(game.RatRecord(rat).Hp, 1.0f);
                      EXPECT_EQ(game.RatRecord(rat).Stamina, 1.0f);
                    }
                  }},
        CheatCase{4, nullptr,
                  [](CheatBoxGame& game) {
                    EXPECT_EQ(game.RatRecord(0).Armor, 1.0f);
                    EXPECT_EQ(game.RatRecord(1).Armor, 1.0f);
                    // Only the selected rats change; the enemy's rat is left as it was.
                    EXPECT_NE(game.RatRecord(2).Armor, 1.0f) << "the enemy's rat is not selected";
                  }},
        CheatCase{5, [](CheatBoxGame& game) { game.RatRecord(0).Cons = 0.125f; },
                  [](CheatBoxGame& game) { EXPECT_EQ(game.RatRecord(0).Cons, 1.0f); }},
        CheatCase{6, nullptr,
                  [](CheatBoxGame& game) {
                    EXPECT_EQ(game.RatRecord(0).Hp, 0.0f);
                    EXPECT_EQ(game.RatRecord(0).Stamina, 0.0f);
                    EXPECT_EQ(game.RatRecord(1).Hp, 0.0f);
                  }},
        CheatCase{7, nullptr,
                  [](CheatBoxGame& game) {
                    EXPECT_EQ(game.RatRecord(0).Weapon, 3);
                    EXPECT_EQ(game.RatRecord(0).Ammo, 100);
                    EXPECT_EQ(game.RatRecord(1).Ammo, 100);
                  }},
        CheatCase{8,
                  [](CheatBoxGame& game) {
                    // Non-zero starting values make the clearing to 0 observable.
                    game.RatRecord(0).Beer = 0.5f;
                    game.RatRecord(1).Dope = 0.75f;
                  },
                  [](CheatBoxGame& game) {
                    EXPECT_EQ(game.RatRecord(0).Beer, 0.0f);
                    EXPECT_EQ(game.RatRecord(1).Dope, 0.0f);
                  }},
        CheatCase{9, nullptr,
                  [](CheatBoxGame& game) {
                    // The first rat on the target cell, the second on the
                    // first free cell of the ring around it.
                    EXPECT_EQ(game.RatRecord(0).X, kTargetX);
                    EXPECT_EQ(game.RatRecord(0).Y, kTargetY);
                    EXPECT_EQ(game.RatRecord(1).X, kTargetX - 1);
                    EXPECT_EQ(game.RatRecord(1).Y, kTargetY - 1);
                    EXPECT_EQ(game.RatRecord(2).X, 56) << "the enemy's rat stays";
                  }},
        CheatCase{10, [](CheatBoxGame&) { LevelLoader->LocalPlayer = 3; },
                  [](CheatBoxGame&) { EXPECT_EQ(LevelLoader->LocalPlayer, 1); }},
        CheatCase{11, nullptr,
                  [](CheatBoxGame&) {
                    EXPECT_EQ(LevelLoader->LocalPlayer, 2);
                    EXPECT_EQ(Game->LocalPlayer, 2);
                    // Both values are set back to 1 after the check, so the rest of the test runs
                    // as the player whose units the fixture placed.
                    LevelLoader->LocalPlayer = Game->LocalPlayer = 1;
                  }},
        CheatCase{12, nullptr,
                  [](CheatBoxGame&) {
                    EXPECT_EQ(LevelLoader->LocalPlayer, 3);
                    LevelLoader->LocalPlayer = Game->LocalPlayer = 1;
                  }},
        CheatCase{13, nullptr, [](CheatBoxGame&) { EXPECT_EQ(GetPlayerParam(1, 14), 1); }},
        CheatCase{14, nullptr, [](CheatBoxGame&) { EXPECT_EQ(GetPlayerParam(1, 14), 0); }},
        CheatCase{15, nullptr, [](CheatBoxGame&) { EXPECT_EQ(CheatBox->TipCounter, 1); }},
        CheatCase{16, [](CheatBoxGame&) { CheatBox->TipCounter = 5; },
                  [](CheatBoxGame&) { EXPECT_EQ(CheatBox->TipCounter, 5); }},
        CheatCase{17, [](CheatBoxGame&) { CheatBox->TipCounter = 5; },
                  [](CheatBoxGame&) { EXPECT_EQ(CheatBox->TipCounter, 0); }}));

TEST_F(CheatBoxGame, TheBoxIsMadeEnabledOnTheGameScreen) {
  ASSERT_NE(CheatBox, nullptr);
  // The tip cheats (15 to 17) count from this start state.
  EXPECT_EQ(CheatBox->Enabled, 1);
  EXPECT_EQ(CheatBox->Left, 10);
  EXPECT_EQ(CheatBox->TipCounter, 0);
}

TEST_F(CheatBoxGame, ACheatPlaysTheLevelSoundOfItsWordWhenThereIsOne) {
  ASSERT_NE(LevelLoader->InterfaceSounds, nullptr);
  // The sound is looked up in the level's interface sound list by the same name as the word.
  auto* sound = dynamic_cast<LumoSoundNode*>(LevelLoader->InterfaceSounds->FindByName("qqz"));
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->IsPlaying());
  Type("vvk");  // no sound of that name
  EXPECT_FALSE(sound->IsPlaying());
  Type("qqz");
  EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(CheatBoxGame, LettersWithoutControlAreNotCollected) {
  for (char letter : std::string("QQZ")) {
    // Letters sent with modifier 0 are ignored: the text stays empty and no tip cheat runs.
    Level()->OnGameKey(letter, 0, true);
  }
  EXPECT_STREQ(CheatBox->Text, "");
  EXPECT_EQ(CheatBox->TipCounter, 0);
}

TEST_F(CheatBoxGame, LettersTypedBeforeAWordStillRunIt) {
  // The leading letters do not stop the trailing "qqz" from matching and running once.
  Type("ratsqqz");
  EXPECT_EQ(CheatBox->TipCounter, 1);
}

}  // namespace
}  // namespace input_testing
