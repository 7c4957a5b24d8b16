#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "game/interface/YGPanel.h"

class LumoFontNode;
class LumoPage;
class YGChatbox;
class YGTimer;

// The panel at the bottom of the game screen: two number displays, the
// level timer and the chat box. In the single-player season it also shows
// the levels' training tips one after another: a queued tip opens the
// panel for 120 frames, shows its picture and marks its points on the
// minimap; afterwards the panel goes back to what the player had chosen,
// and its chat box shows the level's goal again: a player who opens it
// finds what wins the level, not the last tip that passed.
class YGExtensionPanel : public YGPanel {
 public:
  static constexpr int32_t kTipRingSize = 10;
  static constexpr int32_t kTipFrames = 120;
  // Every season level's tip 1 is what wins it, and the first it speaks.
  static constexpr int32_t kGoalTip = 1;
  // A free slot of the tip ring. Tip numbers come from level data, so any
  // other value, -1 included, is a tip that waits.
  static constexpr int32_t kEmptySlot = INT32_MIN;
  // The displays' tops in the panel: the two numbers and the timer. The
  // panel's picture names each next to its well (tools/yobdata draws them
  // from the same tops).
  static constexpr int32_t kFirstDisplayTop = 16;
  static constexpr int32_t kSecondDisplayTop = 51;
  static constexpr int32_t kTimerTop = 94;

  YGExtensionPanel(LumoList* parent, LumoFontNode* lcdFont);
  ~YGExtensionPanel() override;

  const char* GetClassName() const override { return "YGExtensionPanel"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  void OnPopulate() override;
  // The chat box shows and hides with the panel.
  void Open() override;
  void Close() override;

  void AddChatLine(const char* text, int32_t sender);
  void OpenChatInput();
  // Whether the chat line has the focus.
  bool ChatInputOpen() const;
  void ShowFrags(int32_t value);
  void ShowSecondCounter(int32_t value);
  void SetTimerFrames(int32_t frames);
  void ShowTimer();
  // The step of every game frame.
  void UpdateTips();
  void QueueTip(int32_t tip);
  // Scrolls the view to the current tip's first or second point.
  void ScrollToTip(bool second);

  // A number as the displays write it: "%04d" up to 9999, thousands as
  // "%03dK", millions above 999999 as "%03dM".
  static std::string FormatCounter(int32_t value);
  // The text key of a level's tip ("trlvl<level + 1>-<tip>"), with the
  // tips that share another level's picture and speech.
  static std::string TipKey(int32_t level, int32_t tip);

  YGChatbox* Chatbox = nullptr;  // referenced; an item of the level
  LumoPage* FirstDisplay = nullptr;
  LumoPage* SecondDisplay = nullptr;
  YGTimer* Timer = nullptr;
  // What the two displays show.
  std::string FirstDisplayText;
  std::string SecondDisplayText;
  int32_t TipCountdown = 0;  // frames; -1 idle
  // Tips that came while the training script ran, oldest first (at most a
  // ring's worth): queued once it has ended.
  std::vector<int32_t> HeldTips;
  std::array<int32_t, kTipRingSize> TipRing{};
  int32_t TipRead = 0;
  int32_t TipWrite = 0;
  int32_t CurrentTip = 0;
  bool HasCurrentTip = false;
  // Whether the chat box has been given the level's goal since the last
  // tip; the goal follows from the level played, so nothing of it is saved.
  bool GoalShown = false;
  bool IsOpen = true;
  bool RestoreOpen = false;
  bool WasClosedForTip = false;
  LumoFontNode* LcdFont = nullptr;

 private:
  void WriteCounter(LumoPage* display, std::string& shown, int32_t value);
  void ShowTip(int32_t tip);
  // With no tip showing and no lesson to follow, the chat box shows the
  // level's goal, silently and without marks on the minimap.
  void RestOnGoal();
  // Writes the held tips into the ring, oldest first.
  void QueueHeldTips();
  // Writes the tip into the ring at the write index.
  void WriteTip(int32_t tip);
};

// The running level's extension panel, while one lives.
extern YGExtensionPanel* ExtensionPanel;
