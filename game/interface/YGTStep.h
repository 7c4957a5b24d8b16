#pragma once

#include <cstdint>
#include <string>

#include "base/LumoList.h"

struct MoveStep;
class LumoSoundNode;
class YGTCondition;
class YGThing;

// One step of a training script: an instruction (a text slot and a spoken
// sound), a warning, or a watcher. Its items are its conditions, which it
// owns; the step is complete as soon as one of them is Done. A step without
// conditions is complete when its sound has been heard to the end.
//
// Each of the tutorial's events comes in twice: the fan-out (named as the
// tutorial's operation) hands the event to every condition in list order
// and answers the step's gate for it (named Gate...), which by default is the
// event's gate flag.
class YGTStep : public LumoList {
 public:
  // No text slot.
  static constexpr int32_t kNoText = -1;

  // text: a slot of the tutorial texts or kNoText; soundName: a constant
  // text (never copied) or null.
  YGTStep(int32_t text, const char* soundName);

  const char* GetClassName() const override { return "YGTStep"; }

  // The step that follows, or null when the script ends here.
  virtual YGTStep* CreateNext() = 0;
  // The words the message window shows for the step: its text slot as it
  // stands (empty without a slot).
  virtual std::string Words() const;
  // Whether activating this step takes the message shown so far away.
  virtual bool ClearsMessage();
  // Whether activating this step stops the sound playing so far.
  virtual bool StopsSound();
  virtual bool IsWarning();

  virtual bool GateLevelStart();
  virtual bool GateFrame(uint32_t frame);
  virtual bool GateContainerChange(YGThing* unit, YGThing* building, bool entered);
  virtual bool GateUnitsArrived(YGThing* thing);
  virtual bool GateBuildingChanged(YGThing* thing, const MoveStep* action);
  virtual bool GateScroll(int32_t x, int32_t y);
  virtual bool GateMoneyChanged(int32_t money);
  virtual bool GateSpare(int32_t value);
  virtual bool GateKey(int32_t key, uint32_t flags);
  // By command code: attack, throw bricks and loot (3, 4, 5) never on a pub,
  // else their own flags (22-24); chant 8, enter 19, add to group 21 and
  // throw turret 23 their flags 25-28; any other code flag 9.
  virtual bool GateOrder(int32_t command, YGThing* target, int32_t parameter, bool run);
  virtual bool GateCommandClick(int32_t cellX, int32_t cellY, uint32_t flags);
  virtual bool GatePointerMove(YGThing* thing);
  virtual bool GateSelect(YGThing* thing, uint32_t flags);
  virtual bool GateRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height);
  virtual bool GateBeerSlider(int32_t first, int32_t second);
  virtual bool GateRoundBell(int32_t first, int32_t second);
  virtual bool GatePubIcon(int32_t first, int32_t second);
  virtual bool GateBuy(YGThing* pub, int32_t unitType);
  virtual bool GateBuildingIcon(YGThing* thing);
  virtual bool GateInfoBack(YGThing* subject);
  virtual bool GateSelectAll(int32_t mode, YGThing* building);
  virtual bool GateWeaponLevel(int32_t level, int32_t mode, YGThing* building);

  // ---- Fan-out of the events ----

  bool OnLevelStart();
  bool OnFrame(uint32_t frame);
  bool OnContainerChange(YGThing* unit, YGThing* building, bool entered);
  bool OnUnitsArrived(YGThing* thing);
  bool OnBuildingChanged(YGThing* thing, const MoveStep* action);
  bool AllowScroll(int32_t x, int32_t y);
  bool OnMoneyChanged(int32_t money);
  bool OnSpare(int32_t value);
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

  // Any condition Done.
  bool IsComplete() const;
  bool HasConditions() const { return Count > 0; }
  // Whether the step was given a text slot (an instruction, a warning or a
  // rebuke); its slot may still be empty.
  bool HasText() const { return Text != kNoText; }
  // The sound of SoundName in the running level's sound list, loaded on
  // demand; null without a name, a level, or a sound of that name.
  LumoSoundNode* GetSound() const;
  // Appends a condition (owned from then on) and answers it.
  YGTCondition* AddCondition(YGTCondition* condition);

  int32_t Text = kNoText;
  const char* SoundName = nullptr;

 private:
  template <typename Handle>
  void ForEachCondition(Handle&& handle);
};
