#pragma once

// The small logic level with what the supporters' pairs need: the bot of
// player 1 seen as OneBotTest sees it, and helpers that make a pub, homes, a
// brick pile, an obstacle, a car and the units of any type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/YBCrew.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OneBotFixture.h"
#include "tests/bot/OrderRecorder.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {

class SupporterTest : public OneBotTest {
 protected:
  static constexpr int32_t kFans = 1;
  static constexpr int32_t kRivals = 2;
  // Unit types (Gfx).
  static constexpr int32_t kRat = 1;
  static constexpr int32_t kSkin = 8;
  static constexpr int32_t kRozav = 9;

  SupporterTest() : OneBotTest(kFans) {}

  ThingInfo* Pub(int32_t x, int32_t y, int32_t owner = 0) { return Make("Pub01-Bulldog", x, y, owner); }
  ThingInfo* Home(int32_t x, int32_t y) { return Make("Home01-House", x, y); }
  ThingInfo* Pile(int32_t x, int32_t y) { return Make("Brick01-Pile", x, y); }
  ThingInfo* Crate(int32_t x, int32_t y) { return Make("Move01-Crate", x, y); }
  ThingInfo* Car(int32_t x, int32_t y) { return Make("Vehicle022-Manta", x, y); }
  // A unit of the logic's own kind for the keyword ("UnitRat", ...).
  YBUnit* Made(const char* keyword, int32_t x, int32_t y, int32_t owner = kFans) {
    ThingInfo* info = Make(keyword, x, y, owner);
    return info != nullptr ? Unit(info) : nullptr;
  }
  // A unit record of any type (a plain supporter to the logic, which takes
  // no orders: tests that play through the logic make units of their kind
  // with Made).
  YBUnit* Fan(int32_t x, int32_t y, int32_t type = kSkin, int32_t owner = kFans) {
    UnitInfo* info = MakeUnit(type, owner, x, y);
    return info != nullptr ? Unit(info) : nullptr;
  }
  static UnitInfo& InfoOf(const YBUnit* unit) { return *unit->GetUnitInfo(); }
  // Puts the unit into the container, as the logic does when it enters.
  static void PutInside(const YBUnit* unit, ThingInfo* container) {
    ASSERT_TRUE(EnterThing(unit->GetUnitInfo(), static_cast<ContainerInfo*>(container)));
  }
  static std::string IdsOf(const std::vector<const YBUnit*>& units) {
    std::string text;
    for (const YBUnit* unit : units) {
      text += (text.empty() ? "" : ",") + std::to_string(unit->GetID());
    }
    return text;
  }
  static YBCrew* Crew(uint32_t id, int32_t player, int16_t sector, int16_t destination = -1) {
    auto* crew = new YBCrew;
    crew->ID = id;
    crew->Player = player;
    crew->Sector = sector;
    crew->Destination = crew->FinalDestination = destination < 0 ? sector : destination;
    crew->Health = crew->Damage = crew->Consciousness = 1.0f;
    return crew;
  }
  // The orders sent of one kind.
  std::vector<SentOrder> SentOfKind(int16_t kind) const {
    std::vector<SentOrder> found;
    for (const SentOrder& order : recorder.sent) {
      if (order.kind == kind) {
        found.push_back(order);
      }
    }
    return found;
  }
  // One frame: the bot's tasks, their orders applied, the logic's step.
  void Frame() {
    bot->RunTasks();
    DeliverAndStep();
  }
};

}  // namespace bot_testing
