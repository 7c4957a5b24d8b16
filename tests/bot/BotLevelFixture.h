#pragma once

// A small level for the computer player's tests, made through the logic's
// exports as the game makes one: a 36 x 36 map of eight sectors around a
// block without one, players 1 to 3 (3 the police), the controller, a bot
// for each player index 0-3 and both listeners registered with the logic.
// The debug log is on, so tests read the "(BOT)" lines.
//
//   A B C      sector ids 0 1 2, centres (6,6) (18,6) (30,6)
//   D . E                 3 - 4         (6,18)   -    (30,18)
//   F G H                 5 6 7         (6,30) (18,30) (30,30)

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBKnowledgeListener.h"
#include "bot/YBTask.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskListener.h"
#include "bot/YBThing.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "navigation/YLSectors.h"
#include "runtime/DebugLog.h"
#include "support/DebugLogReader.h"
#include "tests/navigation/PathMapDrawing.h"

namespace bot_testing {

inline const std::vector<std::string> kRows = {"ABC", "D.E", "FGH"};
constexpr int32_t kCell = 12;
constexpr int32_t kMapSize = 36;

// The centre cell of a sector of the drawing, by id.
inline std::pair<int32_t, int32_t> CentreOf(int32_t sector) {
  static const std::pair<int32_t, int32_t> centres[] = {{6, 6},   {18, 6},  {30, 6},  {6, 18},
                                                        {30, 18}, {6, 30},  {18, 30}, {30, 30}};
  return centres[sector];
}

// The bytes of a knowledge map, drawn from rows; the running sector map is
// put back afterwards, as the logic expects to find it.
inline std::string MapBytes(const std::vector<std::string>& rows, int32_t cell) {
  YLSectors* const running = GetCurrentSectorMap();
  std::string bytes;
  {
    path_testing::DrawnMap drawn = path_testing::DrawMap(rows, cell);
    LumoMemoryStream stream;
    EXPECT_TRUE(stream.OpenNew(4096, 1, 0));
    stream.SetGrowth(4096);
    EXPECT_TRUE(drawn.knowledge->SaveObject(&stream, 0));
    bytes.assign(reinterpret_cast<const char*>(stream.buffer), stream.position);
  }
  SetCurrentSectorMap(running);
  return bytes;
}

// Hands a drawn map to the running logic, which tells its listeners.
inline void ReplaceMap(const std::vector<std::string>& rows, int32_t cell) {
  std::string bytes = MapBytes(rows, cell);
  bytes.push_back('\0');
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  ReplacePathPlanning(&stream);
}

// A stream over records of the controller's play state as a load reads
// them: a count when one is given, then identifier lists in their stream
// form.
class ListsStream {
 public:
  explicit ListsStream(const std::vector<std::vector<int32_t>>& lists, std::optional<int32_t> count = std::nullopt) {
    LumoMemoryStream writer;
    EXPECT_TRUE(writer.OpenNew(256, 1, 0));
    writer.SetGrowth(256);
    if (count.has_value()) {
      EXPECT_TRUE(writer.WriteInteger(*count));
    }
    for (const std::vector<int32_t>& values : lists) {
      const YBIdentifierList list(values);
      EXPECT_TRUE(YBIdentifierList::Save(&writer, &list));
    }
    bytes_.assign(writer.buffer, writer.buffer + writer.position);
    bytes_.push_back(0);
    EXPECT_TRUE(reader_.OpenBuffer(bytes_.data(), static_cast<uint32_t>(bytes_.size() - 1), 1, 0));
  }
  ListsStream(const ListsStream&) = delete;
  ListsStream& operator=(const ListsStream&) = delete;
  LumoStream* Get() { return &reader_; }

 private:
  std::vector<uint8_t> bytes_;
  LumoMemoryStream reader_;
};

class BotLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDebugMode(DebugModeOverwrite);
    ASSERT_TRUE(LogicStart());
    controller = new YBMasterMind;
    bots = new YBBotList;
    for (int32_t player = 0; player < 4; ++player) {
      auto* bot = new YBBot;
      bot->SetID(static_cast<uint32_t>(player));
      bots->Append(bot);
    }
    knowledge = new YBKnowledgeListener;
    tasks = new YBTaskListener;
    knowledge->SetController(controller);
    knowledge->SetBots(bots);
    tasks->SetBots(bots);
    ASSERT_TRUE(LogicListener(knowledge));
    ASSERT_TRUE(LogicListener(tasks));
    ASSERT_TRUE(LogicCreate(kMapSize, kMapSize));
    for (int32_t player : {1, 2, 3}) {
      ASSERT_TRUE(LogicPlayer(player));
    }
    ReplaceMap(kRows, kCell);
  }

  void TearDown() override {
    DestroyObject(controller);
    DestroyObject(bots);
    LogicStop();
    DestroyObject(knowledge);
    DestroyObject(tasks);
    SetDebugMode(DebugModeOff);
  }

  // A thing made by the logic, which tells the listeners.
  ThingInfo* Make(const char* keyword, int32_t x, int32_t y, int32_t owner = 0) {
    ThingInfo* info = CreateThing(keyword, x, y, 0, 0, owner);
    EXPECT_NE(info, nullptr) << keyword;
    return info;
  }
  // A unit of a type (its Gfx) for an owner at a place; the record's
  // type is set after the logic made it, so every type can be tried.
  UnitInfo* MakeUnit(int32_t type, int32_t owner, int32_t x, int32_t y) {
    ThingInfo* info = Make("UnitSupporter", x, y, owner);
    UnitInfo* unit = info != nullptr ? info->AsUnitInfo() : nullptr;
    EXPECT_NE(unit, nullptr);
    if (unit != nullptr) {
      unit->Gfx = type;
      unit->Owner = owner;
      // The record is told again with its type, as the logic does when a
      // thing changes; the controller makes the record afresh.
      controller->AddThing(unit);
    }
    return unit;
  }
  YBUnit* Unit(const ThingInfo* info) const { return controller->GetUnit(info->Tid); }
  YBBot* Bot(int32_t player) const { return bots->GetBot(player); }

  static std::string Log() {
    SetDebugMode(DebugModeOff);
    std::string text = testing_support::ReadDebugLog();
    SetDebugMode(DebugModeAppend);
    return text;
  }

  YBMasterMind* controller = nullptr;
  YBBotList* bots = nullptr;
  YBKnowledgeListener* knowledge = nullptr;
  YBTaskListener* tasks = nullptr;
};

// Stops a started task and starts it again from its own play state, as a
// loaded game starts the tasks it saved: true when it starts.
inline bool StartAgainFromItsPlayState(YBTask* task) {
  YBPlayFields saved;
  task->SavePlay(saved);
  task->Stop();
  YBPlayFields loaded;
  loaded.Values = saved.Values;
  task->LoadPlay(loaded);
  return task->Start();
}

// The members of a started task's groups by their places in its state, and
// the order each held from its group: taken before the task stops, then
// given back to the groups its start made again, as the controller does
// for a loaded game. No member holds an order while the groups are emptied
// and filled, so moving one lets no order go.
class MembersBySlot {
 public:
  explicit MembersBySlot(const YBTask& task) {
    for (int32_t slot = 0; task.State != nullptr && slot < task.State->count; ++slot) {
      const auto* group = dynamic_cast<const YBCommandGroup*>((*task.State)[slot]);
      for (int32_t index = 0; group != nullptr && index < group->GetMemberCount(); ++index) {
        YBUnit* unit = group->GetMember(index);
        members_.push_back({unit, slot});
        if (unit->OrderedBy == group) {
          ordered_.push_back({unit, slot, unit->OrderedID});
        }
      }
    }
  }

  void GiveBackTo(const YBTask& task) const {
    const auto groupAt = [&task](int32_t slot) {
      return task.State != nullptr && slot < task.State->count ? dynamic_cast<YBCommandGroup*>((*task.State)[slot])
                                                                : nullptr;
    };
    for (const Member& member : members_) {
      member.unit->OrderedBy = nullptr;
      if (YBCommandGroup* group = groupAt(member.slot); group != nullptr) {
        while (group->GetMemberCount() > 0) {
          group->RemoveMember(group->GetMember(0));
        }
      }
    }
    for (const Member& member : members_) {
      if (YBCommandGroup* group = groupAt(member.slot); group != nullptr) {
        group->AddMember(member.unit, false);
      }
    }
    for (const Ordered& order : ordered_) {
      order.unit->OrderedBy = groupAt(order.slot);
      order.unit->OrderedID = order.id;
    }
  }

 private:
  struct Member {
    YBUnit* unit;
    int32_t slot;
  };
  struct Ordered {
    YBUnit* unit;
    int32_t slot;
    int32_t id;
  };
  std::vector<Member> members_;
  std::vector<Ordered> ordered_;
};

// StartAgainFromItsPlayState, then the groups made again take back their
// members and orders (MembersBySlot).
inline bool StartAgainAsALoadDoes(YBTask* task) {
  const MembersBySlot members(*task);
  if (!StartAgainFromItsPlayState(task)) {
    return false;
  }
  members.GiveBackTo(*task);
  return true;
}

// Puts a fresh task of the same kind and properties in the place of a
// started one, as a loaded game makes its tasks again: the fresh task takes
// the old one's play state, starts with its bot quiet and gets back the
// members of each group and the orders they held; the bot keeps the units
// it noted as let go. The old task is destroyed; answers the fresh one, or
// null when it does not start.
inline YBTask* ContinueInFreshTask(YBBot* bot, YBTask* task) {
  const MembersBySlot members(*task);
  YBPlayFields saved;
  task->SavePlay(saved);
  const std::string text = task->GetText();
  const std::vector<int32_t> released = bot->GetReleased();
  bot->SetQuiet(true);
  // A task its creator keeps outlives its removal.
  const bool kept = task->IsKept();
  bot->RemoveTask(task);
  if (kept) {
    DestroyObject(task);
  }
  YBTask* fresh = YBTask::CreateFromText(text.c_str());
  EXPECT_NE(fresh, nullptr) << text;
  bool started = false;
  if (fresh != nullptr) {
    bot->AddTask(fresh);
    YBPlayFields loaded;
    loaded.Values = saved.Values;
    fresh->LoadPlay(loaded);
    started = fresh->Start();
  }
  bot->SetQuiet(false);
  if (!started) {
    return nullptr;
  }
  members.GiveBackTo(*fresh);
  bot->SetReleased(released);
  return fresh;
}

}  // namespace bot_testing
