#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/LumoList.h"
#include "base/LumoObject.h"
#include "base/LumoObjects.h"

class LumoFontNode;
class LumoGraphicNode;
class LumoStream;
struct tInputEvent;
class LumoProperty;
class ThingInfo;
class YBBot;
class YBBotList;
class YBBuilding;
class YBContainer;
class YBCommandGroup;
class YBCrewAssignment;
class YBCrew;
class YBCriminal;
class YBIdentifierList;
class YBObjective;
class YBSector;
class YBSituation;
class YBTask;
class YBThing;
class YBUnit;
class YBVehicle;
class YLKnowledgeMap;
class YLPathFinder;
class YLSectors;

// The one controller of every computer player of a game: its knowledge of
// the map and the things, the crew assignments, the objectives, the
// criminal records and the search tree. The constructor makes the new
// controller the current one of the process; freeing it clears that.
class YBMasterMind : public LumoObject {
 public:
  static constexpr int32_t kPlayers = 4;
  // A cell names sectors 0-254; 255 is none.
  static constexpr int32_t kMaxSectors = 255;
  static constexpr int32_t kNoSectorDistance = 1000;
  static constexpr uint16_t kMissingSectorDistance = 65535;
  // Thing identifiers index the records and the criminal records; the
  // logic's thing table never comes near this, so a larger identifier from a
  // damaged stream is refused rather than allocated.
  static constexpr int32_t kMaxThingId = 1 << 20;

  YBMasterMind();
  ~YBMasterMind() override;

  const char* GetClassName() const override { return "YBMasterMind"; }
  void OnFree() override;
  void DoAbortReferenceTo(LumoObject* other) override;

  virtual bool LoadObjectives(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveObjectives(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadCriminals(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveCriminals(LumoStream* stream, const LumoProperty* property);
  // What play needs beyond the objectives and criminals, so that a loaded
  // game plays on as the saved one would have: the call counter (the
  // realisations' phase), the last gas call, the money, the sectors' crime
  // since the last realisation, the crew assignments (their crews'
  // identifiers, players and objective flags, sectors, objectives by
  // index, broken-off loots, tasks by bot and place, units by identifier),
  // each bot's units let go and its tasks' play state (YBTask::SavePlay).
  // Loading only reads it: RestorePlay applies it once the logic has told
  // of every thing. A task's record whose section lengths do not add up
  // refuses the load whole (YBPlayFields::HoldsTogether).
  virtual bool LoadPlay(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePlay(LumoStream* stream, const LumoProperty* property);
  // The command groups of the started tasks: which group last ordered each
  // unit, and each group's members in order (a group by its bot, its task's
  // place and its place in the task's started state), so that a loaded
  // game's tasks, started again, hold their units and orders as they did;
  // RestorePlay applies it.
  virtual bool LoadGroups(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveGroups(LumoStream* stream, const LumoProperty* property);
  // Where the search's round stands: the root's ply and time. A
  // realisation walks the tree from the root's player to the end of its
  // round and the next root goes on from where that walk stopped, so the
  // players take their turns at being realised; a loaded game's first root
  // takes them up where the saved one stood (RestorePlay, then Start).
  virtual bool LoadSearch(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSearch(LumoStream* stream, const LumoProperty* property);
  // The alarms the patrol objectives heard and no officer has checked yet
  // (each objective's check list, by the objective's place in the list):
  // the police's search proposes the checks, and a crew on its way to one
  // keeps to it. RestorePlay gives them back.
  virtual bool LoadAlarms(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveAlarms(LumoStream* stream, const LumoProperty* property);
  // The search tree as it stands, with its open lists (YBSearchSave): a
  // loaded game's next calls expand and realise the very tree the saved
  // one would have, which could not be grown again from what the map shows
  // after the load. RestorePlay gives it back; a record that does not hold
  // together is refused there with a logged error, and the first call
  // makes a tree afresh, as for a save without one.
  virtual bool LoadTree(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTree(LumoStream* stream, const LumoProperty* property);
  // The program objectives' tasks: the numbers they were given (their
  // propositions' keys hold them) and, for each task a bot holds, that
  // bot's player and place in its list. The bot saves the task too, and
  // the load makes two of it; RestorePlay gives the objective the bot's,
  // the one that runs, before it gives back the tree that refers to it.
  virtual bool LoadPrograms(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePrograms(LumoStream* stream, const LumoProperty* property);
  // The routes the path finder keeps from recent searches (AppendPathValues
  // each, the cache's slots in order, then the vehicle route): a search
  // answers a cached route for a start anywhere in its first sector, so a
  // loaded game's search weighs the moves the saved one would have.
  // RestorePlay gives them back; a record that does not hold together is
  // refused there with a logged error, and the cache starts empty.
  virtual bool LoadRoutes(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveRoutes(LumoStream* stream, const LumoProperty* property);
  // The debug key handler: key-down events only. Digits build a number;
  // 187 views the child number - 1 and 189 the parent (both reset the
  // number); 192 scores the child at the number again; 220 steps along the
  // best line; 219 and 221 lower and raise the debug level. Answers whether
  // the key was one of these.
  virtual bool OnKey(const tInputEvent* event, bool keyDown);

  // The current controller; null when none.
  static YBMasterMind* GetCurrent();
  // Makes this controller the current one again, as after a load that made
  // another controller meanwhile.
  void MakeCurrent();

  // ---- Knowledge ----

  // The map arrives: sectors, path finder, distance table and empty thing
  // records; every record, crew assignment and the search tree made before
  // are released. Its sector map becomes this build's current one (none
  // for no map); the old map is no longer current.
  void SetMap(YLKnowledgeMap* map);
  // Makes the knowledge record of a thing the logic made; a record the
  // identifier had is released first.
  YBThing* AddThing(ThingInfo* info);
  // Puts a unit into a crew assignment.
  void AddUnit(YBUnit* unit);
  // Makes one crew assignment of the listed units for an objective (or none).
  YBCrewAssignment* AddAssigment(const YBIdentifierList* list, YBObjective* objective);
  // Adds crime to a unit's criminal record, made when missing.
  YBCriminal* AddCriminal(YBUnit* unit, float amount);
  // The criminal record of a thing identifier; null when none.
  YBCriminal* GetCriminal(int32_t id) const;

  // One step of the computer players: the first step (or the first after a
  // map event) starts the search, every 16th realises it, and each call
  // expands at most two situations per player. Answers true.
  bool Compute();
  // Makes the root from the crew assignments and scores it.
  void Start();
  // Applies the play state that the load of a save read, in place of the
  // crew assignments that the things' arrival made; nothing when there is
  // none. The game calls it once the loaded logic has told the controller
  // of the map and every thing; the first Compute calls it otherwise.
  void RestorePlay();
  bool HasPendingPlay() const { return PendingPlay != nullptr; }
  // The realisation alone: crew assignments, tree interpretation, tree
  // recreation and removal of idle tasks. Answers true.
  bool Realize();
  // Over the situation's crews of the player, the share whose crew
  // assignment stands in the crew's sector; 1.0 without such crews.
  float GetAssignmentShare(int32_t player, const YBSituation* situation) const;

  // ---- Debug display ----

  // "Situations: made-freed=alive Crews: ... Memory ...".
  std::string GetDebugLine() const;
  // Writes the controller's line in white at (x, y) with the font, then lets
  // the viewed situation draw itself below it.
  void DebugDraw(LumoGraphicNode* graphic, LumoFontNode* font, int32_t x, int32_t y, float scale);
  YBSituation* GetViewedSituation() const { return ViewedSituation; }
  int32_t GetDebugLevel() const { return DebugLevel; }

  // ---- Lookups ----

  YBThing* GetThing(int32_t id) const;
  YBUnit* GetUnit(int32_t id) const;
  YBBuilding* GetBuilding(int32_t id) const;
  YBContainer* GetContainer(int32_t id) const;
  YBVehicle* GetVehicle(int32_t id) const;
  int32_t GetThingRecordCount() const { return static_cast<int32_t>(Things.size()); }
  // The first container record whose container lists the thing.
  YBContainer* GetContainerOf(const YBThing* record) const;
  // Where a unit is on the map: the logic keeps a unit inside a building
  // or vehicle off the map, so such a unit is where its container is (a
  // building's entrance).
  std::pair<int32_t, int32_t> GetPlace(const YBUnit* unit) const;
  // The unit standing on a cell; null for none.
  YBUnit* GetUnitAt(int32_t x, int32_t y) const;
  YBSector* GetSector(int32_t index) const;
  int32_t GetSectorCount() const { return static_cast<int32_t>(Sectors.size()); }
  // The sector of a map position; null when the cell has none.
  YBSector* GetSectorAt(int32_t x, int32_t y) const;
  // The sector whose centre is nearest (squared distance, the first of
  // equal ones); null without sectors.
  YBSector* GetSectorNearestCentre(int32_t x, int32_t y) const;
  // The sector of a position, else the one whose centre is nearest.
  YBSector* GetNearestSector(int32_t x, int32_t y) const;
  // The sector of a record's GetX, GetY, and that sector's identifier (0
  // when none).
  YBSector* GetSector(const YBThing* record) const;
  int32_t GetSectorID(const YBThing* record) const;
  YBCrewAssignment* FindAssignment(int32_t crewId) const;
  YBCrewAssignment* GetAssignment(int32_t index) const;
  int32_t GetAssignmentCount() const { return static_cast<int32_t>(Assignments.size()); }
  int32_t IndexOfAssignment(const YBCrewAssignment* assignment) const;
  // Removes (and destroys) a crew assignment.
  void RemoveAssignment(YBCrewAssignment* assignment);
  // The bot playing a player index; null when none.
  YBBot* GetBot(int32_t player) const;
  // The crew identifier a new crew takes: one more than the largest held by
  // an assignment's crew or a crew of the root.
  uint32_t NextCrewID() const;

  // A route from a map position to a sector, one sector per step of the
  // path; null when the position lies in the target sector already, or
  // there is no path finder or no path. The caller owns the collection,
  // which does not own its sectors.
  std::unique_ptr<LumoObjects, tObjectDestroyer> FindRoute(int32_t x, int32_t y, const YBSector* target,
                                                           bool vehicle);
  // The same route appended to a list of the caller's (the search asks for
  // thousands a frame); false where FindRoute answers null.
  bool AppendRoute(int32_t x, int32_t y, const YBSector* target, bool vehicle, std::vector<YBSector*>& route);

  // The distance of two sector centres; 1000 for an identifier that names
  // no sector of the table (255, negative, at or past the count). A missing
  // sector's entry reads as -1.
  int32_t GetSectorDistance(int32_t a, int32_t b) const;
  float GetSectorCloseness(int32_t a, int32_t b) const;
  // The might of the listed units; 0 for no list.
  float GetMight(const YBIdentifierList* list) const;

  // The two halves of the logic's objective-value event.
  void SetObjectiveValue(int32_t objectiveId, int32_t code, const char* text);
  void SetGlobalValue(int32_t code, int32_t player, const char* text);

  // The next number of a program task, 1, 2, ... in the order the tasks are
  // made or loaded; a program proposition's key holds it, so keys are the
  // same in every run and after every load of a save.
  uint32_t NumberProgramTask() { return ++ProgramTaskCount; }
  // Gives the tasks of every program objective the bot of its player.
  void BindProgramTasks();

  // Used by the police task.
  void AddSectorCrime(YBSector* sector, float amount);
  static void MarkNode(LumoNode* node);

  // The bots; held by reference.
  void SetBots(YBBotList* bots);
  YBBotList* GetBots() const { return Bots; }
  YLKnowledgeMap* GetMap() const { return Map; }
  int32_t GetCallCounter() const { return CallCounter; }
  int32_t GetComputeTime() const { return ComputeTime; }
  float GetMapDiagonal() const { return MapDiagonal; }
  int32_t GetMoney(int32_t player) const;
  void SetMoney(int32_t player, int32_t value);
  YBThing* GetPoliceBase() const { return PoliceBase; }
  YLPathFinder* GetPathFinder() const { return PathFinder.get(); }
  const std::vector<uint16_t>& GetDistanceTable() const { return Distances; }
  LumoList* GetObjectives() const { return Objectives.get(); }
  LumoObjects* GetCriminals() const { return Criminals.get(); }
  YBSituation* GetRoot() const { return Root; }
  // Destroys the search tree (and what is left of the replaced one) and
  // empties the open lists; the next Compute starts afresh.
  void ResetSearch();

  // The first unit of an owner outside 0-3 logs once per controller.
  bool HasValidOwner(const YBUnit* unit);

  std::unique_ptr<LumoList, tObjectDestroyer> Objectives;
  std::unique_ptr<LumoObjects, tObjectDestroyer> Criminals;
  std::vector<YBSituation*> OpenLists[kPlayers];
  int32_t CallCounter = 0;
  // The call on which a self-defence task of any of this game's bots last
  // sent a riot squad to gas; shared by them all so that they take turns.
  // Not saved, as the call counter it is compared with.
  int32_t LastGasFrame = 0;
  YLKnowledgeMap* Map = nullptr;
  YLSectors* SectorMap = nullptr;
  // Whether SetMap made SectorMap this build's current sector map (the
  // logic's copy of the navigation is another than this build's).
  bool MadeSectorMapCurrent = false;
  std::vector<YBThing*> Things;  // owned, by thing identifier
  YBBotList* Bots = nullptr;
  YBSituation* Root = nullptr;  // owned
  YBSituation* ViewedSituation = nullptr;
  std::vector<YBSector*> Sectors;               // owned, by sector index
  std::vector<YBCrewAssignment*> Assignments;  // owned
  std::unique_ptr<YLPathFinder> PathFinder;
  int32_t Money[kPlayers] = {};
  YBThing* PoliceBase = nullptr;
  std::vector<uint16_t> Distances;
  float MapDiagonal = 100.0f;
  int32_t ComputeTime = 0;
  // How many situations an open list keeps after this call's search.
  int32_t SearchBudget = 0;
  // What the situation's debug display lists below it: 1 the best line, 2
  // the children.
  int32_t DebugLevel = 0;
  // The number the debug keys build.
  int32_t KeyNumber = 0;
  // Program tasks numbered so far. A load numbers the loaded ones again,
  // then takes the saved numbers and count back (SavePrograms).
  uint32_t ProgramTaskCount = 0;

  // The play state a load read, until RestorePlay applies it.
  struct tSavedPlay {
    std::vector<int32_t> Header;
    std::vector<int32_t> Crime;  // float bits, by sector index
    std::vector<std::vector<int32_t>> Assignments;
    struct tBotPlay {
      int32_t Player = -1;
      std::vector<int32_t> Released;
      std::vector<std::vector<int32_t>> Tasks;
    };
    std::vector<tBotPlay> Bots;
    // Five values a unit, and four a group member: see SaveGroups.
    std::vector<int32_t> Ordered;
    std::vector<int32_t> Members;
    bool HasGroups = false;
    // The root's ply and time: see SaveSearch.
    std::vector<int32_t> Search;
    // Each list an objective's place, then the things of its check list.
    std::vector<std::vector<int32_t>> Alarms;
    bool HasAlarms = false;
    // The search tree's record: see SaveTree.
    std::vector<int32_t> Tree;
    // The program objectives' record: see SavePrograms.
    std::vector<int32_t> Programs;
    // The path finder's routes: see SaveRoutes.
    std::vector<int32_t> Routes;
    bool HasRoutes = false;
  };
  std::unique_ptr<tSavedPlay> PendingPlay;
  // The play a load is reading, made when its first record comes.
  tSavedPlay& Pending();

 private:
  // Stops every task of every bot, so no started state holds a record.
  void StopAllTasks();
  // Takes a record out of every place that holds it and destroys it.
  void ReleaseRecord(YBThing* record);
  // Releases every record, crew assignment and sector.
  void ReleaseKnowledge();
  // This build's current sector map is cleared when SetMap made it the
  // current one and it still is: the map it names is about to go, or has
  // gone.
  void LeaveSectorMap();
  void BuildDistances();
  YBCrewAssignment* NewAssignment(int32_t player, int32_t sector, YBObjective* objective);
  // The realisation's steps.
  void AssignStrayUnits();
  // The first switched-on objective of the unit's owner whose assigned
  // units name it; none when there is no such objective.
  YBObjective* ObjectiveNaming(const YBUnit* unit) const;
  YBSituation* InterpretTree();
  // The line that keeps a police crew on its way to an alarm: the child in
  // which it goes on with the check its task carries out. Null when the
  // crew is not checking, its check is done, or its turn is an arrest or
  // that same check.
  YBSituation* KeepCheck(YBSituation* situation, const YBCrew* crew) const;
  // The line to realise from the situation, given its best line. When the
  // best line's first step turns a crew from its work under way (a move to
  // a sector, a loot of one) to a move or a loot elsewhere, and the crew can
  // go on with it: the line going on with a loot, and with a move when,
  // one ply deep, it scores at least as well.
  // A crew that an answer took off a loot, and that has no other work under
  // way, goes back to it first instead of a move or a loot elsewhere: the
  // line going on with that loot, or else the one moving back there.
  YBSituation* KeepWork(YBSituation* situation, YBSituation* best, int32_t player) const;
  // The sector of the loot the assignment's crew was taken off, when it
  // still holds money and the crew has no work under way (kind 0) or is on
  // its way back there (a move, kind 2, to that sector); -1 otherwise.
  int32_t GoingBackToLoot(const YBCrewAssignment* assignment, int32_t kind, int32_t sector) const;
  void RecreateTree(YBSituation* stopped);
  // The tree a realisation replaced lets go of its tasks at once and is
  // freed over the calls up to the next realisation, a slice each, instead
  // of all in the realising call.
  void RetireTree(YBSituation* old);
  // Frees up to that many situations of the replaced tree (all for a
  // negative count), children before parents, the last first.
  void FreeRetired(int64_t count);
  void RemoveIdleTasks();
  // Calls visit for each task of each bot; visit may remove the task.
  void VisitTasks(const std::function<void(YBBot& bot, YBTask& task)>& visit);
  // Ends each gang's answer to an attack that has no attacker left within
  // its crew's reach (all down, gone inside, or far off), or that is
  // fought out (no blow on either side), so that its units go back to the
  // crew's objective. An answer is no crew's task, so
  // no realisation would otherwise ask it again.
  void EndSpentAnswers();
  // Each crew's running task takes in the crew's units that have come free
  // since it took the crew (an officer back from bringing a prisoner in, a
  // stray joined to the crew), at every realisation: a realisation that
  // does not move the crew would otherwise leave them without work until
  // the plan next changes the crew's task.
  void TakeInFreedUnits();
  // Takes each thing a check has looked at off the patrols' lists, first
  // in every call. Here and not in the check's IsFinished: whoever asked
  // that first would decide when the list changes, and a watcher asking
  // between frames would change what the search proposes.
  void ClearLookedChecks();
  // Hands the task of the crew's proposition to its assignment and bot.
  void RealiseProposition(YBCrew* crew);
  // Merges later assignments of the same kind into the one at index.
  void MergeAssignments(size_t index);
  // Units of the player (every player for -1) that SetGlobalValue marks.
  void MarkCriminal(YBUnit* unit);

  // The tasks that were started when the game was saved start again, their
  // orders not sent (the units carry them out already); their groups take
  // back their members, and each unit is held by the group that ordered it.
  void RestoreStartedTasks(const tSavedPlay& play);
  // A group of a task's started state; null when there is none.
  YBCommandGroup* GroupAt(int32_t player, int32_t task, int32_t slot) const;
  // The task of a bot at a place of its list; null when none.
  YBTask* TaskAt(int32_t player, int32_t index) const;
  // The saved tree takes the place of a first root made afresh, once the
  // rest of the play state is back; nothing for a save without one.
  void RestoreTree(const tSavedPlay& play);
  // The saved routes take the place of the path finder's; nothing for a
  // save without them.
  void RestoreRoutes(const tSavedPlay& play);
  // Whether a program objectives' record has its form: every count and
  // value in range (the objectives and bots are checked at the restore).
  static bool ProgramsHoldTogether(const std::vector<int32_t>& values);
  // The saved numbers, and the bots' tasks in the place of the objectives'
  // copies; a record that does not fit the loaded objectives and bots is
  // refused with a logged error, and the load's copies stay.
  void RestorePrograms(const std::vector<int32_t>& values);
  // A restored game's first root keeps the crew assignments as saved: an
  // update there would drop strays before the realisation that drops them.
  bool restoredPlay_ = false;
  // The ply and time that restored game's first root takes; none (-1) for
  // a save without them, whose first root starts at ply 0.
  int32_t restoredPly_ = -1;
  int32_t restoredTime_ = 0;
  bool loggedBadOwner_ = false;
  // The replaced tree's next situation to free from (its last leaf below
  // is freed first); null when it is gone. And the situations each call
  // frees.
  YBSituation* retiredNext_ = nullptr;
  int64_t retiredSlice_ = 0;
};
