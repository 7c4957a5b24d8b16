// The police task's reaction to what units and buildings report: the crime
// of the units that misbehave and of the sectors where they do, on the small
// logic level.

#include <gtest/gtest.h>

#include <cstring>

#include "base/LumoClass.h"
#include "bot/YBCriminal.h"
#include "bot/YBSector.h"
#include "bot/YBTaskPolice.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

constexpr uint32_t kMarked = 1u << 31;

enum class Subject { Foreign, Own, OwnerThree, Building, Nothing };

struct SpeechCase {
  int32_t message;
  int32_t player;         // the bot's
  Subject subject;        // the thing the message names
  float priorCrime;       // the subject unit's crime before; below 0: no record
  float crime;            // the subject unit's crime after; below 0: no record
  bool marked;            // its criminal record marked
  float sectorCrime;      // added to the subject's sector
  bool defence;           // the plain task made a defence task
};

class PoliceTaskTest : public BotLevelTest {};

TEST_F(PoliceTaskTest, SpeechRaisesTheCrimeOfUnitsAndSectors) {
  const SpeechCase cases[] = {
      // An attack: a foreign attacker's crime, and the plain task's answer.
      {5, 3, Subject::Foreign, -1.0f, 0.5f, true, 0.0f, true},
      {5, 3, Subject::Foreign, 1.0f, 1.5f, true, 0.0f, true},
      {5, 3, Subject::Own, -1.0f, -1.0f, false, 0.0f, false},
      {5, 3, Subject::Nothing, -1.0f, -1.0f, false, 0.0f, false},
      // A known criminal above 0.1: marked, and its crime goes to its sector.
      {7, 3, Subject::Foreign, 0.3f, 0.3f, true, 0.3f, false},
      {7, 3, Subject::Foreign, 0.1f, 0.1f, false, 0.0f, false},
      {7, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      // A building's message: its sector.
      {8, 3, Subject::Building, -1.0f, -1.0f, false, 0.5f, false},
      {8, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      // Offences of foreign units, except those of owner 3.
      {13, 3, Subject::Foreign, -1.0f, 0.1f, false, 0.1f, false},
      {14, 3, Subject::Foreign, -1.0f, 0.2f, false, 0.5f, false},
      {13, 3, Subject::Own, -1.0f, -1.0f, false, 0.0f, false},
      {13, 2, Subject::OwnerThree, -1.0f, -1.0f, false, 0.0f, false},
      {14, 2, Subject::OwnerThree, -1.0f, -1.0f, false, 0.0f, false},
      {14, 2, Subject::Foreign, -1.0f, 0.2f, false, 0.5f, false},
      // Passed to the plain task, which has nothing to do with them.
      {4, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {6, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {18, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      // Ignored.
      {9, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {10, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {11, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {12, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {15, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {16, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
      {17, 3, Subject::Foreign, -1.0f, -1.0f, false, 0.0f, false},
  };
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4);
  ASSERT_NE(pub, nullptr);
  YBUnit* foreign = Unit(MakeUnit(1, 1, 4, 4));
  YBUnit* own = Unit(MakeUnit(1, 3, 5, 4));
  ASSERT_NE(foreign, nullptr);
  ASSERT_NE(own, nullptr);
  for (const SpeechCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "message " << test.message << " bot " << test.player << " subject "
                                    << static_cast<int>(test.subject));
    YBThing* subject = nullptr;
    switch (test.subject) {
      case Subject::Foreign: subject = foreign; break;
      case Subject::Own:
      case Subject::OwnerThree: subject = own; break;
      case Subject::Building: subject = controller->GetBuilding(pub->Tid); break;
      case Subject::Nothing: break;
    }
    const int32_t id = subject != nullptr ? subject->GetID() : 9999;
    controller->Criminals.reset();
    for (int32_t index = 0; index < controller->GetSectorCount(); ++index) {
      controller->GetSector(index)->Crime = 0.0f;
    }
    auto* unit = dynamic_cast<YBUnit*>(subject);
    if (test.priorCrime >= 0.0f) {
      ASSERT_NE(unit, nullptr);
      controller->AddCriminal(unit, test.priorCrime);
    }
    YBBot* bot = Bot(test.player);
    auto* task = new YBTaskPolice;
    bot->AddTask(task);
    const int32_t tasksBefore = bot->GetTaskCount();

    task->SpeechMsg(nullptr, test.message, id);

    YBCriminal* criminal = controller->GetCriminal(id);
    if (test.crime < 0.0f) {
      EXPECT_EQ(criminal, nullptr);
    } else {
      ASSERT_NE(criminal, nullptr);
      EXPECT_FLOAT_EQ(criminal->Crime, test.crime);
      EXPECT_EQ((criminal->Flags & kMarked) != 0, test.marked);
    }
    YBSector* sector = subject != nullptr ? controller->GetSector(subject) : nullptr;
    float total = 0.0f;
    for (int32_t index = 0; index < controller->GetSectorCount(); ++index) {
      total += controller->GetSector(index)->Crime;
    }
    EXPECT_FLOAT_EQ(total, test.sectorCrime);
    if (test.sectorCrime > 0.0f) {
      ASSERT_NE(sector, nullptr);
      EXPECT_FLOAT_EQ(sector->Crime, test.sectorCrime);
    }
    EXPECT_EQ(bot->GetTaskCount(), tasksBefore + (test.defence ? 1 : 0));
    while (bot->GetTaskCount() > 0) {
      bot->RemoveTask(bot->GetTask(0));
    }
  }
}

TEST_F(PoliceTaskTest, AKnownCriminalWithoutAUnitRecordIsMarkedAndNoSectorIsCharged) {
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4);
  ASSERT_NE(pub, nullptr);
  YBUnit* foreign = Unit(MakeUnit(1, 1, 4, 4));
  ASSERT_NE(foreign, nullptr);
  YBCriminal* criminal = controller->AddCriminal(foreign, 0.4f);
  ASSERT_NE(criminal, nullptr);
  // The record is made again as a building's: the criminal's id names no
  // unit any more.
  criminal->SetID(static_cast<uint32_t>(pub->Tid));
  (*controller->Criminals)[foreign->GetID()] = nullptr;
  controller->Criminals->SetCount(pub->Tid + 1);
  (*controller->Criminals)[pub->Tid] = criminal;
  auto* task = new YBTaskPolice;
  Bot(3)->AddTask(task);
  task->SpeechMsg(nullptr, YBTaskPolice::kMessageCriminal, pub->Tid);
  EXPECT_NE(criminal->Flags & kMarked, 0u);
  EXPECT_FLOAT_EQ(criminal->Crime, 0.4f);
  for (int32_t index = 0; index < controller->GetSectorCount(); ++index) {
    EXPECT_EQ(controller->GetSector(index)->Crime, 0.0f);
  }
  // Out of the records' range: nothing.
  task->SpeechMsg(nullptr, YBTaskPolice::kMessageCriminal, controller->Criminals->count);
  task->SpeechMsg(nullptr, YBTaskPolice::kMessageCriminal, -1);
}

TEST_F(PoliceTaskTest, ThePoliceTaskIsAClassOfItsOwn) {
  const LumoClass* found = FindClass("YBTaskPolice");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->version, 0x1060006u);
  EXPECT_STREQ(found->baseName, "YBTask");
  LumoObject* made = CreateObject("YBTaskPolice", nullptr);
  auto* task = dynamic_cast<YBTaskPolice*>(made);
  ASSERT_NE(task, nullptr);
  EXPECT_STREQ(task->GetClassName(), "YBTaskPolice");
  DestroyObject(made);
}

}  // namespace
}  // namespace bot_testing
