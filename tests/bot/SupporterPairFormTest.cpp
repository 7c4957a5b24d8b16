// What setting each of its own properties does to a started supporters'
// task: stop it, stop and start it again, or leave it as it is. The shared
// form itself (records, codes, labels, stream form, keys) is checked with
// the police pairs' in one table.
#include <gtest/gtest.h>

#include <string>

#include "bot/YBCommandGroup.h"
#include "bot/YBTaskBeer.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

class SupporterPairFormTest : public SupporterTest {};

YBTextList ValuesOf(YBTask& task) {
  YBTextList names;
  YBTextList values;
  task.GetProperties(names, values);
  return values;
}

enum class Effect {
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
    Effect effect;
  };
  const Case cases[] = {
      {"Beer " + crew + " 60 0", 1, "40", -1, Effect::Stopped},
      {"Beer " + crew + " 60 0", 2, "0", -1, Effect::Stopped},
      {"Turret " + crew + " " + pileId, 1, pileId, -1, Effect::Restarted},
      {"Brick " + crew + " " + target + " 3", 1, target, -1, Effect::Stopped},
      {"Brick " + crew + " " + target + " 3", 2, "4", -1, Effect::Stopped},
      {"Chant " + crew, 1, "4", 0, Effect::Kept},
      {"Hide " + crew + " 0", 1, "0", -1, Effect::Stopped},
      {"Enter " + crew + " " + carId, 1, carId, -1, Effect::Restarted},
      {"Pushobstacle " + crew + " " + crateId + " 14 6", 1, crateId, -1, Effect::Stopped},
      {"Pushobstacle " + crew + " " + crateId + " 14 6", 2, "15", -1, Effect::Stopped},
      {"Pushobstacle " + crew + " " + crateId + " 14 6", 3, "7", -1, Effect::Stopped},
      {"Guardborder " + crew + " " + border, 1, border, -1, Effect::Restarted},
      // The Sector is not one of the indexes the text sets.
      {"Guardborder " + crew + " " + border, 2, "1", 0, Effect::Kept},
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
      EXPECT_EQ(ValuesOf(*task)[static_cast<size_t>(c.index)], c.value);
    }
    switch (c.effect) {
      case Effect::Kept:
        ASSERT_TRUE(task->IsStarted());
        EXPECT_EQ((*task->State)[task->State->count - 1], marker);
        break;
      case Effect::Stopped:
        EXPECT_FALSE(task->IsStarted());
        break;
      case Effect::Restarted:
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
    EXPECT_EQ(ValuesOf(*task)[1], c.shown);
    EXPECT_EQ(ValuesOf(*task)[2], "2");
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
    EXPECT_EQ(ValuesOf(*task)[1], text);
    const float limit = task->Limit;
    EXPECT_EQ(task->SetProperty(1, ValuesOf(*task)[1].c_str()), -1);
    EXPECT_EQ(task->Limit, limit) << text;
  }
}

}  // namespace
}  // namespace bot_testing
