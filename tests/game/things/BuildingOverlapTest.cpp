/*
 * Tests how a building reacts when a thing stands behind it. The fixture places a bank of building
 * type 2 with a 60 x 60 opaque look, takes its YGBuilding from the level's overlap watch list and
 * runs one frame. The tests call OnOverlap for a table of things, check that a frame sets the
 * bank's Highlight and that stepping in front clears it, that transparent pixels hide nothing, and
 * that a negative view size gives an empty box.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ThingLevelFixture.h"

using namespace thing_testing;

namespace {

const sRGB kBankColour{90, 90, 160};
const sRGB kUnitColour{40, 200, 40};

// A bank of building type 2 on cell (20, 20) (point (410, 205)) whose
// opaque picture covers 60 x 60 pixels around its point, and the things
// that may stand behind it.
class BuildingOverlap : public ThingLevelTest {
 protected:
  void StartWithBank() {
    StartThingGame();
    ThingInfo* record = MakeRecord("Shop", 1, 20, 20, 0);
    record->BuildingType = 2;
    bank = AddView(record, MakeLook("Bank", 3, {{0, 1, false}}, kBankColour, 60, 60));
    unitLook = MakeLook("Punter", 1, {{0, 8, false}}, kUnitColour, 4, 4);
    // The bank is the first entry of the level's overlap watch list, and that node's data pointer
    // is read as the YGBuilding.
    building = reinterpret_cast<YGBuilding*>(
        static_cast<tDataNode*>(YGYobbozerzLevel::Running()->OverlapWatchList->first)->data);
    ASSERT_TRUE(Pulse());
  }

  YGThing* bank = nullptr;
  YGThingResource* unitLook = nullptr;
  YGBuilding* building = nullptr;
};

}  // namespace

TEST_F(BuildingOverlap, OnlyAPlayersLivingThingBehindTheBuildingHighlightsIt) {
  StartWithBank();
  // In these rows a thing highlights the bank only when a player owns it, it is a unit or a
  // vehicle, it is alive and lacks status bit 21, and it stands on a row lower than the bank's 20.
  // Row 21 counts only when the thing is one level lower (Z = -1).
  const struct {
    const char* what;
    const char* kind;
    int32_t owner;
    int32_t row;  // the bank stands on row 20
    std::function<void(ThingInfo&)> change;
    bool highlights;
  } rows[] = {
      {"a player's unit one row behind", "Unit", 2, 19, nullptr, true},
      {"a player's vehicle one row behind", "Vehicle", 3, 19, nullptr, true},
      {"a unit of no player", "Unit", 0, 19, nullptr, false},
      {"a dead unit", "Unit", 2, 19, [](ThingInfo& info) { info.Hp = 0.0f; }, false},
      {"a unit of status bit 21", "Unit", 2, 19, [](ThingInfo& info) { info.Status |= 1u << 21; }, false},
      {"a plain thing", nullptr, 2, 19, nullptr, false},
      {"a unit one row in front", "Unit", 2, 21, nullptr, false},
      {"a unit on the building's row", "Unit", 2, 20, nullptr, false},
      {"a unit on the row in front, one level lower", "Unit", 2, 21,
       [](ThingInfo& info) { info.Z = -1; }, true},
  };
  // Ids start at 10, clear of the bank's id 1, and rise so each record is distinct; every thing
  // stands in the bank's column 20.
  int32_t id = 10;
  for (const auto& row : rows) {
    ThingInfo* record = MakeRecord(row.kind, id++, 20, row.row, row.owner);
    if (row.change) {
      row.change(*record);
    }
    YGThing* thing = AddView(record, unitLook);
    EXPECT_EQ(building->OnOverlap(thing), row.highlights) << row.what;
  }
  EXPECT_FALSE(building->OnOverlap(bank));
}

TEST_F(BuildingOverlap, UnitBehindAnOpaquePixelHighlightsTheBuildingEachFrame) {
  StartWithBank();
  ThingInfo* record = MakeRecord("Unit", 10, 20, 19);
  YGThing* unit = AddView(record, unitLook);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(bank->Highlight, 1);
  // Stepping one row to the front of the building ends the highlight.
  record->Y = 21;
  // Both the record and the view move to row 21, so the next frame finds the unit in front of the
  // bank.
  unit->UpdatePosition(20, 21, 4, MakeMove(0, 0, 0));
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(bank->Highlight, 0);
}

TEST_F(BuildingOverlap, UnitBehindATransparentPartDoesNotHighlight) {
  StartWithBank();
  // Clear the bank's picture to the key colour around the unit's point.
  LumoGraphicNode* picture = bank->Appearance->SequenceNode->Graphic();
  picture->SetTransparent();
  const sRGB key = Engine->TransparentKeyColour();
  // Every pixel of the 60 x 60 picture becomes the key colour, so no opaque pixel is left for the
  // unit to stand behind.
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      SetGraphicPixel(picture->Graphic(), x, y, ConvertRGB(key));
    }
  }
  YGThing* unit = AddView(MakeRecord("Unit", 10, 20, 19), unitLook);
  EXPECT_FALSE(building->OnOverlap(unit));
}

TEST_F(BuildingOverlap, NegativeViewBoxGivesAnEmptyBuildingBox) {
  StartWithBank();
  ThingInfo* record = MakeRecord("Shop", 20, 5, 5, 0);
  YGThing* shed = AddView(record, nullptr);
  shed->origin = YGThing::Point(100, 50);
  shed->size = YGThing::Point(-5, -3);
  // Built from a thing with no look whose size is (-5, -3); the box keeps the origin (100, 50) and
  // clamps each size to 0.
  YGBuilding box(shed);
  EXPECT_EQ(box.origin.x, 100);
  EXPECT_EQ(box.origin.y, 50);
  EXPECT_EQ(box.size.x, 0);
  EXPECT_EQ(box.size.y, 0);
}
