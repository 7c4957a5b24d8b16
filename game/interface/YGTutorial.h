#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/LumoSprite.h"

struct MoveStep;
class LumoList;
class LumoPage;
class LumoSoundNode;
class YGTStep;
class YGThing;

// The training level's script. Every kind of player input and a few events
// of the world pass through the tutorial's gates before the game acts on
// them; the running steps decide which gates are open, and their conditions
// watch the same events to see when an instruction has been carried out.
// Steps speak through the level's sound list and write through the message
// window. A tutorial that was never populated, or whose script has ended
// (finished or aborted with F8), opens every gate.
//
// Ownership: Steps owns the steps in it; a step that leaves Steps and is not
// one of the three remembered steps is handed to the engine's disposal at
// once, and a remembered step that is no longer in Steps when it is
// replaced, or when the script or the tutorial ends.
class YGTutorial : public LumoSprite {
 public:
  // ---- Gate flags ----

  static constexpr int32_t kGateCount = 29;
  static constexpr int32_t kGateLevelStart = 0;
  static constexpr int32_t kGateObeyFrame = 1;
  static constexpr int32_t kGateFrame = 2;  // also units entering and leaving
  static constexpr int32_t kGateUnitsArrived = 3;
  static constexpr int32_t kGateBuildingChanged = 4;
  static constexpr int32_t kGateScroll = 5;
  static constexpr int32_t kGateMoney = 6;
  static constexpr int32_t kGateSpare = 7;
  static constexpr int32_t kGateKey = 8;
  static constexpr int32_t kGateOrder = 9;  // command codes without a flag of their own
  static constexpr int32_t kGateCommandClick = 10;
  static constexpr int32_t kGatePointerMove = 11;
  static constexpr int32_t kGateSelect = 12;
  static constexpr int32_t kGateRectangleSelect = 13;
  static constexpr int32_t kGateBeerSlider = 14;
  static constexpr int32_t kGateRoundBell = 15;
  static constexpr int32_t kGatePubIcon = 16;
  static constexpr int32_t kGateBuy = 17;
  static constexpr int32_t kGateBuildingIcon = 18;
  static constexpr int32_t kGateInfoBack = 19;
  static constexpr int32_t kGateSelectAll = 20;
  static constexpr int32_t kGateWeaponLevel = 21;
  static constexpr int32_t kGateAttack = 22;       // command 3
  static constexpr int32_t kGateThrowBrick = 23;   // command 4
  static constexpr int32_t kGateLoot = 24;         // command 5
  static constexpr int32_t kGateChant = 25;        // command 8
  static constexpr int32_t kGateEnter = 26;        // command 19
  static constexpr int32_t kGateAddToGroup = 27;   // command 21
  static constexpr int32_t kGateThrowTurret = 28;  // command 23
  // The first flag a populated tutorial closes.
  static constexpr int32_t kFirstClosedGate = 8;

  // Shared by every step; all true until a tutorial is populated.
  static bool Gates[kGateCount];
  static void OpenGates(std::initializer_list<int32_t> gates);
  static void OpenAllGates();

  // ---- Texts ----

  static constexpr int32_t kTextSlots = 32;
  // The longest line kept, its NUL included.
  static constexpr int32_t kLineBufferSize = 1024;
  // Reads "tutorial.txt" from the current compound archive into the 32
  // slots: "//" lines are comments, an empty line is an empty slot, the
  // 33rd line on is not read. Without the entry every slot stays empty.
  static void LoadTexts();
  static void FreeTexts();
  // The text of a slot; empty for an empty slot or one outside the table.
  static const std::string& TextOf(int32_t slot);

  // ---- Time and reminders ----

  // The watcher's quiet spell (frames) after which warnings start again.
  static constexpr uint32_t kWarningSpell = 120;
  // Frames without input before a reminder.
  static constexpr uint32_t kIdleFrames = 2160;
  // A text is read in a moment to notice it and a time a word (a slow
  // reader's two hundred words a minute), in milliseconds.
  static constexpr uint32_t kNoticeMilliseconds = 1500;
  static constexpr uint32_t kWordMilliseconds = 300;
  // The frames of the running game that reading the text takes, at the
  // engine's present pace (its default pace without an engine).
  static uint32_t ReadingFrames(const std::string& text);

  // Loads the texts, keeps the level number (only 1 has a script) and opens
  // every gate.
  explicit YGTutorial(int32_t level);
  // Empties the text slots.
  ~YGTutorial() override;

  const char* GetClassName() const override { return "YGTutorial"; }
  // Makes the empty step list; closes the gates of input (8 to 28).
  void OnPopulate() override;
  // Ends the script's lists: the steps go to disposal.
  void OnFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;
  // A sound with the tutorial as receiver stopped.
  void OnStopSound() override;
  void OnStopSound(LumoSoundNode* sound);
  // A step's voice is over (or could not be played): a warning gives way to
  // its instruction, a step without conditions ends once its words are read.
  // The voice playing is let go when it was the step's.
  void StepHeard(YGTStep* ended, bool releaseVoice = true);

  // ---- Events; each answers the permission of the script ----

  bool OnLevelStart();
  // Also advances the script; false vetoes the game frame.
  bool OnFrame(uint32_t frame);
  // The shown instruction's words again, when what they name has changed.
  void RefreshInstructionWords();
  bool OnContainerChange(YGThing* unit, YGThing* building, bool entered);
  bool OnUnitsArrived(YGThing* thing);
  bool OnBuildingChanged(YGThing* thing, const MoveStep* action);
  bool AllowScroll(int32_t x, int32_t y);
  bool OnMoneyChanged(int32_t money);
  // The local player's count of arrested lads changed. A lad led away is
  // told on the message window beside the instruction, which stays: the
  // script does not wait for him, and a lesson that went on about a lad
  // who quietly vanished would leave the player guessing.
  void OnArrests(int32_t arrests);
  static constexpr const char* kArrestNotice =
      "One of your lads was arrested: the police lead away lads who fight them. Keep your lads clear of officers.";
  bool OnSpare(int32_t value);
  // F8 and Escape always pass.
  bool AllowKey(int32_t key, uint32_t flags);
  bool AllowOrder(int32_t command, YGThing* target, int32_t parameter, bool run);
  bool AllowCommandClick(int32_t cellX, int32_t cellY, uint32_t flags);
  bool AllowPointerMove(YGThing* thing);
  bool AllowSelect(YGThing* thing, uint32_t flags);
  bool AllowRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height);
  bool AllowBeerSlider(int32_t first, int32_t second);
  bool AllowRoundBell(int32_t first, int32_t second);
  bool AllowPubIcon(int32_t first, int32_t second);
  bool AllowBuy(YGThing* pub, int32_t unitType);
  bool AllowBuildingIcon(YGThing* thing);
  bool AllowInfoBack(YGThing* subject);
  bool AllowSelectAll(int32_t mode, YGThing* building);
  bool AllowWeaponLevel(int32_t level, int32_t mode, YGThing* building);

  // Ends the script at once (F8): message and sound go, every gate opens and
  // the level's own triggers start.
  void Abort();

  // Whether the script's step list exists (populated and not yet ended).
  bool IsRunning() const { return Steps != nullptr; }
  // The running steps, first to last (empty when not running).
  std::vector<YGTStep*> RunningSteps() const;

  // ---- Fields ----

  int32_t Level = 0;
  LumoList* Steps = nullptr;  // owned until handed to disposal
  YGTStep* FirstStep = nullptr;
  YGTStep* IdleWatcher = nullptr;
  LumoPage* CurrentMessage = nullptr;     // referenced
  std::string CurrentMessageText;         // what the current message says
  // The words of the last instruction as the message shows them: words
  // that name what lies on the map (the shops left to loot) follow it while
  // they show.
  std::string InstructionText;
  LumoSoundNode* CurrentSound = nullptr;  // referenced
  // The arrest notice while the window shows it, and the arrests told.
  LumoPage* Notice = nullptr;  // referenced
  int32_t ArrestsTold = 0;
  YGTStep* LastInstruction = nullptr;
  YGTStep* LastWarning = nullptr;
  YGTStep* LastWithoutText = nullptr;
  // The last warning has been turned into its watcher.
  bool WarningAnswered = false;
  // Frames the tutorial has seen, and the one on which the current message
  // came with the frames its reading takes.
  uint32_t FramesSeen = 0;
  uint32_t MessageShownFrame = 0;
  uint32_t MessageReadingFrames = 0;
  // A step that ends with its sound whose sound has ended while its words
  // are still being read: the script goes on once they have been.
  YGTStep* HeardStep = nullptr;
  // A warning whose sound has ended while its words are still being read:
  // the instruction comes back once they have been.
  YGTStep* HeardWarning = nullptr;

 private:
  // Calls fanOut(step) on every running step and ORs the answers; false
  // for an empty list. Without a list, true.
  template <typename FanOut>
  bool Deliver(FanOut&& fanOut, bool whenEmpty = false);
  void StartScript();
  void Advance();
  void Activate(YGTStep* step);
  // Appends and activates the step; null ends the script. Answers whether
  // the script goes on.
  bool Continue(YGTStep* next);
  // The end of the script, finished or aborted.
  void EndScript();
  void RemoveMessage();
  void ReleaseSound();
  // Whether the step is in Steps (by address only: it may be gone).
  bool InSteps(const YGTStep* step) const;
  // Takes a step out of Steps; released unless remembered.
  void RemoveStep(YGTStep* step);
  // Disposes of a step that is neither in Steps nor remembered.
  void Release(YGTStep* step);
  void Remember(YGTStep*& slot, YGTStep* step);
  // A step without conditions whose sound is the current sound and plays,
  // or whose words are still being read after it.
  bool SilentStepSpeaking() const;
  // Whether the current message, if any, has been shown its reading time.
  bool MessageRead() const;
  // A step that ended with its sound gives way to the one after it; false
  // when the script ended there.
  bool FinishHeardStep(YGTStep* step);
  // A warning heard out and read gives way to the instruction again, or to
  // the step after an instruction that ended meanwhile.
  void AnswerWarning(YGTStep* warning);
  // Hands the steps and the remembered steps to disposal; forgets them.
  void DisposeSteps();
};

// The running game level's tutorial, while one lives.
extern YGTutorial* Tutorial;
