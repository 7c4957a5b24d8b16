// The train: its conductor's timetable at the station, the passengers it
// brings and the state it keeps in a saved game.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "base/LumoMemoryStream.h"
#include "logic/world/YLTTrain.h"

namespace vehicle_testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kStationX = 12;

// Serialises the object into a new memory stream and keeps only the bytes up to the stream's
// position, so spare capacity left by growth is not part of the result.
Bytes SaveObject(LumoObject& object) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(16, 1, 0));
  EXPECT_EQ(stream.SetGrowth(256), 256u);
  EXPECT_TRUE(object.SaveObject(&stream, 0));
  return Bytes(stream.buffer, stream.buffer + stream.position);
}

// Takes the bytes by value, so the padding byte and any edits stay out of the caller's vector. The
// stream is opened on one byte fewer than the vector holds. The result owns the loaded object and
// is null when LoadObject fails, which the last test relies on.
std::unique_ptr<LumoObject, tObjectDestroyer> LoadTrainBytes(Bytes bytes) {
  bytes.push_back(0);  // a stream needs a block; the spare byte stays unread
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  return std::unique_ptr<LumoObject, tObjectDestroyer>(LoadObject(&stream, nullptr));
}

// Builds the text as stored: a four-byte length written high byte first, then the characters. For
// "train:" the pattern is 0,0,0,6 followed by the six letters. This only works for texts shorter
// than 256 characters. Returns bytes.end() when the text is absent.
Bytes::iterator FindMarker(Bytes& bytes, const std::string& text) {
  Bytes pattern = {0, 0, 0, static_cast<uint8_t>(text.size())};
  pattern.insert(pattern.end(), text.begin(), text.end());
  return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
}

// Each test starts with a "TransTrain" whose driver must be a YLTTrainConducter. The conductor's
// station is column 12 and its stand time is 360. An "Obst01" thing serves as the station, and the
// train stands at (4,20).
class TrainTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    StopTraffic();
    train = MakeAs<YLTTrain>("TransTrain", 0, 0, 0, 1);
    ASSERT_NE(train, nullptr);
    conducter = dynamic_cast<YLTTrainConducter*>(train->GetDriver());
    ASSERT_NE(conducter, nullptr);
    // StationX must match kStationX, because RunToStation only looks for that column.
    conducter->StationX = kStationX;
    conducter->StationTime = 360;
    station = Make("Obst01", 14, 30);
    ASSERT_NE(station, nullptr);
    // This leaves the train 8 columns west of the station, so it reaches the station within the
    // frame limits the tests use.
    Bring(4, 20);
  }
  // Puts the train on the map at (x, y), heading east.
  void Bring(int32_t x, int32_t y) { ASSERT_TRUE(MoveThing(train->Info.get(), x, y, 0, 2)); }
  // The doors count as open whenever the closed bit is clear.
  bool DoorsOpen() const { return (train->Info->Status & YLTCar::kStatusDoorsClosed) == 0; }
  // Runs until the train stands at the station column with open doors;
  // false when it does not within the frames.
  bool RunToStation(int32_t frames) {
    // The check comes after each frame. A train that is still moving through column 12 (MoveNumber
    // not 0) has not stopped yet.
    for (int32_t frame = 0; frame < frames; ++frame) {
      Run(1);
      if (train->Info->X == kStationX && train->Info->MoveNumber == 0) {
        return true;
      }
    }
    return false;
  }
  // The listener logs the ids of things made. Starting at index `from`, this collects the Gfx of
  // each one that is still a unit, in the order they were made; other things are skipped.
  std::vector<int32_t> UnitTypesMade(size_t from) const {
    std::vector<int32_t> types;
    for (size_t index = from; index < listener.things.size(); ++index) {
      if (auto* unit = dynamic_cast<YLUnit*>(TheLogic()->GetThing(listener.things[index]))) {
        types.push_back(unit->Info->Gfx);
      }
    }
    return types;
  }

  // These are set in SetUp and must be fetched again after a load, as the save test does by id,
  // because loading builds new objects.
  YLTTrain* train = nullptr;
  YLTTrainConducter* conducter = nullptr;
  YLThing* station = nullptr;
};

// The doors start closed, so their opening on arrival comes from the conductor and not from the
// initial state.
TEST_F(TrainTest, ItStandsAtTheStationWithOpenDoorsThenClosesThemAndRollsOn) {
  train->Info->Status |= YLTCar::kStatusDoorsClosed;
  ASSERT_TRUE(RunToStation(100));
  EXPECT_TRUE(DoorsOpen());
  EXPECT_TRUE(conducter->PassedStation);
  int32_t standing = 0;
  // The limit of 1000 ends the loop if the train never leaves. `standing` also counts the frame on
  // which the train rolls off the column.
  while (train->Info->X == kStationX && standing < 1000) {
    Run(1);
    ++standing;
    // Only frames still at the column and before the stand time is up must have open doors.
    if (train->Info->X == kStationX && standing < 360) {
      ASSERT_TRUE(DoorsOpen()) << standing;
    }
  }
  EXPECT_GE(standing, 360);
  EXPECT_LE(standing, 365);  // then it takes one roll to leave the column
  EXPECT_FALSE(DoorsOpen());
  EXPECT_GT(train->Info->X, kStationX);
  // The conductor rides along.
  EXPECT_EQ(conducter->Info->X, train->Info->X);
}

// PassedStation stays set after the first stop. A train brought back rolls straight past column 12
// until ResetPassedStation clears the flag.
TEST_F(TrainTest, ASecondPassDoesNotStopUntilThePassIsReset) {
  ASSERT_TRUE(RunToStation(100));
  // 400 frames is longer than the 360-frame stand, so the train has left before it is brought
  // back.
  Run(400);
  Bring(4, 20);
  EXPECT_FALSE(RunToStation(100));
  EXPECT_GT(train->Info->X, kStationX);
  conducter->ResetPassedStation();
  Bring(4, 20);
  EXPECT_TRUE(RunToStation(100));
}

// y = -10 is off the map. LockTime is cleared so that calling Decide directly makes a decision
// now. The test expects 10 as the result and no movement in X.
TEST_F(TrainTest, OffTheMapItWaits) {
  Bring(4, -10);
  conducter->LockTime = 0;
  EXPECT_EQ(conducter->Decide(1), 10);
  EXPECT_EQ(train->Info->X, 4);
}

// Types are queued as 3, 1, 10 and made as 10, 1, 3, so the list is consumed from its end. It is
// empty afterwards.
TEST_F(TrainTest, PassengersAreMadeAtTheStationTheLastListedFirst) {
  train->AddPassengerType(3);
  train->AddPassengerType(1);
  train->AddPassengerType(10);
  train->SetStation(station->GetTid());
  const size_t before = listener.things.size();
  ASSERT_TRUE(RunToStation(100));
  // The passengers appear on the frame after the stop has been detected.
  Run(1);
  EXPECT_EQ(UnitTypesMade(before), (std::vector<int32_t>{10, 1, 3}));
  EXPECT_EQ(train->PassengerTypes.count, 0);
}

// Without SetStation the station lookup fails. That happens once per frame, and the queued type is
// kept for a later try.
TEST_F(TrainTest, AMissingStationIsLoggedEachTickAndTheListKept) {
  train->AddPassengerType(3);
  ASSERT_TRUE(RunToStation(100));
  const std::string logged = Logged([&] { Run(3); });
  size_t lines = 0;
  // Each search restarts one character after the last hit, so every copy of the line is counted
  // once.
  for (size_t at = logged.find("YLTTrain::Propagate station not found\n"); at != std::string::npos;
       at = logged.find("YLTTrain::Propagate station not found\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(train->PassengerTypes.count, 1);
}

TEST_F(TrainTest, APassengerThatCannotBeMadeKeepsTheRestOfTheList) {
  train->AddPassengerType(3);
  train->AddPassengerType(1);
  train->SetStation(station->GetTid());
  ASSERT_TRUE(RunToStation(100));
  // The list is rebuilt after arrival so it holds exactly 3 then 1 when the thing table is filled.
  train->PassengerTypes.Clear();
  train->AddPassengerType(3);
  train->AddPassengerType(1);
  // Ids 1 to kMaxThings-2 get placeholder things with matching Tids. That leaves a single free id
  // for the passengers, so only one of them can be made.
  ASSERT_TRUE(Logic().Things->SetCount(CLogic::kMaxThings));
  for (int32_t id = 1; id < CLogic::kMaxThings - 1; ++id) {
    if ((*Logic().Things)[id] == nullptr) {
      auto* thing = new YLThing;
      thing->CreateInfo(0);
      thing->Info->Tid = id;
      (*Logic().Things)[id] = thing;
    }
  }
  Run(1);  // one id left: the last listed comes, the first waits
  ASSERT_EQ(train->PassengerTypes.count, 1);
  EXPECT_EQ(train->PassengerTypes[0], 3);
}

// The conductor's station and stand time, the passenger list and the station id all survive
// SaveAndLoad. The passengers are still made last listed first, 1 then 3.
TEST_F(TrainTest, ASavedTrainStillBringsItsPassengers) {
  train->AddPassengerType(3);
  train->AddPassengerType(1);
  train->SetStation(station->GetTid());
  const int32_t trainId = train->GetTid();
  const int32_t stationId = station->GetTid();
  ASSERT_TRUE(SaveAndLoad());
  train = dynamic_cast<YLTTrain*>(Logic().GetThing(trainId));
  ASSERT_NE(train, nullptr);
  conducter = dynamic_cast<YLTTrainConducter*>(train->GetDriver());
  ASSERT_NE(conducter, nullptr);
  EXPECT_EQ(conducter->StationX, kStationX);
  EXPECT_EQ(conducter->StationTime, 360);
  ASSERT_EQ(train->PassengerTypes.count, 2);
  EXPECT_EQ(train->StationID, stationId);
  const size_t before = listener.things.size();
  ASSERT_TRUE(RunToStation(100));
  Run(1);
  EXPECT_EQ(UnitTypesMade(before), (std::vector<int32_t>{1, 3}));
}

TEST_F(TrainTest, ATrainStoredWithoutItsOwnStateLoadsWithNone) {
  train->AddPassengerType(3);
  train->SetStation(station->GetTid());
  // Constant87 is set to 5 before saving, so a loaded 87 shows the default and not a stored value.
  train->Constant87 = 5;
  Bytes bytes = SaveObject(*train);
  auto marker = FindMarker(bytes, "train:");
  ASSERT_NE(marker, bytes.end());
  // The text, the count, one type, the station, the constant and the flag.
  bytes.erase(marker, marker + (4 + 6) + 4 + 4 + 12);
  // The block removed was 4+6 bytes of text, 4 bytes of count, 4 bytes of one type and 12 more
  // bytes. Without it the load falls back to an empty list, station 0 and Constant87 87.
  auto loaded = LoadTrainBytes(bytes);
  auto* copy = dynamic_cast<YLTTrain*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->PassengerTypes.count, 0);
  EXPECT_EQ(copy->StationID, 0);
  EXPECT_EQ(copy->Constant87, 87);
}

TEST_F(TrainTest, AStoredPassengerCountBeyondTheStreamFailsTheLoad) {
  train->AddPassengerType(3);
  Bytes bytes = SaveObject(*train);
  auto marker = FindMarker(bytes, "train:");
  ASSERT_NE(marker, bytes.end());
  // Offset 4+6 is the first count byte after the marker text. Since the count was 1, the stored
  // count becomes 0x10000001, far more types than the stream holds.
  marker[4 + 6] = 0x10;  // the count's high byte
  std::string logged = Logged([&] { EXPECT_EQ(LoadTrainBytes(bytes), nullptr); });
  EXPECT_NE(logged.find("passenger count"), std::string::npos) << logged;
}

}  // namespace
}  // namespace vehicle_testing
