#pragma once

// The computer players over the logic's generated level (LogicBenchLevel.h):
// a controller with objectives for each computer player over its share of
// the 255 sectors, and a bot for every player, of which two (1 and 2) or
// four (0-3) run. The level is built first and then saved and loaded again,
// so the controller learns it as a loaded game teaches it; its units are
// given no scripted orders: only the computer players order theirs.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LogicBenchLevel.h"
#include "bot/YBObjectiveKinds.h"
#include "tests/bot/BotPlayLevel.h"

namespace bot_bench {

// The controller and bots over the generated level, with objectives for
// each computer player over its share of the sectors.
class GeneratedLevelBots {
 public:
  GeneratedLevelBots(int32_t units, int32_t computerPlayers) : level_(units) {
    std::unique_ptr<YBMasterMind, tObjectDestroyer> editor(new YBMasterMind);
    int32_t number = 0;
    auto add = [&](YBObjective* objective, int32_t player, const char* priority, const std::string& list) {
      objective->SetProperty(0, std::to_string(++number).c_str());
      objective->SetProperty(1, std::to_string(player).c_str());
      objective->SetProperty(2, priority);
      objective->SetProperty(4, list.c_str());
      editor->GetObjectives()->Append(objective);
    };
    auto sectors = [](int32_t first, int32_t count) {
      std::string text;
      for (int32_t index = 0; index < count; ++index) {
        text += (index > 0 ? "," : "") + std::to_string((first + index * 7) % 255);
      }
      return text;
    };
    for (int32_t player : {1, 2}) {
      add(new YBObjectiveMoney, player, "80", sectors(player * 40, 6));
      add(new YBObjectiveParty, player, "60", sectors(player * 40 + 3, 2));
      add(new YBObjectiveTrouble, player, "50", sectors(player * 40 + 60, 3));
    }
    if (computerPlayers > 2) {
      add(new YBObjectivePatrol, 3, "40", sectors(20, 6));
    }
    controller_.reset(bot_play::LoadRecord<YBMasterMind>(bot_play::RecordBytes(*editor)));
    editor.reset();
    controller_->MakeCurrent();
    bots_.reset(new YBBotList);
    for (int32_t player = 0; player < YBMasterMind::kPlayers; ++player) {
      auto* bot = new YBBot;
      bot->SetID(static_cast<uint32_t>(player));
      bot->SetBroadcast([this, player](COrderPackage* package) {
        if (package != nullptr && onSent) {
          onSent(player, *package);
        }
        pending_.push_back(package);
      });
      bots_->Append(bot);
    }
    controller_->SetBots(bots_.get());
    knowledge_.reset(new YBKnowledgeListener);
    tasks_.reset(new YBTaskListener);
    knowledge_->SetController(controller_.get());
    knowledge_->SetBots(bots_.get());
    tasks_->SetBots(bots_.get());
    LogicListener(knowledge_.get());
    LogicListener(tasks_.get());
    running_ = computerPlayers > 2 ? std::vector<int32_t>{0, 1, 2, 3} : std::vector<int32_t>{1, 2};
    // A load tells the listeners the map and every thing.
    if (!scenario::LoadBytes(scenario::SavedBytes())) {
      throw std::runtime_error("the generated level did not load again");
    }
  }
  ~GeneratedLevelBots() {
    for (COrderPackage* package : pending_) {
      DeleteOrderPackage(package);
    }
    controller_.reset();
    bots_.reset();
  }

  void DeliverOrders() {
    for (COrderPackage* package : pending_) {
      AcceptOrder(package);
      DeleteOrderPackage(package);
    }
    pending_.clear();
  }
  void RunBots() {
    controller_->Compute();
    for (int32_t player : running_) {
      bots_->GetBot(player)->RunTasks();
    }
  }
  static void RunLogic() { LogicCompute(); }

  // Called with each package a bot broadcasts, and the bot's player.
  std::function<void(int32_t, const COrderPackage&)> onSent;

 private:
  // The listeners outlive the level, whose destructor stops the logic.
  std::unique_ptr<YBKnowledgeListener, tObjectDestroyer> knowledge_;
  std::unique_ptr<YBTaskListener, tObjectDestroyer> tasks_;
  logic_bench::BenchLevel level_;
  std::unique_ptr<YBMasterMind, tObjectDestroyer> controller_;
  std::unique_ptr<YBBotList, tObjectDestroyer> bots_;
  std::vector<int32_t> running_;
  std::vector<COrderPackage*> pending_;
};

}  // namespace bot_bench
