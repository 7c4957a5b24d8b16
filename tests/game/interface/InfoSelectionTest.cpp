#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "InfoPanelFixture.h"
#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoIcon.h"
#include "game/interface/YGInfoMultiIcon.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoSelectAll.h"
#include "game/interface/YGInfoSelection.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/UnitInfo.h"
#include "platform/Message.h"
#include "runtime/Input.h"
#include "runtime/Keyboard.h"

namespace interface_testing {
namespace {

using input_testing::Delivered;
using input_testing::OnThing;

// A point of an icon that only its portrait covers.
constexpr int32_t kPortraitX = 22;
constexpr int32_t kPortraitY = 24;

int32_t IconLeft(int32_t index) { return 8 + 39 * (index % 8); }
int32_t IconTop(int32_t index) { return index < 8 ? 21 : 66; }

YGInfoIcon* Icon(int32_t index) { return YGInfoSelection::Icons[index]; }

// The index of the icon that shows the thing; -1 for none.
int32_t IconOf(const YGThing* thing) {
  for (int32_t index = 0; index < YGInfoSelection::kIcons; ++index) {
    if (Icon(index)->Thing == thing && Icon(index)->Animating && !Icon(index)->AnimationPrevented) {
      return index;
    }
  }
  return -1;
}

// Up to 17 units of the player in two rows from (52, 102), of the types the
// test gives, a supporter of the player below them and a rat of player 2 far
// enough below that they do not run from it, and a weapon shop of nobody
// above.
class SelectionPage : public InfoPanelTest {
 protected:
  void PlayUnits(const std::vector<const char*>& kinds) {
    std::vector<input_testing::Placed> things;
    for (size_t index = 0; index < kinds.size(); ++index) {
      things.push_back({kinds[index], 52 + 2 * static_cast<int32_t>(index % 9), 102 + 2 * static_cast<int32_t>(index / 9)});
    }
    things.push_back({"UnitRat", 52, 116, 2});
    things.push_back({"UnitSupporter", 54, 108});
    things.push_back({"WeaponShop", 44, 96, 0});
    PlayScreen(things);
    ASSERT_NE(InfoPanel, nullptr);
    unitCount = static_cast<int32_t>(kinds.size());
  }
  int32_t Supporter() const { return unitCount + 1; }
  int32_t Shop() const { return unitCount + 2; }
  // The unit goes into the shop, as the logic lets it in.
  void EnterShop(int32_t unit) {
    ASSERT_TRUE(EnterThing(&Unit(unit), dynamic_cast<ContainerInfo*>(Thing(Shop())->Info))) << unit;
    Frames(1);
  }
  // The player clicks the shop: its outside page, the units inside as icons.
  void ShowShop() {
    ClickUnit(Shop());
    ASSERT_EQ(Current(), PageOf(YGInfoPanel::kWeaponDetails));
  }
  // Drags over every unit of the player but the supporter, a cell past the
  // rows on every side, as idle units shift by a cell now and then.
  void SelectAllUnits() {
    Drag(51, 101, 69, unitCount > 9 ? 105 : 103);
    ASSERT_EQ(static_cast<int32_t>(Selected().size()), unitCount);
  }
  YGInfoSelection* Page() const {
    return dynamic_cast<YGInfoSelection*>(PageOf(YGInfoPanel::kSelectionPage));
  }
  int32_t ShownIcons() const {
    int32_t shown = 0;
    for (YGInfoIcon* icon : YGInfoSelection::Icons) {
      shown += Shown(icon) ? 1 : 0;
    }
    return shown;
  }
  int32_t unitCount = 0;
};

TEST_F(SelectionPage, SixteenUnitsShowSixteenPortraitsInTwoRows) {
  std::vector<const char*> kinds;
  for (int32_t index = 0; index < 16; ++index) {
    kinds.push_back(index % 2 == 0 ? "UnitRat" : "UnitRaver");
  }
  PlayUnits(kinds);
  SelectAllUnits();
  ASSERT_EQ(Current(), Page());
  EXPECT_EQ(ShownIcons(), 16);
  for (int32_t index = 0; index < 16; ++index) {
    EXPECT_EQ(Icon(index)->Left, IconLeft(index));
    EXPECT_EQ(Icon(index)->Top, IconTop(index));
    const int32_t type = YGInfoPanel::UnitTypeOf(Icon(index)->Thing);
    EXPECT_EQ(PanelPixel(IconLeft(index) + kPortraitX, IconTop(index) + kPortraitY),
              ConvertRGB(PortraitColour(type, 0)))
        << index;
  }
  for (YGInfoMultiIcon* group : YGInfoSelection::GroupIcons) {
    EXPECT_FALSE(Shown(group)) << group->Code;
  }
}

TEST_F(SelectionPage, SeventeenUnitsShowGroupIconsSkinheadsIncluded) {
  // Three of the rats are made skinheads: the test's world has no look of
  // their own for them.
  PlayUnits({"UnitRat", "UnitRat", "UnitRat", "UnitRaver", "UnitRaver", "UnitRat", "UnitRat", "UnitRat",
             "UnitBiker", "UnitBiker", "UnitRozav", "UnitRozav", "UnitYobbozer", "UnitYobbozer", "UnitLeader",
             "UnitChick", "UnitRat"});
  for (int32_t skinhead : {5, 6, 7}) {
    Thing(skinhead)->Info->Gfx = 8;
  }
  SelectAllUnits();
  EXPECT_EQ(ShownIcons(), 0);
  // In the groups' own order, those that have units, 31 pixels apart.
  const std::vector<std::pair<int32_t, std::string>> expected = {{10, "1"}, {7, "2"}, {12, "2"}, {9, "2"},
                                                                 {2, "2"},  {8, "3"}, {1, "4"},  {11, "1"}};
  std::vector<std::pair<int32_t, std::string>> shown;
  for (YGInfoMultiIcon* group : YGInfoSelection::GroupIcons) {
    if (!Shown(group)) {
      continue;
    }
    const auto place = static_cast<int32_t>(shown.size());
    EXPECT_EQ(group->Left, 9 + 31 * place) << group->Code;
    EXPECT_EQ(group->Top, 16);
    EXPECT_EQ(PanelPixel(group->Left + 10, group->Top + 5), ConvertRGB(PortraitColour(group->Code, 0)))
        << group->Code;
    shown.push_back({group->Code, group->CountShown});
  }
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(Shown(YGInfoSelection::GroupCaption));
}

TEST_F(SelectionPage, ASupporterNeverGetsAnIcon) {
  PlayUnits({"UnitRat", "UnitRat", "UnitRat"});
  // The logic selects no supporter: a rat of the supporter's unit type
  // stands in for one in the selection.
  Thing(1)->Info->Gfx = 3;
  SelectAllUnits();
  ASSERT_EQ(Current(), Page());
  ASSERT_EQ(Page()->ListedThings().size(), 3u);
  EXPECT_EQ(ShownIcons(), 2);
  EXPECT_EQ(IconOf(Thing(1)), -1);
  EXPECT_GE(IconOf(Thing(0)), 0);
  EXPECT_GE(IconOf(Thing(2)), 0);
  // A supporter inside a building is listed on its page, without an icon.
  EnterShop(Supporter());
  EnterShop(0);
  ShowShop();
  const auto* shopPage = dynamic_cast<const YGInfoSelection*>(Current());
  ASSERT_NE(shopPage, nullptr);
  EXPECT_EQ(shopPage->ListedThings(), (std::vector<YGThing*>{Thing(Supporter()), Thing(0)}));
  EXPECT_EQ(ShownIcons(), 1);
  EXPECT_GE(IconOf(Thing(0)), 0);
  EXPECT_EQ(IconOf(Thing(Supporter())), -1);
  // Nor does a dead unit.
  EXPECT_TRUE(YGInfoSelection::TakesIcon(*Thing(0)));
  Unit(0).Hp = 0.0f;
  EXPECT_FALSE(YGInfoSelection::TakesIcon(*Thing(0)));
}

TEST_F(SelectionPage, MarksMeterAndLevelFollowTheUnits) {
  PlayUnits({"UnitRat", "UnitRat", "UnitRaver"});
  Unit(0).Weapon = 1;
  Unit(1).Weapon = 2;
  SelectAllUnits();
  ASSERT_EQ(ShownIcons(), 3);
  const int32_t first = IconOf(Thing(0));
  const int32_t second = IconOf(Thing(1));
  const int32_t third = IconOf(Thing(2));
  ASSERT_TRUE(first >= 0 && second >= 0 && third >= 0);
  Unit(0).Status |= YGInfoIcon::kArrestedBit | YGInfoIcon::kFlirtBit;
  Unit(1).Status |= YGInfoIcon::kCupBit;
  Unit(2).Hp = 0.55f;
  Frames(1);
  // The arrest mark at the corner, the flirt mark below, the cup mark
  // right of the middle.
  EXPECT_EQ(PanelPixel(IconLeft(first) + 11, IconTop(first) + 8), ConvertRGB(kMarkColours[0]));
  EXPECT_EQ(PanelPixel(IconLeft(first) + 6, IconTop(first) + 28), ConvertRGB(kMarkColours[2]));
  EXPECT_NE(PanelPixel(IconLeft(first) + 22, IconTop(first) + 17), ConvertRGB(kMarkColours[1]));
  EXPECT_EQ(PanelPixel(IconLeft(second) + 22, IconTop(second) + 17), ConvertRGB(kMarkColours[1]));
  EXPECT_NE(PanelPixel(IconLeft(second) + 11, IconTop(second) + 8), ConvertRGB(kMarkColours[0]));
  EXPECT_TRUE(Icon(first)->ArrestShown && Icon(first)->FlirtShown && !Icon(first)->CupShown);
  // The health meter beside the portrait: 0.55 fills five steps of ten.
  EXPECT_EQ(ShownGraphic(Icon(third)->HealthMeter), "MTRVER05");
  EXPECT_EQ(ShownGraphic(Icon(first)->HealthMeter), "MTRVER10");
  EXPECT_EQ(PanelPixel(IconLeft(third) + 31, IconTop(third) + 10), ConvertRGB(sRGB{0, 100, 0}));
  // The level's figure is written from x 3 for level 1, from 2 for the
  // others; the font's spacing puts its first column one pixel further.
  const uint32_t glyph = ConvertRGB(kGlyphColour);
  EXPECT_EQ(Icon(first)->LevelText->Left, IconLeft(first));
  EXPECT_NE(PanelPixel(IconLeft(first) + 3, IconTop(first) + 2), glyph);
  EXPECT_EQ(PanelPixel(IconLeft(first) + 4, IconTop(first) + 2), glyph);
  EXPECT_NE(PanelPixel(IconLeft(second) + 2, IconTop(second) + 2), glyph);
  EXPECT_EQ(PanelPixel(IconLeft(second) + 3, IconTop(second) + 2), glyph);
  // Level 0 writes no figure.
  EXPECT_NE(PanelPixel(IconLeft(third) + 4, IconTop(third) + 2), glyph);
}

// On a building's page the units inside are listed, selected or not, and a
// group tells how many of its units are selected; on the selection page
// every listed unit is, and a group tells its total.
TEST_F(SelectionPage, AGroupShowsSelectedOfTotalOnlyInTheInsideMode) {
  PlayUnits(std::vector<const char*>(17, "UnitRat"));
  YGInfoMultiIcon* rats = YGInfoSelection::GroupIcons[6];
  ASSERT_EQ(rats->Code, 1);
  SelectAllUnits();
  ASSERT_EQ(Current(), Page());
  ASSERT_TRUE(Shown(rats));
  EXPECT_EQ(rats->CountShown, "17");
  EXPECT_EQ(ShownGraphic(rats), "HI01");
  // Three rats selected, and every rat sent into the shop: more than
  // its page's row of icons. A rat's own mind may take it out again at
  // once, so the counts are those of the rats inside.
  Level()->SendSelectionOrder(Thing(0), YGInfoOrderButton::kReplace);
  Level()->SendSelectionOrder(Thing(1), YGInfoOrderButton::kAdd);
  Level()->SendSelectionOrder(Thing(2), YGInfoOrderButton::kAdd);
  Frames(2);
  ASSERT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2}));
  for (int32_t rat = 0; rat < unitCount; ++rat) {
    EnterShop(rat);
  }
  ShowShop();
  const std::vector<YGThing*> inside = YGInfoPanel::InsideList(Thing(Shop()));
  const auto selectedInside =
      std::count_if(inside.begin(), inside.end(), [](const YGThing* rat) { return rat->IsSelected(); });
  ASSERT_GT(inside.size(), 8u);
  ASSERT_GT(selectedInside, 0);
  EXPECT_EQ(ShownIcons(), 0);
  ASSERT_TRUE(Shown(rats));
  EXPECT_EQ(rats->CountShown, std::to_string(selectedInside) + "/" + std::to_string(inside.size()));
  EXPECT_EQ(ShownGraphic(rats), "HI01S");
  EXPECT_EQ(PanelPixel(rats->Left + 10, rats->Top + 5), ConvertRGB(PortraitColour(1, 1)));
}

TEST_F(SelectionPage, SelectAllDoesNothingHereAndIsEnabledForOneUnit) {
  PlayUnits({"UnitRat", "UnitRat"});
  SelectAllUnits();
  YGInfoSelectAll* button = YGInfoSelection::SelectAll;
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(Shown(button));
  EXPECT_TRUE(button->Enabled);
  TakeOrders();
  ClickPanel(YGInfoSelectAll::kLeft + 5, YGInfoSelectAll::kTop + 5, false);
  EXPECT_TRUE(TakeOrders().empty());
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1}));
  // One unit on the selection page lays the unit page out and enables the
  // button.
  ClickUnit(0);
  button->Disable();
  Page()->Update();
  EXPECT_TRUE(button->Enabled);
}

// A left click on an icon is the level's thing click with Shift and
// Control one bit up.
TEST(InfoIconFlags, ALeftClickRecodesTheKeys) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {InputLeftFlag, 1},
      {InputLeftFlag | InputShift, 9},
      {InputLeftFlag | InputControl, 17},
      {InputLeftFlag | InputAlt, 33},
      {InputLeftFlag | InputShift | InputControl | InputAlt, 57},
      {InputLeftFlag | InputFlag, 1},
  };
  for (const auto& [event, flags] : cases) {
    EXPECT_EQ(YGInfoIcon::ClickFlags(event), flags) << event;
  }
}

TEST_F(SelectionPage, ALeftClickOnAnIconIsTheThingClick) {
  PlayUnits({"UnitRat", "UnitRat", "UnitRaver"});
  struct Case {
    uint32_t keys;
    bool add;
    bool select;
    std::vector<int32_t> selected;
  };
  const Case cases[] = {
      {0, false, true, {1}},
      {platform::kButtonShift, true, true, {0, 1, 2}},
      {platform::kButtonControl, true, false, {0, 2}},
  };
  for (const Case& test : cases) {
    SelectAllUnits();
    const int32_t icon = IconOf(Thing(1));
    ASSERT_GE(icon, 0);
    TakeOrders();
    ClickPanel(IconLeft(icon) + kPortraitX, IconTop(icon) + kPortraitY, false, test.keys);
    EXPECT_EQ(TakeOrders(), (std::vector<Delivered>{{3, OnThing(1, ids[1], test.add, test.select)}})) << test.keys;
    EXPECT_EQ(Selected(), test.selected) << test.keys;
  }
}

// On the selection page every listed unit is selected: a right click keeps
// or drops the clicked unit's type.
TEST_F(SelectionPage, ARightClickOnTheSelectionPageKeepsOrDropsAType) {
  PlayUnits({"UnitRat", "UnitRaver", "UnitRat", "UnitRaver"});
  const std::pair<uint32_t, std::vector<int32_t>> cases[] = {
      {0, {0, 2}},                         // only the rats stay
      {platform::kButtonControl, {1, 3}},  // the rats leave
  };
  for (const auto& [keys, after] : cases) {
    SelectAllUnits();
    const int32_t icon = IconOf(Thing(0));
    ASSERT_GE(icon, 0);
    ClickPanel(IconLeft(icon) + kPortraitX, IconTop(icon) + kPortraitY, true, keys);
    EXPECT_EQ(Selected(), after) << keys;
  }
}

// On a building's page the icons show the units inside, selected or not:
// a right click acts on those of the clicked unit's type among them.
TEST_F(SelectionPage, ARightClickOnAnIconSelectsByType) {
  PlayUnits({"UnitRat", "UnitRaver", "UnitRat", "UnitRaver"});
  for (int32_t unit = 0; unit < unitCount; ++unit) {
    EnterShop(unit);
  }
  const std::pair<uint32_t, std::vector<int32_t>> cases[] = {
      {0, {0, 2}},                          // the rats alone
      {platform::kButtonControl, {1}},      // the selected rat leaves
      {platform::kButtonShift, {0, 1, 2}},  // the rat left out joins
  };
  for (const auto& [keys, after] : cases) {
    // The first rat and the first raver selected, the others left out, as
    // the level's clicks select.
    Level()->SendSelectionOrder(Thing(0), YGInfoOrderButton::kReplace);
    Level()->SendSelectionOrder(Thing(1), YGInfoOrderButton::kAdd);
    ShowShop();
    ASSERT_EQ(Selected(), (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(ShownIcons(), 4);
    const int32_t icon = IconOf(Thing(0));
    ASSERT_GE(icon, 0);
    ClickPanel(IconLeft(icon) + kPortraitX, IconTop(icon) + kPortraitY, true, keys);
    EXPECT_EQ(Selected(), after) << keys;
    EXPECT_EQ(Current(), PageOf(YGInfoPanel::kWeaponDetails)) << keys;
  }
}

// Selecting from a building's page makes the selection the panel's subject:
// the page is the building's while the picked units are inside, and follows
// them out.
TEST_F(SelectionPage, UnitsPickedOnABuildingsPageAreFollowedOut) {
  PlayUnits({"UnitRat", "UnitRaver"});
  const std::pair<bool, YGInfoPanel::tPage> cases[] = {
      {false, YGInfoPanel::kSelectionPage},  // the select-all button
      {true, YGInfoPanel::kUnitPage},        // a right click on the rat's icon
  };
  for (const auto& [icon, page] : cases) {
    ClickUnit(1);
    for (int32_t unit = 0; unit < unitCount; ++unit) {
      EnterShop(unit);
    }
    ShowShop();
    if (icon) {
      const int32_t index = IconOf(Thing(0));
      ASSERT_GE(index, 0);
      ClickPanel(IconLeft(index) + kPortraitX, IconTop(index) + kPortraitY, true);
    } else {
      ClickPanel(YGInfoSelectAll::kLeft + 5, YGInfoSelectAll::kTop + 5, false);
    }
    EXPECT_EQ(Current(), PageOf(YGInfoPanel::kWeaponDetails)) << icon;
    for (int32_t unit = 0; unit < unitCount; ++unit) {
      ASSERT_TRUE(LeaveThing(&Unit(unit), 52 + 2 * unit, 102, 0, 0)) << unit;
    }
    Frames(1);
    EXPECT_EQ(Current(), PageOf(page)) << icon;
  }
}

// An order given to the selection by a right click (a hit on the other
// player's rat, a walk to a free cell) makes the panel leave what the player
// looked at, the shop or that rat, and show the selection again.
TEST_F(SelectionPage, AnOrderToTheSelectionShowsTheSelectionAgain) {
  PlayUnits({"UnitRat", "UnitRaver"});
  const int32_t enemy = unitCount;
  constexpr int32_t kFreeCell = -1;
  struct Case {
    int32_t looked;
    bool both;
    int32_t target;
    YGInfoPanel::tPage page;
  };
  const Case cases[] = {
      {Shop(), true, kFreeCell, YGInfoPanel::kSelectionPage},
      {enemy, true, kFreeCell, YGInfoPanel::kSelectionPage},
      {Shop(), false, enemy, YGInfoPanel::kUnitPage},
  };
  for (const Case& test : cases) {
    Level()->SendSelectionOrder(Thing(0), YGInfoOrderButton::kReplace);
    if (test.both) {
      Level()->SendSelectionOrder(Thing(1), YGInfoOrderButton::kAdd);
    }
    Frames(2);
    ASSERT_EQ(Selected(), test.both ? (std::vector<int32_t>{0, 1}) : (std::vector<int32_t>{0}));
    ClickUnit(test.looked);
    ASSERT_EQ(InfoPanel->GetSubject(), Thing(test.looked)) << test.looked;
    TakeOrders();
    int32_t x = 0;
    int32_t y = 0;
    if (test.target == kFreeCell) {
      ScreenPointOf(60, 108, x, y);
    } else {
      ScreenPointOf(Thing(test.target)->Info->X, Thing(test.target)->Info->Y, x, y);
    }
    RightClick(x, y);
    Frames(2);
    ASSERT_FALSE(TakeOrders().empty()) << test.target;
    EXPECT_EQ(Current(), PageOf(test.page)) << test.looked << " " << test.target;
    EXPECT_EQ(InfoPanel->Subject, nullptr) << test.looked;
    EXPECT_EQ(Current()->Subject, test.both ? nullptr : Thing(0)) << test.looked;
  }
}

TEST_F(SelectionPage, GroupIconClicksSelectWithinTheGroup) {
  std::vector<const char*> kinds = {"UnitRat", "UnitRat", "UnitRat"};
  kinds.resize(17, "UnitRaver");
  PlayUnits(kinds);
  // On the selection page every unit of a group is selected.
  struct Case {
    bool right;
    uint32_t keys;
    std::vector<int32_t> rats;
  };
  const Case cases[] = {
      // The first rat leaves.
      {false, platform::kButtonControl, {1, 2}},
      // A plain click keeps the first alone.
      {false, 0, {0}},
      // Every rat leaves.
      {true, platform::kButtonControl, {}},
      // A plain right click keeps the rats alone.
      {true, 0, {0, 1, 2}},
  };
  for (const Case& test : cases) {
    SelectAllUnits();
    YGInfoMultiIcon* rats = YGInfoSelection::GroupIcons[6];
    ASSERT_EQ(rats->Code, 1);
    ASSERT_TRUE(Shown(rats));
    ClickPanel(rats->Left + 10, rats->Top + 5, test.right, test.keys);
    std::vector<int32_t> selectedRats;
    bool raverSelected = false;
    for (int32_t index : Selected()) {
      if (index < 3) {
        selectedRats.push_back(index);
      } else {
        raverSelected = true;
      }
    }
    EXPECT_EQ(selectedRats, test.rats) << test.right << " " << test.keys;
    // Only a plain click replaces the selection by the group's units.
    EXPECT_EQ(raverSelected, test.keys != 0) << test.right << " " << test.keys;
  }
}

// The building pages' groups hold every unit inside, selected or not.
TEST_F(SelectionPage, GroupIconClicksWithUnitsLeftOut) {
  PlayUnits({"UnitRat", "UnitRat", "UnitRat", "UnitRaver"});
  struct Case {
    uint32_t flags;
    std::vector<int32_t> selected;
  };
  const Case cases[] = {
      // The last rat left out joins.
      {InputLeftFlag | InputShift, {0, 1, 2, 3}},
      // The first rat chosen leaves.
      {InputLeftFlag | InputControl, {2, 3}},
      // The chosen rats and the first one left out, alone.
      {InputLeftFlag, {0, 1, 2}},
      // Every rat left out joins.
      {InputRightFlag | InputShift, {0, 1, 2, 3}},
      // Every chosen rat leaves.
      {InputRightFlag | InputControl, {3}},
      // The rats alone.
      {InputRightFlag, {0, 1, 2}},
  };
  for (const Case& test : cases) {
    // Rats 0 and 2 and the raver chosen, rat 1 left out.
    ClickUnit(0);
    ClickUnit(2, platform::kButtonShift);
    ClickUnit(3, platform::kButtonShift);
    ASSERT_EQ(Selected(), (std::vector<int32_t>{0, 2, 3}));
    YGInfoMultiIcon* rats = YGInfoSelection::GroupIcons[6];
    rats->ClearThings();
    for (int32_t rat = 0; rat < 3; ++rat) {
      rats->AddThing(Thing(rat));
    }
    rats->Clicked(test.flags);
    Frames(2);
    EXPECT_EQ(Selected(), test.selected) << test.flags;
  }
}

// The logic keeps a selection in id order; the portraits go in the order
// the units were picked, and a loaded game shows them as the saved one did.
TEST_F(SelectionPage, ALoadedGameShowsThePortraitsInTheOrderTheUnitsWerePicked) {
  PlayUnits({"UnitRat", "UnitRaver", "UnitBiker"});
  ClickUnit(2);
  ClickUnit(0, platform::kButtonShift);
  ClickUnit(1, platform::kButtonShift);
  const std::vector<int32_t> picked = {2, 0, 1};
  const auto expectPortraitsInPickedOrder = [&](const char* when) {
    ASSERT_EQ(Current(), Page()) << when;
    ASSERT_EQ(ShownIcons(), 3) << when;
    for (int32_t index = 0; index < 3; ++index) {
      YGThing* unit = Thing(picked[static_cast<size_t>(index)]);
      EXPECT_EQ(Icon(index)->Thing, unit) << when << " icon " << index;
      EXPECT_EQ(PanelPixel(IconLeft(index) + kPortraitX, IconTop(index) + kPortraitY),
                ConvertRGB(PortraitColour(YGInfoPanel::UnitTypeOf(unit), 0)))
          << when << " icon " << index;
    }
  };
  expectPortraitsInPickedOrder("saved game");
  ASSERT_TRUE(Game->SaveGame(0, "picked", "picked"));
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", SavePath("picked").c_str());
  Game->RunGame();
  ASSERT_TRUE(PulseUntilRunning());
  Frames(2);
  expectPortraitsInPickedOrder("loaded game");
}

}  // namespace
}  // namespace interface_testing
