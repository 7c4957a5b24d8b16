#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bot/YBIdentifierList.h"
#include "bot/YBProposition.h"

// The propositions of the fighting tasks: attacking an enemy crew, and
// destroying or bombing a list of things. Each makes its task once and
// keeps it.

// Fighting the crew of an identifier; the search predicts the fight.
class YBPropositionAttack : public YBProposition {
 public:
  static constexpr int32_t kKind = 4;

  explicit YBPropositionAttack(uint32_t crew = 0) : CrewID(crew) {}
  const char* GetClassName() const override { return "YBPropositionAttack"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override { return YBProposition::GetKey() ^ CrewID; }
  YBProposition* CreateNew() const override;
  // An attack on every unit of the crew's assignment; none without one.
  YBTask* GetTask() override;
  // Only against a crew where this one is or goes: the stronger side wins,
  // the loser weakened by how much weaker it was, the winner by how close
  // the fight was.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  bool CanApply(const YBSituation* situation, const YBCrew* crew) const override;
  std::string GetDescription() const override;

  uint32_t CrewID = 0;
};

// The base of the propositions about a list of things: the list is owned
// and mixed into the key.
class YBListProposition : public YBProposition {
 public:
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;

  std::unique_ptr<YBIdentifierList> Targets;

 protected:
  // Whether a listed thing lies where the crew is or goes; with living, it
  // must also be there still.
  bool HasTargetAt(const YBCrew* crew, bool living) const;
  std::string Describe(const char* name) const;
};

// Wrecking the things of a list.
class YBPropositionDestroy : public YBListProposition {
 public:
  static constexpr int32_t kKind = 5;

  YBPropositionDestroy() = default;
  explicit YBPropositionDestroy(const YBIdentifierList* targets) {
    Targets = targets != nullptr ? targets->Clone() : nullptr;
  }
  const char* GetClassName() const override { return "YBPropositionDestroy"; }
  int32_t GetKind() const override { return kKind; }
  // Only with a target left standing where the crew is or goes.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override { return Describe("Destroy"); }
};

// Bombing the things of a list.
class YBPropositionBomb : public YBListProposition {
 public:
  static constexpr int32_t kKind = 6;

  YBPropositionBomb() = default;
  explicit YBPropositionBomb(const YBIdentifierList* targets) {
    Targets = targets != nullptr ? targets->Clone() : nullptr;
  }
  const char* GetClassName() const override { return "YBPropositionBomb"; }
  int32_t GetKind() const override { return kKind; }
  // Only with a target where the crew is or goes and a suit to be had.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override { return Describe("Bomb"); }
};
