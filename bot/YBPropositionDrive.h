#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bot/YBIdentifierList.h"
#include "bot/YBProposition.h"

// Driving a crew to a sector in vehicles: the given ones, or those that
// stand in the sector when the task is made.
class YBPropositionDrive : public YBProposition {
 public:
  static constexpr int32_t kKind = 3;
  // Routes of this many steps or fewer are walked, not driven.
  static constexpr int32_t kShortestDrive = 2;

  YBPropositionDrive() = default;
  YBPropositionDrive(int32_t sector, const YBIdentifierList* vehicles);

  const char* GetClassName() const override { return "YBPropositionDrive"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  // A drive task on the sector, made once: with the vehicle list when there
  // is one, else with every vehicle standing in the sector, in identifier
  // order.
  YBTask* GetTask() override;
  // As a move, but only over a route of more than two steps.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  // The vehicles standing in a sector, in identifier order.
  static std::unique_ptr<YBIdentifierList> VehiclesIn(int32_t sector);

  int32_t SectorNumber = -1;
  std::unique_ptr<YBIdentifierList> Vehicles;
};
