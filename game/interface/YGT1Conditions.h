#pragma once

#include <cstdint>

#include "game/interface/YGTCondition.h"

// The conditions of the training level's steps. Player 1 is the player of
// the training level; building types are the logic's (0 none, 2 shop, 3
// pub); action kinds are those of the logic's action events.

// A click selects one of the player's units, and on a later frame exactly
// one thing is selected.
class YGT1CUnitsSelected : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CUnitsSelected"; }
  void OnSelect(YGThing* thing, uint32_t flags) override;
  void OnFrame(uint32_t frame) override;
  bool Pending = false;
};

// A command click with something selected.
class YGT1CUnitsMoved : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CUnitsMoved"; }
  void OnCommandClick(int32_t cellX, int32_t cellY, uint32_t flags) override;
};

// An object (no unit, vehicle or building) starts action kind 1.
class YGT1CObjectTrashed : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CObjectTrashed"; }
  void OnBuildingChanged(YGThing* thing, const MoveStep* action) override;
};

// A shop of player 1 whose last action is kind 2.
class YGT1CShopLooted : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CShopLooted"; }
  void OnBuildingChanged(YGThing* thing, const MoveStep* action) override;
  static bool IsLootedShop(const YGThing* thing);
};

// Two lootings of a shop, seen on a frame.
class YGT1CQueueLooted : public YGTCondition {
 public:
  static constexpr int32_t kLootings = 2;

  const char* GetClassName() const override { return "YGT1CQueueLooted"; }
  void OnBuildingChanged(YGThing* thing, const MoveStep* action) override;
  void OnFrame(uint32_t frame) override;
  // The lootings still asked for (none once the count is reached).
  int32_t Left() const { return Count < kLootings ? kLootings - Count : 0; }
  int32_t Count = 0;
};

// A unit of player 1 goes into a pub, and on a later frame the info panel
// shows a pub's picture: the next words ask for a click on it, and the
// panel shows the pub only once every selected unit is inside.
class YGT1CPubEntered : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CPubEntered"; }
  void OnContainerChange(YGThing* unit, YGThing* building, bool entered) override;
  void OnFrame(uint32_t frame) override;
  // Whether the info panel's page of a pub from outside shows its picture.
  static bool PubPictureShown();
  bool Pending = false;
};

// The icon of a pub is clicked.
class YGT1CHouseIconClicked : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CHouseIconClicked"; }
  void OnBuildingIcon(YGThing* thing) override;
};

// The pub's round bell rings.
class YGT1CBeerBought : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CBeerBought"; }
  void OnRoundBell(int32_t first, int32_t second) override;
};

// A recruit is bought in a pub.
class YGT1CHardcoreRecruited : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CHardcoreRecruited"; }
  void OnBuy(YGThing* pub, int32_t unitType) override;
};

// The last unit the player can order leaves a pub of player 1. The plain
// supporters a round of beer makes inside stay: no order of the player
// reaches them (they cannot be selected, and the pub's page shows them
// no icon), so a pub that must hold no thing at all would keep the step
// open for good once the round was raised to a supporter's price.
class YGT1CPubExited : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CPubExited"; }
  void OnContainerChange(YGThing* unit, YGThing* building, bool entered) override;

 private:
  // Whether the contained thing of that id is one the player can order out.
  static bool CanBeLedOut(int32_t id);
};

// Units are added to a leader's group (command 21 on a leader).
class YGT1CUnitsAssigned : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CUnitsAssigned"; }
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
};

// A chant is ordered (command 8).
class YGT1CChanting : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CChanting"; }
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
};

// A leader arrives.
class YGT1CReinforcementsArrived : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CReinforcementsArrived"; }
  void OnUnitsArrived(YGThing* thing) override;
};

// On a frame, the player's second leader is selected.
class YGT1C2ndLeaderSelected : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1C2ndLeaderSelected"; }
  void OnFrame(uint32_t frame) override;
};

// Units are added to the second leader's group.
class YGT1CNewUnitsAssigned : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CNewUnitsAssigned"; }
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
};

// A run: a command click with Control (flag 16) and something selected, or
// an order with its run flag.
class YGT1CRunning : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CRunning"; }
  void OnCommandClick(int32_t cellX, int32_t cellY, uint32_t flags) override;
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
};

// Bricks are thrown (command 4).
class YGT1CBricksThrowed : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CBricksThrowed"; }
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
};

// A turret is thrown (command 23).
class YGT1CTurretGiven : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CTurretGiven"; }
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
};

// Done Duration frames after the first frame it sees.
class YGT1CWait : public YGTCondition {
 public:
  explicit YGT1CWait(uint32_t duration) : Duration(duration) {}
  const char* GetClassName() const override { return "YGT1CWait"; }
  void OnFrame(uint32_t frame) override;
  int64_t Start = -1;
  uint32_t Duration = 0;
};

// Done when Duration frames pass without the player's input.
class YGT1CIdle : public YGTCondition {
 public:
  explicit YGT1CIdle(uint32_t duration) : Duration(duration) {}
  const char* GetClassName() const override { return "YGT1CIdle"; }
  void OnFrame(uint32_t frame) override;
  void OnKey(int32_t key, uint32_t flags) override;
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
  void OnCommandClick(int32_t cellX, int32_t cellY, uint32_t flags) override;
  void OnSelect(YGThing* thing, uint32_t flags) override;
  void OnRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void OnBeerSlider(int32_t first, int32_t second) override;
  void OnRoundBell(int32_t first, int32_t second) override;
  void OnPubIcon(int32_t first, int32_t second) override;
  void OnBuy(YGThing* pub, int32_t unitType) override;
  void OnBuildingIcon(YGThing* thing) override;
  void OnInfoBack(YGThing* subject) override;
  void OnSelectAll(int32_t mode, YGThing* building) override;
  void OnWeaponLevel(int32_t level, int32_t mode, YGThing* building) override;
  uint32_t Start = 0;
  uint32_t Duration = 0;
  bool Active = true;
};

// Input that the gates refuse: Done is set (or cleared) by every input.
class YGT1CWrongInput : public YGTCondition {
 public:
  const char* GetClassName() const override { return "YGT1CWrongInput"; }
  void OnKey(int32_t key, uint32_t flags) override;
  void OnOrder(int32_t command, YGThing* target, int32_t parameter, bool run) override;
  void OnCommandClick(int32_t cellX, int32_t cellY, uint32_t flags) override;
  void OnSelect(YGThing* thing, uint32_t flags) override;
  void OnRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void OnBeerSlider(int32_t first, int32_t second) override;
  void OnRoundBell(int32_t first, int32_t second) override;
  void OnPubIcon(int32_t first, int32_t second) override;
  void OnBuy(YGThing* pub, int32_t unitType) override;
  void OnBuildingIcon(YGThing* thing) override;
  void OnInfoBack(YGThing* subject) override;
  void OnSelectAll(int32_t mode, YGThing* building) override;
  void OnWeaponLevel(int32_t level, int32_t mode, YGThing* building) override;
  // Whether the gates refuse an order of the command on the target.
  static bool RefusesOrder(int32_t command, const YGThing* target);
};
