#pragma once

#include <cstdint>
#include <memory>

#include "bot/YBIdentifierList.h"
#include "bot/YBTask.h"

class YBThing;

// A task about a list of things (the attack, destroy, bomb and self-defence
// kinds): the owned list of their identifiers, stored as "Targets" and
// edited as the kind's own property after the Assignment.
class YBTargetTask : public YBTask {
 public:
  YBTargetTask() = default;
  explicit YBTargetTask(const YBIdentifierList* targets)
      : Targets(targets != nullptr ? targets->Clone() : nullptr) {}

  void OnFree() override;
  // The base pairs, then the kind's label with the list's text.
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // Index 1 replaces the list by the text's and calls TargetsChanged; other
  // indexes go to the base.
  int32_t SetProperty(int32_t index, const char* text) override;

  virtual bool LoadTargets(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargets(LumoStream* stream, const LumoProperty* property);

  std::unique_ptr<YBIdentifierList> Targets;

 protected:
  // The editable name of the list and the text of no list.
  virtual const char* TargetsLabel() const { return "Targets"; }
  virtual const char* NoTargetsText() const { return ""; }
  // What the kind does once the list was replaced: stops in the base.
  virtual void TargetsChanged() { Stop(); }
  // True when every listed thing that has a record has no hit points left;
  // true as well for an empty or missing list.
  bool AllTargetsDown() const;
};

// What a thing is worth hitting for the bot of a player: 0 for a thing of
// nobody, one whose armour takes every blow or one without hit points;
// otherwise (1 - Armor) / Hp, for a unit times its weapon's damage at a
// grade of 0 while it has ammunition and its weapon level otherwise; the
// player's own things count against.
float GetTargetWorth(const YBThing* thing, int32_t player);

// The squared distance between two things' positions, in 64 bits.
int64_t SquaredDistance(const YBThing* a, const YBThing* b);
