/*
 * Checks the pub's inside page of the info panel: first the arithmetic behind the recruit counts
 * and the beer slider, then the page's controls driven by clicks. The PubControls fixture stocks
 * the pub with recruits of three types and opens its page. Each test then changes money, stock or
 * price, runs Frames so the page refreshes, and clicks. TakeOrders drains the orders the clicks
 * sent, so a test drains once before the press it checks. Tests wait two frames before reading an
 * order's effect on money or stock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InsidePageFixture.h"
#include "game/YGThing.h"
#include "game/interface/YGBeerSlider.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPubInternals.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGPubIcon.h"
#include "game/interface/YGPubRoundBell.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"

namespace interface_testing {
namespace {

using input_testing::Delivered;

// ---- What the controls compute ----

TEST(RecruitCount, TwoDigitsUpTo99AndThen99Plus) {
  // Two digits with a leading zero up to 99; from 100 on, the text is capped at "99+".
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}, {100, "99+"}, {255, "99+"}};
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(YGPubIcon::CountText(count), text) << count;
  }
}

TEST(BeerSliderSteps, TenPositionsMakeAStepRoundedToTheNearest) {
  // The cases fit steps = (position + 5) / 10 + 1: 14 gives 19 / 10 + 1 = 2, while 15 gives 3.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 1}, {4, 1}, {5, 2}, {14, 2}, {15, 3}, {90, 10}};
  for (const auto& [position, steps] : cases) {
    EXPECT_EQ(YGBeerSlider::StepsAt(position), steps) << position;
  }
}

TEST(BeerSliderSteps, AnAmountIsHeldBetweenOneStepAndTheMaximumPlusOne) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {{-100, 1}, {0, 1}, {49, 1}, {50, 1}, {149, 2},
                                                          {200, 4},  {500, 10}, {900, 10}};
  for (const auto& [amount, steps] : cases) {
    // Amounts are cut down to whole steps of 50 and held in 1..maximum+1: 149 gives 2, 49 and
    // below give 1, and with maximum 9 anything from 500 up gives 10.
    EXPECT_EQ(YGBeerSlider::StepsFor(amount, 9), steps) << amount;
  }
}

// ---- In the pub ----

class PubControls : public InsidePageTest {
 protected:
  void SetUp() override {
    InsidePageTest::SetUp();
    // The counts cover a single digit, more than 99, and none, for the first three icons.
    Pub().HCRatjes = 7;
    Pub().HCYobbozers = 150;
    Pub().HCGabbers = 0;
    ShowInside(kPub);
    // Every test relies on this page being the current one before it reads its controls.
    ASSERT_EQ(InfoPanel->GetCurrentPage(), Page());
  }
  static YGInfoPubInternals* Page() {
    return dynamic_cast<YGInfoPubInternals*>(InfoPanel->Page(YGInfoPanel::kPubInternals));
  }
  PubInfo& Pub() const { return *dynamic_cast<PubInfo*>(Thing(kPub)->Info); }
  // The icons by unit type: 1, 2, 12, 7, 9.
  static YGPubIcon* Icon(int32_t index) { return Page()->Icons[index]; }
  int32_t PubId() const { return ids[kPub]; }
};

TEST_F(PubControls, ChoosingARecruitIconDisablesItAndShowsTheTypesFigures) {
  EXPECT_TRUE(ItemShown(Page()->NoneChosenCaption));
  EXPECT_FALSE(ItemShown(Page()->BuyButton));
  // Only the chosen icon is disabled; choosing another enables the first again, as the second
  // click shows.
  Click(Icon(0));
  EXPECT_EQ(Page()->UnitType, 1);
  EXPECT_FALSE(Icon(0)->Enabled);
  EXPECT_TRUE(Icon(1)->Enabled);
  EXPECT_FALSE(ItemShown(Page()->NoneChosenCaption));
  EXPECT_EQ(Page()->PriceText.Text(), "$" + std::to_string(GetUnitCost(1)));
  // Damage and armour show as whole percentages, truncated after multiplying by 100.
  EXPECT_EQ(Page()->AttackText.Text(),
            std::to_string(static_cast<int>(GetWeaponHealthDamage(1, 0) * 100.0f)) + "/" +
                std::to_string(static_cast<int>(GetWeaponConsDamage(1, 0) * 100.0f)));
  EXPECT_EQ(Page()->DefenceText.Text(), std::to_string(static_cast<int>(GetUnitArmor(1) * 100.0f)));
  EXPECT_TRUE(ItemShown(Page()->Portrait));
  EXPECT_TRUE(ItemShown(Page()->SpecialLabel));
  Click(Icon(1));
  EXPECT_EQ(Page()->UnitType, 2);
  EXPECT_TRUE(Icon(0)->Enabled);
  EXPECT_FALSE(Icon(1)->Enabled);
}

TEST_F(PubControls, TheIconsCountTheRecruitsLeft) {
  EXPECT_EQ(Icon(0)->CountTextShown, "07");
  EXPECT_EQ(Icon(1)->CountTextShown, "00");
  EXPECT_EQ(Icon(2)->CountTextShown, "99+");
  Pub().HCRatjes = 6;
  // The icon's text changes only on a frame, not at the moment the count changes.
  Frames(1);
  EXPECT_EQ(Icon(0)->CountTextShown, "06");
}

TEST_F(PubControls, TheRecruitButtonNeedsATypeARecruitLeftAndTheMoney) {
  SetMoney(50000);
  Frames(1);
  EXPECT_FALSE(ItemShown(Page()->BuyButton));  // no type chosen
  EXPECT_FALSE(Page()->BuyButton->Enabled);
  Click(Icon(1));  // ravers: none left (the pub gains recruits as time goes by)
  Pub().HCGabbers = 0;
  Frames(1);
  EXPECT_TRUE(ItemShown(Page()->BuyButton));
  EXPECT_FALSE(Page()->BuyButton->Enabled);
  Click(Icon(0));  // rats: seven left
  Frames(1);
  EXPECT_TRUE(Page()->BuyButton->Enabled);
  // One short of the price disables the button; exactly the price enables it.
  SetMoney(GetUnitCost(1) - 1);
  Frames(1);
  EXPECT_FALSE(Page()->BuyButton->Enabled);
  SetMoney(GetUnitCost(1));
  Frames(1);
  EXPECT_TRUE(Page()->BuyButton->Enabled);
}

TEST_F(PubControls, APressThatCannotBuySaysWhy) {
  // The rats' face recruited to the last one, then a face with nobody left,
  // then one the money does not reach.
  Pub().HCRatjes = 1;
  // After one rat, the money left is one short of a type-12 recruit, so the later press on Icon(2)
  // fails on money alone.
  SetMoney(GetUnitCost(1) + GetUnitCost(12) - 1);
  Click(Icon(0));
  Frames(1);
  Click(Page()->BuyButton);
  Frames(2);
  // Two frames let the bought rat leave the pub, so the next press finds none left.
  ASSERT_EQ(Pub().HCRatjes, 0);
  // Drains the first press's order so the checks below see only the refused presses.
  TakeOrders();
  ASSERT_NE(MessageWindow, nullptr);
  // Counted before the first refusal; after two refusals the window must hold just one more page.
  const size_t before = MessageWindow->Pages().size();
  const std::string noneLeft = "Recruit refused: this pub has none of them left, pick another face.";
  const std::string noMoney = "Recruit refused: not enough money, he costs $" + std::to_string(GetUnitCost(12)) + ".";
  Click(Page()->BuyButton);
  EXPECT_TRUE(TakeOrders().empty());
  EXPECT_NE(MessageWindow->FindMessage(noneLeft), nullptr);
  // Pressed again, the line stands anew rather than twice.
  Click(Page()->BuyButton);
  EXPECT_EQ(MessageWindow->Pages().size(), before + 1);
  Click(Icon(2));
  Frames(1);
  Click(Page()->BuyButton);
  EXPECT_TRUE(TakeOrders().empty());
  EXPECT_NE(MessageWindow->FindMessage(noMoney), nullptr);
}

TEST_F(PubControls, ThePressBuysOneRecruit) {
  SetMoney(50000);
  Click(Icon(0));
  Frames(1);
  // Drains earlier orders so the comparison sees the press's order alone.
  TakeOrders();
  Click(Page()->BuyButton);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{Built(GenerateBuyOrder(1, PubId(), 1))});
  Frames(2);
  EXPECT_EQ(GetPlayerParam(1, ParamMoney), 50000 - GetUnitCost(1));
}

TEST_F(PubControls, TheBellNeedsTheBeerPriceAndGivesARound) {
  // The shop counter holds the beer price; money of 150 is below it, so the bell is disabled and a
  // press sends nothing.
  Thing(kPub)->ShopCounter = 200;
  SetMoney(150);
  Frames(1);
  EXPECT_FALSE(Page()->Bell->Enabled);
  TakeOrders();
  Click(Page()->Bell);
  EXPECT_TRUE(TakeOrders().empty());
  SetMoney(250);
  Frames(1);
  EXPECT_TRUE(Page()->Bell->Enabled);
  Click(Page()->Bell);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{Built(GenerateGiveBeerOrder(1, PubId(), 200))});
  Frames(2);
  EXPECT_EQ(GetPlayerParam(1, ParamMoney), 250 - 200);
}

TEST_F(PubControls, TheSliderSetsPricesFrom50To50TimesItsMaximumPlusOne) {
  YGBeerSlider* slider = Page()->Slider;
  // The steps run 0..StepMaximum, each worth 50, so the top price 50 * (StepMaximum + 1) is
  // GetBeerSlider rounded down to a multiple of 50.
  EXPECT_EQ(slider->StepMaximum, GetBeerSlider() / 50 - 1);
  EXPECT_EQ(Page()->BeerPriceText.Text(), "$50");
  int32_t x = 0;
  int32_t y = 0;
  PointOf(slider, x, y);
  // The test takes x - 2 as the track's first pixel, so this is its last.
  const int32_t right = x - 2 + slider->ActualWidth - 1;
  LeftClick(right, y);
  Frames(2);
  EXPECT_EQ(Thing(kPub)->ShopCounter, 50 * (slider->StepMaximum + 1));
  EXPECT_EQ(Page()->BeerPriceText.Text(), "$" + std::to_string(50 * (slider->StepMaximum + 1)));
  LeftClick(x - 2, y);
  Frames(2);
  EXPECT_EQ(Thing(kPub)->ShopCounter, 50);
  EXPECT_EQ(Page()->BeerPriceText.Text(), "$50");
}

// The handle stands where the price is: at the track's left end for the
// cheapest round, at its right end for the dearest, in proportion between,
// and the track shows on either side of it.
TEST_F(PubControls, TheSlidersHandleIsDrawnWhereThePriceIs) {
  // The track and handle widths in pixels that the drawn slider is expected to have.
  constexpr int32_t kTrack = 61;
  constexpr int32_t kHandle = 9;
  const YGBeerSlider* slider = Page()->Slider;
  const int32_t top = 50 * (slider->StepMaximum + 1);
  for (const int32_t price : {50, 100, top / 2, top - 50, top}) {
    Thing(kPub)->ShopCounter = price;
    InfoPanel->ShowSelection();
    Frames(1);
    // The handle's left edge moves over the 52 free pixels in proportion to the step. Price 50
    // gives 0, and the top price gives 52, so there the handle fills the track's last 9 pixels.
    const int32_t offset = (price / 50 - 1) * (kTrack - kHandle) / slider->StepMaximum;
    const int32_t middleY = slider->Top + 5;
    // Probes the handle's middle column, kHandle / 2 = 4 pixels in, on a row through it.
    EXPECT_EQ(PanelPixel(slider->Left + offset + kHandle / 2, middleY), ConvertRGB(kSliderHandleColour)) << price;
    // Two pixels left of the handle are probed only when that point lies on the track.
    if (offset >= 2) {
      EXPECT_NE(PanelPixel(slider->Left + offset - 2, middleY), ConvertRGB(kSliderHandleColour)) << price;
    }
    // Likewise a pixel right of the handle is probed only when it still lies inside the track.
    if (offset + kHandle + 2 <= kTrack) {
      EXPECT_NE(PanelPixel(slider->Left + offset + kHandle + 1, middleY), ConvertRGB(kSliderHandleColour)) << price;
    }
  }
}

TEST_F(PubControls, ARebuildShowsThePubsPriceOnTheSlider) {
  Thing(kPub)->ShopCounter = 300;
  // ShowSelection rebuilds the page so the slider takes up the changed price.
  InfoPanel->ShowSelection();
  Frames(1);
  // A price of 300 is 6 steps of 50; position 50 = (6 - 1) * 10, which StepsAt turns back into 6.
  EXPECT_EQ(Page()->Slider->Steps, 6);
  EXPECT_EQ(Page()->Slider->Position, 50);
  EXPECT_EQ(Page()->BeerPriceText.Text(), "$300");
}

}  // namespace
}  // namespace interface_testing
