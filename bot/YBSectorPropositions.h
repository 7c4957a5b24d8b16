#pragma once

#include <cstdint>
#include <string>

#include "bot/YBProposition.h"

// The propositions that send a crew somewhere in the sector graph or keep
// it where it is: guard, loot, move and wait. Each makes its task once and
// keeps it; the tasks are made by class name, so a proposition only needs
// its task's kind and properties.

// Standing still.
class YBPropositionWait : public YBProposition {
 public:
  static constexpr int32_t kKind = 1;

  const char* GetClassName() const override { return "YBPropositionWait"; }
  int32_t GetKind() const override { return kKind; }
  YBTask* GetTask() override;
  std::string GetDescription() const override { return "Wait"; }
};

// The base of the propositions about one sector: the sector number is in
// the key and the description.
class YBSectorProposition : public YBProposition {
 public:
  uint32_t GetKey() override { return YBProposition::GetKey() ^ static_cast<uint32_t>(SectorNumber); }
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;

  int32_t SectorNumber = -1;

 protected:
  // The task's kind and its properties from index 1 on.
  virtual void SetTaskProperties(YBTask* task) const;
  std::string Describe(const char* name) const;
};

// Holding a sector's point with a police guard.
class YBPropositionGuard : public YBSectorProposition {
 public:
  static constexpr int32_t kKind = 19;

  explicit YBPropositionGuard(int32_t sector = -1) { SectorNumber = sector; }
  const char* GetClassName() const override { return "YBPropositionGuard"; }
  int32_t GetKind() const override { return kKind; }
  // Only for a crew in the sector: the crew stays there, heading nowhere.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  std::string GetDescription() const override { return Describe("Guard"); }

 protected:
  void SetTaskProperties(YBTask* task) const override;
};

// Looting the buildings of a sector.
class YBPropositionLoot : public YBSectorProposition {
 public:
  static constexpr int32_t kKind = 7;

  explicit YBPropositionLoot(int32_t sector = -1) { SectorNumber = sector; }
  const char* GetClassName() const override { return "YBPropositionLoot"; }
  int32_t GetKind() const override { return kKind; }
  // Only for a crew that has the sector's buildings in reach, whose
  // buildings hold money: the crew's player gains it. In reach: the crew
  // is in the sector, or where the door of one of them lies (a yard's
  // buildings open onto the street before it, where their looters stand),
  // every unit of the crew as it stands is in the sector, or it is looting
  // them already.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  std::string GetDescription() const override { return Describe("Loot"); }

 private:
  // Whether the task held is the crew's loot of this sector, under way.
  bool IsAtWork(const YBCrew& crew) const;
  // Whether the crew, as it stands, has every unit in the sector.
  bool StandsInside(const YBCrew& crew) const;
};

// Moving to a sector along the route the path finder gives.
class YBPropositionMove : public YBSectorProposition {
 public:
  static constexpr int32_t kKind = 2;

  explicit YBPropositionMove(int32_t sector = -1) { SectorNumber = sector; }
  const char* GetClassName() const override { return "YBPropositionMove"; }
  int32_t GetKind() const override { return kKind; }
  // The crew reaches its destination and heads for the route's next step.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  std::string GetDescription() const override { return Describe("Move"); }
};
