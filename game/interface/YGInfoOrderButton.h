#pragma once

#include <cstdint>
#include <vector>

#include "framework/LumoButton.h"

class COrderPackage;
class YGInfoPanel;
class YGThing;

// What every button of the info panel's pages shares. A button's only own
// behaviour is its action: it reads its page through the info panel, builds
// one order with one of the logic's order builders and hands the package to
// the game (SendOrder), which owns it from then on. A disabled button
// ignores its action. No button has a disabled look of its own.
class YGInfoOrderButton : public LumoButton {
 public:
  // How a click with modifiers changes the selection.
  enum tSelectMode : int32_t { kReplace = 0, kAdd = 1, kRemove = 2 };

  YGInfoOrderButton() = default;

  const char* GetClassName() const override { return "YGInfoOrderButton"; }

  // Sets the button up at (left, top) of the info panel with its looks
  // (normal, hot, pressed; a missing name leaves that look empty) and its
  // click and pointer-entry sounds (a missing name: the engine's default,
  // which is none), appends it to the panel and hides it.
  void DefineOrder(int32_t left, int32_t top, bool enabled, const char* normal, const char* hot,
                   const char* pressed, const char* click, const char* hover = nullptr);

  // The running level's info panel, or null.
  static YGInfoPanel* Panel();
  // The local player's money as the level shows it; every affordability
  // test is price <= money.
  static int32_t Money();
  // Hands a built order to the game; none sends nothing. Answers whether
  // one was sent.
  static bool Hand(COrderPackage* package);
  // The selection mode of a click's key flags: Shift (4) adds, else Control
  // (8) removes, else the selection is replaced.
  static tSelectMode ModeOf(uint32_t keyFlags);
  // Selection orders of the local player, one order per step: a clear
  // first for replace, then each unit added (replace, add) or taken out
  // (remove).
  static void SelectUnits(const std::vector<YGThing*>& units, tSelectMode mode);
  // One step: clear (no thing, replace), add or take out.
  static void SendSelection(YGThing* thing, tSelectMode mode);

 private:
  // After a selection step from an outside or the selection page the panel
  // drops its subject and shows the selection.
  static void FollowSelection();
};
