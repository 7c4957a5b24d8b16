// The building icon of the building and vehicle pages: the building's own
// picture and sound by type, its hit-point bar, and the press that opens the
// inside page unless the training script refuses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "InfoPanelFixture.h"
#include "TutorialFixture.h"
#include "framework/LumoSoundNode.h"
#include "game/YGThing.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"
#include "tools/ArchiveWriter.h"

namespace interface_testing {
namespace {

constexpr int32_t kIconLeft = 146;
constexpr int32_t kIconTop = 65;
// Building types with a lit picture in the tests' data: the pub's only.
constexpr int32_t kPubType = 3;

std::string Named(const char* format, int32_t value) {
  char name[24] = "";
  std::snprintf(name, sizeof name, format, static_cast<int>(value));
  return name;
}

// The building's pictures and sounds (two seconds long) as the global
// archive holds them.
void AddIconMedia(std::vector<std::pair<std::string, std::string>>& members) {
  const std::string sound = WaveBytes(1, 22050, 16, std::string(22050 * 4, '\x20'));
  for (int32_t type = 0; type < YGBuildingIcon::kBuildingTypes; ++type) {
    members.emplace_back(
        Named("IFBI%02d", type) + ".bmp",
        BitmapBytes(tPicture::Filled(40, 40, sRGB{static_cast<uint8_t>(10 * type), 100, 100})));
    members.emplace_back(Named("IFBI%02d", type) + ".wav", sound);
  }
  members.emplace_back("IFBI03S.bmp", BitmapBytes(tPicture::Filled(40, 40, sRGB{250, 250, 0})));
}

// An icon on the info panel where the building pages have theirs.
YGBuildingIcon* MakeIcon() {
  auto* icon = new YGBuildingIcon;
  YGInfoFiller::AddItem(icon);
  icon->Define(kIconLeft, kIconTop, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  return icon;
}

class BuildingIconTest : public InfoPanelTest {
 protected:
  static constexpr int32_t kPub = 0;
  static constexpr int32_t kCar = 1;

  void SetUp() override {
    AddIconMedia(globalMembers);
    InfoPanelTest::SetUp();
    Play({{"PubRedLion", 70, 96}, {"VehicleCar", 40, 120}});
    ASSERT_NE(InfoPanel, nullptr);
    Frames(2);
    icon = MakeIcon();
  }

  // Presses the icon once it is drawn and lets the press end.
  void Press() {
    Frames(1);
    ClickPanel(kIconLeft + 20, kIconTop + 20, false);
    Frames(2);
  }

  YGInfoFiller* InsidePageOrSelection(YGInfoPanel::tPage page) const {
    return PageOf(page) != nullptr ? PageOf(page) : PageOf(YGInfoPanel::kSelectionPage);
  }

  YGBuildingIcon* icon = nullptr;
};

TEST_F(BuildingIconTest, ABuildingShowsTheLooksAndSoundOfItsType) {
  icon->SetBuilding(Thing(kPub));
  EXPECT_TRUE(Shown(icon));
  EXPECT_EQ(GraphicName(icon->NormalLook), "IFBI03");
  EXPECT_EQ(GraphicName(icon->HotLook), "IFBI03S");
  ASSERT_NE(icon->CurrentSound, nullptr);
  EXPECT_STREQ(icon->CurrentSound->Name, "IFBI03");
  // A type without a lit picture stays plain under the pointer.
  for (int32_t type = 0; type < YGBuildingIcon::kBuildingTypes; ++type) {
    EXPECT_EQ(GraphicName(icon->NormalLooks[type]), Named("IFBI%02d", type));
    EXPECT_EQ(GraphicName(icon->HotLooks[type]),
              Named(type == kPubType ? "IFBI%02dS" : "IFBI%02d", type));
  }

  // A vehicle: the first type's looks and no sound.
  icon->SetBuilding(Thing(kCar));
  EXPECT_EQ(GraphicName(icon->NormalLook), "IFBI00");
  EXPECT_EQ(icon->CurrentSound, nullptr);

  icon->SetBuilding(nullptr);
  EXPECT_FALSE(Shown(icon));
}

struct BarCase {
  float hitPoints;
  int32_t step;
};

class BuildingIconBarTest : public BuildingIconTest,
                            public ::testing::WithParamInterface<BarCase> {};

TEST_P(BuildingIconBarTest, TheBarFollowsTheHitPoints) {
  icon->SetBuilding(Thing(kPub));
  Thing(kPub)->Info->Hp = GetParam().hitPoints;
  Frames(1);
  ASSERT_NE(icon->Bar, nullptr);
  EXPECT_TRUE(Shown(icon->Bar));
  EXPECT_EQ(ShownGraphic(icon->Bar), Named("MTRHOR%02d", GetParam().step));
}

INSTANTIATE_TEST_SUITE_P(HitPoints, BuildingIconBarTest,
                         ::testing::Values(BarCase{1.0f, 10}, BarCase{0.49f, 4}, BarCase{0.55f, 5},
                                           BarCase{0.09f, 0}, BarCase{0.0f, 0}, BarCase{-0.5f, 0},
                                           BarCase{3.0f, 10}));

TEST_F(BuildingIconTest, AnAllowedPressShowsTheInsidePageAndPlaysTheTypesSound) {
  icon->SetBuilding(Thing(kPub));
  Press();
  EXPECT_EQ(InfoPanel->Subject, Thing(kPub));
  EXPECT_EQ(Current(), InsidePageOrSelection(YGInfoPanel::kPubInternals));
  ASSERT_NE(icon->CurrentSound, nullptr);
  EXPECT_TRUE(icon->CurrentSound->Started);
}

TEST_F(BuildingIconTest, ADisabledIconDoesNothing) {
  icon->SetBuilding(Thing(kPub));
  icon->Disable();
  Press();
  EXPECT_EQ(InfoPanel->Subject, nullptr);
  EXPECT_FALSE(icon->CurrentSound->Started);
}

// The training script closes the building icon's gate until it opens it.
class BuildingIconGateTest : public TutorialTest {
 protected:
  void SetUp() override {
    AddIconMedia(globalMembers);
    TutorialTest::SetUp();
  }
};

TEST_F(BuildingIconGateTest, ARefusedPressPlaysNoSoundAndLeavesThePanel) {
  ASSERT_NE(InfoPanel, nullptr);
  ASSERT_FALSE(YGTutorial::Gates[YGTutorial::kGateBuildingIcon]);
  Frames(2);
  YGBuildingIcon* icon = MakeIcon();
  icon->SetBuilding(Thing(kPub));
  YGInfoFiller* before = InfoPanel->GetCurrentPage();
  Frames(1);
  const int32_t x = InfoPanel->Left + kIconLeft + 20;
  const int32_t y = InfoPanel->Top + kIconTop + 20;
  LeftClick(x, y);
  Frames(4);
  EXPECT_EQ(InfoPanel->Subject, nullptr);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), before);
  ASSERT_NE(icon->CurrentSound, nullptr);
  EXPECT_FALSE(icon->CurrentSound->Started);
}

}  // namespace
}  // namespace interface_testing
