#include <gtest/gtest.h>

#include <memory>

#include "MenuFixture.h"
#include "game/menus/YGMenuBackground.h"

namespace menu_testing {
namespace {

using MenuBackgroundTest = MenuTest;

// A backdrop sprite that cannot make the sequence its picture goes in.
class SequencelessBackground : public YGMenuBackground {
 public:
  LumoNode* CreateItem() override { return nullptr; }
};

TEST_F(MenuBackgroundTest, BuildWithoutASequenceFreesItsPictureAndShowsNothing) {
  ASSERT_TRUE(StartMenus());
  std::unique_ptr<SequencelessBackground, tObjectDestroyer> background(new SequencelessBackground);
  background->Build(nullptr, MenuLevel->BaseGraphic, false);
  // The picture made for it is freed (the leak check sees it otherwise).
  EXPECT_EQ(background->Backdrop, nullptr);
  EXPECT_EQ(background->SequenceList, nullptr);
}

}  // namespace
}  // namespace menu_testing
