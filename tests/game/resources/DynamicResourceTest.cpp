#include "ResourceFixture.h"
#include "framework/LumoGauge.h"
#include "game/YGCachedSequence.h"
#include "game/YGResourceMove.h"

namespace resource_testing {
namespace {

class DynamicResourceTest : public ResourceTest {
 protected:
  // A move whose colour-0 rows are stored, one frame of side x side pixels
  // each; variants are made on demand.
  YGResourceMove* MoveWithRows(int32_t rows, int32_t side = 2) {
    auto* move = Keep(new YGResourceMove(6, rows, 4, 0, false));
    LumoGraphicNode* graphic = AddGraphic("row", side, side, Rgb(7, 7, 7));
    for (int32_t row = 0; row < rows; ++row) {
      EXPECT_TRUE(move->SetSequence(row, 0, MakeList({{graphic}})));
    }
    return move;
  }
  // A variant of a row of MoveWithRows(rows, kSide): its graphic, and its
  // list of one frame; the budget of unused variants holds kKept of them.
  static constexpr int32_t kSide = 512;
  static constexpr int64_t kGraphicBytes = int64_t{kSide} * kSide * 2;
  static constexpr int64_t kVariantBytes = kGraphicBytes + 56 + 64;
  static constexpr auto kKept = static_cast<int32_t>(YGDynamicResourceController::kUnusedBudget / kVariantBytes);

  YGCachedSequence* Variant(YGResourceMove* move, int32_t row) {
    return controller->FindCachedSequence(move->GetSequence(row, 1));
  }
  std::vector<YGCachedSequence*> Order() const {
    std::vector<YGCachedSequence*> order;
    for (LumoNode* item = controller->first; item != nullptr; item = item->next) {
      order.push_back(dynamic_cast<YGCachedSequence*>(item));
    }
    return order;
  }
};

// A referenced node goes to the end of the list; one that loses its last
// user goes before the first unused node; the first reference of all makes
// its node the first unused one.
TEST_F(DynamicResourceTest, ReferencesOrderTheControllersNodes) {
  YGResourceMove* move = MoveWithRows(3);
  YGCachedSequence* first = Variant(move, 0);
  EXPECT_EQ(controller->FirstUnused, first);
  YGCachedSequence* second = Variant(move, 1);
  YGCachedSequence* third = Variant(move, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Order(), (std::vector<YGCachedSequence*>{first, second, third}));
  first->Reference();  // the first unused moves on past it
  EXPECT_EQ(Order(), (std::vector<YGCachedSequence*>{second, third, first}));
  EXPECT_EQ(controller->FirstUnused, second);
  third->Dereference();
  EXPECT_EQ(third->Count, YGCachedSequence::kUnused);
  EXPECT_EQ(Order(), (std::vector<YGCachedSequence*>{third, second, first}));
  // Unused nodes are all kept.
  EXPECT_EQ(controller->Count, 3);
}

TEST_F(DynamicResourceTest, ClearingTheControllerZeroesItsByteCounts) {
  YGResourceMove* move = MoveWithRows(2);
  ASSERT_NE(Variant(move, 0), nullptr);
  EXPECT_GT(controller->SequenceBytes, 0);
  EXPECT_GT(controller->GraphicBytes, 0);
  controller->Clear();
  EXPECT_EQ(controller->SequenceBytes, 0);
  EXPECT_EQ(controller->GraphicBytes, 0);
  EXPECT_EQ(controller->FirstUnused, nullptr);
  EXPECT_EQ(move->GetStoredSequence(0, 1), nullptr);
}

// The look-up by list finds each variant wherever references moved its node,
// finds nothing for a list the controller did not make, and forgets a node
// once it is freed or its list is reset by its move.
TEST_F(DynamicResourceTest, CachedSequencesAreFoundByTheirListsOnly) {
  YGResourceMove* move = MoveWithRows(3);
  std::vector<YGCachedSequence*> variants;
  for (int32_t row = 0; row < 3; ++row) {
    variants.push_back(Variant(move, row));
    ASSERT_NE(variants.back(), nullptr);
  }
  variants[0]->Reference();
  variants[2]->Dereference();
  variants[1]->MoveToFront();
  for (YGCachedSequence* variant : variants) {
    EXPECT_EQ(controller->FindCachedSequence(variant->Sequence()), variant);
  }
  EXPECT_EQ(controller->FindCachedSequence(move->GetStoredSequence(0, 0)), nullptr);
  EXPECT_EQ(controller->FindCachedSequence(nullptr), nullptr);

  LumoSequenceList* freedList = variants[1]->Sequence();
  DestroyObject(variants[1]);
  EXPECT_EQ(controller->FindCachedSequence(freedList), nullptr);
  EXPECT_EQ(move->GetStoredSequence(1, 1), nullptr);
  // Made again on demand, the row's new variant is found under its new list.
  YGCachedSequence* remade = Variant(move, 1);
  ASSERT_NE(remade, nullptr);
  EXPECT_EQ(controller->FindCachedSequence(remade->Sequence()), remade);
  EXPECT_EQ(controller->FindCachedSequence(variants[2]->Sequence()), variants[2]);

  controller->Clear();
  EXPECT_EQ(controller->FindCachedSequence(move->GetStoredSequence(0, 1)), nullptr);
}

// Freeing the nodes (the controller cleared, as a level's end does) is not
// a user letting go: nodes in use or unused leave no complaint of a count
// dropped below zero.
TEST_F(DynamicResourceTest, FreeingNodesDropsNoUsersCount) {
  YGResourceMove* move = MoveWithRows(2);
  ASSERT_NE(Variant(move, 0), nullptr);      // in use
  YGCachedSequence* unused = Variant(move, 1);
  ASSERT_NE(unused, nullptr);
  unused->Dereference();                     // its last user gone
  ASSERT_EQ(unused->Count, YGCachedSequence::kUnused);
  controller->Clear();
  EXPECT_EQ(controller->Count, 0);
  EXPECT_EQ(LogCount("(RES) Cached sequence dereferenced more than referenced\n"), 0u);
}

// Every variant a long game shows once and then no more would stay for as
// long as the level runs: the unused ones are kept only within the budget,
// and the longest unused go first. The store made anew, round after round,
// never holds more than that.
TEST_F(DynamicResourceTest, UnusedVariantsPastTheBudgetGoLongestUnusedFirst) {
  constexpr int32_t kRows = kKept + 4;
  YGResourceMove* move = MoveWithRows(kRows, kSide);
  // Row 0's variant is shown all along; it was made first.
  YGCachedSequence* shown = Variant(move, 0);
  ASSERT_NE(shown, nullptr);
  const int32_t graphics = LiveGraphicCount();
  for (int32_t round = 0; round < 3; ++round) {
    for (int32_t row = 1; row < kRows; ++row) {
      YGCachedSequence* variant = Variant(move, row);
      ASSERT_NE(variant, nullptr);
      variant->Dereference();
      EXPECT_LE(controller->UnusedBytes, YGDynamicResourceController::kUnusedBudget);
    }
    EXPECT_EQ(controller->Count, kKept + 1) << round;
    // The graphics of the variants that went are deleted after the frame.
    ASSERT_TRUE(Pulse());
    EXPECT_EQ(LiveGraphicCount(), graphics + kKept) << round;
  }
  EXPECT_EQ(controller->UnusedBytes, kKept * kVariantBytes);
  EXPECT_EQ(controller->GraphicBytes, (kKept + 1) * kGraphicBytes);
  for (int32_t row = 0; row < kRows; ++row) {
    EXPECT_EQ(move->GetStoredSequence(row, 1) != nullptr, row == 0 || row >= kRows - kKept) << row;
  }
  // A variant that went is made again when next shown.
  YGCachedSequence* again = Variant(move, 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Count, 1);
  EXPECT_EQ(controller->FindCachedSequence(shown->Sequence()), shown);
}

// A variant shown again is in use, and no longer counts against the budget:
// the unused ones go before it.
TEST_F(DynamicResourceTest, AVariantShownAgainStaysWhileTheUnusedOnesGo) {
  YGResourceMove* move = MoveWithRows(kKept + 2, kSide);
  YGCachedSequence* first = Variant(move, 0);
  ASSERT_NE(first, nullptr);
  first->Dereference();
  EXPECT_EQ(controller->UnusedBytes, kVariantBytes);
  EXPECT_EQ(Variant(move, 0), first);
  EXPECT_EQ(first->Count, 1);
  EXPECT_EQ(controller->UnusedBytes, 0);
  for (int32_t row = 1; row < kKept + 2; ++row) {
    Variant(move, row)->Dereference();
  }
  EXPECT_EQ(move->GetStoredSequence(1, 1), nullptr);
  EXPECT_EQ(controller->FindCachedSequence(move->GetStoredSequence(0, 1)), first);
}

// A loaded move adds its Bytes to the level's loader gauge, when there is
// one.
TEST_F(DynamicResourceTest, LoadedMoveAdvancesTheLoaderGauge) {
  YGResourceMove* move = MoveWithRows(1);
  const std::string record = RecordOf(*move);
  Keep(LoadRecord(record));  // no gauge: nothing to advance

  auto* gauge = new LumoGauge;
  gauge->SetMaximum(10000);
  gauge->SetProgress(100);
  level->LoaderGauge = gauge;
  Keep(LoadRecord(record));
  EXPECT_EQ(gauge->Progress, 100 + move->Bytes);
  level->LoaderGauge = nullptr;
  DestroyObject(gauge);
}

}  // namespace
}  // namespace resource_testing
