#pragma once

#include <cstdint>

#include <string>

#include "logic/core/YLEventListener.h"

class YGThing;

// Counts the things the logic announced, over the program's life.
extern uint32_t ThingEventCounter;

// The game program's listener of the logic: it turns what happens in the
// world into thing views, animations, speech, markers, panel values, gore,
// projectiles and the end of the game. The game object makes it and
// registers it when the logic starts. The local player is the level
// loader's local player number.
class YGEventListener : public YLEventListener {
 public:
  YGEventListener();

  const char* GetClassName() const override { return "YGEventListener"; }

  // ---- Events ----

  // The logic's knowledge map goes to the level loader.
  void EventMap(const void* grid) override;
  // The local player's game ended: a single-player game shows the won or
  // lost page at once; a game with others counts down on the game level.
  void EventGameOver(int32_t player, int32_t won, void* passThrough) override;

  // A thing appeared: its view, found by its type's resource, joins the
  // level hidden and takes up its current action.
  void EventThing(ThingInfo* info, const char* typeName) override;
  // A thing starts an action: its view plays it; a dying or hit unit says so.
  void EventAction(int32_t id, const MoveStep* action) override;
  // A thing went into or came out of a container thing.
  void EventEnter(int32_t unitId, int32_t containerId) override;
  void EventExit(int32_t unitId, int32_t containerId) override;
  // Kinds: 20 a training tip, 21 a report value for the menus, 3 a local
  // unit accepting a step (said only as the answer to an order), 22 and 23 a
  // step the local player gave refused or taken up (the order's warning;
  // the subject is the step's target), 8 an alarm at the thing's cell.
  void EventSpeech(int32_t first, int32_t thingId, int32_t kind, int32_t value) override;
  // A unit of the local player was selected or dropped from the selection.
  void EventSelection(int32_t player, int32_t id, int32_t selected) override;
  void EventGore(int32_t x, int32_t y, float amount, int32_t kind) override;
  void EventSplat(int32_t x, int32_t y, float amount, int32_t kind) override;
  // The local player's money goes to the game level.
  void EventParameter(int32_t player, ParamEnum parameter, int32_t value) override;
  void EventProjectile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t kind) override;
  void EventTimer(int32_t player, int32_t framesLeft, const char* label) override;
  // The text orders of the players: "C" goes on, "P" pauses, "S" is a chat
  // line.
  void EventUnknownOrder(int32_t length, const void* payload) override;

  // The saying of a local unit for an EventSpeech value of kind 3; 0 for
  // none.
  static int32_t UnitSpeechFor(int32_t value);

 private:
  // The level's speech: the thing view says saying n.
  static void Speak(YGThing* view, int32_t speech);
  static void PlayAlarm(int32_t thingId);
  static void ChatLine(int32_t player, const std::string& text);
};
