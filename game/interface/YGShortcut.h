#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "game/interface/InterfaceLooks.h"

class LumoSequenceList;
class YGShortcutPanel;
class YGThing;

// One button of the leader shortcut bar: the leader's portrait, a marked
// portrait while he is selected and a skull once he is dead. A left click
// selects the leader's group through the level's thing click; the right
// button centres the view on him, dead or alive.
//
// The leader is the level's view of him. Views live as long as the level
// (none is removed while it runs); the button still lets go of one that is
// freed first, so a late frame never reads a freed view.
class YGShortcut : public LumoSprite {
 public:
  enum tState : int32_t { kNormal = 0, kDead = 1, kSelected = 2 };

  explicit YGShortcut(YGThing* leader);

  const char* GetClassName() const override { return "YGShortcut"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The normal, selected and dead sequences from the leader's number; the
  // normal one shows and the button takes input.
  void OnPopulate() override;
  // The state from the leader's selected mark and hit points, and its look.
  void OnSelectFrame() override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseEnter(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;

  // The graphic names of a leader number: "leadsc1" and "leadsc1s" for the
  // first leader, the seventh character '0' + number for the others (past
  // 9 the characters after '9', which the resources may not hold).
  static void GraphicNames(int32_t leaderNumber, char (&normal)[8], char (&selected)[9]);
  // The flags of the level's thing click for a left press with these event
  // flags: 129, Shift (4) and Control (8) each one bit up, and bit 32.
  static uint32_t ClickFlags(uint32_t eventFlags);

  // The state this frame's leader gives; the sequence is not changed.
  int32_t ComputeState() const;

  YGThing* Leader = nullptr;  // referenced
  int32_t State = kNormal;
  LumoSequenceList* Sequences[3] = {nullptr, nullptr, nullptr};  // by state; items

 private:
  // A press with the event's button and modifier flags.
  bool Pressed(uint32_t eventFlags);
  tPointerLockHold pointerLock;
};

// The end piece of the shortcut bar: a press opens the closed bar and
// closes the open one.
class YGShortCutEnd : public LumoSprite {
 public:
  explicit YGShortCutEnd(YGShortcutPanel* panel);

  const char* GetClassName() const override { return "YGShortCutEnd"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // One frame "barend", input on.
  void OnPopulate() override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseEnter(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;

  YGShortcutPanel* Panel = nullptr;  // referenced

 private:
  tPointerLockHold pointerLock;
};
