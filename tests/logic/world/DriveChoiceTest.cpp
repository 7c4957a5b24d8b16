// The one drive choice of a unit at the wheel: the biker's weights by the
// goal's direction, whom it drives at, and the choice of the vehicle move
// laid against the knowledge map.

#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnitBiker.h"

namespace vehicle_testing {
namespace {

// The owner shared by the car, the biker and the mate in the make-way case, so that mate counts as
// the biker's own side.
constexpr int32_t kDriveChoiceBikerOwner = 1;
// ChooseDriveMove's answer when the drive is over: at the goal, within the tolerance, or with no
// vehicle. It differs from 0, the answer for stopping.
constexpr int32_t kDriveChoiceReached = 32;

// Weights are read at index 0 to 6, matching kDriveWeightCount. The table keeps index 0 at zero in
// every case.
struct WeightCase {
  int32_t vehicleType;
  int32_t direction;
  float weights[7];
};

// On the Manta and golf every move starts at 0.05; the tram only follows a
// goal about ahead; other vehicles give nothing.
const WeightCase kWeightCases[] = {
    {YLTCar::kTypeManta, 0, {0, 1.0f, 0.3f, 0.3f, 0.0f, 0.05f, 0.05f}},
    {YLTCar::kTypeManta, 1, {0, 0.3f, 1.0f, 0.05f, 0.05f, 0.05f, 0.05f}},
    {YLTCar::kTypeGolf, 2, {0, 0.1f, 1.0f, 0.05f, 0.05f, 0.3f, 0.05f}},
    {YLTCar::kTypeManta, 3, {0, 0.05f, 0.1f, 0.05f, 0.3f, 1.0f, 0.05f}},
    {YLTCar::kTypeManta, 4, {0, 0.0f, 0.05f, 0.05f, 0.7f, 1.0f, 1.0f}},
    {YLTCar::kTypeGolf, -4, {0, 0.0f, 0.05f, 0.05f, 0.7f, 1.0f, 1.0f}},
    {YLTCar::kTypeManta, -3, {0, 0.05f, 0.05f, 0.1f, 0.3f, 0.05f, 1.0f}},
    {YLTCar::kTypeManta, -2, {0, 0.1f, 0.05f, 1.0f, 0.05f, 0.05f, 0.3f}},
    {YLTCar::kTypeManta, -1, {0, 0.3f, 0.05f, 1.0f, 0.05f, 0.05f, 0.05f}},
    {YLTCar::kTypeTram, 1, {0, 1.0f, 0, 0, 0, 0, 0}},
    {YLTCar::kTypeTram, -1, {0, 1.0f, 0, 0, 0, 0, 0}},
    {YLTCar::kTypeTram, 2, {0, 0, 0, 0, 0, 0, 0}},
    {YLTCar::kTypeTram, -2, {0, 0, 0, 0, 0, 0, 0}},
    {YLTCar::kTypeCar, 0, {0, 0, 0, 0, 0, 0, 0}},
    {YLTCar::kTypeRiotBus, 0, {0, 0, 0, 0, 0, 0, 0}},
};

// The biker stands at (5,5), but its drive choices are measured from the Manta at (20,20):
// ChooseDriveMove(20, 20, 0) already counts as reached.
class DriveChoiceTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = MakeAs<YLTCar>("Vehicle022-Manta", 20, 20, 2, kDriveChoiceBikerOwner);
    biker = MakeAs<YLUnitBiker>("UnitBiker", 5, 5, 0, kDriveChoiceBikerOwner);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(biker, nullptr);
    biker->SetVehicle(car);
  }
  void SetAnger(float anger) { biker->GetUnitInfo()->Anger = anger; }

  YLTCar* car = nullptr;
  YLUnitBiker* biker = nullptr;
};

TEST_F(DriveChoiceTest, BikerWeightsFollowTheGoalsDirection) {
  for (const WeightCase& entry : kWeightCases) {
    // Prefilling with 9 makes any entry the call leaves unwritten fail the comparison.
    float weights[YLTDriver::kDriveWeightCount] = {9, 9, 9, 9, 9, 9, 9};
    // The 10 is held fixed, so only direction and vehicle type vary between cases.
    biker->GetDriveWeights(weights, entry.direction, 10, entry.vehicleType);
    for (int32_t index = 0; index < YLTDriver::kDriveWeightCount; ++index) {
      EXPECT_FLOAT_EQ(weights[index], entry.weights[index])
          << "type " << entry.vehicleType << " direction " << entry.direction << " weight " << index;
    }
  }
}

TEST_F(DriveChoiceTest, BikerDrivesAtOtherSidesByItsAnger) {
  struct Case {
    const char* keyword;
    int32_t owner;
    float anger;
    bool hostile;
  };
  // Civilians turn into targets between anger 0.1 and 0.3, and police between 0.3 and 0.5. Another
  // side's fans are targets even at anger 0, and the biker's own side is not one even at anger 1.
  const Case cases[] = {
      {"Innocent", 0, 0.3f, true},        {"Innocent", 0, 0.1f, false},
      {"UnitPolice", 3, 0.3f, false},     {"UnitPolice", 3, 0.5f, true},
      {"UnitSupporter", 2, 0.0f, true},   {"UnitSupporter", kDriveChoiceBikerOwner, 1.0f, false},
  };
  for (const Case& entry : cases) {
    auto* unit = MakeAs<YLUnit>(entry.keyword, 30, 30, 0, entry.owner);
    ASSERT_NE(unit, nullptr);
    SetAnger(entry.anger);
    EXPECT_EQ(biker->IsDriveTarget(*unit), entry.hostile) << entry.keyword << " anger " << entry.anger;
    // Removing each unit keeps it out of the next case's judgement.
    DestroyThing(unit->Info.get());
  }
}

TEST_F(DriveChoiceTest, TheTargetOfItsAttackAndThatTargetsSideAreDrivenAt) {
  auto* officer = MakeAs<YLUnit>("UnitPolice", 30, 30, 0, 3);
  auto* colleague = MakeAs<YLUnit>("UnitPolice", 32, 30, 0, 3);
  auto* civilian = MakeAs<YLUnit>("Innocent", 34, 30, 0, 0);
  SetAnger(0.0f);
  // With anger at 0, only the attack step makes the officer a target. Its colleague shares the
  // officer's side, while the civilian stays spared.
  biker->OfferStep(new PsychicPlanAttack(officer->GetTid(), 0, 1.0f, false));
  ASSERT_NE(biker->GetCurrentMove(), nullptr);
  EXPECT_TRUE(biker->IsDriveTarget(*officer));
  EXPECT_TRUE(biker->IsDriveTarget(*colleague));
  EXPECT_FALSE(biker->IsDriveTarget(*civilian));
}

TEST_F(DriveChoiceTest, AFreeRoadDrivesOnAndTheGoalEndsTheDrive) {
  // The goal lies 15 cells straight ahead, so move 15 drives on. A tolerance of 15 covers that
  // distance, and 14 falls one short.
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 0), 15);
  EXPECT_EQ(biker->ChooseDriveMove(20, 20, 0), kDriveChoiceReached);  // there
  EXPECT_EQ(biker->ChooseDriveMove(21, 20, 0), kDriveChoiceReached);  // nearer than 2
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 15), kDriveChoiceReached);  // within the tolerance
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 14), 15);
}

TEST_F(DriveChoiceTest, AWallAheadLeavesTheTurnThatMissesIt) {
  // The cell at (24,20) is four cells ahead of the car and sits on the straight path.
  Grid().SetOccupied(24, 20, true);  // ahead: driving on is blocked
  SetRandomSeed(7);
  const int32_t first = biker->ChooseDriveMove(35, 20, 0);
  // With both turns still free, either may be chosen, depending on the seed.
  EXPECT_TRUE(first == 16 || first == 17) << first;
  Grid().SetOccupied(24, 19, true);  // where the left turn would go
  EXPECT_EQ(biker->TestDriveMove(17), YLTDriver::kMoveBlocked);
  EXPECT_EQ(biker->TestDriveMove(16), YLTDriver::kMoveFree);
  // Once the left turn is blocked too, the right turn is the only free move, so the seed no longer
  // matters.
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 0), 16);
}

TEST_F(DriveChoiceTest, EqualBestMovesAreDrawnByTheGenerator) {
  Grid().SetOccupied(24, 20, true);
  int32_t seen[2] = {};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SetRandomSeed(seed);
    // Keeping the seed lets the draw be replayed. The answer must equal 16 plus one
    // RandomSigned(1) from the same state, which ties the tie-break to that single draw.
    const uint32_t before = GetRandomSeed();
    const int32_t answer = biker->ChooseDriveMove(35, 20, 0);
    ASSERT_TRUE(answer == 16 || answer == 17);
    ++seen[answer - 16];
    SetRandomSeed(before);
    EXPECT_EQ(answer, 16 + RandomSigned(1)) << "seed " << seed;
  }
  // Over 40 seeds, each of the two turns is drawn at least once.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

TEST_F(DriveChoiceTest, AThingThatIsNoUnitBlocksAndAStrangerBlocks) {
  // The obstacle sits beside the straight path at (24,21), yet it still blocks move 15.
  Make("Obst01", 24, 21);
  EXPECT_EQ(biker->TestDriveMove(15), YLTDriver::kMoveBlocked);
  SetAnger(0.0f);
  auto* civilian = MakeAs<YLUnit>("Innocent", 23, 18, 0, 0);
  ASSERT_NE(civilian, nullptr);
  EXPECT_EQ(biker->TestDriveMove(17), YLTDriver::kMoveBlocked);  // a civilian it spares
  SetAnger(0.3f);
  EXPECT_EQ(biker->TestDriveMove(17), YLTDriver::kMoveFree);  // a civilian it runs over
}

TEST_F(DriveChoiceTest, ItsOwnSideInTheWayIsAskedToMakeWayAndTheCarStops) {
  auto* mate = MakeAs<YLUnit>("UnitSupporter", 24, 20, 0, kDriveChoiceBikerOwner);
  ASSERT_NE(mate, nullptr);
  // Clearing stimuli first ensures that the single stimulus counted below comes from this drive
  // choice.
  mate->ResetStimuli();
  EXPECT_EQ(biker->TestDriveMove(15), YLTDriver::kMoveRunsIntoUnits);
  // The car stops (0) instead of driving into its own side, and the mate receives one make-way
  // stimulus of strength 0.8.
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 0), 0);
  ASSERT_EQ(mate->GetStimulusCount(), 1);
  EXPECT_EQ(mate->GetStimulus(0)->source, biker->GetTid());
  EXPECT_EQ(mate->GetStimulus(0)->kind, YLTDriver::kMakeWayKind);
  EXPECT_FLOAT_EQ(mate->GetStimulus(0)->strength, 0.8f);
}

TEST_F(DriveChoiceTest, NothingLeftToDriveStops) {
  // Walls at columns 18, 19, 24 and 25 over rows 17 to 24 close off every move around the car at
  // (20,20).
  for (int32_t y = 17; y <= 24; ++y) {
    Grid().SetOccupied(24, y, true);
    Grid().SetOccupied(25, y, true);
    Grid().SetOccupied(19, y, true);
    Grid().SetOccupied(18, y, true);
  }
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 0), 0);
  // Without a vehicle, the drive ends as reached, not as a stop.
  biker->SetVehicle(nullptr);
  EXPECT_EQ(biker->ChooseDriveMove(35, 20, 0), kDriveChoiceReached);  // no vehicle to drive
}

}  // namespace
}  // namespace vehicle_testing
