// The in-game menu on the sample data, as a player meets it: Escape in a
// level shows the menu's plate whole, its title and hold line readable
// with the level's objectives laid over it, and no key colour anywhere;
// the objectives are the level's own, in words, ticked once reached.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "SampleProgram.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/YLThing.h"
#include "game/menus/YGMenuTables.h"
#include "runtime/Graphics.h"
#include "support/FramePictures.h"
#include "tools/yobdata/Drawings.h"

namespace {

using namespace yobdata_testing;

// The in-game header's mask as the data tool draws it.
Picture InGameHeaderMask() {
  Drawings drawings;
  std::string failure;
  EXPECT_TRUE(drawings.Open(failure)) << failure;
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind == manifest::Kind::Alpha && entry.name == "mnihead") {
      return drawings.DrawMask(entry);
    }
  }
  ADD_FAILURE() << "no mask mnihead";
  return Picture(1, 1);
}

// The row picture of a level's objective as the data tool draws it.
Picture ObjectiveRowPicture(int32_t levelNumber, int32_t objective) {
  Drawings drawings;
  std::string failure;
  EXPECT_TRUE(drawings.Open(failure)) << failure;
  char name[16];
  std::snprintf(name, sizeof name, "mno%02d%02d", static_cast<int>(levelNumber), static_cast<int>(objective));
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.name == name) {
      return drawings.Draw(entry);
    }
  }
  ADD_FAILURE() << "no picture " << name;
  return Picture(1, 1);
}

// A season level with another way to win beside its money goal: the gang
// in the parked car.
constexpr size_t kCarLevelIndex = 2;

// Escape shows the level's objectives, each row's words as the data tool
// drew them, none of them ticked before it is reached.
TEST_F(SampleProgram, EscapeInALevelListsItsObjectivesInWords) {
  ASSERT_TRUE(StartProgram(true));
  ASSERT_TRUE(SkipToStartUpPage());
  const levels::SampleLevel& level = levels::SampleLevels()[kCarLevelIndex];
  ASSERT_EQ(level.objectives.size(), 3u);
  MenuLevel->GameMode = static_cast<int32_t>(kCarLevelIndex);
  ASSERT_TRUE(PlayLevel(level));
  Frames(4);
  Send({platform::MessageKind::MouseMove, 0, kScreenWidth - 40, kScreenHeight - 40, 0});
  Key(kEscape);
  ASSERT_TRUE(PulseUntilPage(8, 40));

  const tMenuLayout layout = MenuLayoutForWidth(kScreenWidth);
  const platform::testing::PresentedFrame presented = platform::testing::LastPresentedFrame();
  for (int32_t objective = 0; objective < static_cast<int32_t>(level.objectives.size()); ++objective) {
    ASSERT_NE(MenuLevel->ObjectiveLabels[objective], nullptr) << objective;
    EXPECT_EQ(MenuLevel->ObjectiveTicks[objective], nullptr) << objective;
    const Picture row = ObjectiveRowPicture(static_cast<int32_t>(kCarLevelIndex) + 1, objective);
    const uint32_t ground = row.At(0, 0);
    const int32_t left = kObjectivesLeft + layout.Left;
    const int32_t top = kObjectiveTop + objective * kObjectiveHeight + layout.Top;
    int32_t inked = 0;
    int32_t missing = 0;
    for (int32_t y = 0; y < row.Height(); ++y) {
      for (int32_t x = 0; x < row.Width(); ++x) {
        if (row.At(x, y) == ground) {
          continue;
        }
        ++inked;
        missing += (platform::testing::PresentedPixel(presented, left + x, top + y) & 0xFFFFFF) != row.At(x, y);
      }
    }
    EXPECT_GT(inked, 200) << objective;
    EXPECT_EQ(missing, 0) << "of " << inked << " inked pixels of objective " << objective;
  }
  EXPECT_EQ(MenuLevel->ObjectiveLabels[level.objectives.size()], nullptr);
}

// Making the money the level asks for ticks its money goal.
TEST_F(SampleProgram, MakingTheMoneyTicksTheMoneyGoal) {
  ASSERT_TRUE(StartProgram(true));
  ASSERT_TRUE(SkipToStartUpPage());
  const levels::SampleLevel& level = levels::SampleLevels()[kCarLevelIndex];
  MenuLevel->GameMode = static_cast<int32_t>(kCarLevelIndex);
  ASSERT_TRUE(PlayLevel(level));
  Frames(4);
  ASSERT_EQ(MenuLevel->ReportValues[levels::kMoneyObjective], 0);
  CPlayer* player = YLThing::GetLogic()->GetPlayer(levels::kHumanPlayer);
  ASSERT_NE(player, nullptr);
  player->SetParam(ParamMoney, level.win.value + 1);
  for (int32_t pulse = 0; pulse < 200 && MenuLevel->ReportValues[levels::kMoneyObjective] != 1; ++pulse) {
    Pulse();
  }
  EXPECT_EQ(MenuLevel->ReportValues[levels::kMoneyObjective], 1);
  EXPECT_EQ(MenuLevel->ReportValues[levels::kOtherWinObjective], 0);
}

// Every pixel the header's mask inks fully (its rim, lines and words) shows
// on the screen as the header draws it: nothing the menu lays over the
// header, the objectives' title and rows among it, hides any of it.
TEST_F(SampleProgram, EscapeInALevelShowsTheInGameMenuPlateUncovered) {
  ASSERT_TRUE(StartProgram(true));
  ASSERT_TRUE(SkipToStartUpPage());
  ASSERT_TRUE(PlayLevel(levels::SampleLevels()[1]));
  Frames(2);
  // The level has reported as many objectives as the plate keeps clear of
  // its title, the first of them reached.
  constexpr int32_t kObjectivesReported = 9;
  for (int32_t objective = 0; objective < kObjectivesReported; ++objective) {
    MenuLevel->SetReportValue(objective, objective == 0 ? 1 : 0);
  }
  // The pointer rests off the plate.
  Send({platform::MessageKind::MouseMove, 0, kScreenWidth - 40, kScreenHeight - 40, 0});
  Key(kEscape);
  ASSERT_TRUE(PulseUntilPage(8, 40));
  for (int32_t objective = 0; objective < kObjectivesReported; ++objective) {
    ASSERT_NE(MenuLevel->ObjectiveLabels[objective], nullptr) << objective;
  }

  LumoSprite* header = MenuLevel->Headers[HeaderHome];
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(header->Animating);
  ASSERT_NE(header->SequenceList, nullptr);
  auto* frame = static_cast<LumoSequenceNode*>(header->SequenceList->first);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->Graphic(), nullptr);
  GraphicHandle drawn = frame->Graphic()->Graphic();
  ASSERT_NE(drawn, nullptr);

  const Picture mask = InGameHeaderMask();
  const tMenuLayout layout = MenuLayoutForWidth(kScreenWidth);
  const int32_t left = kHeaderLeft + layout.Left;
  const int32_t top = kHeaderTop + layout.Top;
  const platform::testing::PresentedFrame presented = platform::testing::LastPresentedFrame();
  ASSERT_GE(presented.width, left + mask.Width());
  ASSERT_GE(presented.height, top + mask.Height());
  int32_t inked = 0;
  int32_t hidden = 0;
  std::string firstHidden;
  for (int32_t y = 0; y < mask.Height(); ++y) {
    for (int32_t x = 0; x < mask.Width(); ++x) {
      if ((mask.At(x, y) & 0xFF) != 0xFF) {
        continue;
      }
      ++inked;
      if (platform::testing::PresentedPixel(presented, left + x, top + y) != GetGraphicPixel(drawn, x, y) &&
          hidden++ == 0) {
        firstHidden = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(hidden, 0) << "of " << inked << " inked pixels of the plate, first at " << firstHidden;
  EXPECT_EQ(testing_support::FindKeyColour(testing_support::PresentedPicture()).count, 0);
}

}  // namespace
