#include <gtest/gtest.h>

#include <string>

#include "ThingSortFixture.h"
#include "support/DebugLogReader.h"

using namespace thing_testing;

namespace {

// A vehicle's appearance at (x, y) with Z 0 whose footprint (facing 0) is
// columns 0..columns-1 over the given rows.
struct CompositeScene {
  InfoOwner record = InfoOwner(CreateThingInfo(0, 0, 0, 0, 1, "Vehicle"));
  std::unique_ptr<YGAppearance, tObjectDestroyer> own;
  std::unique_ptr<YGSortComposite> composite;

  CompositeScene(int32_t x, int32_t y, int32_t columns, int32_t firstRow, int32_t lastRow) {
    record->Ground.reset(new GroundMap);
    record->Ground->Points[0].Clear();
    for (int32_t column = 0; column < columns; ++column) {
      for (int32_t row = firstRow; row <= lastRow; ++row) {
        record->Ground->AddPoint(0, column, row);
      }
    }
    own.reset(new YGAppearance(nullptr, record.get(), nullptr));
    own->SetPosition(x, y);
    composite = std::make_unique<YGSortComposite>(own.get());
    composite->RebuildFootprint();
  }
};

}  // namespace

TEST(SortComposite, FootprintGivesBoundsMinimumColumnAndFrontRows) {
  CompositeScene scene(205, 205, 3, -1, 1);
  const YGSortComposite& composite = *scene.composite;
  EXPECT_EQ(composite.MinX, 0);
  EXPECT_EQ(composite.MaxX, 40);
  EXPECT_EQ(composite.MinY, -10);
  EXPECT_EQ(composite.MaxY, 10);
  EXPECT_EQ(composite.MinColumn, 0);
  EXPECT_EQ(composite.FrontRow[0], -1);
  EXPECT_EQ(composite.FrontRow[2], -1);
  EXPECT_EQ(composite.FrontRow[3], YGSortComposite::kNoCell);
  ASSERT_EQ(composite.Members.size(), 1u);
  EXPECT_EQ(composite.Members[0], scene.own.get());
}

TEST(SortComposite, WithoutAGroundMapTheFootprintStaysUnset) {
  CompositeScene scene(205, 205, 3, 0, 1);
  scene.record->Ground.reset();
  scene.composite->RebuildFootprint();
  EXPECT_FALSE(scene.composite->HasFootprint());
  EXPECT_EQ(scene.composite->BehindDepth({200, 205, 0}), 0);
  EXPECT_FALSE(scene.composite->IsInZone({190, 200, 0}));
}

// The vehicle's point at (205, 205), footprint columns 0..2 over rows 0..1:
// the sprite range is x 196..259, y 205..215; x 196..199 lies in the
// column before the footprint (index -1).
TEST(SortComposite, BehindAndZoneTests) {
  CompositeScene scene(205, 205, 3, 0, 1);
  const struct {
    int32_t x, y, z;
    int32_t depth;
    bool zone;
  } rows[] = {
      {200, 205, 0, 1, true},      // first column, the origin row: behind the front row
      {200, 215, 0, 0, false},     // one row in front of it
      {259, 205, 0, 1, true},      // the right end of the range
      {196, 205, 0, 257, true},    // the column before the footprint has no cell
      {196, 215, 0, 256, true},    // so even the row in front counts as behind
      {195, 205, 0, 0, true},      // left of the range, on or above the top edge: in the zone
      {190, 210, 0, 0, false},     // left of the range, below the top edge
      {260, 205, 0, 0, false},     // right of the range
      {230, 204, 0, 0, false},     // above the range
      {230, 216, 0, 0, false},     // below the range
      {196, 216, 0, 0, false},     // at the left limit, below the range
      {200, 205, -1, 0, false},    // another z
  };
  for (const auto& row : rows) {
    const YGSortKeys keys{row.x, row.y, row.z};
    EXPECT_EQ(scene.composite->BehindDepth(keys), row.depth) << row.x << "," << row.y << " z " << row.z;
    EXPECT_EQ(scene.composite->IsInZone(keys), row.zone) << row.x << "," << row.y << " z " << row.z;
  }
}

TEST(SortComposite, ColumnPastAFullTableReadsNoCell) {
  // 256 columns at row 0 from (219, 205): x 5320..5333 is the column after
  // the last one, beyond the table.
  CompositeScene scene(219, 205, 256, 0, 0);
  EXPECT_EQ(scene.composite->FrontRow[255], 0);
  EXPECT_EQ(scene.composite->BehindDepth({5325, 205, 0}), 257);
  EXPECT_EQ(scene.composite->BehindDepth({5310, 205, 0}), 1);
}

class WideFootprint : public ThingSortTest {};

TEST_F(WideFootprint, ColumnsBeyondTheTableAreLeftOutAndLoggedOnce) {
  StartWithLevel();
  CompositeScene scene(205, 205, 300, 0, 0);
  scene.composite->RebuildFootprint();
  EXPECT_EQ(scene.composite->MaxX, 299 * 20);
  EXPECT_EQ(scene.composite->FrontRow[255], 0);
  // Column 299 was left out: it reads as no cell.
  EXPECT_EQ(scene.composite->BehindDepth({205 + 299 * 20, 205, 0}), 257);
  const std::string log = testing_support::ReadDebugLog();
  const std::string line = "wider than 256 columns";
  const size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST(SortComposite, SpriteOrderPutsTheOwnAppearanceLastThenZYXAndIdentity) {
  InfoOwner low = MakeRecord("Unit");
  low->Z = 0;
  InfoOwner high = MakeRecord("Unit");
  high->Z = 1;
  std::unique_ptr<YGAppearance, tObjectDestroyer> ownAppearance(new YGAppearance(nullptr, low.get(), nullptr));
  std::unique_ptr<YGAppearance, tObjectDestroyer> raised(new YGAppearance(nullptr, high.get(), nullptr));
  std::unique_ptr<YGAppearance, tObjectDestroyer> ground(new YGAppearance(nullptr, low.get(), nullptr));
  std::unique_ptr<LumoSprite, tObjectDestroyer> plain(new LumoSprite);
  for (YGAppearance* appearance : {ownAppearance.get(), raised.get(), ground.get()}) {
    appearance->Flags |= kSortAppearanceFlag;
  }
  ownAppearance->Flags |= kSortOwnAppearanceFlag;
  raised->SetPosition(0, 0);
  ground->SetPosition(10, 50);
  plain->SetPosition(10, 90);  // z -1 sorts first however far down it stands
  EXPECT_LT(CompareSprites(*plain, *ground), 0);
  EXPECT_LT(CompareSprites(*ground, *raised), 0);
  EXPECT_GT(CompareSprites(*ownAppearance, *raised), 0);
  EXPECT_GT(CompareSprites(*ownAppearance, *plain), 0);
  ground->SetPosition(0, 0);
  raised->Info = low.get();
  EXPECT_NE(CompareSprites(*ground, *raised), 0);
  EXPECT_EQ(CompareSprites(*ground, *raised), -CompareSprites(*raised, *ground));
}

TEST(SortComposite, CompositeOrderByFrontRowWhereFootprintsMeet) {
  // Two 3-column vehicles one column apart in x and one row apart in y: they
  // share columns and rows, and the one whose front row is further back
  // goes first whatever the order of asking.
  CompositeScene back(210, 205, 3, 0, 1);
  CompositeScene front(230, 215, 3, 0, 1);
  EXPECT_LT(YGSortComposite::Compare(*back.composite, *front.composite), 0);
  EXPECT_GT(YGSortComposite::Compare(*front.composite, *back.composite), 0);
  // Far apart: the top edges decide.
  CompositeScene distant(600, 100, 2, 0, 0);
  EXPECT_LT(YGSortComposite::Compare(*distant.composite, *back.composite), 0);
}
