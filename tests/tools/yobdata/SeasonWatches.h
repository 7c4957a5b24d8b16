#pragma once

// What the season run counts as the level plays: the rivals' stands and
// hits, the computer players' orders on their way to the comms gate, the
// police's nearness to looted buildings, and the counts a level's run
// hands to its checks and its report.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SeasonTables.h"

class COrderPackage;
class PsychicPlanItem;
class YBBotList;
class YBMasterMind;
class YBUnit;

namespace season_testing {

// How the rival gangs play on after a fight, seen each frame: the longest
// a rival (not a supporter, who follows its leader) stood in an attack
// task with no attack step of its own, the longest one stood on one cell
// while free, lying there or not, and on its feet, and the unit-frames
// each side spent on an attack step against a unit lying knocked out. A
// unit knocked out lies where it fell until it comes to (about 500
// frames), which no computer player shortens: the count on its feet says
// how long a rival stood there while its player could move it. A rival
// on its way to an attack's target has no attack step either: the count
// still in an attack takes only the frames it spent on one cell.
enum HittingSide : size_t { kHitByHuman, kHitByRival, kHitByPolice, kHittingSides };
struct RivalWatch {
  std::map<int32_t, int32_t> standingSince;
  std::map<int32_t, std::pair<int32_t, int32_t>> cell;
  std::map<int32_t, int32_t> onCellSince;
  std::map<int32_t, int32_t> onFeetOnCellSince;
  std::map<int32_t, int32_t> stillInAttackSince;
  // The units in an attack task on some frame of their present stand on
  // one cell on their feet.
  std::set<int32_t> attackedInStand;
  int32_t longestUnderAttack = 0;
  int32_t longestUnderAttackUnit = 0;
  int32_t longestStillInAttack = 0;
  int32_t longestStillInAttackUnit = 0;
  // On its feet on one cell, in an attack task on any frame of the stand,
  // whatever its step: blows at a target that does not fall, or at one
  // lying, and a stand before an attack was taken up or after it was
  // left, included.
  int32_t longestOnCellInAttack = 0;
  int32_t longestOnCellInAttackUnit = 0;
  int32_t longestOnCell = 0;
  int32_t longestOnCellUnit = 0;
  int32_t longestOnFeetOnCell = 0;
  int32_t longestOnFeetOnCellUnit = 0;
  std::array<int32_t, kHittingSides> lyingHits{};
  std::array<int32_t, kHittingSides> deadHits{};
  // Of them, the hits on a unit already dead when the frame before was
  // seen: a computer player has had its run since the fall to stop them.
  std::array<int32_t, kHittingSides> deadHitsAfterFall{};
  std::map<int32_t, int32_t> deadSince;

  static bool IsAttackStep(const PsychicPlanItem* move);
  static bool IsLying(const YBUnit* unit);
  static bool IsDead(const YBUnit* unit);
  // The units of the gangs' attack tasks.
  static std::set<int32_t> InAttacks(const YBBotList* bots,
                                     const std::function<bool(int32_t)>& isGang);
  static void Lengthen(std::map<int32_t, int32_t>& since, int32_t id, int32_t frame, bool on,
                       int32_t& longest, int32_t& longestUnit);
  void See(YBMasterMind& controller, const YBBotList* bots, int32_t frame,
           const std::function<bool(int32_t)>& isGang,
           const std::function<bool(int32_t)>& isPolice);
};

struct Counts {
  // The frames played: all asked for, or up to the frame the level ended.
  int32_t framesPlayed = 0;
  bool ended = false;
  int32_t loots = 0;
  int32_t arrests = 0;
  int32_t fights = 0;
  int32_t objectiveTasksFinished = 0;
  int32_t longestIdle = 0;
  int32_t longestIdleUnit = 0;
  // The frame each kind of goal was first met, -1 for none.
  std::array<int32_t, kSeasonGoalKinds> first{-1, -1, -1, -1};
  // The looted buildings; the longest the police took from such a
  // building's alarm (it breaks) to an officer in its sector, -1 when they
  // reached none; the looted buildings whose sector no officer reached
  // after the alarm.
  int32_t lootedBuildings = 0;
  // The looted buildings by their kind.
  std::map<std::string, int32_t> lootedKinds;
  int32_t policeSlowest = -1;
  int32_t policeNeverCame = 0;
  // Computer units destroyed inside a building as it broke open, while
  // their own side had it as the target of a move.
  int32_t deathsInOwnBreak = 0;
  // The most times one crew's moves switched between the same two sectors.
  int32_t mostSwitches = 0;
  // The counts above and below as they stood after kCountedBoundFrames.
  int32_t mostSwitchesBounded = 0;
  int32_t ordersRepeatedBounded = 0;
  int32_t longestOnCellInAttackBounded = 0;
  // Player 1's leaders as the last frame played left them: id, hit points
  // and whether in custody, as text.
  std::string humanLeaders;
  // Reported only: tasks that replaced their crew's task with the same
  // text for the same units. A task taken up again after its units
  // answered an attack, or chosen again once it had finished, counts too.
  int32_t tasksMadeAgain = 0;
  // Orders sent (not queued) while every selected unit already carried out
  // that step.
  int32_t ordersResent = 0;
  // The same order to the same units within kRepeatWindow frames.
  int32_t ordersRepeated = 0;
  // Over the looted buildings: the farthest the nearest officer stayed from
  // one within kPoliceNearWindow frames of its alarm (cells, -1 for none
  // judged), and how many no officer came within kPoliceNearCells of.
  int32_t policeFarthest = -1;
  int32_t policeNeverNear = 0;
  // Over every fall of a building's money: the longest until an officer
  // came within kPoliceNearCells, and the falls none came that near within
  // kPoliceNearWindow frames; and the same within the first
  // kCountedBoundFrames.
  int32_t moneyFalls = 0;
  int32_t moneyFallSlowest = -1;
  int32_t moneyFallsLate = 0;
  int32_t moneyFallSlowestBounded = -1;
  int32_t moneyFallsLateBounded = 0;
  RivalWatch rivals;
  // The rivals in each kRivalWindow-frame window: the most of them free at
  // once, and the objective tasks their crews took up; and the police: the
  // officers alive and free, and of them on their feet, on the window's
  // last frame (-1 while the window is not played to its end), and the
  // arrests made within it.
  struct RivalWindow {
    int32_t mostFree = 0;
    int32_t objectiveTasks = 0;
    int32_t officersAlive = -1;
    int32_t officersOnFeet = -1;
    int32_t arrests = 0;
  };
  std::vector<RivalWindow> rivalWindows;
  // The most switches of one officer between a self-defence's flee and
  // attack groups within kFleeFightWindow frames, and the officer.
  int32_t mostFleeFightSwitches = 0;
  int32_t mostFleeFightUnit = 0;
  // Orders (not selections) sent while a unit in custody was selected.
  int32_t ordersToCustody = 0;
  // What the computer players' units did each frame, and the logic's state
  // every kStateHashEvery frames.
  std::vector<uint64_t> fingerprints;
  // The logic's state alone, every kStateHashEvery frames.
  std::vector<uint64_t> stateHashes;
};

// What a computer player's orders do on their way to the comms gate: its
// selection, as its own selection orders make it, and the unit orders sent
// while the units already carry out the step they ask for. A leave sent
// to units already leaving, with the order to follow it queued right
// behind, is no repeat: it is how a group swaps what the units do once
// outside, and counts only when no queued order follows it.
struct OrderWatch {
  std::map<int32_t, std::set<int32_t>> selections;
  int32_t resent = 0;
  // The player whose last order would count as sent again unless a queued
  // one follows it (-1 none).
  int32_t resentUnlessFollowed = -1;
  // Whether a unit is in custody, and the orders that went to one.
  std::function<bool(int32_t)> inCustody;
  int32_t toCustody = 0;

  void Sent(const COrderPackage& package);
  // The count with the last order judged.
  int32_t Resent() const { return resent + (resentUnlessFollowed >= 0 ? 1 : 0); }
};

// The orders sent again within kRepeatWindow frames, by the plainest
// reading (see there).
struct RepeatWatch {
  // The logic frame each order last went to each selection.
  std::map<std::pair<std::vector<uint8_t>, std::set<int32_t>>, uint32_t> lastSent;
  int32_t repeated = 0;

  // After the order watch has taken in the package's change of selection.
  void Sent(const COrderPackage& package, const OrderWatch& orders, uint32_t time);
};

// How near the police come to a looted building after its alarm (see
// kPoliceNearWindow).
struct PoliceNearWatch {
  // Each alarmed building's alarm frame and the nearest squared distance
  // (cells) an officer stood from its entrance within the window.
  std::map<int32_t, std::pair<int32_t, int64_t>> nearest;

  void See(int32_t frame, const std::map<int32_t, std::pair<int32_t, int32_t>>& alarms,
           YBMasterMind& controller, const std::function<bool(int32_t)>& isOfficer);

  // Over the looted buildings whose window has closed by the frames played
  // or that an officer came near: the farthest the nearest officer stayed
  // (cells, rounded up; -1 for none judged), and how many no officer came
  // near.
  void Judge(const std::set<int32_t>& looted, int32_t framesPlayed, int32_t& farthest,
             int32_t& neverNear) const;
};

// How soon an officer comes within kPoliceNearCells of a building after
// each fall of its money (a loot, the first or one of those that follow as
// its money comes back): the frame of each fall and of the first officer
// that near after it (-1 none yet).
struct MoneyFallWatch {
  struct Fall {
    int32_t building = 0;
    int32_t frame = 0;
    int32_t reached = -1;
  };
  std::vector<Fall> falls;

  void Fell(int32_t building, int32_t frame) { falls.push_back({building, frame, -1}); }
  void See(int32_t frame, YBMasterMind& controller, const std::function<bool(int32_t)>& isOfficer);
  // Over the falls: the longest to the first officer near (a fall no
  // officer reached counts up to the frames played), and the falls not
  // reached within kPoliceNearWindow frames.
  void Judge(int32_t framesPlayed, int32_t& slowest, int32_t& late) const;
};

// A building's record as the frame left it.
struct BuildingSeen {
  int32_t money = 0;
  bool normal = true;
  bool wrecked = false;
  std::vector<int32_t> inside;
};

// What a crew's task was when last seen.
struct CrewTaskSeen {
  uint32_t joinNumber = 0;
  std::string text;
  int32_t moveSector = -1;
};

}  // namespace season_testing
