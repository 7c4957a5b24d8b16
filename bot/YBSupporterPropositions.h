#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bot/YBIdentifierList.h"
#include "bot/YBProposition.h"

class YBSector;

// The supporters' propositions: drinking in a pub, manning a brick pile,
// pelting a crew with bricks, chanting, getting into buildings or vehicles
// and guarding a border. They have no class record and are never saved;
// CreateNew copies their fields. Each makes its task on the first GetTask.

class YBPropositionBeer : public YBProposition {
 public:
  static constexpr int32_t kKind = 15;

  explicit YBPropositionBeer(int32_t sector = 0, float limit = 0.0f) : SectorNumber(sector), Limit(limit) {}
  const char* GetClassName() const override { return "YBPropositionBeer"; }
  int32_t GetKind() const override { return kKind; }
  // The sector's key scaled by the limit.
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // A sober crew whose player can pay and that reaches the sector.
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  // For such a crew: the crew heads for the sector and its player's money
  // goes down by the beer's cost.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  // What the crew's beer costs: its Health x the limit x 10.
  double GetCost(const YBCrew& crew) const;

  int32_t SectorNumber = 0;
  float Limit = 0.0f;
};

class YBPropositionTurret : public YBProposition {
 public:
  static constexpr int32_t kKind = 14;

  explicit YBPropositionTurret(int32_t sector = 0) : SectorNumber(sector) {}
  const char* GetClassName() const override { return "YBPropositionTurret"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  // The turret task at the sector's pile; none when the sector or its pile
  // is missing.
  YBTask* GetTask() override;
  // Only for a crew in the sector, and only when the sector has its pile.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  int32_t SectorNumber = 0;
};

class YBPropositionBrick : public YBProposition {
 public:
  static constexpr int32_t kKind = 13;

  explicit YBPropositionBrick(int32_t crewId = 0, int32_t pile = 0) : CrewID(crewId), Pile(pile) {}
  const char* GetClassName() const override { return "YBPropositionBrick"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  // The brick task on the units of the crew's assignment; none when the
  // crew has no assignment.
  YBTask* GetTask() override;
  // From a neighbouring sector with a pile, for a crew without specials:
  // the crew heads for the target's sector, the target is dazed and angry.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  std::string GetDescription() const override;

  int32_t CrewID = 0;
  int32_t Pile = 0;
};

class YBPropositionChant : public YBProposition {
 public:
  static constexpr int32_t kKind = 12;

  const char* GetClassName() const override { return "YBPropositionChant"; }
  int32_t GetKind() const override { return kKind; }
  YBProposition* CreateNew() const override { return new YBPropositionChant; }
  YBTask* GetTask() override;
  // For a crew that has support and is not loyal yet: its loyalty grows
  // by 0.4 of what it lacks.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  std::string GetDescription() const override { return "Chant"; }
};

class YBPropositionEnter : public YBProposition {
 public:
  static constexpr int32_t kKind = 10;

  // Keeps a copy of the list; none gives an empty one.
  explicit YBPropositionEnter(const YBIdentifierList* targets = nullptr);
  const char* GetClassName() const override { return "YBPropositionEnter"; }
  int32_t GetKind() const override { return kKind; }
  // The identifiers mixed in, the i-th shifted left by i mod 16.
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // When one target still stands where the crew is or heads.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  std::unique_ptr<YBIdentifierList> Targets;
};

class YBPropositionGuardBorder : public YBProposition {
 public:
  static constexpr int32_t kKind = 8;

  // Looks the border up: the own sector is the given one when the border
  // touches it, the far sector the border's other side (none when the
  // border has no other side).
  explicit YBPropositionGuardBorder(int32_t border = 0, int32_t sector = 0);
  const char* GetClassName() const override { return "YBPropositionGuardBorder"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // Only for a crew in the own sector, and only when there is a far
  // sector: the crew stands in its sector, facing the far one.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  int32_t BorderNumber = 0;
  int32_t SectorNumber = 0;
  YBSector* OwnSector = nullptr;
  YBSector* FarSector = nullptr;
};
