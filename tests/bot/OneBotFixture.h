#pragma once

// The small logic level seen from one bot, as the police and the
// supporters' tests see it: tasks of that bot made from their text, what it
// sends recorded and delivered to the logic, the borders of the drawn
// sector map and situations made of crews.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bot/YBBot.h"
#include "bot/YBCrew.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "navigation/YLSectors.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {

using SituationPointer = std::unique_ptr<YBSituation, tObjectDestroyer>;

// Applies the orders a recorder holds, in the order sent, as the comms
// layer would, and empties it.
inline void DeliverRecorded(OrderRecorder& recorder) {
  for (const SentOrder& order : recorder.sent) {
    COrderPackage package;
    package.Create(order.kind, order.bytes.data(), static_cast<int32_t>(order.bytes.size()));
    EXPECT_TRUE(AcceptOrder(&package)) << order;
  }
  recorder.sent.clear();
}

class OneBotTest : public BotLevelTest {
 protected:
  explicit OneBotTest(int32_t player) : player_(player) {}

  void SetUp() override {
    BotLevelTest::SetUp();
    bot = Bot(player_);
    recorder.Attach(bot);
  }

  // A task of the bot made from its text; null (with a failure) when the
  // text makes none of that kind.
  template <typename Kind>
  Kind* AddTask(const std::string& text) {
    YBTask* made = YBTask::CreateFromText(text.c_str());
    auto* task = dynamic_cast<Kind*>(made);
    EXPECT_NE(task, nullptr) << text;
    if (task == nullptr) {
      DestroyObject(made);
      return nullptr;
    }
    bot->AddTask(task);
    return task;
  }
  // The identifier of the border between two sectors of the drawn map; -1
  // when none.
  int32_t BorderBetween(int32_t first, int32_t second) const {
    const YLSector* sector = controller->SectorMap->GetSector(first);
    YLSectorBorder* border = sector != nullptr ? sector->FindBorderToID(second) : nullptr;
    return border != nullptr ? static_cast<int32_t>(border->GetID()) : -1;
  }
  // The identifier of a border of the sector with no sector beyond it.
  int32_t WallOf(int32_t sector) const {
    const YLSector* record = controller->SectorMap->GetSector(sector);
    for (int32_t index = 0; index < record->GetBorderCount(); ++index) {
      YLSectorBorder* border = record->GetBorder(index);
      if (!border->HasBothSides()) {
        return static_cast<int32_t>(border->GetID());
      }
    }
    return -1;
  }
  static SituationPointer Root(const std::vector<YBCrew*>& crews) {
    SituationPointer root(new YBSituation);
    for (YBCrew* crew : crews) {
      root->AddCrew(crew);
    }
    root->RecomputeThreat();
    return root;
  }
  // Delivers what the bot sent, then steps the logic one frame.
  void DeliverAndStep() {
    DeliverRecorded(recorder);
    ASSERT_TRUE(LogicCompute());
  }

  YBBot* bot = nullptr;
  OrderRecorder recorder;

 private:
  int32_t player_;
};

}  // namespace bot_testing
