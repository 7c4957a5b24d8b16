#pragma once

#include <cstdint>

#include "base/LumoNode.h"

struct MoveStep;
class YGThing;

// One way a training step can be completed. The tutorial hands every event of
// the game to each condition of the running steps; a condition that sees
// what it waits for marks itself Done. The handlers come in the order of the
// tutorial's events; here they do nothing.
class YGTCondition : public LumoNode {
 public:
  YGTCondition();

  const char* GetClassName() const override { return "YGTCondition"; }

  virtual void OnLevelStart();
  virtual void OnFrame(uint32_t frame);
  virtual void OnContainerChange(YGThing* unit, YGThing* building, bool entered);
  virtual void OnUnitsArrived(YGThing* thing);
  virtual void OnBuildingChanged(YGThing* thing, const MoveStep* action);
  virtual void OnScroll(int32_t x, int32_t y);
  virtual void OnMoneyChanged(int32_t money);
  virtual void OnSpare(int32_t value);
  virtual void OnKey(int32_t key, uint32_t flags);
  virtual void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run);
  virtual void OnCommandClick(int32_t cellX, int32_t cellY, uint32_t flags);
  virtual void OnPointerMove(YGThing* thing);
  virtual void OnSelect(YGThing* thing, uint32_t flags);
  virtual void OnRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height);
  virtual void OnBeerSlider(int32_t first, int32_t second);
  virtual void OnRoundBell(int32_t first, int32_t second);
  virtual void OnPubIcon(int32_t first, int32_t second);
  virtual void OnBuy(YGThing* pub, int32_t unitType);
  virtual void OnBuildingIcon(YGThing* thing);
  virtual void OnInfoBack(YGThing* subject);
  virtual void OnSelectAll(int32_t mode, YGThing* building);
  virtual void OnWeaponLevel(int32_t level, int32_t mode, YGThing* building);

  bool Done = false;
};
