/*
 * Runs the game engine, a single object reachable through the global Engine. The constructor
 * registers input callbacks and creates the screen viewport, the graphic, mouse, font, joystick
 * and disposal lists, and the frame timer. Each timer pulse enters through EnginePulse, which
 * calls Timer and then DoTimer. In order, DoTimer performs a pending level switch (Select), ends
 * the program when no level is left, post-populates, and animates one frame. RequestLevel only
 * records the wanted level; the next pulse closes the old level according to its CloseMode and
 * opens the new one, with a recovery path if that fails. Input from the run-time system runs
 * through the Forward functions, the On handlers, HandleInput and DeliverToSprite to the sprite
 * named in the event.
 */
#include "framework/LumoEngine.h"

#include "framework/LumoSprite.h"

#include <initializer_list>
#include <new>
#include <utility>

#include "base/DebugFormat.h"
#include "framework/LumoJoystickNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoMouseNode.h"
#include "framework/LumoSprite.h"
#include "framework/ProgramRandom.h"
#include "runtime/Cursor.h"
#include "runtime/DebugLog.h"
#include "runtime/Display.h"
#include "runtime/FileTypes.h"
#include "runtime/RTS.h"

// The single engine, set by the constructor and cleared by the destructor and DestroyEngine. Every
// free callback checks it for null before use.
LumoEngine* Engine = nullptr;

// ---- Construction and freeing ----

LumoEngine::LumoEngine() {
  StyleColours.fill(sRGB{});
  // This is set before the input handlers and timer are registered, so a callback that fires
  // during construction already finds the engine.
  Engine = this;
  ProgramRandom().Randomize();
  ScreenWidth = ::ScreenWidth();
  ScreenHeight = ::ScreenHeight();
  BitsPerPixel = ::BitsPerPixel();
  FramesPerPulse = kDefaultFramesPerPulse;
  PulseDuration = kDefaultPulseDuration;
  SetStyleDefaults();
  InputHandlers = {ForwardKeyDown,   ForwardKeyUp,     ForwardKeyPress,  ForwardMouseClick, ForwardMouseDoubleClick,
                   ForwardMouseDown, ForwardMouseUp,   ForwardMouseMove, ForwardMouseEnter, ForwardMouseLeave,
                   ForwardJoyDown,   ForwardJoyUp,     ForwardJoyMove};
  // The table is passed by address, so the member array itself is what the run-time system is
  // given while the engine lives.
  SetInputHandlers(&InputHandlers);
  ScreenViewport = CreateViewport(0, 0, ScreenWidth, ScreenHeight);
  // Allocations use nothrow, so a failed list leaves a null pointer, and every later use checks
  // the pointer first.
  GraphicList.reset(new (std::nothrow) LumoGraphicList);
  MouseList.reset(new (std::nothrow) LumoMouseList);
  // If no "Mouse" node can be found or loaded, "_Cursor" is tried instead. GetMouse makes the
  // first one found the current mouse.
  if (GetMouse("Mouse") == nullptr) {
    GetMouse("_Cursor");
  }
  FontList.reset(new (std::nothrow) LumoFontList);
  JoystickList.reset(new (std::nothrow) LumoJoystickList);
  if (JoystickList) {
    JoystickList->Populate();
  }
  // The timer starts out with the default rate. DoPopulate later passes 0 to both setters, which
  // reapplies the defaults.
  FrameTimer = CreateTimer(EnginePulse, FramesPerPulse, PulseDuration);
  DisposalList.reset(new (std::nothrow) LumoList);
}

LumoEngine::~LumoEngine() {
  // The global is cleared only if it still points at this engine.
  if (Engine == this) {
    Engine = nullptr;
  }
}

const char* LumoEngine::GetClassName() const { return "LumoEngine"; }

void LumoEngine::DoFree() {
  // Input is stopped before anything is freed, so no callback can reach half-freed lists.
  PreventAnimation();
  // Freeing cleared the animator's fields before this hook ran, so the
  // prevention may have found nothing to stop: input goes off here in any
  // case, before the callbacks lose their engine.
  StopInput();
  // What is disposed of as the list goes (the nameless graphics of its
  // objects' frames) comes back to the list: emptied while it still
  // exists, they go too instead of leaking.
  if (DisposalList) {
    DisposalList->Clear();
  }
  DisposalList.reset();
  // The timer is destroyed and nulled so that the later reset of DisposalList and the base DoFree
  // cannot pulse into a freed engine.
  if (FrameTimer != nullptr) {
    DestroyTimer(FrameTimer);
    FrameTimer = nullptr;
  }
  JoystickList.reset();
  // The font references are released while FontList still owns the nodes; freeing the list first
  // would leave these fields pointing at freed fonts.
  ReferFont(Font, nullptr);
  ReferFont(DefaultFont, nullptr);
  FontList.reset();
  // The selected mouse goes with its list: the cursor is switched off and
  // forgotten as the node is freed.
  MouseList.reset();
  // This must come before GraphicList is reset, as the comment on ForgetFileIcons explains.
  ForgetFileIcons();
  GraphicList.reset();
  if (ScreenViewport != nullptr) {
    DestroyViewport(ScreenViewport);
    ScreenViewport = nullptr;
  }
  LumoAnimator::DoFree();
}

void LumoEngine::OnAbortReferenceTo(LumoObject* other) {
  LumoAnimator::OnAbortReferenceTo(other);
  // Compared as plain addresses because the pointer types differ. When the current mouse goes, the
  // cursor count is zeroed and the cursor disabled, so nothing later tries to show a freed cursor.
  if (other != nullptr && static_cast<const void*>(other) == static_cast<const void*>(Mouse)) {
    CursorCount = 0;
    DisableCursor();
    Mouse = nullptr;
  }
  if (other != nullptr && static_cast<const void*>(other) == static_cast<const void*>(Font)) {
    Font = nullptr;
  }
  // The built-in font is referenced too: it must not outlive its node here.
  if (other != nullptr && static_cast<const void*>(other) == static_cast<const void*>(DefaultFont)) {
    DefaultFont = nullptr;
  }
}

// The engine's items are levels.
LumoNode* LumoEngine::CreateItem() { return new (std::nothrow) LumoLevel; }

void LumoEngine::DoPopulate() {
  LumoAnimator::DoPopulate();
  // Zero makes each setter restore its default and reprogram the timer.
  SetFramesPerPulse(0);
  SetPulseDuration(0);
}

void LumoEngine::DoActivate() {
  LumoAnimator::DoActivate();
  StartAnimation();
}

// ---- Animation hooks: the engine's state drives the timer and input ----

void LumoEngine::StartTimerAndInput() {
  StartTimer(FrameTimer);
  StartInput();
}

void LumoEngine::DoStartAnimation() {
  // With no current level and no pending request there is nothing to run. With only a request
  // pending, the timer and input still start, so the next pulse can perform Select.
  if (Level != nullptr) {
    Level->StartAnimation();
  } else if (NewLevel == nullptr) {
    return;
  }
  // While Busy, the timer and input stay off. OpenLevel and RecoverFromFailedSwitch start them
  // once Busy is cleared.
  if (!Busy) {
    StartTimerAndInput();
  }
}

void LumoEngine::DoStopAnimation() {
  // The engine's input and timer stop before the level does, so no event or pulse reaches a level
  // that is stopping.
  StopInput();
  StopTimer(FrameTimer);
  if (Level != nullptr) {
    Level->StopAnimation();
  }
}

void LumoEngine::DoPauseAnimation() {
  StopInput();
  StopTimer(FrameTimer);
  if (Level != nullptr) {
    Level->PauseAnimation();
  }
}

void LumoEngine::DoResumeAnimation() {
  // The timer resumes first, then the level, which is the reverse of the pause order.
  if (!Busy) {
    StartTimerAndInput();
  }
  if (Level != nullptr) {
    Level->ResumeAnimation();
  }
}

void LumoEngine::DoSelectFrame() {
  if (Level != nullptr) {
    Level->SelectFrame();
  }
}

void LumoEngine::DoAnimateFrame() {
  if (Level != nullptr) {
    Level->AnimateFrame();
  }
}

// ---- The pass ----

void LumoEngine::ReportEngineFault(const char* operation) const {
  DebugPrint("%s (Engine=%p:%s)\n", operation, DebugAddress(this), DebugClassName(this));
}

void LumoEngine::DoTimer() {
  // Each step runs under RunGuarded, which reports a fault with the step's name. A fault that
  // leaves a step ends the pass, and EnginePulse catches it.
  const auto step = [&](const char* report, auto&& body) {
    RunGuarded(body, [&] { ReportEngineFault(report); });
  };
  if (NewLevel != nullptr) {
    step("LumoEngine::DoTimer() Unhandled exception during Select()", [&] { Select(); });
  }
  // After a switch the level may still be missing. No level means the program ends.
  if (Level == nullptr) {
    step("LumoEngine::DoTimer() Unhandled exception during Terminate()", [&] { Terminate(); });
  }
  if (PostPopulating) {
    step("LumoEngine::DoTimer() Unhandled exception during PostPopulate()", [&] { PostPopulate(); });
  }
  if (Animating) {
    step("LumoEngine::DoTimer() Unhandled exception during Animate()", [&] { Animate(); });
  }
}

// The frame order is begin screen update, level timer, frame selection, frame animation, end
// screen update.
void LumoEngine::Animate() {
  const auto frameStep = [&](const char* stepName, auto&& body) {
    RunGuarded(body, [&] {
      DebugPrint("LumoEngine::Animate() Unhandled exception during %s (FrameCounter=%i, Engine=%p:%s)\n", stepName,
                 static_cast<int>(FrameCounter), DebugAddress(this), DebugClassName(this));
    });
  };
  frameStep("BeginScreenUpdate()", [] { BeginScreenUpdate(); });
  // The level is captured once so that the timer call works on the level current at that point.
  if (LumoLevel* level = Level) {
    RunGuarded([&] { level->Timer(); }, [&] {
      DebugPrint("LumoEngine::Animate() Unhandled exception during %s::Timer() (FrameCounter=%i, Engine=%p:%s)\n",
                 DebugClassName(Level), static_cast<int>(FrameCounter), DebugAddress(this), DebugClassName(this));
    });
  }
  frameStep("SelectFrame()", [&] { SelectFrame(); });
  frameStep("AnimateFrame()", [&] { AnimateFrame(); });
  frameStep("EndScreenUpdate()", [] { EndScreenUpdate(); });
  // Objects disposed during the frame are only deleted after the frame has been drawn, so nothing
  // drawn in this frame uses a deleted node.
  if (DisposalList && DisposalList->Count > 0) {
    DisposalList->Clear();
  }
}

void LumoEngine::Terminate() {
  RunGuarded([&] { DebugSystem(); },
             [&] { ReportEngineFault("LumoEngine::Terminate() Unhandled exception during DebugSystem()"); });
  ExitRTS();
}

namespace {

// Depth first: each list's items, visited backwards, lose their referrers before the list itself
// does.
void DropReferrersOfTree(LumoNode* node) {
  if (auto* list = dynamic_cast<LumoList*>(node)) {
    list->VisitItemsBackwards([](LumoNode* item) {
      DropReferrersOfTree(item);
      return false;
    });
  }
  node->DropReferrers();
}

}  // namespace

void LumoEngine::DisposeObject(LumoNode* node) {
  // Null, a missing disposal list, or a node already queued is ignored, so a node can never be
  // appended twice.
  if (node == nullptr || !DisposalList || node->parent == DisposalList.get()) {
    return;
  }
  // Animation is stopped before the node leaves its parent.
  if (auto* animator = dynamic_cast<LumoAnimator*>(node)) {
    animator->StopAnimation();
  }
  if (node->parent != nullptr) {
    node->parent->Remove(node);
  }
  // Only the references on the object and its items end now. Those they
  // hold stay until the deletion after the frame, so a frame, page or caret
  // still finds the nameless graphic it owns and destroys it then (a full
  // dereference here made them forget it, and it leaked).
  DropReferrersOfTree(node);
  DisposalList->Append(node);
}

// ---- Level switching ----

void LumoEngine::ReportSelectFault(const char* step) const {
  DebugPrint("LumoEngine::Select() Unhandled exception during %s (Level=%p", step, DebugAddress(Level));
  if (Level != nullptr) {
    DebugPrint(":%s", DebugClassName(Level));
  }
  DebugPrint(", Engine=%p:%s)\n", DebugAddress(this), DebugClassName(this));
}

LumoLevel* LumoEngine::RequestLevel(LumoLevel* level) {
  // Asking for the current level or for null does nothing, and nullptr is returned.
  if (level == nullptr || level == Level) {
    return nullptr;
  }
  Flags |= kLevelRequestedFlag;
  // Input stops at once, so no event runs between the request and the switch, which the next pulse
  // performs in DoTimer.
  StopInput();
  NewLevel = level;
  return level;
}

void LumoEngine::Select() {
  // The step always names the stage in progress, so a fault report can say where the switch
  // failed.
  const char* step = "an unknown operation";
  // The request is captured before NewLevel is cleared so the recovery path still knows what was
  // asked for.
  LumoLevel* requested = NewLevel;
  // The open step starts a level without items and resumes one with items.
  const bool startingRequested = requested != nullptr && requested->Count == 0;
  bool oldLevelGone = false;
  try {
    RunGuarded(
        [&] {
          PauseAnimation();
          if (Level != nullptr) {
            step = "CanClose() interrogation";
            uint32_t mode = Level->CloseMode;
            // A veto drops the request, resumes the old level, and clears the request flag so that
            // a new request can be made.
            if (!Level->CanClose(mode)) {
              NewLevel = nullptr;
              ResumeAnimation();
              Flags &= ~kLevelRequestedFlag;
              return;
            }
            step = "DebugSystem()";
            DebugSystem();
            CloseLevel(mode, step, oldLevelGone);
          }
          // Level takes the requested level even when the old one merely paused or froze. That old
          // level stays an item of the engine for a later resume.
          Level = NewLevel;
          NewLevel = nullptr;
          if (Level != nullptr) {
            OpenLevel(step);
          }
          Flags &= ~kLevelRequestedFlag;
        },
        [&] { ReportSelectFault(step); });
  } catch (...) {
    RecoverFromFailedSwitch(requested, startingRequested, oldLevelGone);
    throw;
  }
}

// The switch paused the engine (timer and input off) before its first step;
// a fault left it there, and then no pass would ever run again. The old
// level stays current unless it is gone already, the failed request is
// dropped so that a later one can be made, and the engine runs again.
void LumoEngine::RecoverFromFailedSwitch(LumoLevel* requested, bool startingRequested, bool oldLevelGone) {
  // If the old level was destroyed before the fault, it cannot stay current, so the requested
  // level takes its place.
  if (oldLevelGone && Level != requested) {
    Level = requested;
  }
  NewLevel = nullptr;
  Flags &= ~kLevelRequestedFlag;
  // With no level there is nothing to restart, and the next pulse terminates.
  if (Level == nullptr) {
    return;
  }
  try {
    if (Busy) {
      // Busy would keep StartTimerAndInput from being called below, so it is cleared first.
      SetBusy(false);
    }
    if (!Animating) {
      // A new level is started, as its open step would have; one that ran
      // before (the old one, or a resumed one) takes up where it paused.
      if (Level == requested && startingRequested) {
        StartAnimation();
      } else {
        ResumeAnimation();
      }
    }
    // A fault after the level's own start may have come before the timer's.
    if (Animating && !Busy) {
      StartTimerAndInput();
    }
  } catch (...) {
    DebugPrint("LumoEngine::Select() Unhandled exception while recovering from a failed switch (Engine=%p:%s)\n",
               DebugAddress(this), DebugClassName(this));
  }
}

// The level must not be null. Each media list is checked because either may be absent.
void LumoEngine::StopMedia(LumoLevel* level) {
  if (level->SoundList) {
    level->SoundList->StopAll();
  }
  if (level->MovieList) {
    level->MovieList->StopAll();
  }
}

void LumoEngine::PauseMedia(LumoLevel* level) {
  if (level->SoundList) {
    level->SoundList->PauseAll();
  }
  if (level->MovieList) {
    level->MovieList->PauseAll();
  }
}

void LumoEngine::CloseLevel(uint32_t mode, const char*& step, bool& levelGone) {
  LumoLevel* level = Level;
  switch (mode) {
    // Destroy runs OnDestroy, stops media, marks the level gone, and frees it. levelGone is set
    // before DestroyObject so that a fault inside the destruction does not let recovery restore a
    // freed level.
    case CloseDestroy:
      step = "destroying a level";
      DebugPrint("LumoEngine::Select() Destroying level... (Level=%p:%s)\n", DebugAddress(level),
                 DebugClassName(level));
      step = "OnDestroy()";
      level->OnDestroy();
      step = "destroying a level";
      StopMedia(level);
      levelGone = true;
      DestroyObject(level);
      DebugPrint("LumoEngine::Select() Level destroyed\n");
      break;
    // Empty stops media and clears both the items and the sources. With no items left, a later
    // select starts the level afresh through OnReset and Populate.
    case CloseEmpty:
      step = "Emptying a level";
      DebugPrint("LumoEngine::Select() Emptying level... (Level=%p:%s)\n", DebugAddress(level),
                 DebugClassName(level));
      step = "OnEmpty()";
      level->OnEmpty();
      step = "Emptying a level";
      StopMedia(level);
      level->Clear();
      level->ClearSources();
      DebugPrint("LumoEngine::Select() Level Emptied\n");
      break;
    // Freeze pauses media and unloads sources but keeps the items. A later select resumes the
    // level and reloads the sources in OpenLevel.
    case CloseFreeze:
      step = "freezing a level";
      DebugPrint("LumoEngine::Select() Freezing level... (Level=%p:%s)\n", DebugAddress(level),
                 DebugClassName(level));
      step = "OnFreeze()";
      level->OnFreeze();
      step = "freezing a level";
      PauseMedia(level);
      level->UnloadSources();
      DebugPrint("LumoEngine::Select() Level frozen\n");
      break;
    // Pause only pauses media; items and sources stay loaded.
    case ClosePause:
      step = "pause a level";
      DebugPrint("LumoEngine::Select() Pausing level... (Level=%p:%s)\n", DebugAddress(level),
                 DebugClassName(level));
      step = "OnPause()";
      level->OnPause();
      step = "pause a level";
      PauseMedia(level);
      DebugPrint("LumoEngine::Select() Level paused\n");
      break;
    default:
      // Any other mode leaves the old level as it is (paused by the switch).
      break;
  }
}

void LumoEngine::OpenLevel(const char*& step) {
  LumoLevel* level = Level;
  // A level with items resumes. An empty one is reset and populated.
  if (level->Count > 0) {
    step = "resuming a level";
    DebugPrint("LumoEngine::Select() Resuming level... (Level=%p:%s)\n", DebugAddress(level), DebugClassName(level));
    level->LoadSources();
    level->ResumeAnimation();
    if (level->SoundList) {
      level->SoundList->ResumeAll();
    }
    if (level->MovieList) {
      level->MovieList->ResumeAll();
    }
    step = "OnContinue()";
    level->OnContinue();
    step = "resuming a level";
    // The engine's timer and input resume only after the level and its media are running again.
    ResumeAnimation();
    step = "DebugDump()";
    level->DebugDump(true);
    DebugPrint("LumoEngine::Select() Level resumed\n");
    return;
  }
  step = "populating a level";
  DebugPrint("LumoEngine::Select() Starting level... (Level=%p:%s)\n", DebugAddress(level), DebugClassName(level));
  step = "OnReset()";
  level->OnReset();
  step = "populating a level";
  level->Populate();
  // Populate may have set Busy, for example while a loading graphic was shown. Then Busy is
  // cleared, and the timer and input start only if the engine is still animating. Otherwise the
  // level starts normally.
  if (Busy) {
    SetBusy(false);
    if (Animating) {
      StartTimerAndInput();
    }
  } else {
    StartAnimation();
  }
  DebugPrint("LumoEngine::Select() Level started\n");
}

// ---- Post-populating ----

void LumoEngine::ReportPostPopulateFault(const char* step) const {
  DebugPrint("LumoEngine::PostPopulate() Unhandled exception during %s (Level=%p", step, DebugAddress(Level));
  if (Level != nullptr) {
    DebugPrint(":%s", DebugClassName(Level));
  }
  DebugPrint(", Engine=%p:%s)\n", DebugAddress(this), DebugClassName(this));
}

void LumoEngine::PostPopulate() {
  const char* step = "StopAnimation()";
  try {
    RunGuarded(
        [&] {
          // Animation stops so no frame runs while tagged items are deleted.
          StopAnimation();
          step = "SetPostPopulating()";
          // The flag is cleared before the level's hooks run, so DoTimer does not post-populate
          // again on a later pulse, even if a hook fails.
          SetPostPopulating(false);
          if (Level != nullptr) {
            step = "ClearTagged() of a level";
            Level->DeleteTagged();
            step = "ClearTaggedSource() of a level";
            Level->ClearTaggedSource();
            step = "DoPostPopulate() of a level";
            Level->DoPostPopulate();
            step = "OnPostPopulate() of a level";
            Level->OnPostPopulate();
          }
          step = "StartAnimation()";
          StartAnimation();
        },
        [&] { ReportPostPopulateFault(step); });
  } catch (...) {
    // The step stopped the engine first; left so, no pass would run again.
    if (Level != nullptr && !Animating) {
      try {
        StartAnimation();
      } catch (...) {
        ReportPostPopulateFault("StartAnimation()");
      }
    }
    throw;
  }
}

// ---- Setters ----

bool LumoEngine::SetDeveloping(bool flag) { return Developing = flag; }
// Each setter returns the value it stored.
bool LumoEngine::SetBusy(bool flag) { return Busy = flag; }
bool LumoEngine::SetPostPopulating(bool flag) { return PostPopulating = flag; }
bool LumoEngine::SetCommandsLocked(bool flag) { return CommandsLocked = flag; }

uint32_t LumoEngine::SetFramesPerPulse(uint32_t frames) {
  // Zero restores the default. A nonzero value is taken only if it is larger than the current one.
  // Example: with 2 current, asking for 1 keeps 2, while asking for 4 sets 4 and reprograms the
  // timer.
  if (frames == 0) {
    frames = kDefaultFramesPerPulse;
  } else if (frames <= FramesPerPulse) {
    return FramesPerPulse;
  }
  FramesPerPulse = frames;
  SetTimer(FrameTimer, FramesPerPulse, PulseDuration);
  return FramesPerPulse;
}

void LumoEngine::RestoreFramesPerPulse(uint32_t frames) {
  // Unlike SetFramesPerPulse, this takes any nonzero value, including a lower one.
  FramesPerPulse = frames != 0 ? frames : kDefaultFramesPerPulse;
  SetTimer(FrameTimer, FramesPerPulse, PulseDuration);
}

uint32_t LumoEngine::SetPulseDuration(uint32_t milliseconds) {
  PulseDuration = milliseconds != 0 ? milliseconds : kDefaultPulseDuration;
  // The timer is only reprogrammed once there is a frame count to use with the new duration.
  if (FramesPerPulse != 0) {
    SetTimer(FrameTimer, FramesPerPulse, PulseDuration);
  }
  return PulseDuration;
}

bool LumoEngine::QueryClose() {
  // Closing is allowed without asking when busy, with no level, with a level that is not an item
  // of the engine, or with an empty level. Otherwise the level decides.
  if (Busy || Level == nullptr || Level->parent == nullptr || Level->Count == 0) {
    return true;
  }
  return Level->CanQuit();
}

// ---- Fonts ----

void LumoEngine::ReferFont(LumoFontNode*& field, LumoFontNode* font) {
  // The references are counted, so the same pointer must be a no-op; otherwise the reference would
  // be removed and added again. The old reference is released before the new one is taken.
  if (field == font) {
    return;
  }
  if (field != nullptr) {
    RemoveReference(field);
  }
  field = font;
  if (font != nullptr) {
    AddReference(font);
  }
}

LumoFontNode* LumoEngine::SetFont(LumoFontNode* font) {
  // A null font falls back to the list's first node, which may itself be null.
  if (font == nullptr && FontList) {
    font = dynamic_cast<LumoFontNode*>(FontList->first);
  }
  ReferFont(Font, font);
  return Font;
}

LumoFontNode* LumoEngine::SetDefaultFont(LumoFontNode* font) {
  ReferFont(DefaultFont, font);
  return DefaultFont;
}

namespace {

// The built-in font's glyph tops (the glyph's vertical origin in the line):
// each row gives a top and the code ranges that use it.
struct tGlyphTops {
  int32_t top;
  std::initializer_list<std::pair<uint8_t, uint8_t>> ranges;
};

const tGlyphTops kDefaultGlyphTops[] = {
    {3, {{33, 35},   {37, 42},   {47, 57},   {63, 93},   {98, 98},   {100, 100}, {102, 102}, {104, 108},
         {123, 126}, {145, 146}, {161, 161}, {163, 170}, {174, 174}, {176, 176}, {178, 179}, {182, 182},
         {185, 186}, {188, 191}, {198, 199}, {208, 208}, {216, 216}, {222, 223}, {227, 227}, {236, 238},
         {240, 241}, {245, 245}, {254, 254}}},
    {2, {{36, 36}, {94, 94}, {96, 96}, {180, 180}, {224, 226}, {232, 234}, {242, 244}, {249, 251}, {253, 253}}},
    {6, {{43, 43},
         {61, 61},
         {97, 97},
         {99, 99},
         {101, 101},
         {103, 103},
         {109, 115},
         {117, 122},
         {162, 162},
         {215, 215},
         {230, 231},
         {247, 248}}},
    {12, {{44, 44}, {46, 46}, {184, 184}}},
    {8, {{45, 45}, {171, 171}, {173, 173}, {183, 183}, {187, 187}}},
    {7, {{58, 59}, {172, 172}, {181, 181}}},
    {4, {{60, 60}, {62, 62}, {116, 116}, {127, 144}, {147, 159}, {228, 228}, {235, 235}, {239, 239},
         {246, 246}, {252, 252}, {255, 255}}},
    {15, {{95, 95}}},
    {0, {{175, 175}, {192, 195}, {197, 197}, {200, 202}, {204, 206}, {209, 213}, {217, 219}, {221, 221}}},
    {5, {{177, 177}}},
    {1, {{196, 196}, {203, 203}, {207, 207}, {214, 214}, {220, 220}, {229, 229}}},
};

}  // namespace

LumoFontNode* LumoEngine::CreateDefaultFont() {
  if (!FontList) {
    return nullptr;
  }
  SetDefaultFont(FontList->ConfigureFont("Font", 16, 6, 3, 14));
  if (DefaultFont != nullptr) {
    for (const tGlyphTops& row : kDefaultGlyphTops) {
      for (const auto& [first, last] : row.ranges) {
        // The counter is uint32_t so a range ending at 255 finishes. A uint8_t counter would wrap
        // to 0 and never exceed 255.
        for (uint32_t code = first; code <= last; ++code) {
          DefaultFont->LoadFontAtTop(row.top, code, 0);
        }
      }
    }
  }
  // The built-in font only becomes current when no font has been chosen.
  if (Font == nullptr) {
    SetFont(DefaultFont);
  }
  return DefaultFont;
}

// ---- Cursor ----

void LumoEngine::ShowCursor(bool show) {
  // The cursor is shown on a nested count. Show enables it only on the 0 to 1 step, and hide
  // disables it only on the 1 to 0 step. Example: show, show, hide keeps it visible. A hide at 0
  // is ignored.
  if (show) {
    if (CursorCount++ == 0 && Mouse != nullptr) {
      Mouse->Select();
      EnableCursor();
    }
    return;
  }
  if (CursorCount > 0 && --CursorCount == 0 && Mouse != nullptr) {
    DisableCursor();
  }
}

void LumoEngine::SetCursorCount(uint32_t count) {
  // The count is forced without nesting, and the cursor is switched to match.
  CursorCount = count;
  if (Mouse == nullptr) {
    return;
  }
  if (count > 0) {
    EnableCursor();
  } else {
    DisableCursor();
  }
}

LumoMouseNode* LumoEngine::SetMouse(LumoMouseNode* mouse) {
  // Only a loaded node of the engine's own mouse list can become current, and selecting the
  // current one again returns nullptr.
  if (mouse == nullptr || mouse == Mouse || mouse->Data == 0 || !MouseList || mouse->parent != MouseList.get()) {
    return nullptr;
  }
  if (Mouse != nullptr) {
    // The old reference goes before the new one is added. If adding fails, the engine is left with
    // no mouse.
    RemoveReference(Mouse);
    Mouse = nullptr;
  }
  if (AddReference(mouse) == nullptr) {
    return nullptr;
  }
  Mouse = mouse;
  Mouse->Select();
  return Mouse;
}

LumoMouseNode* LumoEngine::GetMouse(const char* name) {
  if (!MouseList) {
    return nullptr;
  }
  // A node whose cursor cannot be loaded is destroyed by the lookup.
  auto* mouse = dynamic_cast<LumoMouseNode*>(MouseList->GetLoaded(name));
  // The first mouse that loads becomes current when none is.
  if (mouse != nullptr && Mouse == nullptr) {
    SetMouse(mouse);
  }
  return mouse;
}

LumoMouseNode* LumoEngine::GetFirstMouse() const {
  return MouseList ? dynamic_cast<LumoMouseNode*>(MouseList->first) : nullptr;
}

int32_t LumoEngine::GetJoystickCount() const { return JoystickList ? JoystickList->Count : 0; }

LumoJoystickNode* LumoEngine::FindJoystick(uint32_t id) const {
  return JoystickList ? dynamic_cast<LumoJoystickNode*>(JoystickList->FindByID(id)) : nullptr;
}

template <typename Visit>
void LumoEngine::ForEachFileType(Visit&& visit) {
  for (int32_t id = GetFirstStandardFileInfo(); id <= GetLastStandardFileInfo(); ++id) {
    visit(id);
  }
  // Custom types are visited only when the last custom id is nonzero.
  const int32_t lastCustom = GetLastCustomFileInfo();
  if (lastCustom != 0) {
    for (int32_t id = GetFirstCustomFileInfo(); id <= lastCustom; ++id) {
      visit(id);
    }
  }
}

void LumoEngine::LoadFileIcons(bool reload) {
  // A non-null icon on the first standard type counts as already loaded, unless a reload is asked
  // for.
  if (!GraphicList || (!reload && GetIconData(GetFirstStandardFileInfo()) != nullptr)) {
    return;
  }
  ForEachFileType([&](int32_t id) {
    char name[260] = "";
    if (!GetIconName(id, name) || name[0] == '\0') {
      return;
    }
    LumoGraphicNode* node = GraphicList->FindGraphic(name);
    const bool found = node != nullptr && node->Data != 0;
    // A type whose graphic is missing or unloaded gets a null icon.
    SetIconData(id, found ? node->Graphic() : nullptr);
    if (found) {
      node->SetTransparent();
    }
  });
}

// The icons are graphics of the engine's list: the file types must not keep
// them once the list is gone.
void LumoEngine::ForgetFileIcons() {
  if (!GraphicList) {
    return;
  }
  ForEachFileType([&](int32_t id) {
    void* icon = GetIconData(id);
    // Only icons that are graphics of this list are cleared, so icons set from elsewhere stay.
    if (icon != nullptr && GraphicList->FindByData(reinterpret_cast<uintptr_t>(icon)) != nullptr) {
      SetIconData(id, nullptr);
    }
  });
}

LumoGraphicNode* LumoEngine::ShowCentredGraphic(const char* name) {
  // The graphic is only drawn while Busy, when no frame is being animated over it.
  if (!Busy || !GraphicList) {
    return nullptr;
  }
  LumoGraphicNode* node = GraphicList->FindGraphic(name);
  if (node == nullptr || node->Data == 0) {
    return nullptr;
  }
  BeginScreenUpdate();
  // Halves use integer division. Example: a screen 640 wide and a graphic 100 wide gives x = 320 -
  // 50 = 270.
  node->RenderTo(ScreenViewport, ScreenWidth / 2 - node->Width / 2, ScreenHeight / 2 - node->Height / 2);
  EndScreenUpdate();
  return node;
}

LumoGraphicNode* LumoEngine::ShowCentredGraphicOnFill(const char* name, const sRGB& colour) {
  if (!Busy) {
    return nullptr;
  }
  FillViewport(ScreenViewport, colour);
  return ShowCentredGraphic(name);
}

void LumoEngine::QueryCursorPosition(int32_t& x, int32_t& y) { GetCursorPosition(x, y); }

void LumoEngine::SetCursorPosition(int32_t x, int32_t y) { ::SetCursorPosition(x, y); }

// ---- Input ----

bool LumoEngine::HandleInput(const char* handler, tInputKind kind, tInputEvent* event) {
  // The handler name only labels the fault report. On a fault, the event's fields and its sprite
  // are printed, with zeros for a null event.
  return RunGuarded([&] { return DeliverToSprite(kind, event); }, [&] {
    const auto* sprite = static_cast<const tObject*>(event != nullptr ? event->User : nullptr);
    DebugPrint("LumoEngine::%s() Unhandled exception (Key=%X, Flags=%08X, X=%i, Y=%i, Z=%i, Sprite=%p:%s)\n", handler,
               event != nullptr ? static_cast<unsigned>(event->Code) : 0u, event != nullptr ? event->Flags : 0u,
               event != nullptr ? event->X : 0, event != nullptr ? event->Y : 0, event != nullptr ? event->Z : 0,
               DebugAddress(sprite), DebugClassName(sprite));
  });
}

// Regions of the framework carry their sprite (as an object) as the user
// value. The sprite must take input and have the event's gate flag on, but
// for a leave; mouse and joystick events first hit-test the point in cell
// coordinates (stored in MouseOver) and are delivered whatever the result,
// and a mouse leaving clears MouseOver.
bool LumoEngine::DeliverToSprite(tInputKind kind, tInputEvent* event) {
  if (event == nullptr || event->User == nullptr) {
    return false;
  }
  // The user value is cast to a sprite, so regions whose object is not a sprite get no input.
  auto* sprite = dynamic_cast<LumoSprite*>(static_cast<tObject*>(event->User));
  if (sprite == nullptr) {
    return false;
  }
  // A leave reaches the sprite even while it takes no input (its level
  // paused under a menu page, its mouse input switched off): the pointer
  // went all the same, and a sprite never told would go on marking itself
  // as under the pointer once input comes back, with no further leave to
  // clear it.
  if (kind == tInputKind::MouseLeave) {
    sprite->MouseOver = false;
    return sprite->MouseLeave(event);
  }
  // Every kind other than a leave needs a sprite that can take input now.
  if (!sprite->CanReceiveInput()) {
    return false;
  }
  bool gate = false;
  // Keyboard events have no point, so only mouse and joystick events are hit-tested.
  bool hitTest = false;
  switch (kind) {
    case tInputKind::KeyDown:
    case tInputKind::KeyUp:
    case tInputKind::Character:
      gate = sprite->KeyboardInput;
      break;
    case tInputKind::JoystickButtonDown:
    case tInputKind::JoystickButtonUp:
    case tInputKind::JoystickMove:
      gate = sprite->JoystickInput;
      hitTest = true;
      break;
    default:
      gate = sprite->MouseInput;
      hitTest = true;
      break;
  }
  if (!gate) {
    return false;
  }
  if (hitTest) {
    // The hit-test result is not used here; the event is delivered whatever it is.
    sprite->HitTest(sprite->ScreenToCellX(event->X), sprite->ScreenToCellY(event->Y));
  }
  switch (kind) {
    case tInputKind::KeyDown:
      return sprite->KeyDown(event);
    case tInputKind::KeyUp:
      return sprite->KeyUp(event);
    case tInputKind::Character:
      return sprite->KeyPress(event);
    case tInputKind::Click:
      return sprite->MouseClick(event);
    case tInputKind::DoubleClick:
      return sprite->MouseDoubleClick(event);
    case tInputKind::ButtonDown:
      return sprite->MouseDown(event);
    case tInputKind::ButtonUp:
      return sprite->MouseUp(event);
    case tInputKind::MouseMove:
      return sprite->MouseMove(event);
    case tInputKind::MouseEnter:
      return sprite->MouseEnter(event);
    case tInputKind::MouseLeave:
      return sprite->MouseLeave(event);
    case tInputKind::JoystickButtonDown:
      return sprite->JoyDown(event);
    case tInputKind::JoystickButtonUp:
      return sprite->JoyUp(event);
    case tInputKind::JoystickMove:
      return sprite->JoyMove(event);
  }
  // Kinds not listed above are left unhandled.
  return false;
}

bool LumoEngine::OnKeyDown(tInputEvent* event) { return HandleInput("OnKeyDown", tInputKind::KeyDown, event); }
bool LumoEngine::OnKeyUp(tInputEvent* event) { return HandleInput("OnKeyUp", tInputKind::KeyUp, event); }
bool LumoEngine::OnKeyPress(tInputEvent* event) { return HandleInput("OnKeyPress", tInputKind::Character, event); }
bool LumoEngine::OnMouseClick(tInputEvent* event) { return HandleInput("OnMouseClick", tInputKind::Click, event); }
bool LumoEngine::OnMouseDoubleClick(tInputEvent* event) {
  return HandleInput("OnMouseDoubleClick", tInputKind::DoubleClick, event);
}
bool LumoEngine::OnMouseDown(tInputEvent* event) { return HandleInput("OnMouseDown", tInputKind::ButtonDown, event); }
bool LumoEngine::OnMouseUp(tInputEvent* event) { return HandleInput("OnMouseUp", tInputKind::ButtonUp, event); }
bool LumoEngine::OnMouseMove(tInputEvent* event) { return HandleInput("OnMouseMove", tInputKind::MouseMove, event); }
bool LumoEngine::OnMouseEnter(tInputEvent* event) {
  return HandleInput("OnMouseEnter", tInputKind::MouseEnter, event);
}
bool LumoEngine::OnMouseLeave(tInputEvent* event) {
  return HandleInput("OnMouseLeave", tInputKind::MouseLeave, event);
}
bool LumoEngine::OnJoyDown(tInputEvent* event) {
  return HandleInput("OnJoyDown", tInputKind::JoystickButtonDown, event);
}
bool LumoEngine::OnJoyUp(tInputEvent* event) { return HandleInput("OnJoyUp", tInputKind::JoystickButtonUp, event); }
bool LumoEngine::OnJoyMove(tInputEvent* event) { return HandleInput("OnJoyMove", tInputKind::JoystickMove, event); }

// ---- Dumps ----

void LumoEngine::DebugDump(bool deep) {
  // Dumps are skipped entirely when debugging is off.
  if (GetDebugMode() == DebugModeOff) {
    return;
  }
  RunGuarded(
      [&] {
        DebugPrint("DUMP: Dumping the engine data...\n");
        DebugPrint("DUMP: %s (Level=%p, NewLevel=%p, Mouse=%p", GetClassName(), DebugAddress(Level),
                   DebugAddress(NewLevel), static_cast<const void*>(Mouse));
        if (Mouse != nullptr) {
          DebugPrint(":%s", Mouse->GetClassName());
        }
        DebugPrint(", Font=%p", static_cast<const void*>(Font));
        if (Font != nullptr) {
          DebugPrint(":%s", Font->GetClassName());
        }
        DebugPrint(", FramesPerPulse=%i, PulseDuration=%i, Developing=%i, FrameCounter=%i)\n",
                   static_cast<int>(FramesPerPulse), static_cast<int>(PulseDuration), Developing ? 1 : 0,
                   static_cast<int>(FrameCounter));
        if (GraphicList) {
          GraphicList->DebugDump(deep);
        }
        if (MouseList) {
          MouseList->DebugDump(deep);
        }
        if (FontList) {
          FontList->DebugDump(deep);
        }
        if (JoystickList) {
          JoystickList->DebugDump(deep);
        }
        if (DisposalList) {
          DisposalList->DebugDump(deep);
        }
        DebugPrint("DUMP: End of the engine data \n");
        DebugPrint("DUMP: Continuing to dump the level list...\n");
        VisitItems([&](LumoNode* level) {
          level->DebugDump(deep);
          return false;
        });
        DebugPrint("DUMP: End of the level list\n");
      },
      [&] { ReportEngineFault("LumoEngine::DebugDump() Unhandled exception"); });
}

void LumoEngine::DebugSystem() {
  if (GetDebugMode() == DebugModeOff || Level == nullptr) {
    return;
  }
  RunGuarded(
      [&] {
        Level->DebugDump(true);
        // Below the maximum debug level, only the level is dumped.
        if (GetDebugLevel() != DebugLevelMaximum) {
          return;
        }
        // At the maximum level the engine pauses and hides the cursor, then sets Busy so
        // ShowCentredGraphic will draw the debug graphic. It dumps, then undoes each step in
        // reverse, but only the ones it took.
        const bool wasAnimating = Animating;
        const bool cursorShown = CursorCount > 0;
        if (wasAnimating) {
          PauseAnimation();
        }
        if (cursorShown) {
          HideCursor();
        }
        SetBusy(true);
        ShowCentredGraphic("Debug");
        DebugDump(false);
        SetBusy(false);
        if (cursorShown) {
          ShowCursor(true);
        }
        if (wasAnimating) {
          ResumeAnimation();
        }
      },
      [&] { ReportEngineFault("LumoEngine::DebugSystem() Unhandled exception"); });
}

// ---- Free functions ----

namespace {

// Ends a fault that the guards of a callback from the run-time system
// reported and passed on: nothing above the callback would catch it, and
// a failing frame or event must not end the program.
void ReportCallbackFault(const char* callback) {
  DebugPrint("%s Unhandled exception, ignored (Engine=%p:%s)\n", callback, DebugAddress(Engine),
             DebugClassName(Engine));
}

// Each callback is bound to one engine handler at compile time. A fault is reported and counted as
// unhandled (false).
template <bool (LumoEngine::*Handler)(tInputEvent*)>
bool Forward(const char* callback, tInputEvent* event) {
  if (Engine == nullptr) {
    return false;
  }
  try {
    return (Engine->*Handler)(event);
  } catch (...) {
    ReportCallbackFault(callback);
    return false;
  }
}

}  // namespace

void EnginePulse() {
  if (Engine == nullptr) {
    return;
  }
  try {
    Engine->Timer();
  } catch (...) {
    ReportCallbackFault("EnginePulse()");
  }
}

// Without an engine, the program may close.
bool QueryGameTermination() {
  if (Engine == nullptr) {
    return true;
  }
  try {
    return Engine->QueryClose();
  } catch (...) {
    // A query that failed keeps the game: closing on a fault could lose it.
    ReportCallbackFault("QueryGameTermination()");
    return false;
  }
}

// The level's memory is kept across a task switch; these two functions are hooked into
// EngineInformation below.
void StoreLevelMemory() {
  if (Engine == nullptr || Engine->Level == nullptr) {
    return;
  }
  try {
    Engine->Level->StoreMemory();
  } catch (...) {
    ReportCallbackFault("StoreLevelMemory()");
  }
}

void RestoreLevelMemory() {
  if (Engine == nullptr || Engine->Level == nullptr) {
    return;
  }
  try {
    Engine->Level->RestoreMemory();
  } catch (...) {
    ReportCallbackFault("RestoreLevelMemory()");
  }
}

bool ForwardKeyDown(tInputEvent* event) { return Forward<&LumoEngine::OnKeyDown>("ForwardKeyDown()", event); }
bool ForwardKeyUp(tInputEvent* event) { return Forward<&LumoEngine::OnKeyUp>("ForwardKeyUp()", event); }
bool ForwardKeyPress(tInputEvent* event) { return Forward<&LumoEngine::OnKeyPress>("ForwardKeyPress()", event); }
bool ForwardMouseClick(tInputEvent* event) {
  return Forward<&LumoEngine::OnMouseClick>("ForwardMouseClick()", event);
}
bool ForwardMouseDoubleClick(tInputEvent* event) {
  return Forward<&LumoEngine::OnMouseDoubleClick>("ForwardMouseDoubleClick()", event);
}
bool ForwardMouseDown(tInputEvent* event) { return Forward<&LumoEngine::OnMouseDown>("ForwardMouseDown()", event); }
bool ForwardMouseUp(tInputEvent* event) { return Forward<&LumoEngine::OnMouseUp>("ForwardMouseUp()", event); }
bool ForwardMouseMove(tInputEvent* event) { return Forward<&LumoEngine::OnMouseMove>("ForwardMouseMove()", event); }
bool ForwardMouseEnter(tInputEvent* event) {
  return Forward<&LumoEngine::OnMouseEnter>("ForwardMouseEnter()", event);
}
bool ForwardMouseLeave(tInputEvent* event) {
  return Forward<&LumoEngine::OnMouseLeave>("ForwardMouseLeave()", event);
}
bool ForwardJoyDown(tInputEvent* event) { return Forward<&LumoEngine::OnJoyDown>("ForwardJoyDown()", event); }
bool ForwardJoyUp(tInputEvent* event) { return Forward<&LumoEngine::OnJoyUp>("ForwardJoyUp()", event); }
bool ForwardJoyMove(tInputEvent* event) { return Forward<&LumoEngine::OnJoyMove>("ForwardJoyMove()", event); }

bool PopulateObject(LumoList* list) {
  if (list == nullptr) {
    return false;
  }
  list->Populate();
  return true;
}

void DestroyEngine() {
  LumoEngine* engine = Engine;
  // The destructor already clears Engine for this engine; setting it to null here also covers an
  // engine that was never the global.
  DestroyObject(engine);
  Engine = nullptr;
}

tInformation EngineInformation = {sizeof(tInformation), kInformationSignature, 0x01070800, nullptr, nullptr,
                                  nullptr, nullptr, nullptr};

// The hooks and labels are filled in at load time by the initialiser below.
void InitInformation() {
  EngineInformation.language = "English";
  EngineInformation.terminateQuery = QueryGameTermination;
  EngineInformation.buildKind = "release";
  EngineInformation.taskSwitch = StoreLevelMemory;
  EngineInformation.restore = RestoreLevelMemory;
}

namespace {
// Runs InitInformation during static initialisation. Its order relative to statics in other files
// is not fixed by the language.
const bool informationInitialised = (InitInformation(), true);
}  // namespace
