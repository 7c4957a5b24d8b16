/*
 * Exercises the thing level with views registered through AddView. A repeated id replaces the
 * older view and its appearance. Building types 2 and 4 gain an entry in the running level's
 * OverlapWatchList, and GetThing and FindNearestThing answer by id and by cell. Other tests cover
 * scrolling onto a thing, the sort dump in the debug log, the sort overlay rebuilt each pulse, and
 * effect particles entering and leaving the layer's Sort. Each test starts with StartThingGame,
 * and a closing Pulse checks the level still draws after the change.
 */
#include <gtest/gtest.h>

#include "ThingLevelFixture.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGEffect.h"
#include "game/YGEffectManager.h"
#include "game/YGEffectParticle.h"
#include "game/YGEffects.h"
#include "support/DebugLogReader.h"

using namespace thing_testing;

namespace {

const sRGB kLevelThingsLookColour{40, 180, 220};

class LevelThings : public ThingLevelTest {};

// Counts the running level's watched overlap boxes, taking a level with no list yet as zero.
size_t WatchCount() {
  auto* level = YGYobbozerzLevel::Running();
  return level->OverlapWatchList ? static_cast<size_t>(level->OverlapWatchList->count) : 0u;
}

}  // namespace

TEST_F(LevelThings, ASecondViewWithTheSameIdReplacesTheFirst) {
  StartThingGame();
  YGThingResource* look = MakeLook("Punter", 1, {{0, 8, false}}, kLevelThingsLookColour);
  YGThing* first = AddView(MakeRecord("Unit", 7, 5, 5), look);
  // The table holds a slot for every id from 0 up to 7.
  EXPECT_EQ(thingLevel->Things.size(), 8u);
  EXPECT_EQ(first->Appearance->parent, ThingLayer);
  YGThing* second = AddView(MakeRecord("Unit", 7, 6, 6), look);
  EXPECT_EQ(thingLevel->GetThing(7), second);
  // The replacement is reported in the debug log.
  EXPECT_NE(testing_support::ReadDebugLog().find("(INT) Replaced thing 7\n"), std::string::npos);
  // The first view went, and its appearance with it: the layer draws only
  // the second.
  int32_t appearances = 0;
  for (LumoNode* child = ThingLayer->first; child != nullptr; child = child->next) {
    appearances += dynamic_cast<YGAppearance*>(child) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(appearances, 1);
  ASSERT_TRUE(Pulse());
}

TEST_F(LevelThings, BuildingsOfType2And4GetAnOverlapBox) {
  StartThingGame();
  YGThingResource* look = MakeLook("Bank", 3, {{0, 1, false}}, kLevelThingsLookColour, 60, 60);
  const struct {
    int32_t type;
    size_t watched;
  } rows[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  int32_t id = 1;
  for (const auto& row : rows) {
    ThingInfo* record = MakeRecord("Shop", id++, 20, 20, 0);
    record->BuildingType = row.type;
    AddView(record, look);
    EXPECT_EQ(WatchCount(), row.watched) << row.type;
  }
  // The first watched entry came from the type 2 record, which took id 2. Its data is the
  // YGBuilding matching that view's origin and size.
  auto* building = reinterpret_cast<YGBuilding*>(
      static_cast<tDataNode*>(YGYobbozerzLevel::Running()->OverlapWatchList->first)->data);
  YGThing* bank = thingLevel->GetThing(2);
  EXPECT_EQ(building->BuildingView, bank);
  EXPECT_EQ(building->origin.x, bank->origin.x);
  EXPECT_EQ(building->origin.y, bank->origin.y);
  EXPECT_EQ(building->size.x, bank->size.x);
  EXPECT_EQ(building->size.y, bank->size.y);
  EXPECT_NE(building->node, nullptr);
}

TEST_F(LevelThings, NegativeIdsAndIdsBeyondTheTableAnswerNone) {
  StartThingGame();
  YGThing* view = AddView(MakeRecord("Unit", 3, 1, 1), nullptr);
  EXPECT_EQ(thingLevel->GetThing(3), view);
  EXPECT_EQ(thingLevel->GetThing(-1), nullptr);
  EXPECT_EQ(thingLevel->GetThing(INT32_MIN), nullptr);
  // Id 4 lies past the table, which only reaches id 3; id 0 is inside it but holds no view.
  EXPECT_EQ(thingLevel->GetThing(4), nullptr);
  EXPECT_EQ(thingLevel->GetThing(0), nullptr);
}

TEST_F(LevelThings, NearestThingByCellDistance) {
  StartThingGame();
  EXPECT_EQ(thingLevel->FindNearestThing(5, 5), nullptr);
  YGThing* west = AddView(MakeRecord("Unit", 1, 2, 5), nullptr);
  YGThing* east = AddView(MakeRecord("Unit", 2, 8, 5), nullptr);
  YGThing* south = AddView(MakeRecord("Unit", 4, 5, 9), nullptr);
  EXPECT_EQ(thingLevel->FindNearestThing(3, 5), west);
  // From (7, 6), east is one cell off in each direction, nearer than south or west.
  EXPECT_EQ(thingLevel->FindNearestThing(7, 6), east);
  EXPECT_EQ(thingLevel->FindNearestThing(5, 9), south);
  EXPECT_EQ(thingLevel->FindNearestThing(5, 5), west);  // a tie: the lower id
}

TEST_F(LevelThings, ScrollToThingCentresTheViewOnItsCell) {
  StartThingGame();
  YGThing* view = AddView(MakeRecord("Unit", 1, 40, 60), nullptr);
  thingLevel->ScrollToThing(view);
  // Cell (40, 60) has its point at (810, 605): 20 by 10 pixels per cell plus half a cell. Taking
  // 400 and 300 off puts that point mid-view, so the corner is (410, 305).
  ExpectCornerEverywhere(40 * 20 + 10 - 400, 60 * 10 + 5 - 300);
}

TEST_F(LevelThings, ThingLayerDumpsItsSortList) {
  StartThingGame();
  YGThingResource* look = MakeLook("Punter", 1, {{0, 8, false}}, kLevelThingsLookColour);
  AddView(MakeRecord("Unit", 1, 5, 5), look);
  ASSERT_TRUE(Pulse());
  ThingLayer->DumpSort();
  const std::string log = testing_support::ReadDebugLog();
  EXPECT_NE(log.find("DUMP SORT:\nVisible:\n"), std::string::npos);
  EXPECT_NE(log.find("Sort item 0 "), std::string::npos);
  EXPECT_NE(log.find("Name=Punter "), std::string::npos);
  // The view's shadow particle is listed in the dump as well.
  EXPECT_NE(log.find("Shadow particle "), std::string::npos);
}

TEST_F(LevelThings, SortOverlayShowsBoxesUntilSwitchedOff) {
  StartThingGame();
  YGThingResource* look = MakeLook("Bus", 1, {{0, 8, false}}, kLevelThingsLookColour, 60, 20);
  ThingInfo* record = MakeRecord("Vehicle", 1, 10, 10);
  record->Ori = 0;
  record->Ground.reset(new GroundMap);
  record->Ground->AddPoint(0, 1, 0);
  AddView(record, look);
  ThingLayer->ToggleSortOverlay();
  ASSERT_TRUE(Pulse());
  // The footprint's bounds and its two cells, made again every frame.
  EXPECT_EQ(ThingLayer->OverlaySprites.size(), 3u);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(ThingLayer->OverlaySprites.size(), 3u);
  // Overlay sprites go to the front of the layer's children.
  EXPECT_EQ(ThingLayer->first, ThingLayer->OverlaySprites.front());
  ThingLayer->ToggleSortOverlay();
  // Switching off empties the overlay at once, without waiting for a pulse.
  EXPECT_TRUE(ThingLayer->OverlaySprites.empty());
  ASSERT_TRUE(Pulse());
}

TEST_F(LevelThings, EffectParticlesJoinAndLeaveTheSort) {
  StartThingGame();
  // The level's own manager: one manager makes effects at a time.
  ASSERT_TRUE(thingLevel->Effects);
  YGEffectManager& manager = *thingLevel->Effects;
  YGEffect* effect = manager.CreateEffect(4, 300, 200);  // a fire bomb
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->first, nullptr);
  ThingLayer->AddEffect(effect);
  size_t particles = 0;
  for (const tNode* entry = effect->first; entry != nullptr; entry = entry->next) {
    // Each particle of the effect is inserted into the sort on its own.
    EXPECT_TRUE(ThingLayer->Sort.Contains(YGEffect::ParticleOf(entry)));
    ++particles;
  }
  // No views are registered, so the sort holds nothing but the particles.
  EXPECT_EQ(ThingLayer->Sort.SortList().size(), particles);
  ASSERT_TRUE(Pulse());
  ThingLayer->RemoveEffect(effect);
  // RemoveEffect takes every particle back out of the sort.
  EXPECT_TRUE(ThingLayer->Sort.SortList().empty());
  manager.DeleteAll();
  // The pulse after DeleteAll checks that the layer kept no particle.
  ASSERT_TRUE(Pulse());
}
