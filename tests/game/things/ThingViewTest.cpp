/*
 * Checks how YGThing views over the thing level turn records and looks into screen boxes,
 * visibility, group ids, names, leader numbers and vehicle behaviour. Each test starts the thing
 * game, then builds records with MakeRecord (kind, id, cell column, cell row) and wraps them with
 * AddView, sometimes with a look from MakeLook. The level maps ids back to views through GetThing,
 * and the group, driver and name checks depend on that lookup.
 */
#include <gtest/gtest.h>

#include "ThingLevelFixture.h"
#include "support/DebugLogReader.h"

using namespace thing_testing;

namespace {

const sRGB kPunterColour{30, 200, 60};

class ThingView : public ThingLevelTest {
 protected:
  // Builds the look that the placement, visibility and move tests share.
  YGThingResource* Punter() { return MakeLook("Punter", 1, {{0, 8, false}, {1, 8, true}}, kPunterColour); }
};

}  // namespace

TEST_F(ThingView, ConstructorBoxIsTheLookAroundTheCellCentre) {
  StartThingGame();
  YGThingResource* look = Punter();  // frames of 10 x 10 centred on the point
  YGThing* view = AddView(MakeRecord("Unit", 1, 5, 7), look);
  // Cells are 20 pixels wide and 10 high, and the box hangs from the cell centre. For cell (5, 7)
  // the centre is (110, 75), and the origin is that centre shifted by the look's MinX and MinY.
  EXPECT_EQ(view->origin.x, 5 * 20 + 10 + look->MinX);
  EXPECT_EQ(view->origin.y, 7 * 10 + 5 + look->MinY);
  EXPECT_EQ(view->size.x, look->MaxX - look->MinX);
  ASSERT_NE(view->Appearance, nullptr);
  // The appearance sits at the bare centre, not at the box corner.
  EXPECT_EQ(view->Appearance->Left, 110);
  EXPECT_EQ(view->Appearance->Top, 75);
  // With no name and no look, the box collapses to the centre point: cell (3, 4) gives (70, 45)
  // and zero width.
  YGThing* bare = AddView(MakeRecord(nullptr, 2, 3, 4), nullptr);
  EXPECT_EQ(bare->origin.x, 70);
  EXPECT_EQ(bare->origin.y, 45);
  EXPECT_EQ(bare->size.x, 0);
  EXPECT_EQ(bare->Appearance, nullptr);
  // Making an appearance with no resource leaves it null and logs a debug line with the thing id.
  bare->CreateAppearance();
  EXPECT_EQ(bare->Appearance, nullptr);
  EXPECT_NE(testing_support::ReadDebugLog().find("(INT) No resource found for thing 2\n"), std::string::npos);
}

TEST_F(ThingView, ShowingAContainedThingDoesNothingAndHidingItWorks) {
  StartThingGame();
  YGThingResource* look = Punter();
  YGThing* bus = AddView(MakeRecord("Vehicle", 1, 10, 10), look);
  YGThing* unit = AddView(MakeRecord("Unit", 2, 10, 12), look);
  ASSERT_EQ(unit->InView, 1);
  ASSERT_EQ(unit->Appearance->parent, ThingLayer);

  // Entering a container hides the appearance through its Invisible flag and does not detach it.
  unit->SetContainer(bus);
  EXPECT_TRUE(unit->Appearance->Invisible);
  // Hiding detaches the appearance and leaves a point for the unit, with flags 0, on the level.
  unit->SetVisible(false);
  EXPECT_EQ(unit->InView, 0);
  EXPECT_EQ(unit->Appearance->parent, nullptr);
  ASSERT_FALSE(thingLevel->points.empty());
  EXPECT_EQ(thingLevel->points.back().thing, unit);
  EXPECT_EQ(thingLevel->points.back().flags, 0u);

  // While the unit is contained, a request to show it is ignored.
  unit->SetVisible(true);
  EXPECT_EQ(unit->InView, 0);
  EXPECT_EQ(unit->Appearance->parent, nullptr);

  // Leaving the container clears Invisible, and only after that does showing reattach the
  // appearance to the thing layer.
  unit->SetContainer(nullptr);
  EXPECT_FALSE(unit->Appearance->Invisible);
  unit->SetVisible(true);
  EXPECT_EQ(unit->InView, 1);
  EXPECT_EQ(unit->Appearance->parent, ThingLayer);
}

TEST_F(ThingView, MoveBoxSpansStartAndEndCells) {
  StartThingGame();
  YGThingResource* look = Punter();
  YGThing* view = AddView(MakeRecord("Unit", 1, 10, 10), look);
  const int32_t width = look->MaxX - look->MinX;
  const int32_t height = look->MaxY - look->MinY;
  MoveInfo* walk = MakeMove(1, 8);
  const struct {
    int32_t direction;
    int32_t left, top, width, height;
  } rows[] = {
      // Facing 6 moves one cell west: the box reaches 20 pixels further left.
      {6, look->MinX + 210 - 20, look->MinY + 105, width + 20, height},
      {2, look->MinX + 210, look->MinY + 105, width + 20, height},
      {0, look->MinX + 210, look->MinY + 105 - 10, width, height + 10},
      {3, look->MinX + 210, look->MinY + 105, width + 20, height + 10},
  };
  for (const auto& row : rows) {
    // Every row starts from cell (10, 10), whose centre is (210, 105). The direction picks the
    // neighbour the box stretches toward: 2 widens it to the right, 0 raises its top by one
    // 10-pixel row, and 3 adds both a column and a row.
    view->UpdatePosition(10, 10, row.direction, walk);
    EXPECT_EQ(view->origin.x, row.left) << row.direction;
    EXPECT_EQ(view->origin.y, row.top) << row.direction;
    EXPECT_EQ(view->size.x, row.width) << row.direction;
    EXPECT_EQ(view->size.y, row.height) << row.direction;
  }
  EXPECT_EQ(view->LastMoveId, 1);
  view->UpdatePosition(10, 10, 6, nullptr);  // ignored
  // The box from the last row (facing 3) is kept, so a null move changes nothing.
  EXPECT_EQ(view->size.x, width + 20);
}

TEST_F(ThingView, GroupIdThroughTheLevelsTableAndItsCycle) {
  StartThingGame();
  ThingInfo* leader = MakeRecord("UnitLeader", 1, 1, 1);
  static_cast<LeaderInfo*>(leader)->GroupID = 4;
  ThingInfo* lieutenant = MakeRecord("Unit", 2, 2, 1);
  lieutenant->AsUnitInfo()->Leader = 1;
  ThingInfo* follower = MakeRecord("Unit", 3, 3, 1);
  follower->AsUnitInfo()->Leader = 2;
  ThingInfo* loopA = MakeRecord("Unit", 4, 4, 1);
  loopA->AsUnitInfo()->Leader = 5;
  ThingInfo* loopB = MakeRecord("Unit", 5, 5, 1);
  loopB->AsUnitInfo()->Leader = 4;
  ThingInfo* stray = MakeRecord("Unit", 6, 6, 1);
  stray->AsUnitInfo()->Leader = -3;
  YGThing* views[7] = {};
  for (ThingInfo* record : {leader, lieutenant, follower, loopA, loopB, stray}) {
    views[record->Tid] = AddView(record, nullptr);
  }
  // Unit 3 follows 2, which follows leader 1, so two hops reach group 4.
  EXPECT_EQ(views[3]->GetGroupID(), 4);
  EXPECT_EQ(views[2]->GetGroupID(), 4);
  // Units 4 and 5 name each other as leader, and the lookup ends with 0 instead of looping.
  EXPECT_EQ(views[4]->GetGroupID(), 0);
  EXPECT_EQ(views[6]->GetGroupID(), 0);
  EXPECT_EQ(thingLevel->GetThing(-3), nullptr);
  // Ids below zero or past the last added id, 6, give null.
  EXPECT_EQ(thingLevel->GetThing(7), nullptr);
  EXPECT_EQ(thingLevel->GetThing(2), views[2]);
}

TEST_F(ThingView, QarvPartAndNames) {
  StartThingGame();
  YGThing* vehicle = AddView(MakeRecord("Vehicle", 1, 1, 1), MakeLook("Van", 3, {}, kPunterColour));
  YGThing* qarvDriver = AddView(MakeRecord("Unit", 2, 1, 1), MakeLook("QarvDriver", 1, {}, kPunterColour));
  YGThing* qarvMate = AddView(MakeRecord("Unit", 3, 1, 1), MakeLook("Qarv", 1, {}, kPunterColour));
  YGThing* punter = AddView(MakeRecord("Unit", 4, 1, 1), MakeLook("Punter", 1, {}, kPunterColour));
  EXPECT_FALSE(vehicle->HasQarvPart());
  vehicle->AddOccupant(qarvDriver);
  vehicle->AddOccupant(qarvMate);
  // Occupants with looks named QarvDriver and Qarv are not enough on their own; HasQarvPart turns
  // true once the Punter-look unit joins them.
  EXPECT_FALSE(vehicle->HasQarvPart());
  vehicle->AddOccupant(punter);
  vehicle->AddOccupant(punter);
  EXPECT_TRUE(vehicle->HasQarvPart());
  vehicle->RemoveOccupant(punter);
  EXPECT_FALSE(vehicle->HasQarvPart());
  // Adding the same occupant twice stores it once, so one removal leaves the two Qarv-look units.
  EXPECT_EQ(vehicle->Occupants->Count, 2);

  ThingInfo* leaderRecord = MakeRecord("UnitLeader", 5, 1, 1);
  static_cast<LeaderInfo*>(leaderRecord)->SetName("Big Norm");
  ThingInfo* pubRecord = MakeRecord("Pub", 6, 1, 1);
  pubRecord->BuildingType = 3;
  static_cast<PubInfo*>(pubRecord)->SetName("The Rose");
  EXPECT_STREQ(AddView(leaderRecord, nullptr)->GetName(), "Big Norm");
  EXPECT_STREQ(AddView(pubRecord, nullptr)->GetName(), "The Rose");
  EXPECT_STREQ(punter->GetName(), "Punter");
  // The pub record has a name but no look, and GetShortName still returns the fixed no-resource
  // text.
  EXPECT_STREQ(thingLevel->GetThing(6)->GetShortName(), "No Resource, no name");
}

TEST_F(ThingView, LeadersOfTheLocalPlayerAreNumberedFromOne) {
  StartThingGame();
  YGThing* first = AddView(MakeRecord("UnitLeader", 1, 1, 1), nullptr);
  // A leader made with a fifth argument of 3 gets no number and does not use one up.
  YGThing* foreign = AddView(MakeRecord("UnitLeader", 2, 1, 1, 3), nullptr);
  YGThing* unit = AddView(MakeRecord("Unit", 3, 1, 1), nullptr);
  YGThing* second = AddView(MakeRecord("UnitLeader", 4, 1, 1), nullptr);
  EXPECT_EQ(first->LeaderNumber, 1);
  EXPECT_EQ(foreign->LeaderNumber, 0);
  EXPECT_EQ(unit->LeaderNumber, 0);
  EXPECT_EQ(second->LeaderNumber, 2);
}

TEST_F(ThingView, PointerShapeAndDriverOverTheLevel) {
  StartThingGame();
  ThingInfo* vanRecord = MakeRecord("Vehicle", 1, 4, 4, 0);
  // Vehicle type 4 goes into the status bits at kStatusVehicleTypeShift; at full health it gives
  // pointer shape 13, and at zero Hp it gives 0.
  vanRecord->Status |= 4u << kStatusVehicleTypeShift;
  YGThing* van = AddView(vanRecord, nullptr);
  YGThing* driver = AddView(MakeRecord("Unit", 2, 4, 4), nullptr);
  EXPECT_EQ(van->GetPointerShape(), 13);
  vanRecord->Hp = 0.0f;
  EXPECT_EQ(van->GetPointerShape(), 0);
  // GetDriver resolves DriverID through the level each time, so it follows later changes to the
  // record.
  EXPECT_EQ(van->GetDriver(), nullptr);
  static_cast<VehicleInfo*>(vanRecord)->DriverID = 2;
  EXPECT_EQ(van->GetDriver(), driver);
  driver->SetContainer(van);
  EXPECT_TRUE(driver->CanPerformCommand(22));
  EXPECT_TRUE(driver->CanPerformCommand(20));
  EXPECT_FALSE(driver->CanPerformCommand(2));
  static_cast<VehicleInfo*>(vanRecord)->DriverID = -1;
  EXPECT_EQ(van->GetDriver(), nullptr);
}
