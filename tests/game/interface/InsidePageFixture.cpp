/*
 * Sets up the test world for the info panel's inside pages and gives tests helpers to drive it.
 * AddInsidePagePictures registers a plain coloured picture or font for each name the pages draw.
 * SetUp passes it the fixture's adders before the base SetUp, then places the buildings and units.
 * Unit and building types get colours of their own, so one presented pixel shows which picture was
 * drawn. Every helper that changes state runs frames afterwards, so the panel has rebuilt before
 * the test reads it.
 */
#include "InsidePageFixture.h"

#include <cstdio>

#include "framework/LumoSprite.h"
#include "game/YGThing.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/UnitInfo.h"
#include "platform/Message.h"

namespace interface_testing {

namespace {

// Every box shares this grey, so a pixel test cannot tell boxes apart; only pictures with their
// own colour can be told apart.
constexpr sRGB kBoxColour{90, 90, 90};
constexpr sRGB kMeterColour{10, 200, 10};

// The boxes of the inside pages' buttons, arrows, captions and pictures.
constexpr const char* kBoxes[] = {
    "IFBM", "linevert", "ifbttshopa", "ifbttshopb", "ifbttshopc", "ifbttcluba", "ifbttclubb", "ifbtthotela",
    "ifbtthotelb", "ifwscrlla", "ifwscrllb", "ifwscrllc", "ifwscrlra", "ifwscrlrb", "ifwscrlrc", "ifwbttbuya",
    "ifwbttbuyb", "ifwbttbuyc", "ifwbttamma", "ifwbttammb", "ifwbttammc", "ifddope1a", "ifddope1b", "ifddope2a",
    "ifddope2b", "ifddope3a", "ifddope3b", "ifsbttfcka", "ifsbttfckb", "ifsbttfckc", "bttreca", "bttrecb",
    "bttrecc", "bella", "bellb", "bellc", "ifup11a", "ifup11b", "ifup11c", "ifup04",
    "bombcase", "IFUIHEALTH", "IFUIDAMAGE", "IFUIDEFENSE", "IFBIWCURRENTLVL", "IFBIWAMMOLABEL",
    "IFBIWATTACKDAMAGE", "IFBIDCURPOSSESSION", "IFBIDSELAMOUNT", "IFBIDDOPEMAX",
    "IFBIPHANDOUTBEER", "IFBIPROUND", "IFBIPNONESELECTED", "IFBIPATTACK", "IFBIPDEFENSE", "IFBIPSPECIAL",
    "IFBISCURAVAILABLE", "IFBIHQUALITY", "IFBIHFLIRTS", "IFBIHENDURANCE"};

}  // namespace

// Red rises by 10 per type, so types 0 to 16 give 0 to 160 and stay distinct within a byte; type 3
// gives {30, 100, 100}.
sRGB BuildingIconColour(int32_t buildingType) {
  return sRGB{static_cast<uint8_t>(10 * buildingType), 100, 100};
}

// Red rises by 20 and blue falls by 15 per type, so types 0 to 12 stay in byte range and distinct:
// type 0 gives {0, 30, 250}, type 1 gives {20, 30, 235} and type 12 gives {240, 30, 70}.
sRGB PortraitColour(int32_t unitType) {
  return sRGB{static_cast<uint8_t>(20 * unitType), 30, static_cast<uint8_t>(250 - 15 * unitType)};
}

void AddInsidePagePictures(const std::function<void(const std::string&, int32_t, int32_t, const sRGB&)>& picture,
                           const std::function<void(const std::string&, uint32_t, uint32_t, const sRGB&)>& font) {
  for (const char* box : kBoxes) {
    picture(box, 24, 14, kBoxColour);
  }
  // The weapon shop's damage captions as wide as the data's words in the
  // panel's small font ("HEALTH", "CONSCIOUS").
  picture("IFBIWHEALTH", 36, 8, kBoxColour);
  picture("IFBIWCONSC", 50, 8, kBoxColour);
  picture("beersl", 61, 10, kBoxColour);
  picture("beerslh", 9, 10, kSliderHandleColour);
  // The longest name formatted here, such as "IFBIUGRADE121", is far shorter than the 40 bytes.
  char name[40] = "";
  // For each unit type 0 to 12, the plain portrait takes the type's colour and the "S" variant is
  // white, so a pixel shows which of the two was drawn.
  for (int32_t type = 0; type <= 12; ++type) {
    std::snprintf(name, sizeof name, "HI%02d", static_cast<int>(type));
    picture(name, 26, 26, PortraitColour(type));
    std::snprintf(name, sizeof name, "HI%02dS", static_cast<int>(type));
    picture(name, 26, 26, sRGB{250, 250, 250});
  }
  // The first leader's portrait has a colour apart from every type portrait, so a test can tell it
  // from the leader type's own picture.
  picture("leader1", 26, 26, kLeaderColour);
  for (const char* title : {"IFBIPTITMID", "IFBIWTITMID", "IFBIDTITMID", "IFBIHTITMID", "IFBISTITLEFT"}) {
    picture(title, 40, 10, kTitleColour);
  }
  // Eleven meter steps, 00 to 10, share one colour.
  for (int32_t step = 0; step <= 10; ++step) {
    std::snprintf(name, sizeof name, "MTRHOR%02d", static_cast<int>(step));
    picture(name, 30, 4, kMeterColour);
  }
  // The grade picture for no weapon, then one for each type 1 to 12 and level 1 to 3; type 12 at
  // level 1 formats as "IFBIUGRADE121".
  picture("IFBIUGRADE000", 40, 10, kBoxColour);
  for (int32_t type = 1; type <= 12; ++type) {
    for (int32_t level = 1; level <= 3; ++level) {
      std::snprintf(name, sizeof name, "IFBIUGRADE%02d%d", static_cast<int>(type), static_cast<int>(level));
      picture(name, 40, 10, kBoxColour);
    }
  }
  for (int32_t type = 0; type <= 16; ++type) {
    std::snprintf(name, sizeof name, "IFBI%02d", static_cast<int>(type));
    picture(name, 40, 40, BuildingIconColour(type));
  }
  // Both fonts cover characters 33 to 96 and differ only in colour.
  font("IFF9O", 33, 96, sRGB{255, 255, 0});
  font("IFF9W", 33, 96, sRGB{255, 255, 255});
}

// AddInsidePagePictures takes plain std::function callbacks, so these lambdas capture this to
// reach the member adders.
void InsidePageTest::SetUp() {
  AddInsidePagePictures(
      [this](const std::string& name, int32_t width, int32_t height, const sRGB& colour) {
        AddPicture(name, width, height, colour);
      },
      [this](const std::string& name, uint32_t first, uint32_t last, const sRGB& colour) {
        AddFont(name, first, last, colour);
      });
  InterfaceTest::SetUp();
  // The order of these entries sets the indices into ids that kPub to kEnemyRat name, so adding or
  // reordering entries shifts every constant.
  PlayScreen({{"PubRedLion", 44, 96},
              {"WeaponShop", 64, 96, 0},
              {"DopeHouse", 44, 116, 0},
              {"GirlsClub", 64, 116, 0},
              {"HotelGrand", 68, 106, 0},
              {"UnitLeader", 50, 102},
              {"UnitRat", 52, 102},
              {"UnitYobbozer", 54, 102},
              {"UnitSuit", 56, 102},
              {"UnitChick", 58, 102},
              {"UnitBiker", 50, 106},
              {"UnitRat", 52, 108, 2}});
  // Every helper dereferences InfoPanel, so the test stops here without it.
  ASSERT_NE(InfoPanel, nullptr);
}

void InsidePageTest::TearDown() {
  // The technology level is static logic state that WeaponShopFigures changes per case, so it is
  // reset to keep it from reaching later tests.
  CLogic::SetTechnologyLevel(CLogic::kDefaultTechLevel);
  InterfaceTest::TearDown();
}

bool InsidePageTest::Enter(int32_t unit, int32_t building) {
  // Either cast gives null when the thing is not a unit or not a container; EnterThing is then
  // never called and the result is false.
  auto* unitInfo = dynamic_cast<UnitInfo*>(Thing(unit)->Info);
  auto* container = dynamic_cast<ContainerInfo*>(Thing(building)->Info);
  const bool entered = unitInfo != nullptr && container != nullptr && EnterThing(unitInfo, container);
  // The frame runs whether or not the logic accepted the entry.
  Frames(1);
  return entered;
}

void InsidePageTest::ShowInside(int32_t building) {
  InfoPanel->ShowThing(Thing(building), true);
  InfoPanel->ShowSelection();
  Frames(1);
}

void InsidePageTest::EnterThroughIcon(int32_t building) {
  int32_t x = 0;
  int32_t y = 0;
  // Clicking the building's world position on the screen selects it, which shows its outside page.
  ScreenPointOf(Thing(building)->Info->X, Thing(building)->Info->Y, x, y);
  LeftClick(x, y);
  Frames(2);
  ASSERT_EQ(InfoPanel->GetSubject(), Thing(building));
  ASSERT_FALSE(InfoPanel->GetCurrentPage()->IsInsidePage());
  const YGBuildingIcon* icon = YGInfoBuildingDetails::Icon;
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(ItemShown(icon));
  ASSERT_EQ(icon->Building, Thing(building));
  ASSERT_TRUE(icon->Enabled);
  // The icon's colour for the building's type at the sampled pixel shows that the click below
  // lands on the icon as drawn.
  EXPECT_EQ(PanelPixel(icon->Left + 2, icon->Top + 2),
            ConvertRGB(BuildingIconColour(Thing(building)->GetBuildingType())));
  Click(icon);
  Frames(1);
}

void InsidePageTest::SetMoney(int32_t amount) {
  // Player 1 is the local player whose money the panel shows.
  CheetPlayerParam(1, ParamMoney, amount);
  Frames(1);
  ASSERT_EQ(Level()->Money, amount);
}

// Presented takes screen coordinates, so the panel's offset is added.
uint32_t InsidePageTest::PanelPixel(int32_t x, int32_t y) { return Presented(InfoPanel->Left + x, InfoPanel->Top + y); }

void InsidePageTest::PointOf(const LumoSprite* item, int32_t& x, int32_t& y) {
  x = InfoPanel->Left + item->Left + 2;
  y = InfoPanel->Top + item->Top + 2;
}

void InsidePageTest::Click(const LumoSprite* item, uint32_t modifiers) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(item, x, y);
  LeftClick(x, y, modifiers);
  Frames(kClickFrames);
}

void InsidePageTest::PressDown(const LumoSprite* item) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(item, x, y);
  MouseTo(x, y);
  // The cursor is moved first so it is over the item when the press arrives; no release follows,
  // so the button stays held.
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
}

input_testing::Delivered InsidePageTest::Built(COrderPackage* package) {
  // A null package leaves a value-initialised Delivered.
  input_testing::Delivered built{};
  if (package != nullptr) {
    built.kind = package->Kind;
    // The payload is copied before DeleteOrderPackage frees the data it points into.
    built.payload.assign(reinterpret_cast<const char*>(package->Data.get()), static_cast<size_t>(package->Length));
    DeleteOrderPackage(package);
  }
  return built;
}

void InsidePageTest::Release(const LumoSprite* item) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(item, x, y);
  // The button field is 0 on release, unlike the press, which sends kButtonLeft.
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
}

}  // namespace interface_testing
