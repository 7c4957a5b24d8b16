/*
 * Sets up the training-level fixture. SetUp writes the level's texts and, when voices is set,
 * silent sounds into the global archive, adds a font, starts game mode 0 with six placed things,
 * and checks that each thing has a view and that the script runs. The query helpers read the
 * global Tutorial and return "" or null when it or its parts are absent, so tests may call them
 * after the script ends.
 */
#include "TutorialFixture.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "framework/LumoPage.h"
#include "framework/LumoSoundNode.h"
#include "framework/ProgramRandom.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/interface/YGMessageWindow.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/triggers/LogicPlanItem.h"
#include "logic/world/MoveInfo.h"
#include "tools/ArchiveWriter.h"

namespace interface_testing {

namespace {

// Silence of 16-bit mono samples at 22050 a second.
std::string SoundOf(int32_t tenths) {
  // 2205 samples of 2 bytes make a tenth of a second, so SoundOf(10) yields 44100 bytes, one
  // second.
  return WaveBytes(1, 22050, 16, std::string(static_cast<size_t>(2205 * 2 * tenths), '\x20'));
}

std::string Texts() {
  std::string text = "// The training level's texts\r\n";
  // One line per slot follows the comment line; with 32 slots that is TEXT0 to TEXT31.
  for (int32_t slot = 0; slot < YGTutorial::kTextSlots; ++slot) {
    text += "TEXT" + std::to_string(slot) + "\r\n";
  }
  return text;
}

}  // namespace

void TutorialTest::SetUp() {
  // Saved so that TearDown can restore it and seeds set by one test do not reach later ones.
  savedSeed = ProgramRandom().GetSeed();
  globalMembers.emplace_back("tutorial.txt", Texts());
  if (voices) {
    globalMembers.emplace_back("tut01.wav", SoundOf(10));
    for (int32_t step = 2; step <= 22; ++step) {
      char name[24] = "";
      // %02d pads the step, so step 5 gives "tut05" and step 22 gives "tut22".
      std::snprintf(name, sizeof name, "tut%02d.wav", static_cast<int>(step));
      globalMembers.emplace_back(name, SoundOf(1));
    }
    for (const char* name : {"tutwarn1", "tutwarn2", "tutwarn3", "tutwarn4"}) {
      globalMembers.emplace_back(std::string(name) + ".wav", SoundOf(5));
    }
    for (const char* name : {"tutfuck1", "tutfuck2", "tutlazy1", "tutlazy2", "tutlazy3", "tutlazy4"}) {
      globalMembers.emplace_back(std::string(name) + ".wav", SoundOf(1));
    }
  }
  AddFont("MLFnt", 33, 96, sRGB{10, 200, 90});
  InterfaceTest::SetUp();
  gameMode = 0;
  Play({{"UnitRat", 52, 102},
        {"UnitRat", 56, 104},
        {"UnitLeader", 60, 104},
        {"ShopCorner", 40, 96},
        {"PubRedLion", 70, 96},
        {"SceneBench", 48, 106}});
  for (int32_t id : ids) {
    // A missing view stops SetUp here; the id is streamed into the failure message.
    ASSERT_NE(ViewOf(id), nullptr) << id;
  }
  ASSERT_NE(Tutorial, nullptr);
  ASSERT_TRUE(Tutorial->IsRunning());
}

void TutorialTest::TearDown() {
  InterfaceTest::TearDown();
  ProgramRandom().SetSeed(savedSeed);
}

std::string TutorialTest::Instruction() {
  return Tutorial != nullptr && Tutorial->LastInstruction != nullptr ? Tutorial->LastInstruction->GetClassName() : "";
}

std::string TutorialTest::Speaking() {
  LumoSoundNode* sound = Tutorial != nullptr ? Tutorial->CurrentSound : nullptr;
  return sound != nullptr && sound->Started && sound->Name != nullptr ? sound->Name : "";
}

std::string TutorialTest::Message() {
  if (Tutorial == nullptr || Tutorial->CurrentMessage == nullptr || MessageWindow == nullptr) {
    return "";
  }
  const std::vector<LumoPage*> pages = MessageWindow->Pages();
  // A message counts only while its page is among the window's pages, so one not yet added or
  // already removed reads as "".
  if (std::find(pages.begin(), pages.end(), Tutorial->CurrentMessage) == pages.end()) {
    return "";
  }
  return Tutorial->CurrentMessageText;
}

std::vector<std::string> TutorialTest::RunningClasses() {
  std::vector<std::string> names;
  if (Tutorial != nullptr) {
    for (YGTStep* step : Tutorial->RunningSteps()) {
      names.emplace_back(step->GetClassName());
    }
  }
  return names;
}

YGTStep* TutorialTest::RunningStep(const std::string& name) {
  if (Tutorial != nullptr) {
    for (YGTStep* step : Tutorial->RunningSteps()) {
      if (name == step->GetClassName()) {
        return step;
      }
    }
  }
  return nullptr;
}

void TutorialTest::LeftClickOn(const YGThing* thing, uint32_t modifiers) {
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(thing->Info->X, thing->Info->Y, x, y);
  LeftClick(x, y, modifiers);
}

void TutorialTest::Act(int32_t index, int32_t kind) {
  // The unique_ptr owns the move while the step holds only a raw pointer, so EventAction has to
  // finish with it before this returns.
  std::unique_ptr<MoveInfo, tObjectDestroyer> move(new MoveInfo);
  move->code = kind;
  const YGThing* thing = Thing(index);
  const MoveStep step{thing->Info->X, thing->Info->Y, 0, move.get()};
  Game->EventListener->EventAction(ids[static_cast<size_t>(index)], &step);
}

LogicPlanItem* TutorialTest::ParkTrigger() {
  LogicPlanItem* item = CreateTrigger(2);
  // Due 100000 frames past kParkedFrame, so Released stays false until the trigger's time is moved
  // below kParkedFrame.
  item->Time = kParkedFrame + 100000;
  InsertTrigger(item);
  return item;
}

bool TutorialTest::Released(const LogicPlanItem* item) { return item->Time < kParkedFrame; }

}  // namespace interface_testing
