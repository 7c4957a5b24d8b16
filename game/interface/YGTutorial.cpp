/*
 * Runs the scripted lesson of level 1 as a list of YGTStep objects and stands between the player's
 * input and the game. Each event goes through Deliver to every running step and is allowed when
 * any step's gate allows it. Once a frame, OnFrame counts the frame and delivers it, then Advance
 * replaces each completed step with its CreateNext, and Activate shows that step's words in the
 * message window and plays its voice. A voice's end arrives through OnStopSound; steps without
 * conditions end there, or later once their words have been read, measured in frames by
 * ReadingFrames. Warnings interrupt the last instruction and bring it back when answered.
 */
#include "game/interface/YGTutorial.h"

#include <algorithm>
#include <limits>
#include <new>

#include "base/DebugFormat.h"
#include "base/LumoFileStream.h"
#include "base/TextUtils.h"
#include "framework/LumoEngine.h"
#include "framework/LumoPage.h"
#include "framework/LumoSoundNode.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGT1Steps.h"
#include "game/interface/YGTStep.h"
#include "logic/core/TriggerExports.h"
#include "runtime/Compound.h"

// Cleared by the destructor when it points at the tutorial being destroyed.
YGTutorial* Tutorial = nullptr;
// These flags are open outside a running script: the constructor, the destructor and EndScript
// open every one, and only OnPopulate closes those from kFirstClosedGate on.
bool YGTutorial::Gates[YGTutorial::kGateCount] = {};

namespace {

constexpr const char* kTextEntry = "tutorial.txt";
constexpr int32_t kTutorialKeyEscape = 27;
constexpr int32_t kTutorialKeyF8 = 119;
// Only level 1 has a script.
constexpr int32_t kScriptedLevel = 1;

// One set of text slots for the whole program, filled by LoadTexts and emptied by FreeTexts.
std::array<std::string, YGTutorial::kTextSlots>& TextSlots() {
  static std::array<std::string, YGTutorial::kTextSlots> slots;
  return slots;
}

using FileStreamPointer = std::unique_ptr<LumoFileStream, tObjectDestroyer>;

// Disposal goes through the engine when there is one; otherwise the node is destroyed at once, and
// null is ignored.
void TutorialDispose(LumoNode* node) {
  if (node == nullptr) {
    return;
  }
  if (Engine != nullptr) {
    Engine->DisposeObject(node);
  } else {
    DestroyObject(node);
  }
}

// A null name on either side never matches; otherwise case is ignored.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && CompareNoCase(a, b) == 0; }

}  // namespace

// ---- Gates ----

void YGTutorial::OpenGates(std::initializer_list<int32_t> gates) {
  for (int32_t gate : gates) {
    if (gate >= 0 && gate < kGateCount) {
      Gates[gate] = true;
    }
  }
}

void YGTutorial::OpenAllGates() { std::fill(std::begin(Gates), std::end(Gates), true); }

// ---- Texts ----

void YGTutorial::LoadTexts() {
  FreeTexts();
  CompoundHandle compound = GetCompound();
  uint32_t offset = 0;
  uint32_t size = 0;
  // The lookup only checks that the entry exists; offset and size are not used further.
  if (compound == nullptr || LookupCompound(compound, kTextEntry, offset, size) == nullptr) {
    return;
  }
  FileStreamPointer stream(new (std::nothrow) LumoFileStream);
  if (!stream || stream->OpenCompoundEntry(compound) != compound) {
    DebugPrint("(INT) Couldn't open %s\n", kTextEntry);
    return;
  }
  auto& slots = TextSlots();
  char line[kLineBufferSize];
  int32_t slot = 0;
  // Lines starting with // take no slot. Example: "//head", "Hi", "", "Bye" put Hi in slot 0, an
  // empty text in slot 1 and Bye in slot 2, provided the empty line reads without failure. Reading
  // stops after kTextSlots lines or at a failed empty read, leaving the later slots empty.
  while (slot < kTextSlots) {
    const int32_t length = stream->ReadLine(line, kLineBufferSize);
    if (length == 0 && stream->IsFailed()) {
      break;
    }
    if (length >= 2 && line[0] == '/' && line[1] == '/') {
      continue;
    }
    slots[static_cast<size_t>(slot)].assign(line, static_cast<size_t>(length));
    slot += 1;
  }
  stream->Close();
}

void YGTutorial::FreeTexts() {
  for (std::string& text : TextSlots()) {
    // Swapping with an empty string gives back the memory, which clear would keep.
    std::string().swap(text);
  }
}

const std::string& YGTutorial::TextOf(int32_t slot) {
  static const std::string none;
  if (slot < 0 || slot >= kTextSlots) {
    return none;
  }
  return TextSlots()[static_cast<size_t>(slot)];
}

uint32_t YGTutorial::ReadingFrames(const std::string& text) {
  uint64_t words = 0;
  bool inWord = false;
  for (const char character : text) {
    // Only spaces and tabs separate words, so two words parted by two spaces still count as 2.
    const bool blank = character == ' ' || character == '\t';
    words += !blank && !inWord ? 1 : 0;
    inWord = !blank;
  }
  const uint64_t milliseconds = kNoticeMilliseconds + kWordMilliseconds * words;
  uint64_t frames = LumoEngine::kDefaultFramesPerPulse;
  uint64_t pulse = LumoEngine::kDefaultPulseDuration;
  // The engine's timing is used only when both numbers are non-zero, which keeps the division
  // below from dividing by zero.
  if (Engine != nullptr && Engine->FramesPerPulse != 0 && Engine->PulseDuration != 0) {
    frames = Engine->FramesPerPulse;
    pulse = Engine->PulseDuration;
  }
  // Rounded up: a text is never taken down before it has been read.
  const uint64_t reading = (milliseconds * frames + pulse - 1) / pulse;
  // Example with a made-up timing of 1 frame per 100-millisecond pulse: 1250 milliseconds give
  // (1250 + 99) / 100 = 13 frames. Results beyond the uint32 range are clamped.
  return static_cast<uint32_t>(std::min<uint64_t>(reading, std::numeric_limits<uint32_t>::max()));
}

// ---- Life ----

YGTutorial::YGTutorial(int32_t level) : Level(level) {
  // Steps is made only by OnPopulate; until then Deliver finds no list and allows every event.
  LoadTexts();
  OpenAllGates();
}

YGTutorial::~YGTutorial() {
  DisposeSteps();
  FreeTexts();
  // Opens every gate so the game is not left restricted after the tutorial goes.
  OpenAllGates();
  if (Tutorial == this) {
    Tutorial = nullptr;
  }
}

void YGTutorial::OnPopulate() {
  LumoSprite::OnPopulate();
  // Any earlier script is dropped; the new list is empty, and the script itself starts on the
  // first Advance.
  DisposeSteps();
  Steps = new LumoList;
  for (int32_t gate = 0; gate < kGateCount; ++gate) {
    // Gates below kFirstClosedGate are open; the rest stay closed until the script's steps allow
    // their events.
    Gates[gate] = gate < kFirstClosedGate;
  }
}

void YGTutorial::OnFree() {
  // Message, notice and voice are let go before the steps, which are disposed last.
  RemoveMessage();
  Keep(Notice, static_cast<LumoPage*>(nullptr));
  Keep(CurrentSound, static_cast<LumoSoundNode*>(nullptr));
  DisposeSteps();
  LumoSprite::OnFree();
}

void YGTutorial::OnAbortReferenceTo(LumoObject* other) {
  // When the message page goes, its remembered text is emptied too, so RefreshInstructionWords no
  // longer matches it against the instruction.
  if (other == CurrentMessage) {
    CurrentMessage = nullptr;
    CurrentMessageText.clear();
  }
  if (other == CurrentSound) {
    CurrentSound = nullptr;
  }
  if (other == Notice) {
    Notice = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

std::vector<YGTStep*> YGTutorial::RunningSteps() const {
  // Returns a copy of the list, because the callers may remove steps, or the whole list, while
  // walking it.
  std::vector<YGTStep*> steps;
  if (Steps != nullptr) {
    for (LumoNode* item = Steps->first; item != nullptr; item = item->next) {
      if (auto* step = dynamic_cast<YGTStep*>(item)) {
        steps.push_back(step);
      }
    }
  }
  return steps;
}

// ---- Events ----

template <typename FanOut>
bool YGTutorial::Deliver(FanOut&& fanOut, bool whenEmpty) {
  // No list means no script, either not yet populated or already ended, and everything is allowed.
  // AllowScroll passes true, so scrolling stays allowed while the list is empty.
  if (Steps == nullptr) {
    return true;
  }
  if (Steps->Count == 0) {
    return whenEmpty;
  }
  bool allowed = false;
  for (YGTStep* step : RunningSteps()) {
    // A step that an earlier step's handling removed is skipped, and an ended script stops the
    // walk.
    if (Steps == nullptr) {
      break;
    }
    if (InSteps(step)) {
      // Every step hears the event, whatever the others answered.
      const bool stepAllows = fanOut(*step);
      allowed = allowed || stepAllows;
    }
  }
  return allowed;
}

bool YGTutorial::OnLevelStart() {
  return Deliver([&](YGTStep& step) { return step.OnLevelStart(); });
}

bool YGTutorial::OnFrame(uint32_t frame) {
  if (Steps == nullptr) {
    return true;
  }
  // Frames are counted only while a list exists; MessageRead measures reading time in these
  // frames.
  FramesSeen += 1;
  const bool allowed = Deliver([&](YGTStep& step) { return step.OnFrame(frame); });
  Advance();
  RefreshInstructionWords();
  return allowed;
}

void YGTutorial::RefreshInstructionWords() {
  // Acts only while the shown message is the last instruction's own text. Each frame its Words are
  // read again, and changed words replace the window's message, which is then kept until removed.
  if (LastInstruction == nullptr || CurrentMessage == nullptr || MessageWindow == nullptr ||
      InstructionText.empty() || CurrentMessageText != InstructionText) {
    return;
  }
  const std::string text = LastInstruction->Words();
  if (text.empty() || text == InstructionText) {
    return;
  }
  RemoveMessage();
  Keep(CurrentMessage, MessageWindow->AddMessage(text.c_str(), YGMessageWindow::kForever));
  CurrentMessageText = CurrentMessage != nullptr ? text : std::string();
  InstructionText = CurrentMessageText;
}

bool YGTutorial::OnContainerChange(YGThing* unit, YGThing* building, bool entered) {
  return Deliver([&](YGTStep& step) { return step.OnContainerChange(unit, building, entered); });
}

bool YGTutorial::OnUnitsArrived(YGThing* thing) {
  return Deliver([&](YGTStep& step) { return step.OnUnitsArrived(thing); });
}

bool YGTutorial::OnBuildingChanged(YGThing* thing, const MoveStep* action) {
  return Deliver([&](YGTStep& step) { return step.OnBuildingChanged(thing, action); });
}

bool YGTutorial::AllowScroll(int32_t x, int32_t y) {
  return Deliver([&](YGTStep& step) { return step.AllowScroll(x, y); }, true);
}

bool YGTutorial::OnMoneyChanged(int32_t money) {
  return Deliver([&](YGTStep& step) { return step.OnMoneyChanged(money); });
}

void YGTutorial::OnArrests(int32_t arrests) {
  const bool more = arrests > ArrestsTold;
  // The count is stored even without a script, so only a rise above the last count told triggers a
  // notice.
  ArrestsTold = arrests;
  if (!more || Steps == nullptr || MessageWindow == nullptr) {
    return;
  }
  // A second arrest while the notice still shows says nothing new.
  if (Notice == nullptr) {
    const std::string text = kArrestNotice;
    // The notice stays for twice its reading time.
    Keep(Notice, MessageWindow->AddMessage(text.c_str(), static_cast<int32_t>(2 * ReadingFrames(text))));
  }
}

bool YGTutorial::OnSpare(int32_t value) {
  return Deliver([&](YGTStep& step) { return step.OnSpare(value); });
}

bool YGTutorial::AllowKey(int32_t key, uint32_t flags) {
  // The way out of the game and out of the script are never refused, nor
  // taken for disobedience.
  if (Steps == nullptr || key == kTutorialKeyF8 || key == kTutorialKeyEscape) {
    return true;
  }
  return Deliver([&](YGTStep& step) { return step.AllowKey(key, flags); });
}

bool YGTutorial::AllowOrder(int32_t command, YGThing* target, int32_t parameter, bool run) {
  return Deliver([&](YGTStep& step) { return step.AllowOrder(command, target, parameter, run); });
}

bool YGTutorial::AllowCommandClick(int32_t cellX, int32_t cellY, uint32_t flags) {
  return Deliver([&](YGTStep& step) { return step.AllowCommandClick(cellX, cellY, flags); });
}

bool YGTutorial::AllowPointerMove(YGThing* thing) {
  return Deliver([&](YGTStep& step) { return step.AllowPointerMove(thing); });
}

bool YGTutorial::AllowSelect(YGThing* thing, uint32_t flags) {
  return Deliver([&](YGTStep& step) { return step.AllowSelect(thing, flags); });
}

bool YGTutorial::AllowRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return Deliver([&](YGTStep& step) { return step.AllowRectangleSelect(left, top, width, height); });
}

bool YGTutorial::AllowBeerSlider(int32_t first, int32_t second) {
  return Deliver([&](YGTStep& step) { return step.AllowBeerSlider(first, second); });
}

bool YGTutorial::AllowRoundBell(int32_t first, int32_t second) {
  return Deliver([&](YGTStep& step) { return step.AllowRoundBell(first, second); });
}

bool YGTutorial::AllowPubIcon(int32_t first, int32_t second) {
  return Deliver([&](YGTStep& step) { return step.AllowPubIcon(first, second); });
}

bool YGTutorial::AllowBuy(YGThing* pub, int32_t unitType) {
  return Deliver([&](YGTStep& step) { return step.AllowBuy(pub, unitType); });
}

bool YGTutorial::AllowBuildingIcon(YGThing* thing) {
  return Deliver([&](YGTStep& step) { return step.AllowBuildingIcon(thing); });
}

bool YGTutorial::AllowInfoBack(YGThing* subject) {
  return Deliver([&](YGTStep& step) { return step.AllowInfoBack(subject); });
}

bool YGTutorial::AllowSelectAll(int32_t mode, YGThing* building) {
  return Deliver([&](YGTStep& step) { return step.AllowSelectAll(mode, building); });
}

bool YGTutorial::AllowWeaponLevel(int32_t level, int32_t mode, YGThing* building) {
  return Deliver([&](YGTStep& step) { return step.AllowWeaponLevel(level, mode, building); });
}

// ---- The script ----

void YGTutorial::StartScript() {
  // Runs only on level 1 with a list; the welcome step and the idle watcher run side by side from
  // the start.
  if (Level != kScriptedLevel || Steps == nullptr) {
    return;
  }
  auto* welcome = new YGT1SWelcome;
  FirstStep = welcome;
  Steps->Append(welcome);
  auto* idle = new YGT1STimeOut;
  IdleWatcher = idle;
  Steps->Append(idle);
  Activate(welcome);
}

void YGTutorial::Advance() {
  // The first Advance after populating starts the script.
  if (FirstStep == nullptr) {
    StartScript();
    return;
  }
  // A warning or step held back for reading is finished first, once its words have been read; only
  // then are completed steps replaced.
  if (HeardWarning != nullptr && MessageRead()) {
    YGTStep* warning = HeardWarning;
    HeardWarning = nullptr;
    if (InSteps(warning) && warning == LastWarning && LastInstruction != nullptr) {
      AnswerWarning(warning);
      if (Steps == nullptr) {
        return;
      }
    }
  }
  if (HeardStep != nullptr && MessageRead()) {
    YGTStep* heard = HeardStep;
    HeardStep = nullptr;
    if (InSteps(heard) && !FinishHeardStep(heard)) {
      return;
    }
  }
  // The steps of this frame; acting may take some of them out of the list
  // or end the script.
  for (YGTStep* step : RunningSteps()) {
    if (Steps == nullptr) {
      return;
    }
    if (!InSteps(step) || !step->IsComplete()) {
      continue;
    }
    // A reminder would cut a step that ends with its sound; the idle watcher
    // waits until that sound is over.
    if (dynamic_cast<YGT1STimeOut*>(step) != nullptr && SilentStepSpeaking()) {
      continue;
    }
    // The next step is added and activated before the completed one leaves, so the message and
    // voice pass straight to it; false means the script ended.
    if (!Continue(step->CreateNext())) {
      return;
    }
    RemoveStep(step);
  }
}

bool YGTutorial::Continue(YGTStep* next) {
  // No next step ends the script. The return value tells the caller whether it may go on, since
  // Activate itself can end the script and leave Steps null.
  if (next == nullptr) {
    EndScript();
    return false;
  }
  if (Steps == nullptr) {
    DestroyObject(next);
    return false;
  }
  Steps->Append(next);
  Activate(next);
  return Steps != nullptr;
}

void YGTutorial::Activate(YGTStep* step) {
  // A warning still speaking gives way to its watcher.
  if (LastWarning != nullptr && !WarningAnswered && CurrentSound != nullptr &&
      SameName(LastWarning->SoundName, CurrentSound->Name)) {
    WarningAnswered = true;
    HeardWarning = nullptr;
    if (YGTStep* watcher = LastWarning->CreateNext()) {
      Steps->Append(watcher);
    }
    if (InSteps(LastWarning)) {
      Steps->Remove(LastWarning);
    }
  }
  // Re-activating the last instruction, as after a warning, shows its words again without
  // replaying its voice.
  const bool fresh = step != LastInstruction;
  if (CurrentMessage != nullptr && step->ClearsMessage()) {
    RemoveMessage();
  }
  if (CurrentSound != nullptr && step->StopsSound()) {
    ReleaseSound();
  }
  if (step->HasText()) {
    const std::string text = step->Words();
    if (!text.empty() && MessageWindow != nullptr) {
      RemoveMessage();
      Keep(CurrentMessage, MessageWindow->AddMessage(text.c_str(), YGMessageWindow::kForever));
      CurrentMessageText = CurrentMessage != nullptr ? text : std::string();
      // The shown frame and reading time decide when MessageRead turns true. Example: a message
      // shown at frame 100 with 30 reading frames counts as read from frame 130.
      MessageShownFrame = FramesSeen;
      MessageReadingFrames = ReadingFrames(text);
      if (!step->IsWarning()) {
        InstructionText = CurrentMessageText;
      }
    }
  }
  bool unheard = false;
  if (fresh && step->SoundName != nullptr) {
    LumoSoundNode* sound = step->GetSound();
    if (sound != nullptr) {
      Keep(CurrentSound, sound);
    }
    // The voice is unheard when no sound was found or it would not play; a sound that was kept but
    // is not playing is let go.
    unheard = sound == nullptr || !sound->Play(this);
    if (unheard && sound != nullptr) {
      ReleaseSound();
    }
  }
  // Remember releases the step that held the slot before, unless it is still in the list.
  if (step->IsWarning()) {
    // The warning's end moves the script on past a step still being read.
    HeardStep = nullptr;
    WarningAnswered = false;
    Remember(LastWarning, step);
  } else if (!step->HasText()) {
    Remember(LastWithoutText, step);
  } else {
    Remember(LastInstruction, step);
  }
  // Without a sound device (or its voice file) a step's voice is never
  // heard to its end: the step ends as if it had been, once its words are
  // read, or the lesson would stand on it for good.
  if (unheard) {
    StepHeard(step, false);
  }
}

void YGTutorial::OnStopSound() {
  LumoSprite::OnStopSound();
  // Only the current sound plays for the tutorial: every other was stopped
  // after its receiver was cleared.
  if (CurrentSound != nullptr && CurrentSound->Receiver == this && !CurrentSound->Started) {
    OnStopSound(CurrentSound);
  }
}

void YGTutorial::OnStopSound(LumoSoundNode* sound) {
  // Only the first running step whose sound name matches, ignoring case, is taken as heard.
  if (Steps == nullptr || sound == nullptr) {
    return;
  }
  YGTStep* ended = nullptr;
  for (YGTStep* step : RunningSteps()) {
    if (SameName(step->SoundName, sound->Name)) {
      ended = step;
      break;
    }
  }
  if (ended == nullptr) {
    return;
  }
  StepHeard(ended);
}

void YGTutorial::StepHeard(YGTStep* ended, bool releaseVoice) {
  if (ended->IsWarning() && LastInstruction != nullptr) {
    // A warning's sound is shorter than reading its words: they stay until
    // they have been read, and only then does the instruction come back.
    if (CurrentMessage != nullptr && !MessageRead()) {
      HeardWarning = ended;
      return;
    }
    AnswerWarning(ended);
    return;
  }
  // A step with conditions ends by them, not by its sound.
  if (ended->HasConditions()) {
    return;
  }
  // Activate passes false here, because a voice that never played has already been let go.
  if (releaseVoice) {
    ReleaseSound();
  }
  // A short sound must not take its words away before they can be read:
  // the step stays, and the frames go on with it until they have been.
  if (ended == LastInstruction && CurrentMessage != nullptr && !MessageRead()) {
    HeardStep = ended;
    return;
  }
  FinishHeardStep(ended);
}

// Both callers check that LastInstruction is set, since the instruction is brought back or
// continued afterwards.
void YGTutorial::AnswerWarning(YGTStep* warning) {
  HeardWarning = nullptr;
  // Its watcher takes its place here, even when its sound has been let go
  // while its words were read.
  if (warning == LastWarning && !WarningAnswered) {
    WarningAnswered = true;
    if (YGTStep* watcher = warning->CreateNext()) {
      Steps->Append(watcher);
    }
  }
  if (InSteps(warning)) {
    Steps->Remove(warning);  // still remembered as the last warning
  }
  YGTStep* instruction = LastInstruction;
  // An instruction with conditions is shown again and keeps waiting for them.
  if (instruction->HasConditions()) {
    Activate(instruction);
    return;
  }
  // The instruction ended with the warning's sound: the script goes on
  // after it.
  if (!Continue(instruction->CreateNext())) {
    return;
  }
  if (InSteps(instruction)) {
    RemoveStep(instruction);
  }
}

bool YGTutorial::FinishHeardStep(YGTStep* step) {
  // Returns false when the script ended, so Advance stops walking its steps.
  if (!Continue(step->CreateNext())) {
    return false;
  }
  RemoveStep(step);
  return true;
}

bool YGTutorial::MessageRead() const {
  return CurrentMessage == nullptr || FramesSeen - MessageShownFrame >= MessageReadingFrames;
}

void YGTutorial::Abort() {
  // Ending twice does nothing, because after EndScript the list is gone.
  if (Steps != nullptr) {
    EndScript();
  }
}

void YGTutorial::EndScript() {
  RemoveMessage();
  ReleaseSound();
  // Message and voice go first, then the steps, and every gate opens last so the game is no longer
  // held back.
  PlanLvl1TrainTriggersNow();
  DisposeSteps();
  OpenAllGates();
}

// ---- Message and sound ----

void YGTutorial::RemoveMessage() {
  if (CurrentMessage == nullptr) {
    return;
  }
  LumoPage* page = CurrentMessage;
  Keep(CurrentMessage, static_cast<LumoPage*>(nullptr));
  CurrentMessageText.clear();
  if (MessageWindow != nullptr) {
    MessageWindow->RemoveMessage(page);
  }
}

void YGTutorial::ReleaseSound() {
  if (CurrentSound == nullptr) {
    return;
  }
  LumoSoundNode* sound = CurrentSound;
  Keep(CurrentSound, static_cast<LumoSoundNode*>(nullptr));
  // The receiver is cleared before Stop, so the stop is not reported to the tutorial as a step's
  // end.
  sound->SetReceiver(nullptr);
  sound->Stop();
  TutorialDispose(sound);
}

bool YGTutorial::SilentStepSpeaking() const {
  // A step held back for reading counts as still speaking; otherwise it counts only when a step
  // without conditions has its sound playing.
  if (HeardStep != nullptr) {
    return true;
  }
  if (CurrentSound == nullptr || !CurrentSound->Started) {
    return false;
  }
  for (YGTStep* step : RunningSteps()) {
    if (!step->HasConditions() && SameName(step->SoundName, CurrentSound->Name)) {
      return true;
    }
  }
  return false;
}

// ---- Ownership of the steps ----

bool YGTutorial::InSteps(const YGTStep* step) const {
  if (Steps == nullptr || step == nullptr) {
    return false;
  }
  // Compared by address alone: a step that left the list may be gone.
  for (const LumoNode* item = Steps->first; item != nullptr; item = item->next) {
    if (item == step) {
      return true;
    }
  }
  return false;
}

void YGTutorial::RemoveStep(YGTStep* step) {
  // Pending pointers are cleared so a later Advance does not finish a step that is gone.
  if (step == HeardStep) {
    HeardStep = nullptr;
  }
  if (step == HeardWarning) {
    HeardWarning = nullptr;
  }
  if (InSteps(step)) {
    Steps->Remove(step);
  }
  Release(step);
}

void YGTutorial::Release(YGTStep* step) {
  // A step still in the list, or held in one of the three remembered slots, is kept; only a step
  // in none of them is disposed.
  if (step == nullptr || InSteps(step) || step == LastInstruction || step == LastWarning ||
      step == LastWithoutText) {
    return;
  }
  TutorialDispose(step);
}

void YGTutorial::Remember(YGTStep*& slot, YGTStep* step) {
  YGTStep* old = slot;
  slot = step;
  if (old != step) {
    Release(old);
  }
}

void YGTutorial::DisposeSteps() {
  // Every pointer into the steps is cleared before anything is disposed, so nothing refers to a
  // disposed step afterwards.
  YGTStep* remembered[] = {LastInstruction, LastWarning, LastWithoutText};
  LastInstruction = nullptr;
  LastWarning = nullptr;
  LastWithoutText = nullptr;
  FirstStep = nullptr;
  IdleWatcher = nullptr;
  HeardStep = nullptr;
  HeardWarning = nullptr;
  for (YGTStep* step : remembered) {
    // A remembered step still in the list goes with the list.
    if (step != nullptr && !InSteps(step)) {
      TutorialDispose(step);
    }
  }
  LumoList* steps = Steps;
  Steps = nullptr;
  TutorialDispose(steps);
}
