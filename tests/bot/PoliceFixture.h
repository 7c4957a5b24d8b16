#pragma once

// The small logic level with what the police pairs need: a police
// department (the police base), police units of player 3, and the bot of
// the police seen as OneBotTest sees it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "bot/YBCrew.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "logic/core/ThingInfo.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OneBotFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {

using Bytes = std::vector<uint8_t>;

inline Bytes SaveBytes(LumoObject& object, uint32_t version) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(256, 1, 0));
  stream.SetGrowth(256);
  EXPECT_TRUE(object.SaveObject(&stream, version));
  return Bytes(stream.buffer, stream.buffer + stream.position);
}

template <typename T>
std::unique_ptr<T, tObjectDestroyer> LoadBytes(Bytes bytes) {
  bytes.push_back(0);
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  LumoObject* loaded = LoadObject(&stream, nullptr);
  auto* typed = dynamic_cast<T*>(loaded);
  if (typed == nullptr) {
    DestroyObject(loaded);
  }
  return std::unique_ptr<T, tObjectDestroyer>(typed);
}

class PoliceTest : public OneBotTest {
 protected:
  static constexpr int32_t kPolice = 3;
  static constexpr int32_t kRioters = 1;
  // Unit types (Gfx).
  static constexpr int32_t kConstable = 5;
  static constexpr int32_t kRiotSquad = 6;

  PoliceTest() : OneBotTest(kPolice) {}

  // The police department: the controller's police base.
  YBThing* MakePoliceBase(int32_t x = 28, int32_t y = 28) {
    ThingInfo* department = Make("PDept", x, y);
    if (department == nullptr) {
      return nullptr;
    }
    department->BuildingType = 13;
    controller->AddThing(department);
    return controller->GetPoliceBase();
  }
  YBUnit* Police(int32_t x, int32_t y, int32_t type = kConstable) {
    UnitInfo* info = MakeUnit(type, kPolice, x, y);
    return info != nullptr ? Unit(info) : nullptr;
  }
  YBUnit* Rioter(int32_t x, int32_t y) {
    UnitInfo* info = MakeUnit(1, kRioters, x, y);
    return info != nullptr ? Unit(info) : nullptr;
  }
  static std::string IdsOf(const std::vector<YBUnit*>& units) {
    std::string text;
    for (const YBUnit* unit : units) {
      text += (text.empty() ? "" : ",") + std::to_string(unit->GetID());
    }
    return text;
  }
  static YBCrew* Crew(uint32_t id, int32_t player, int16_t sector, int16_t destination, uint32_t specials = 0) {
    auto* crew = new YBCrew;
    crew->ID = id;
    crew->Player = player;
    crew->Sector = sector;
    crew->Destination = crew->FinalDestination = destination;
    crew->Health = crew->Damage = crew->Consciousness = 1.0f;
    crew->Specials = specials;
    return crew;
  }
  // What one call of a task did: where each unit's group aims (-1, -1 for
  // none), the kinds of the orders sent, and whether the task was done.
  struct PlayedCall {
    std::vector<std::pair<int32_t, int32_t>> places;
    std::vector<int16_t> sent;
    bool finished = false;
    bool operator==(const PlayedCall&) const = default;
  };
  // Runs a started task of the police bot for the calls given, each after
  // `beforeCall`, and answers what each did; after the call `loadAfter` (0
  // for never) a fresh task takes its place from its play state, as after a
  // load. The task goes at the end.
  std::vector<PlayedCall> PlayCalls(YBTask* task, const std::vector<YBUnit*>& units, int32_t calls,
                                    int32_t loadAfter, const std::function<void()>& beforeCall) {
    recorder.sent.clear();
    std::vector<PlayedCall> played;
    for (int32_t call = 1; call <= calls && task != nullptr; ++call) {
      beforeCall();
      EXPECT_TRUE(task->Compute());
      PlayedCall made;
      made.finished = task->IsFinished();
      for (const YBUnit* unit : units) {
        made.places.emplace_back(unit->Group != nullptr ? unit->Group->GetX() : -1,
                                 unit->Group != nullptr ? unit->Group->GetY() : -1);
      }
      for (const SentOrder& order : recorder.sent) {
        made.sent.push_back(order.kind);
      }
      recorder.sent.clear();
      played.push_back(made);
      if (call == loadAfter) {
        task = ContinueInFreshTask(bot, task);
        EXPECT_NE(task, nullptr);
      }
    }
    bot->RemoveTask(task);
    DestroyObject(task);
    return played;
  }
  // How many calls from the given one on (counted from 1) a loaded play
  // did otherwise than the unsaved one.
  static int32_t CountDiffering(const std::vector<PlayedCall>& unsaved, const std::vector<PlayedCall>& loaded,
                                int32_t from) {
    int32_t differing = 0;
    for (size_t index = static_cast<size_t>(from); index < unsaved.size() && index < loaded.size(); ++index) {
      differing += loaded[index] == unsaved[index] ? 0 : 1;
    }
    return differing;
  }
};

}  // namespace bot_testing
