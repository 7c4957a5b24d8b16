#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bot/YBIdentifierList.h"
#include "bot/YBObjective.h"

class YBCrew;
class YBMasterMind;
class YBProposition;
class YBSector;
class YBThing;

// The kinds of objective a level gives its computer players. Each says what
// it is about in an identifier list (things, sectors or vehicles), proposes
// work for its player's crews and scores a situation. Scores that average
// over the list count an empty or missing list as 0, never as 0 / 0: a
// score that is no number would spoil every comparison of the search.

// The shared part of the kinds with one list: the list's property, shown
// as " " when missing, and set from text at index 4.
class YBListObjective : public YBObjective {
 public:
  // Frees the list.
  void OnFree() override;
  void GetProperties(YBTextList& names, YBTextList& values) override;
  int32_t SetProperty(int32_t index, const char* text) override;

  virtual bool LoadList(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveList(LumoStream* stream, const LumoProperty* property);
  // The list's property name: "Targets", "Sectors" or "Vehicles".
  virtual const char* GetListName() const = 0;

  // The list's length; 0 for none.
  int32_t GetListLength() const { return List != nullptr ? List->Count() : 0; }
  bool ListHolds(int32_t value) const { return List != nullptr && List->Contains(value); }
  // The list's values; empty for none.
  std::vector<int32_t> GetListValues() const { return List != nullptr ? List->Values : std::vector<int32_t>{}; }
  // The list's values without a copy, for reading while nothing changes
  // the list (every situation the search scores reads them).
  const std::vector<int32_t>& ListValues() const {
    static const std::vector<int32_t> none;
    return List != nullptr ? List->Values : none;
  }

  std::unique_ptr<YBIdentifierList> List;

 protected:
  // sum / n, 0 when n is 0.
  static float Mean(float sum, int32_t count);
  // Appends the proposition and gives it the priority.
  static void Propose(LumoList* list, YBProposition* proposition, float priority);
  // The threat of the other players, and of the objective's player, in a
  // sector.
  float OtherThreat(const YBSituation* situation, int32_t sector) const;
  float OwnThreat(const YBSituation* situation, int32_t sector) const;
  // Whether a crew belongs to another player than the objective's and to
  // a player at all.
  bool IsHostile(const YBCrew* crew) const;
  // The controller's record of a thing, and the sector it stands in; null
  // when the controller knows no such record or no sector for it.
  static YBThing* RecordOf(int32_t id);
  static YBSector* SectorOfRecord(const YBThing* record);
  static YBSector* SectorRecord(int32_t number);
};

// Holding buildings: unowned ones are drunk in, others' wrecked.
class YBObjectiveControl : public YBListObjective {
 public:
  static constexpr int32_t kKind = 5;
  YBObjectiveControl() { DependencyMask = 0; }
  const char* GetClassName() const override { return "YBObjectiveControl"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Targets"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;
};

// Making trouble in sectors: fighting the hostile crews there.
class YBObjectiveTrouble : public YBListObjective {
 public:
  static constexpr int32_t kKind = 7;
  YBObjectiveTrouble() { DependencyMask = 3; }
  const char* GetClassName() const override { return "YBObjectiveTrouble"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;

 private:
  // Whether a crew of the objective's player stands in the sector.
  bool HasOwnCrewIn(const YBSituation* situation, int32_t sector) const;
};

// Partying in sectors: drinking in their pubs and chanting.
class YBObjectiveParty : public YBListObjective {
 public:
  static constexpr int32_t kKind = 8;
  static constexpr int32_t kPubType = 3;
  YBObjectiveParty() { DependencyMask = 4; }
  const char* GetClassName() const override { return "YBObjectiveParty"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;
};

// Getting into things.
class YBObjectiveEnter : public YBListObjective {
 public:
  static constexpr int32_t kKind = 3;
  YBObjectiveEnter() { DependencyMask = 2; }
  const char* GetClassName() const override { return "YBObjectiveEnter"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Targets"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
};

// Patrolling sectors, arresting the criminals met there and checking the
// things that raised an alarm in them. The check list goes with a save in
// the controller's play state (YBMasterMind::SaveAlarms).
class YBObjectivePatrol : public YBListObjective {
 public:
  static constexpr int32_t kKind = 11;
  // The logic's speech message of an alarm about a thing (a building that
  // breaks, the alarm sound in the game).
  static constexpr int32_t kAlarmMessage = 8;
  // The most things the list holds; a new alarm pushes out the oldest.
  static constexpr size_t kMaxChecks = 8;

  YBObjectivePatrol() { DependencyMask = 0x41; }
  const char* GetClassName() const override { return "YBObjectivePatrol"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;

  // An alarm about a thing: every patrol objective of the controller
  // whose sectors hold the thing lists it to check, once.
  static void HearAlarm(YBMasterMind* controller, int32_t thing);
  // A check of the thing is done: no patrol objective lists it any more.
  static void Checked(YBMasterMind* controller, int32_t thing);
  // Whether the thing's alarm is the last one a patrol objective of the
  // player heard and has not seen checked yet.
  static bool IsLatestAlarm(YBMasterMind* controller, int32_t player, int32_t thing);

  std::vector<int32_t> CheckList;
};

// Driving rioters out of sectors into a destination sector.
class YBObjectiveClear : public YBListObjective {
 public:
  static constexpr int32_t kKind = 13;
  YBObjectiveClear() { DependencyMask = 2; }
  const char* GetClassName() const override { return "YBObjectiveClear"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  // "Destination", then "Sectors".
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 4 the destination, 5 the sectors (the route table is built again).
  int32_t SetProperty(int32_t index, const char* text) override;
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;

  virtual void SetDestination(int32_t value) { Destination = value; }
  virtual bool LoadDestination(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveDestination(LumoStream* stream, const LumoProperty* property);
  bool LoadList(LumoStream* stream, const LumoProperty* property) override;

  // For each listed sector, the border through which its rioters are
  // driven toward the destination (-1 for none); built on the first
  // proposal after the list was set, and kept while the list stays.
  void BuildRoutes();
  bool HasRoutes() const { return routesBuilt_; }

  int32_t Destination = 0;
  std::vector<int32_t> Routes;

 private:
  bool routesBuilt_ = false;
};

// Staying out of sectors.
class YBObjectiveAvoid : public YBListObjective {
 public:
  static constexpr int32_t kKind = 16;
  YBObjectiveAvoid() { DependencyMask = 4; }
  const char* GetClassName() const override { return "YBObjectiveAvoid"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  // An empty list: avoiding is scored, never proposed.
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;
};

// Looting the buildings of sectors.
class YBObjectiveMoney : public YBListObjective {
 public:
  static constexpr int32_t kKind = 9;
  // One unit in the last place away from -0.2, in single precision.
  static constexpr float kQuietSectorShift = -0.20000002f;
  YBObjectiveMoney() { DependencyMask = 0x10; }
  const char* GetClassName() const override { return "YBObjectiveMoney"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;
  // The player's money gained in the situation's round (plies of one
  // quarter): the rises from each parent to its child, walking up.
  int64_t GetRoundGain(const YBSituation* situation) const;
};

// Sealing a sector: cordons on its borders, and the crews that came in
// attacked.
class YBObjectiveContain : public YBListObjective {
 public:
  static constexpr int32_t kKind = 10;
  YBObjectiveContain() { DependencyMask = 2; }
  const char* GetClassName() const override { return "YBObjectiveContain"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Units"; }
  // "Sector", then "Units".
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 4 the sector, 5 the units.
  int32_t SetProperty(int32_t index, const char* text) override;
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  // Appends the other players' crews that stand in the sector and head
  // elsewhere, stopping at the first one already listed.
  void UpdateUnits(const YBSituation* situation);

  int32_t Sector = 0;
};

// Defending sectors: guarding the borders toward unlisted sectors and
// fighting the hostile crews.
class YBObjectiveDefend : public YBListObjective {
 public:
  static constexpr int32_t kKind = 2;
  // A crew with this Specials bit is not attacked.
  static constexpr uint32_t kSpareBit = 32;
  YBObjectiveDefend() { DependencyMask = 3; }
  const char* GetClassName() const override { return "YBObjectiveDefend"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;
};

// Guarding things.
class YBObjectiveProtect : public YBListObjective {
 public:
  static constexpr int32_t kKind = 12;
  YBObjectiveProtect() { DependencyMask = 2; }
  const char* GetClassName() const override { return "YBObjectiveProtect"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Targets"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;
};

// Police backup: arrests, and drives to where crime is.
class YBObjectiveBackup : public YBListObjective {
 public:
  static constexpr int32_t kKind = 14;
  YBObjectiveBackup() { DependencyMask = 0; }
  const char* GetClassName() const override { return "YBObjectiveBackup"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Vehicles"; }
  // The Vehicles list always exists after an edit.
  int32_t SetProperty(int32_t index, const char* text) override;
  LumoList* CreatePropositions(YBSituation* situation) override;
};

// Going to sectors (for a doughnut).
class YBObjectiveDonut : public YBListObjective {
 public:
  static constexpr int32_t kKind = 15;
  YBObjectiveDonut() { DependencyMask = 0; }
  const char* GetClassName() const override { return "YBObjectiveDonut"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Sectors"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
};

// Wrecking things.
class YBObjectiveDestroy : public YBListObjective {
 public:
  static constexpr int32_t kKind = 4;
  YBObjectiveDestroy() { DependencyMask = 0; }
  const char* GetClassName() const override { return "YBObjectiveDestroy"; }
  int32_t GetKind() const override { return kKind; }
  const char* GetListName() const override { return "Targets"; }
  LumoList* CreatePropositions(YBSituation* situation) override;
};

// Behaves as the base objective; has no class record, so no stream makes
// one.
class YBObjectiveHassle : public YBObjective {};
