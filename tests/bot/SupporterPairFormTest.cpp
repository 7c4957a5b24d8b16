// What setting each of its own properties does to a started supporters'
// task: stop it, stop and start it again, or leave it as it is. The shared
// form itself (records, codes, labels, stream form, keys) is checked with
// the police pairs' in one table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bot/YBCommandGroup.h"
#include "bot/YBTaskBeer.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

class SupporterPairFormTest : public SupporterTest {};

YBTextList SupporterTaskValues(YBTask& task) {
  YBTextList names;
  YBTextList values;
  task.GetProperties(names, values);
  return values;
}

enum class SupporterEffect {
  Kept,       // the state and everything in it stay
  Stopped,    // the task is no longer started
  Restarted,  // stopped and started again: a fresh state
};

TEST_F(SupporterPairFormTest, SettingEachOwnIndexStopsRestartsOrKeepsTheStartedTask) {
  ASSERT_NE(Pub(4, 4), nullptr);
  ASSERT_NE(Home(4, 9), nullptr);
  ThingInfo* pile = Pile(6, 2);
  ThingInfo* car = Car(8, 10);
  ThingInfo* crate = Crate(10, 6);
  ASSERT_NE(pile, nullptr);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(crate, nullptr);
  const YBUnit* rival = Fan(18, 4, kSkin, kRivals);
  const std::string crew = IdsOf({Fan(6, 8), Fan(7, 8)});
  const std::string pileId = std::to_string(pile->Tid);
  const std::string target = std::to_string(rival->GetID());
  const std::string carId = std::to_string(car->Tid);
  const std::string crateId = std::to_string(crate->Tid);
  const std::string border = std::to_string(BorderBetween(0, 1));
  struct Case {
    std::string text;
    int32_t index;
    std::string value;
    int32_t answer;  // -1 handled, 0 not
    SupporterEffect effect;
  };
  const Case cases[] = {
      {"Beer " + crew + " 60 0", 1, "40", -1, SupporterEffect::Stopped},
      {"Beer " + crew + " 60 0", 2, "0", -1, SupporterEffect::Stopped},
      {"Turret " + crew + " " + pileId, 1, pileId, -1, SupporterEffect::Restarted},
      {"Brick " + crew + " " + target + " 3", 1, target, -1, SupporterEffect::Stopped},
      {"Brick " + crew + " " + target + " 3", 2, "4", -1, SupporterEffect::Stopped},
      {"Chant " + crew, 1, "4", 0, SupporterEffect::Kept},
      {"Hide " + crew + " 0", 1, "0", -1, SupporterEffect::Stopped},
      {"Enter " + crew + " " + carId, 1, carId, -1, SupporterEffect::Restarted},
      {"Pushobstacle " + crew + " " + crateId + " 14 6", 1, crateId, -1, SupporterEffect::Stopped},
      {"Pushobstacle " + crew + " " + crateId + " 14 6", 2, "15", -1, SupporterEffect::Stopped},
      {"Pushobstacle " + crew + " " + crateId + " 14 6", 3, "7", -1, SupporterEffect::Stopped},
      {"Guardborder " + crew + " " + border, 1, border, -1, SupporterEffect::Restarted},
      // The Sector is not one of the indexes the text sets.
      {"Guardborder " + crew + " " + border, 2, "1", 0, SupporterEffect::Kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " index " + std::to_string(c.index));
    auto* task = AddTask<YBTask>(c.text);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(task->IsStarted());
    auto* marker = new YBCommandStopGroup(bot, task);
    task->AddToState(marker);
    EXPECT_EQ(task->SetProperty(c.index, c.value.c_str()), c.answer);
    if (c.answer == -1) {
      EXPECT_EQ(SupporterTaskValues(*task)[static_cast<size_t>(c.index)], c.value);
    }
    switch (c.effect) {
      case SupporterEffect::Kept:
        ASSERT_TRUE(task->IsStarted());
        EXPECT_EQ((*task->State)[task->State->count - 1], marker);
        break;
      case SupporterEffect::Stopped:
        EXPECT_FALSE(task->IsStarted());
        break;
      case SupporterEffect::Restarted:
        ASSERT_TRUE(task->IsStarted());
        for (int32_t index = 0; index < task->State->count; ++index) {
          EXPECT_NE((*task->State)[index], marker);
        }
        break;
    }
    EXPECT_EQ(task->SetProperty(0, "AI"), -1);
    EXPECT_FALSE(task->IsStarted());
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

TEST_F(SupporterPairFormTest, TheBeerLimitIsReadInHundredthsAndHeldWithinZeroAndOne) {
  struct Case {
    const char* text;
    float limit;
    const char* shown;
  };
  const Case cases[] = {{"50", 0.5f, "50"}, {"0", 0.0f, "0"}, {"100", 1.0f, "100"}, {"250", 1.0f, "100"},
                        {"-20", 0.0f, "0"}, {"x", 0.0f, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* task = AddTask<YBTaskBeer>(std::string("Beer AI ") + c.text + " 2");
    ASSERT_NE(task, nullptr);
    EXPECT_FLOAT_EQ(task->Limit, c.limit);
    EXPECT_EQ(SupporterTaskValues(*task)[1], c.shown);
    EXPECT_EQ(SupporterTaskValues(*task)[2], "2");
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

// The turret, brick, enter and guard-border updates log their own line when
// something fails under them and pass the failure on; the other kinds pass
// it on without a line of their own.
TEST_F(SupporterPairFormTest, GuardedUpdatesLogTheirLineAndPassTheFailureOn) {
  ThingInfo* pub = Pub(4, 4);
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(Home(4, 9), nullptr);
  ThingInfo* pile = Pile(6, 2);
  ThingInfo* crate = Crate(10, 6);
  const YBUnit* rival = Fan(18, 4, kSkin, kRivals);
  struct Case {
    std::string text;  // without its Assignment
    const char* line;  // null: none of its own
  };
  const Case cases[] = {
      {"Turret " + std::to_string(pile->Tid), "(BOT) Unhandled exception during YBTaskTurret::Compute()\n"},
      {"Brick " + std::to_string(rival->GetID()) + " 0", "(BOT) Unhandled exception during YBTaskBrick::Compute()\n"},
      {"Enter " + std::to_string(pub->Tid), "(BOT) Unhandled exception during YBTaskEnter::Compute()\n"},
      {"Guardborder " + std::to_string(BorderBetween(0, 1)),
       "(BOT) Unhandled exception during YBTaskGuardBorder::Compute()\n"},
      {"Beer 60 0", nullptr},
      {"Chant", nullptr},
      {"Hide 0", nullptr},
      {"Pushobstacle " + std::to_string(crate->Tid) + " 14 6", nullptr},
  };
  bot->SetBroadcast([](COrderPackage* package) {
    DeleteOrderPackage(package);
    throw std::runtime_error("the comms layer failed");
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string crew = IdsOf({Made("UnitSkin", 8, 8), Made("UnitRozav", 4, 6)});
    const size_t space = c.text.find(' ');
    const std::string text = space == std::string::npos ? c.text + " " + crew
                                                        : c.text.substr(0, space) + " " + crew + c.text.substr(space);
    auto* task = AddTask<YBTask>(text);
    ASSERT_NE(task, nullptr);
    const size_t before = Log().size();
    EXPECT_THROW(task->Compute(), std::runtime_error);
    const std::string logged = Log().substr(before);
    if (c.line != nullptr) {
      EXPECT_NE(logged.find(c.line), std::string::npos) << logged;
    } else {
      EXPECT_EQ(logged.find("::Compute()"), std::string::npos) << logged;
    }
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

// Every limit a level may give shows as it was given, so setting the shown
// value again keeps the limit.
TEST_F(SupporterPairFormTest, EveryBeerLimitShowsAsItWasSet) {
  auto* task = AddTask<YBTaskBeer>("Beer AI 0 2");
  ASSERT_NE(task, nullptr);
  for (int32_t hundredths = 0; hundredths <= 100; ++hundredths) {
    const std::string text = std::to_string(hundredths);
    EXPECT_EQ(task->SetProperty(1, text.c_str()), -1);
    EXPECT_EQ(SupporterTaskValues(*task)[1], text);
    const float limit = task->Limit;
    EXPECT_EQ(task->SetProperty(1, SupporterTaskValues(*task)[1].c_str()), -1);
    EXPECT_EQ(task->Limit, limit) << text;
  }
}

}  // namespace
}  // namespace bot_testing
