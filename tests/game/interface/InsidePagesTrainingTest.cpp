/*
 * Tests the pub's inside page on the training level while the tutorial's gates are closed. SetUp
 * registers the page's pictures and fonts, then runs the tutorial setup. It saves the static
 * YGTutorial::Gates array and checks that the pub gates are shut. It then gives player 1 money and
 * opens the pub's inside page. TearDown puts the saved gates back, so gates opened in one test do
 * not carry into the next. The file-level sliderQuestions vector is shared state, filled by
 * SliderListener and cleared around every test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "InsidePageFixture.h"
#include "TutorialFixture.h"
#include "game/YGThing.h"
#include "game/interface/YGBeerSlider.h"
#include "game/interface/YGInfoBackButton.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPubInternals.h"
#include "game/interface/YGPubIcon.h"
#include "game/interface/YGPubRoundBell.h"
#include "game/interface/YGTCondition.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "platform/Message.h"

namespace interface_testing {
namespace {

// The beer-slider questions the script's conditions hear.
std::vector<std::pair<int32_t, int32_t>> sliderQuestions;

// A script condition that records each beer-slider question it hears into sliderQuestions, so a
// test can read back what the page asked.
class SliderListener : public YGTCondition {
 public:
  const char* GetClassName() const override { return "SliderListener"; }
  void OnBeerSlider(int32_t first, int32_t second) override { sliderQuestions.emplace_back(first, second); }
};

// The pub's inside page on the training level, whose script keeps the
// pub controls' and the back button's gates closed.
class InsidePagesInTraining : public TutorialTest {
 protected:
  void SetUp() override {
    AddInsidePagePictures(
        [this](const std::string& name, int32_t width, int32_t height, const sRGB& colour) {
          AddPicture(name, width, height, colour);
        },
        [this](const std::string& name, uint32_t first, uint32_t last, const sRGB& colour) {
          AddFont(name, first, last, colour);
        });
    sliderQuestions.clear();
    TutorialTest::SetUp();
    std::copy(std::begin(YGTutorial::Gates), std::end(YGTutorial::Gates), savedGates.begin());
    ASSERT_NE(InfoPanel, nullptr);
    // Every gate from kGateBeerSlider through kGateInfoBack, inclusive, must start closed;
    // streaming the index names the gate that failed.
    for (int32_t gate = YGTutorial::kGateBeerSlider; gate <= YGTutorial::kGateInfoBack; ++gate) {
      ASSERT_FALSE(YGTutorial::Gates[gate]) << gate;
    }
    CheetPlayerParam(1, ParamMoney, 50000);
    InfoPanel->ShowThing(Thing(kPub), true);
    InfoPanel->ShowSelection();
    // One frame lets the panel switch to the inside page before the page checks below.
    Frames(1);
    ASSERT_NE(Page(), nullptr);
    ASSERT_EQ(InfoPanel->GetCurrentPage(), Page());
  }
  void TearDown() override {
    std::copy(savedGates.begin(), savedGates.end(), std::begin(YGTutorial::Gates));
    sliderQuestions.clear();
    TutorialTest::TearDown();
  }
  // Yields null when the kPubInternals page is not a YGInfoPubInternals, which SetUp's ASSERT_NE
  // turns into a failure.
  static YGInfoPubInternals* Page() {
    return dynamic_cast<YGInfoPubInternals*>(InfoPanel->Page(YGInfoPanel::kPubInternals));
  }
  void Click(const LumoSprite* item) {
    // Item coordinates are relative to the panel, so the panel's corner is added; the click lands
    // 2 pixels inside the item's top-left corner.
    LeftClick(InfoPanel->Left + item->Left + 2, InfoPanel->Top + item->Top + 2);
    Frames(InsidePageTest::kClickFrames);
  }

  std::array<bool, YGTutorial::kGateCount> savedGates{};
};

TEST_F(InsidePagesInTraining, AClosedBackGateKeepsTheInsidePage) {
  // The same click is tried with the back gate closed and then open: only the open gate leaves the
  // inside page, and the subject stays the pub.
  Click(Page()->BackButton);
  Frames(1);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), Page());
  YGTutorial::Gates[YGTutorial::kGateInfoBack] = true;
  Click(Page()->BackButton);
  Frames(1);
  EXPECT_NE(InfoPanel->GetCurrentPage(), Page());
  EXPECT_EQ(InfoPanel->Subject, Thing(kPub));
}

TEST_F(InsidePagesInTraining, ARebuildAsksTheSliderGateWithThePubsPrice) {
  std::vector<YGTStep*> steps = Tutorial->RunningSteps();
  ASSERT_FALSE(steps.empty());
  // Appending the listener to the first running step lets it hear the slider question the page
  // asks when ShowSelection rebuilds it.
  steps.front()->Append(new SliderListener);
  Thing(kPub)->ShopCounter = 150;
  InfoPanel->ShowSelection();
  Frames(1);
  ASSERT_FALSE(sliderQuestions.empty());
  EXPECT_EQ(sliderQuestions.back(), std::make_pair(ids[kPub], 150));
  // The slider shows the price although the gate is closed.
  EXPECT_EQ(Page()->Slider->Steps, 3);
}

TEST_F(InsidePagesInTraining, ClosedGatesRefuseTheIconTheRecruitButtonAndTheBell) {
  Click(Page()->Icons[0]);
  EXPECT_EQ(Page()->UnitType, 0);
  // Five HCRatjes and unit type 1 enable the recruit button and the bell. TakeOrders first drains
  // pending orders, so the later empty check sees only orders from these two clicks.
  dynamic_cast<PubInfo*>(Thing(kPub)->Info)->HCRatjes = 5;
  Page()->SetUnitType(1);
  Frames(1);
  ASSERT_TRUE(Page()->BuyButton->Enabled);
  ASSERT_TRUE(Page()->Bell->Enabled);
  TakeOrders();
  Click(Page()->BuyButton);
  Click(Page()->Bell);
  EXPECT_TRUE(TakeOrders().empty());
  YGTutorial::Gates[YGTutorial::kGatePubIcon] = true;
  // With the icon gate open, clicking the second icon is accepted and the unit type becomes 2.
  Click(Page()->Icons[1]);
  EXPECT_EQ(Page()->UnitType, 2);
}

}  // namespace
}  // namespace interface_testing
