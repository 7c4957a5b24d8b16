#pragma once

// A level the computer player plays as the single-player game runs it,
// made only through the logic's exports on the 48 x 48 map of the logic's
// scenario (15 sectors, 12 x 12 cells each):
//
//    0  1  2  3      player 1's crew stands in sector 2
//    4  5  .  6
//    7  8  9 10      player 2's crew and its pub in 7, homes in 8 and 9,
//   11 12 13 14      the police department and the police in 10
//
// The "MasterMind" record is written through the objectives' editor
// properties, saved and loaded again as the level loader loads it; the
// bots are empty ones with their player index, as the loader makes them
// for a level without bot records. Money and Party have units of their
// own (the rats loot, the leader drinks); the yobbozers and the rozav stay
// free and make trouble. A crew free for every objective follows whichever
// scores best at the end of the search, and there the fight's lasting
// threat always outscores money gained only in the round it is looted and
// a beer that changes nothing the search predicts.
//
// No GoogleTest calls: a child process or a benchmark may run it. Steps
// the logic refuses throw std::runtime_error.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "base/LumoObject.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBKnowledgeListener.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBTaskListener.h"
#include "bot/YBThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "tests/logic/scenario/Scenario.h"

namespace bot_play {

inline constexpr int32_t kHuman = 1;
inline constexpr int32_t kComputer = 2;
inline constexpr int32_t kPolice = 3;
// The homes' hit points at the start: below the breaking point (0.4), so
// six kicks (0.05 each through the homes' armour) wreck them.
inline constexpr float kBrokenHomeHp = 0.3f;

// An order a bot broadcast: the frame it was sent in, its kind and bytes.
struct SentPackage {
  int32_t frame = 0;
  int32_t bot = 0;
  int16_t kind = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const SentPackage&) const = default;
};

inline std::string Describe(const SentPackage& sent) {
  std::string text = "frame " + std::to_string(sent.frame) + " bot " + std::to_string(sent.bot) + " kind " +
                     std::to_string(sent.kind) + " [";
  for (uint8_t byte : sent.bytes) {
    text += ' ' + std::to_string(byte);
  }
  return text + " ]";
}

// The 32-bit value an order's payload holds at the offset (orders are
// written little-endian); the caller checks the payload is long enough.
inline int32_t PayloadInt32(const uint8_t* bytes, size_t offset) {
  return static_cast<int32_t>(uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                              uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24);
}

// The bytes of an object record; empty when it does not save.
inline std::string RecordBytes(LumoObject& object) {
  LumoMemoryStream stream;
  if (!stream.OpenNew(4096, 1, 0) || stream.SetGrowth(4096) == 0 || !object.SaveObject(&stream, 0)) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

// The object of a record; null when it does not load or is no Kind.
template <typename Kind>
Kind* LoadRecord(const std::string& bytes) {
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  copy.push_back(0);
  LumoMemoryStream stream;
  if (bytes.empty() || !stream.OpenBuffer(copy.data(), static_cast<uint32_t>(bytes.size()), 1, 0)) {
    return nullptr;
  }
  LumoObject* loaded = LoadObject(&stream, nullptr);
  auto* typed = dynamic_cast<Kind*>(loaded);
  if (typed == nullptr) {
    DestroyObject(loaded);
  }
  return typed;
}

// The ids of the things the level made.
struct LevelIds {
  std::vector<int32_t> computerCrew;
  std::vector<int32_t> humanCrew;
  std::vector<int32_t> police;
  int32_t pub = 0;
  int32_t homes[2] = {0, 0};
  int32_t policeDepartment = 0;
  int32_t riotBus = 0;
  // The things a test added, in order.
  std::vector<int32_t> extras;
};

// A program objective a test adds to the level's record: its player, the
// units it keeps for itself and its tasks as text.
struct ProgramObjective {
  int32_t player = 0;
  std::string units;
  std::string tasks;
};

// What a test adds to the level: things made after the level's own, so
// those keep their ids, and program objectives.
struct LevelExtras {
  struct Thing {
    const char* keyword = "";
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = 0;
  };
  std::vector<Thing> things;
  std::vector<ProgramObjective> programs;
};

class BotPlayLevel {
 public:
  explicit BotPlayLevel(bool withPolice, LevelExtras extras = {})
      : withPolice_(withPolice), extras_(std::move(extras)) {}
  BotPlayLevel(const BotPlayLevel&) = delete;
  BotPlayLevel& operator=(const BotPlayLevel&) = delete;
  ~BotPlayLevel() { Stop(); }

  // The objectives a level designer writes for the level, as a record.
  static std::string MasterMindRecord(bool withPolice, const LevelIds& ids,
                                      const std::vector<ProgramObjective>& programs = {}) {
    std::unique_ptr<YBMasterMind, tObjectDestroyer> editor(new YBMasterMind);
    int32_t number = 0;
    auto add = [&](YBObjective* objective, int32_t player, const char* priority, const std::string& list,
                   const std::string& units = {}) {
      objective->SetProperty(0, std::to_string(++number).c_str());
      objective->SetProperty(1, std::to_string(player).c_str());
      objective->SetProperty(2, priority);
      if (!units.empty()) {
        objective->SetProperty(3, units.c_str());
      }
      objective->SetProperty(4, list.c_str());
      editor->GetObjectives()->Append(objective);
    };
    auto crew = [&](std::initializer_list<size_t> members) {
      std::string text;
      for (size_t member : members) {
        text += (text.empty() ? "" : ",") + std::to_string(ids.computerCrew.at(member));
      }
      return text;
    };
    // The crew is made as leader, rat, rat, yobbozer, yobbozer, rozav.
    add(new YBObjectiveMoney, kComputer, "80", "8,9", crew({1, 2}));
    add(new YBObjectiveParty, kComputer, "60", "7", crew({0}));
    add(new YBObjectiveTrouble, kComputer, "50", "2");
    if (withPolice) {
      add(new YBObjectivePatrol, kPolice, "40", "10,9");
      add(new YBObjectiveBackup, kPolice, "70", std::to_string(ids.riotBus));
    }
    for (const ProgramObjective& program : programs) {
      add(new YBObjectiveProgram, program.player, "90", program.tasks, program.units);
    }
    return RecordBytes(*editor);
  }

  // The ids BuildThings gives, known before the logic makes them so the
  // objectives can name them; the extra things follow in their order.
  static LevelIds PlannedIds(bool withPolice, size_t extraThings = 0) {
    LevelIds ids;
    ids.pub = 1;
    ids.homes[0] = 2;
    ids.homes[1] = 3;
    for (int32_t id = 4; id < 10; ++id) {
      ids.computerCrew.push_back(id);
    }
    if (withPolice) {
      ids.policeDepartment = 14;
      ids.riotBus = 18;
    }
    const int32_t firstExtra = withPolice ? 19 : 14;
    for (size_t index = 0; index < extraThings; ++index) {
      ids.extras.push_back(firstExtra + static_cast<int32_t>(index));
    }
    return ids;
  }

  // Starts the logic and builds the level with the controller and bots.
  void Start() {
    if (!LogicStart()) {
      throw std::runtime_error("LogicStart failed");
    }
    started_ = true;
    bots_.reset(new YBBotList);
    for (int32_t player = 0; player < YBMasterMind::kPlayers; ++player) {
      auto* bot = new YBBot;
      bot->SetID(static_cast<uint32_t>(player));
      bots_->Append(bot);
    }
    // The ids below are those the level's things get, in the order made.
    const LevelIds expected = PlannedIds(withPolice_, extras_.things.size());
    controller_.reset(LoadRecord<YBMasterMind>(MasterMindRecord(withPolice_, expected, extras_.programs)));
    if (controller_ == nullptr) {
      throw std::runtime_error("the MasterMind record did not load");
    }
    controller_->SetBots(bots_.get());
    knowledge_.reset(new YBKnowledgeListener);
    tasks_.reset(new YBTaskListener);
    knowledge_->SetController(controller_.get());
    knowledge_->SetBots(bots_.get());
    tasks_->SetBots(bots_.get());
    if (!LogicListener(knowledge_.get()) || !LogicListener(tasks_.get())) {
      throw std::runtime_error("LogicListener failed");
    }
    scenario::CreateScenarioMap();
    for (int32_t player : {kHuman, kComputer}) {
      if (!LogicPlayer(player)) {
        throw std::runtime_error("LogicPlayer failed");
      }
    }
    if (withPolice_ && !LogicPlayer(kPolice)) {
      throw std::runtime_error("LogicPlayer failed");
    }
    BuildThings();
    if (ids_.pub != expected.pub || ids_.computerCrew != expected.computerCrew || ids_.riotBus != expected.riotBus ||
        ids_.extras != expected.extras) {
      throw std::runtime_error("the level's things got other ids than planned");
    }
    for (int32_t index = 0; index < bots_->Count; ++index) {
      YBBot* bot = bots_->GetBot(index);
      bot->SetBroadcast([this, index](COrderPackage* package) { Keep(index, package); });
    }
  }

  // Frees the controller, bots and listeners and stops the logic.
  void Stop() {
    // The controller stops the bots' tasks as it goes, and a stopped task
    // may still send orders: the pending ones are freed after it.
    controller_.reset();
    bots_.reset();
    for (COrderPackage* package : pending_) {
      DeleteOrderPackage(package);
    }
    pending_.clear();
    if (started_) {
      LogicStop();
      started_ = false;
    }
    knowledge_.reset();
    tasks_.reset();
  }

  // One frame of the single-player game: last frame's orders to the
  // logic, the controller, every bot but the local player's, the logic.
  void Frame() {
    DeliverOrders();
    RunBots();
    RunLogic();
  }
  // The orders the bots broadcast last frame, to the logic in order, then
  // freed.
  void DeliverOrders() {
    for (COrderPackage* package : pending_) {
      AcceptOrder(package);
      if (onAccepted) {
        onAccepted(*package);
      }
      DeleteOrderPackage(package);
    }
    pending_.clear();
  }
  // The controller's step and the tasks of every bot but player 1's.
  void RunBots() {
    frame_ = static_cast<int32_t>(GetFrame());
    controller_->Compute();
    for (int32_t index = 0; index < bots_->Count; ++index) {
      if (index != kHuman) {
        bots_->GetBot(index)->RunTasks();
      }
    }
  }
  void RunLogic() {
    if (!LogicCompute()) {
      throw std::runtime_error("LogicCompute failed at frame " + std::to_string(frame_));
    }
  }

  YBMasterMind* Controller() const { return controller_.get(); }
  // The logic's record of a thing through the controller's knowledge;
  // null when it knows none.
  ThingInfo* Info(int32_t id) const {
    YBThing* record = controller_ != nullptr ? controller_->GetThing(id) : nullptr;
    return record != nullptr ? record->Info : nullptr;
  }
  YBBotList* Bots() const { return bots_.get(); }
  const LevelIds& Ids() const { return ids_; }
  // Every package broadcast so far, in order.
  std::vector<SentPackage> sent;
  // Called with each package as the logic accepted it.
  std::function<void(const COrderPackage&)> onAccepted;

 private:
  // The things, in the order of their ids.
  void BuildThings() {
    ids_ = {};
    auto makeInfo = [](const char* keyword, int32_t x, int32_t y, int32_t owner) {
      ThingInfo* info = CreateThing(keyword, x, y, 0, 0, owner);
      if (info == nullptr) {
        throw std::runtime_error(std::string("CreateThing made no ") + keyword);
      }
      return info;
    };
    auto make = [&](const char* keyword, int32_t x, int32_t y, int32_t owner) {
      return makeInfo(keyword, x, y, owner)->Tid;
    };
    ids_.pub = make("Pub01-Bulldog", 2, 28, kComputer);
    // The homes stand broken, as a riot before the level leaves them: an
    // unowned home in its normal state admits no player's unit, so only a
    // broken one can be entered and kicked down for its money. Below the
    // breaking point the home turns broken at its first tick.
    const int32_t homeColumns[2] = {14, 26};
    for (int32_t index = 0; index < 2; ++index) {
      ThingInfo* home = makeInfo("Home01-House", homeColumns[index], 28, 0);
      home->Hp = kBrokenHomeHp;
      ids_.homes[index] = home->Tid;
    }
    const char* computerCrew[] = {"UnitLeader", "UnitRat", "UnitRat", "UnitYobbozer", "UnitYobbozer", "UnitRozav"};
    for (int32_t index = 0; index < 6; ++index) {
      ids_.computerCrew.push_back(make(computerCrew[index], 5 + index % 3, 33 + index / 3, kComputer));
    }
    const char* humanCrew[] = {"UnitLeader", "UnitSupporter", "UnitSupporter", "UnitSkin"};
    for (int32_t index = 0; index < 4; ++index) {
      ids_.humanCrew.push_back(make(humanCrew[index], 28 + index % 2, 5 + index / 2, kHuman));
    }
    if (withPolice_) {
      ids_.policeDepartment = make("PDept", 40, 28, 0);
      ids_.police.push_back(make("UnitPolice", 40, 31, kPolice));
      ids_.police.push_back(make("UnitPolice", 41, 31, kPolice));
      ids_.police.push_back(make("UnitRiot", 42, 31, kPolice));
      ids_.riotBus = make("Vehicle020-mebus", 42, 34, kPolice);
    }
    for (const LevelExtras::Thing& thing : extras_.things) {
      ids_.extras.push_back(make(thing.keyword, thing.x, thing.y, thing.owner));
    }
  }

  void Keep(int32_t bot, COrderPackage* package) {
    if (package == nullptr) {
      return;
    }
    SentPackage record;
    record.frame = frame_;
    record.bot = bot;
    record.kind = package->Kind;
    record.bytes.assign(package->Data.get(), package->Data.get() + package->Length);
    sent.push_back(std::move(record));
    pending_.push_back(package);
  }

  bool withPolice_;
  LevelExtras extras_;
  bool started_ = false;
  int32_t frame_ = 0;
  LevelIds ids_;
  std::unique_ptr<YBMasterMind, tObjectDestroyer> controller_;
  std::unique_ptr<YBBotList, tObjectDestroyer> bots_;
  std::unique_ptr<YBKnowledgeListener, tObjectDestroyer> knowledge_;
  std::unique_ptr<YBTaskListener, tObjectDestroyer> tasks_;
  std::vector<COrderPackage*> pending_;
};

}  // namespace bot_play
