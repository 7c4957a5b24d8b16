#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/YGBSPSelector.h"
#include "game/YGThing.h"
#include "game/YGView.h"
#include "logic/core/ThingInfo.h"

namespace {

using InfoOwner = std::unique_ptr<ThingInfo, tObjectDestroyer>;

// A view over 1600 x 1200 pixels whose tree holds thing views made from
// records (cells of 20 x 10 pixels), and a selector that records what it
// sends.
class AreaSelector : public testing::Test {
 protected:
  struct Sent {
    int32_t id;
    int32_t mode;
    bool operator==(const Sent&) const = default;
  };

  void SetUp() override {
    selector.Send = [this](YGThing* unit, int32_t mode) {
      sent.push_back({unit->Info->Tid, mode});
    };
  }

  // A thing view of the kind ("Unit" or null for a plain thing) at the cell,
  // with a picture box of width x height around the cell centre.
  YGThing* AddThing(const char* kind, int32_t id, int32_t cellX, int32_t cellY, int32_t width = 20,
                    int32_t height = 30) {
    records.push_back(InfoOwner(CreateThingInfo(cellX, cellY, 0, 0, 2, kind)));
    records.back()->Tid = id;
    auto* thing = new YGThing(records.back().get(), nullptr);
    thing->SetBox(cellX * 20 + 10 - width / 2, cellY * 10 + 5 - height / 2, width, height);
    view.Insert(thing);  // the tree owns it
    return thing;
  }

  void Select(int32_t left, int32_t top, int32_t width, int32_t height, int32_t mode) {
    selector.SetBox(left, top, width, height);
    selector.Mode = mode;
    ASSERT_TRUE(selector.SelectIn(&view));
  }

  std::vector<InfoOwner> records;  // outlive the views, which the view frees first
  YGView view{1600, 1200};
  YGBSPSelector selector;
  std::vector<Sent> sent;
};

TEST_F(AreaSelector, ADragOverThreeUnitsReplacesWithTheFirstAndAddsTheOthers) {
  AddThing("Unit", 1, 10, 10);
  AddThing("Unit", 2, 12, 11);
  AddThing("Unit", 3, 14, 12);
  Select(190, 90, 120, 50, YGBSPSelector::kReplace);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].mode, YGBSPSelector::kReplace);
  EXPECT_EQ(sent[1].mode, YGBSPSelector::kAdd);
  EXPECT_EQ(sent[2].mode, YGBSPSelector::kAdd);
  EXPECT_EQ(selector.node, nullptr) << "the selector leaves the tree again";
}

TEST_F(AreaSelector, AddAndTakeOutGoToEveryUnit) {
  AddThing("Unit", 1, 10, 10);
  AddThing("Unit", 2, 12, 11);
  Select(190, 90, 120, 50, YGBSPSelector::kAdd);
  Select(190, 90, 120, 50, YGBSPSelector::kTakeOut);
  ASSERT_EQ(sent.size(), 4u);
  for (size_t index = 0; index < sent.size(); ++index) {
    EXPECT_EQ(sent[index].mode, index < 2 ? 1 : 2) << index;
  }
}

TEST_F(AreaSelector, OnlyUnitsOutsideContainersWithTheirCellCentreInTheBoxCount) {
  AddThing("Unit", 1, 10, 10);   // centre (210, 105): inside
  AddThing("Unit", 2, 16, 10);   // centre (330, 105): its picture overlaps, its centre does not
  AddThing(nullptr, 3, 11, 10);  // a plain thing
  YGThing* inside = AddThing("Unit", 4, 12, 10);
  inside->Info->Status |= StatusInContainer;
  YGThing* held = AddThing("Unit", 5, 13, 10);
  held->Container = held;  // any container will do
  Select(200, 100, 115, 10, YGBSPSelector::kAdd);
  EXPECT_EQ(sent, (std::vector<Sent>{{1, 1}}));
}

TEST_F(AreaSelector, TheBoxEdgesCount) {
  AddThing("Unit", 1, 10, 10);  // centre (210, 105)
  Select(210, 105, 0, 0, YGBSPSelector::kAdd);
  Select(150, 50, 60, 55, YGBSPSelector::kAdd);
  Select(211, 105, 10, 10, YGBSPSelector::kAdd);
  EXPECT_EQ(sent, (std::vector<Sent>{{1, 1}, {1, 1}}));
}

TEST_F(AreaSelector, AnEmptyDragSendsNothing) {
  AddThing("Unit", 1, 10, 10);
  Select(600, 600, 100, 100, YGBSPSelector::kReplace);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(selector.SelectIn(nullptr));
}

// The root splits the 1600-pixel width at 800: a unit whose picture
// straddles that line stays in the root, while a box left of it goes into
// the left half.
TEST_F(AreaSelector, AUnitStraddlingASplitLineIsFoundFromTheNodeBelow) {
  YGThing* straddling = AddThing("Unit", 1, 39, 10, 40, 30);  // centre (790, 105), picture 770..810
  using Node = LumoBSPNode<2, int32_t>;
  ASSERT_EQ(straddling->node, static_cast<Node*>(&view));
  AddThing("Unit", 2, 30, 10);  // centre (610, 105), deep in the left half
  Select(600, 50, 195, 100, YGBSPSelector::kReplace);
  EXPECT_EQ(sent, (std::vector<Sent>{{2, 0}, {1, 1}}));
}

}  // namespace
