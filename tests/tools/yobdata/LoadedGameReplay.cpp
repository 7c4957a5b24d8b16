/*
 * Plays a level while keeping, per logic frame, the orders each bot broadcasts and a hash plus a
 * list of things of the logic's state, saving the game at chosen points, then loads each save and
 * checks that the frames after it come out as first recorded. PlayAndSave must run first: it fills
 * record_ and savedAt, which LoadAndCompare reads. recording_ points at record_ or replay_, so the
 * broadcast hook that RecordOrders puts on each bot writes into whichever run is current, and it
 * is null between runs so orders are sent without being kept. A mismatch is reported as a text
 * diff of orders and things.
 */
#include "LoadedGameReplay.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/YLThing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "support/LogicStateHash.h"

namespace yobdata_testing {
namespace {

// A logic frame comes within this many pulses of the engine.
constexpr int32_t kPulsesPerFrame = 100;
// A load has its game level running within this many pulses.
constexpr int32_t kLoadPulses = 30;

std::string OrderText(const ReplayOrder& order) {
  std::ostringstream text;
  text << "player " << order.player << " kind " << order.kind << " [";
  // The cast makes each byte print as a number; a uint8_t alone would stream as a character.
  for (const uint8_t byte : order.bytes) {
    text << ' ' << static_cast<int>(byte);
  }
  text << " ]";
  return text.str();
}

std::string ThingText(const ReplayThing& thing) {
  char text[160];
  float hp = 0.0f;
  // Slot 6 holds the bits of a float hit-point value that RecordState copied into an int, so they
  // are read back as a float.
  std::memcpy(&hp, &thing[6], sizeof hp);
  std::snprintf(text, sizeof text, "thing %d at %d,%d,%d status %#x facing %d hp %.3f owner %d", thing[0], thing[1],
                thing[2], thing[3], static_cast<unsigned>(thing[4]), thing[5], static_cast<double>(hp), thing[7]);
  return text;
}

// The orders of two frames, each line marked: "-" sent only before the
// load, "+" only after it.
std::string OrdersDiff(const std::vector<ReplayOrder>& expected, const std::vector<ReplayOrder>& actual) {
  std::string text;
  size_t same = 0;
  // Only the common prefix counts as alike: everything after the first difference is listed on
  // both sides, even orders that match later. Expected A B C against actual A C gives 1 alike,
  // then - B, - C, + C.
  while (same < expected.size() && same < actual.size() && expected[same] == actual[same]) {
    ++same;
  }
  text += "  " + std::to_string(same) + " orders alike, then\n";
  for (size_t index = same; index < expected.size(); ++index) {
    text += "  - " + OrderText(expected[index]) + '\n';
  }
  for (size_t index = same; index < actual.size(); ++index) {
    text += "  + " + OrderText(actual[index]) + '\n';
  }
  return text;
}

std::string ThingsDiff(const std::vector<ReplayThing>& expected, const std::vector<ReplayThing>& actual) {
  // Things are matched by id (slot 0): a changed thing shows as a - and + pair, one only in actual
  // as +, and those left in the map afterwards as -. If the hash differed but every thing matches,
  // the fallback line is returned.
  std::map<int32_t, const ReplayThing*> before;
  for (const ReplayThing& thing : expected) {
    before[thing[0]] = &thing;
  }
  std::string text;
  for (const ReplayThing& thing : actual) {
    const auto found = before.find(thing[0]);
    if (found == before.end()) {
      text += "  + " + ThingText(thing) + '\n';
    } else {
      if (*found->second != thing) {
        text += "  - " + ThingText(*found->second) + "\n  + " + ThingText(thing) + '\n';
      }
      before.erase(found);
    }
  }
  for (const auto& [id, thing] : before) {
    text += "  - " + ThingText(*thing) + '\n';
  }
  return text.empty() ? "  every thing alike: the difference lies in the logic's inner state\n" : text;
}

}  // namespace

// The logic's Time truncated to an int serves as the frame number that keys every record.
int32_t LoadedGameReplay::LogicFrame() { return static_cast<int32_t>(YLThing::GetLogic()->Time); }

void LoadedGameReplay::RecordOrders() {
  // Each bot's broadcast is wrapped so its orders are kept under the current frame and still
  // passed on through CommsSend. It must be called again after a load, which builds new bots, and
  // does nothing until the bot list exists.
  if (LevelLoader == nullptr || !LevelLoader->BotList) {
    return;
  }
  for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
    if (auto* bot = dynamic_cast<YBBot*>(item)) {
      const auto player = static_cast<int32_t>(bot->ID);
      bot->SetBroadcast([this, player](COrderPackage* package) {
        if (recording_ != nullptr && package != nullptr) {
          ReplayOrder order;
          order.player = player;
          order.kind = package->Kind;
          order.bytes.assign(package->Data.get(), package->Data.get() + package->Length);
          (*recording_)[LogicFrame()].orders.push_back(std::move(order));
        }
        CommsSend(package);
      });
    }
  }
}

void LoadedGameReplay::RecordState(ReplayFrame& frame) {
  frame.hash = testing_support::LogicStateHash();
  frame.things.clear();
  const YBMasterMind* controller = LevelLoader != nullptr ? LevelLoader->MasterMind.get() : nullptr;
  for (int32_t id = 0; controller != nullptr && id < controller->GetThingRecordCount(); ++id) {
    const YBThing* record = controller->GetThing(id);
    if (record == nullptr || record->Info == nullptr) {
      continue;
    }
    const ThingInfo& info = *record->Info;
    int32_t hp = 0;
    // Hp is copied bit for bit into an int, so a ReplayThing stays all ints and compares exactly.
    std::memcpy(&hp, &info.Hp, sizeof hp);
    frame.things.push_back({id, info.X, info.Y, info.Z, static_cast<int32_t>(info.Status), info.Ori, hp, info.Owner});
  }
}

void LoadedGameReplay::Frame() {
  const int32_t before = LogicFrame();
  // At most 100 pulses; callers check that the frame moved on by exactly one.
  for (int32_t pulse = 0; pulse < kPulsesPerFrame && LogicFrame() == before; ++pulse) {
    Pulse();
  }
}

std::string LoadedGameReplay::SavePath(const char* name) const {
  char folder[kMaxPathSize] = "";
  // An unknown program folder gives an empty path.
  if (!GetFolderName(FolderProgram, folder)) {
    return {};
  }
  return std::string(folder) + "save\\" + name + ".lmp";
}

void LoadedGameReplay::PlayAndSave(const std::vector<ReplaySavePoint>& points, int32_t compared, int32_t last) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LevelLoader != nullptr && LevelLoader->MasterMind);
  record_.clear();
  savedAt.clear();
  recording_ = &record_;
  RecordOrders();
  size_t next = 0;
  int32_t lastSaved = 0;
  // While points remain, play up to frame last; once all are saved, play compared frames past the
  // last save. With the last save at frame 500 and compared 20, play stops at frame 520.
  while (next < points.size() ? LogicFrame() < last : LogicFrame() < lastSaved + compared) {
    YBMasterMind& controller = *LevelLoader->MasterMind;
    // A point is looked for from its frame on, each after the one before.
    for (; next < points.size() && LogicFrame() >= points[next].from && points[next].due(controller); ++next) {
      const ReplaySavePoint& point = points[next];
      // Slot numbers start at 1, one per point in order.
      ASSERT_TRUE(Game->SaveGame(static_cast<uint32_t>(next + 1), point.name, point.name)) << point.name;
      lastSaved = savedAt[point.name] = LogicFrame();
    }
    const int32_t frame = LogicFrame();
    Frame();
    // One frame per Frame call keeps the record free of gaps, so every frame after a save has its
    // entry.
    ASSERT_EQ(LogicFrame(), frame + 1) << "the game stopped at frame " << frame;
    if (!savedAt.empty()) {
      RecordState(record_[frame]);
    } else {
      record_.erase(frame);
    }
  }
  recording_ = nullptr;
  for (; next < points.size(); ++next) {
    ADD_FAILURE() << points[next].name << " not seen by frame " << last;
  }
}

void LoadedGameReplay::TakeQueuedOrders(ReplayFrame& played, const std::vector<ReplayOrder>& sent) {
  // These are the orders of the load's first frame, which was played before RecordOrders could
  // hook the new bots.
  for (const COrderPackage* package : CommsQueued()) {
    ReplayOrder order;
    // Whose an order is the queue does not tell: it counts as the player's
    // who sent the one at its place in the record.
    order.player = played.orders.size() < sent.size() ? sent[played.orders.size()].player : -1;
    order.kind = package->Kind;
    order.bytes.assign(package->Data.get(), package->Data.get() + package->Length);
    played.orders.push_back(std::move(order));
  }
}

int32_t LoadedGameReplay::LoadAndCompare(const ReplaySavePoint& point, int32_t compared, bool ordersCompared) {
  // Returns how many frames after the load matched, or 0 if the save is unknown or the load
  // failed.
  const auto saved = savedAt.find(point.name);
  if (saved == savedAt.end()) {
    ADD_FAILURE() << point.name << " was never saved";
    return 0;
  }
  const int32_t savedFrame = saved->second;
  replay_.clear();
  recording_ = &replay_;
  const std::string path = SavePath(point.name);
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", path.c_str());
  Game->RunGame();
  // Waits up to 30 pulses for the game level to run with its bot list in place.
  for (int32_t pulse = 0; pulse < kLoadPulses && !(GameLevel != nullptr && Engine->Level == GameLevel &&
                                                     GameLevel->Count > 0 && LevelLoader != nullptr &&
                                                     LevelLoader->BotList);
       ++pulse) {
    Pulse();
  }
  RecordOrders();
  // The load plays its first frame in the pulse that starts the game level,
  // before the new bots can be reached: that frame's orders are read from
  // the comms queue, where they wait for the next frame.
  if (LevelLoader == nullptr || !LevelLoader->MasterMind || LogicFrame() != savedFrame + 1) {
    ADD_FAILURE() << point.name << ": the save of frame " << savedFrame << " loaded at frame " << LogicFrame();
    recording_ = nullptr;
    return 0;
  }
  int32_t alike = 0;
  for (; alike < compared; ++alike) {
    if (alike > 0) {
      const int32_t before = LogicFrame();
      Frame();
      if (LogicFrame() != before + 1) {
        ADD_FAILURE() << point.name << ": the loaded game stopped at frame " << before;
        break;
      }
    }
    // The first pass compares the frame the load itself played, without pulsing; later passes play
    // one frame each first.
    const int32_t frame = LogicFrame() - 1;
    ReplayFrame& played = replay_[frame];
    const ReplayFrame& expected = record_[frame];
    if (alike == 0) {
      TakeQueuedOrders(played, expected.orders);
    }
    RecordState(played);
    // With ordersCompared false only the state hash decides.
    const bool ordersAlike = !ordersCompared || played.orders == expected.orders;
    if (ordersAlike && played.hash == expected.hash) {
      // Matching frames are dropped, so replay_ keeps only the frame that differed.
      replay_.erase(frame);
      continue;
    }
    std::string text = std::string(point.name) + ": saved at frame " + std::to_string(savedFrame) +
                       ", loaded, and frame " + std::to_string(frame) + " (" + std::to_string(alike) +
                       " frames after the load) differs from the game never loaded\n";
    if (!ordersAlike) {
      text += " orders (- never loaded, + loaded):\n" + OrdersDiff(expected.orders, played.orders);
    }
    if (played.hash != expected.hash) {
      text += " state after the frame (- never loaded, + loaded):\n" + ThingsDiff(expected.things, played.things);
    }
    ADD_FAILURE() << text;
    // Comparing stops at the first frame that differs, since every later frame would differ too.
    break;
  }
  recording_ = nullptr;
  return alike;
}

}  // namespace yobdata_testing
