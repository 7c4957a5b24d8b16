#pragma once

#include <cstdint>
#include <string>

#include "bot/YBProposition.h"

class YBSector;

// The police's propositions: arresting or gassing a crew, checking a thing,
// patrolling a sector, holding a border with a cordon and sweeping a sector.
// They have no class record and are never saved; CreateNew copies their
// fields. Each makes its task on the first GetTask.

class YBPropositionArrest : public YBProposition {
 public:
  static constexpr int32_t kKind = 20;

  explicit YBPropositionArrest(int32_t crewId = 0, int32_t prison = 0) : CrewID(crewId), Prison(prison) {}
  const char* GetClassName() const override { return "YBPropositionArrest"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  // The arrest of the units of the crew's assignment; none when the crew
  // has no assignment.
  YBTask* GetTask() override;
  // Only for a target crew in the crew's sector, and with a prison: the
  // crew heads for the prison, the target lies senseless and clean.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  // Whether the crew stands where it can arrest: another player's crew
  // with a crime to its name shares its sector, and the controller has a
  // police base to take them to.
  static bool FindsCrimeBeside(const YBSituation* situation, const YBCrew* crew);

  int32_t CrewID = 0;
  int32_t Prison = 0;
};

class YBPropositionGas : public YBProposition {
 public:
  static constexpr int32_t kKind = 17;
  // Specials bit of a crew with a riot squad (unit type 6).
  static constexpr uint32_t kRiotSquadBit = 1u << 6;

  explicit YBPropositionGas(int32_t crewId = 0) : CrewID(crewId) {}
  const char* GetClassName() const override { return "YBPropositionGas"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // Only for a crew with a riot squad that meets the target crew: the crew
  // has used its specials, the target lies senseless.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  int32_t CrewID = 0;
};

class YBPropositionCheck : public YBProposition {
 public:
  static constexpr int32_t kKind = 16;

  // The patrol objective that proposes the check tells whether the thing's
  // alarm is the latest its player's patrols heard: the objective holds the
  // alarms, and the proposition asks nothing of the controller for it.
  explicit YBPropositionCheck(int32_t thing = 0, bool latestAlarm = false) : Thing(thing), LatestAlarm(latestAlarm) {}
  const char* GetClassName() const override { return "YBPropositionCheck"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // Never hands the search a child: the prediction of a crew looking at a
  // thing in its own sector is made and at once taken back, leaving the
  // tree as it was.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  // Whether an alarm about the thing calls the crew from any sector: when
  // it calls the crew (IsCalled); otherwise while someone is there to be
  // caught (another player's crew stands in or heads for the thing's
  // sector, or another player's unit is inside it) and no crime goes on
  // where the crew stands. A crew called does not patrol; it still arrests
  // first where a crime goes on (the check does not apply there). A patrol that checked only the alarms of the sector it
  // already stood in would never set out for a break-in; an old alarm with
  // nobody about waits until a patrol passes.
  // latestAlarm: the thing's alarm is the latest the crew's player's
  // patrols heard.
  static bool CallsFromAfar(const YBSituation* situation, const YBCrew* crew, int32_t thing, bool latestAlarm);
  // Whether the thing calls the crew whoever is there: it is on its way
  // there (its proposition is the thing's check), or the thing's alarm is
  // the latest its player's patrols heard. The police go to every break-in
  // as its alarm rings; an older alarm waits until someone is there to be
  // caught or a patrol passes.
  static bool IsCalled(const YBCrew* crew, int32_t thing, bool latestAlarm);

  int32_t Thing = 0;
  // Whether the thing's alarm was the latest its player's patrols heard
  // when the check was proposed (the search tries it in the same frame).
  bool LatestAlarm = false;
};

class YBPropositionPatrol : public YBProposition {
 public:
  static constexpr int32_t kKind = 23;

  explicit YBPropositionPatrol(int32_t sector = 0) : SectorNumber(sector) {}
  const char* GetClassName() const override { return "YBPropositionPatrol"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // The crew stands in the sector; none when the sector does not exist.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  int32_t SectorNumber = 0;
};

class YBPropositionCordon : public YBProposition {
 public:
  static constexpr int32_t kKind = 21;

  // Looks the border up: the near sector is the given one, the far sector
  // the border's other side when the border joins the given sector to
  // another.
  explicit YBPropositionCordon(int32_t border = 0, int32_t sector = 0);
  const char* GetClassName() const override { return "YBPropositionCordon"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // A crew with a riot squad must stand on either side; any other crew
  // applies anywhere. The crew stands on the far side, heading for the
  // near one. None without a far sector.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  int32_t BorderNumber = 0;
  int32_t SectorNumber = 0;
  YBSector* NearSector = nullptr;
  YBSector* FarSector = nullptr;
};

class YBPropositionRout : public YBProposition {
 public:
  static constexpr int32_t kKind = 18;

  explicit YBPropositionRout(int32_t sector = 0, int32_t border = 0) : SectorNumber(sector), BorderNumber(border) {}
  const char* GetClassName() const override { return "YBPropositionRout"; }
  int32_t GetKind() const override { return kKind; }
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override;
  // For a crew with a riot squad in the sector, or a crew heading there:
  // the crew and every other player's crew in the sector end up beyond the
  // border. None when the border has no other side.
  YBSituation* Apply(YBSituation* situation, YBCrew* crew) override;
  std::string GetDescription() const override;

  int32_t SectorNumber = 0;
  int32_t BorderNumber = 0;
};
