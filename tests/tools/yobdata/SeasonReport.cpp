// What a season level's run counted, printed and kept as test properties.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SeasonChecks.h"
#include "SeasonTables.h"

namespace season_testing {

// Prints the run's counts as plain lines on standard output, each starting with the level's name,
// then records them with the test as named properties; it only reports and fails nothing, leaving
// the bounds to the Check functions that take the same run.
void ReportSeasonRun(const SeasonRunSeen& run) {
  const std::string& name = run.level;
  const Counts& counts = run.counts;
  // Null for a level the endings table does not name; it is used here only to add the reason to an
  // early end.
  const SeasonEnding* ending = EndingOf(name);
  // "over 5,000 frames" only when the level was played that long.
  std::string length = "over " + std::to_string(counts.framesPlayed) + " frames";
  // Play sets ended when the engine left the level, with framesPlayed then the frame it ended on.
  // With an ending named, this reads "ended at frame 3210 by design (reason)"; without one, just
  // "ended at frame 3210", which CheckMannersAndGoals counts as a failure.
  if (counts.ended) {
    length = "ended at frame " + std::to_string(counts.framesPlayed) +
             (ending != nullptr ? std::string(" by design (") + ending->why + ")" : std::string());
  }
  // Play writes each first[] entry on the first frame its count turns positive and only while it
  // is still below zero, so a negative value here means that goal was never reached during the
  // run.
  std::printf(
      "%s %s: loots %d, arrests %d, fights %d, objective tasks finished %d, longest idle %d (unit "
      "%d);"
      " first at %d, %d, %d, %d\n",
      name.c_str(), length.c_str(), counts.loots, counts.arrests, counts.fights,
      counts.objectiveTasksFinished, counts.longestIdle, counts.longestIdleUnit,
      counts.first[kGoalLoot], counts.first[kGoalArrest], counts.first[kGoalFight],
      counts.first[kGoalObjectiveTask]);
  std::printf(
      "%s manners: buildings looted %d, police slowest after an alarm %d, never came %d; deaths in "
      "their own"
      " side's break %d; most switches between two sectors %d; tasks made again %d; orders sent "
      "again %d\n",
      name.c_str(), counts.lootedBuildings, counts.policeSlowest, counts.policeNeverCame,
      counts.deathsInOwnBreak, counts.mostSwitches, counts.tasksMadeAgain, counts.ordersResent);
  // Filled frame by frame in Play through RivalWatch::See, so its longest stands and hit counts
  // cover every frame played.
  const RivalWatch& rivals = counts.rivals;
  std::printf(
      "%s after fights: longest stand under an attack %d (unit %d), of it on one cell %d (unit %d), "
      "longest on one cell %d (unit "
      "%d), on its feet %d (unit %d);"
      " hits on lying units by the human side %d, the rivals %d, the police %d\n",
      name.c_str(), rivals.longestUnderAttack, rivals.longestUnderAttackUnit,
      rivals.longestStillInAttack, rivals.longestStillInAttackUnit, rivals.longestOnCell,
      rivals.longestOnCellUnit, rivals.longestOnFeetOnCell, rivals.longestOnFeetOnCellUnit,
      rivals.lyingHits[kHitByHuman], rivals.lyingHits[kHitByRival], rivals.lyingHits[kHitByPolice]);
  // The kinds come from KindsOf over the looted building ids, counted per building kind.
  std::printf("%s looted kinds: %s\n", name.c_str(), KindsText(counts.lootedKinds).c_str());
  // policeFarthest and policeNeverNear are judged once, after the last frame, over the looted
  // buildings only.
  std::printf(
      "%s police and repeats: farthest the nearest officer stayed from a looted building within %d "
      "frames"
      " of its alarm %d cells, buildings no officer came within %d cells of %d; the same order to "
      "the same"
      " units within %d frames %d\n",
      name.c_str(), kPoliceNearWindow, counts.policeFarthest, kPoliceNearCells,
      counts.policeNeverNear, kRepeatWindow, counts.ordersRepeated);
  // One "mostFree/objectiveTasks" pair per window of kRivalWindow frames, joined by spaces; two
  // windows with 3 rivals free and 2 tasks, then 4 and 0, print as "3/2 4/0". Play grows
  // rivalWindows on a window's first frame, so the last pair may come from a window cut short.
  std::string windows;
  for (const Counts::RivalWindow& window : counts.rivalWindows) {
    windows += (windows.empty() ? "" : " ") + std::to_string(window.mostFree) + "/" +
               std::to_string(window.objectiveTasks);
  }
  // The bounded values are copied on every frame below kCountedBoundFrames, so they keep what the
  // last frame under that bound saw.
  std::printf(
      "%s within the first %d frames: most switches between two sectors %d, the same order to the "
      "same units"
      " within %d frames %d\n",
      name.c_str(), kCountedBoundFrames, counts.mostSwitchesBounded, kRepeatWindow,
      counts.ordersRepeatedBounded);
  std::printf(
      "%s rivals by %d-frame window (most free / objective tasks taken up): %s; most switches of "
      "an officer"
      " between fleeing and fighting within %d frames %d (unit %d); orders to units in custody "
      "%d\n",
      name.c_str(), kRivalWindow, windows.c_str(), kFleeFightWindow, counts.mostFleeFightSwitches,
      counts.mostFleeFightUnit, counts.ordersToCustody);
  // Play writes officersAlive and officersOnFeet only on a window's last frame, while arrests grow
  // during the window, so a window cut short shows its initial officer values beside the arrests
  // it did see.
  std::string police;
  for (const Counts::RivalWindow& window : counts.rivalWindows) {
    police += (police.empty() ? "" : " ") + std::to_string(window.officersAlive) + "/" +
              std::to_string(window.officersOnFeet) + "/" + std::to_string(window.arrests);
  }
  // Same windows as the rival string above, in the same order, so the nth group here and there
  // covers the same frames.
  std::printf(
      "%s police by %d-frame window (officers alive / on their feet at its end, -1 for a window "
      "not played to its end / arrests in it): %s; hits on dead units by the human side %d, the "
      "rivals %d, the police %d\n",
      name.c_str(), kRivalWindow, police.c_str(), rivals.deadHits[kHitByHuman],
      rivals.deadHits[kHitByRival], rivals.deadHits[kHitByPolice]);
  // This stand is counted on any frame of an attack task, whatever step the task is on, which
  // separates it from the stand under attack printed earlier.
  std::printf(
      "%s in attacks: longest a rival stood on one cell on its feet in an attack task, whatever "
      "its step, %d (unit %d), within the first %d frames %d\n",
      name.c_str(), rivals.longestOnCellInAttack, rivals.longestOnCellInAttackUnit,
      kCountedBoundFrames, counts.longestOnCellInAttackBounded);
  // The bounded pair was judged inside Play as frame+1 for each frame below kCountedBoundFrames,
  // and the unbounded pair at the end of the run over framesPlayed.
  std::printf(
      "%s money falls: %d; the longest from a fall of a building's money to an officer within %d "
      "cells of it %d, falls not reached so within %d frames %d; within the first %d frames %d "
      "and %d\n",
      name.c_str(), counts.moneyFalls, kPoliceNearCells, counts.moneyFallSlowest, kPoliceNearWindow,
      counts.moneyFallsLate, kCountedBoundFrames, counts.moneyFallSlowestBounded,
      counts.moneyFallsLateBounded);
  ::testing::Test::RecordProperty("longest_on_one_cell_in_attack", rivals.longestOnCellInAttack);
  ::testing::Test::RecordProperty("money_fall_slowest_officer", counts.moneyFallSlowest);
  ::testing::Test::RecordProperty("money_falls_reached_late", counts.moneyFallsLate);
  // The leaders string is built after the last frame from the hit points and custody each of
  // player 1's leader units had when last seen, joined as "id hp N in custody", with the custody
  // part only when it applies. The properties recorded below repeat these values and strings under
  // fixed keys. hits_on_dead_units is the sum over all three sides that CheckRivalsStayAndMove
  // bounds.
  std::printf(
      "%s hits on units dead since an earlier frame by the human side %d, the rivals %d, the "
      "police %d; player 1's leaders as last seen: %s\n",
      name.c_str(), rivals.deadHitsAfterFall[kHitByHuman], rivals.deadHitsAfterFall[kHitByRival],
      rivals.deadHitsAfterFall[kHitByPolice], counts.humanLeaders.c_str());
  ::testing::Test::RecordProperty("police_windows", police);
  ::testing::Test::RecordProperty("hits_on_dead_units",
                                  rivals.deadHits[kHitByHuman] + rivals.deadHits[kHitByRival] +
                                      rivals.deadHits[kHitByPolice]);
  ::testing::Test::RecordProperty("rival_windows", windows);
  ::testing::Test::RecordProperty("most_flee_fight_switches", counts.mostFleeFightSwitches);
  ::testing::Test::RecordProperty("orders_to_units_in_custody", counts.ordersToCustody);
  ::testing::Test::RecordProperty("police_farthest_from_looted", counts.policeFarthest);
  ::testing::Test::RecordProperty("police_never_near_looted", counts.policeNeverNear);
  ::testing::Test::RecordProperty("orders_repeated_within_window", counts.ordersRepeated);
  ::testing::Test::RecordProperty("frames_played", counts.framesPlayed);
  ::testing::Test::RecordProperty("loots", counts.loots);
  ::testing::Test::RecordProperty("arrests", counts.arrests);
  ::testing::Test::RecordProperty("fights", counts.fights);
  ::testing::Test::RecordProperty("objective_tasks_finished", counts.objectiveTasksFinished);
  ::testing::Test::RecordProperty("longest_idle", counts.longestIdle);
  ::testing::Test::RecordProperty("looted_buildings", counts.lootedBuildings);
  ::testing::Test::RecordProperty("police_slowest_after_alarm", counts.policeSlowest);
  ::testing::Test::RecordProperty("police_never_came", counts.policeNeverCame);
  ::testing::Test::RecordProperty("deaths_in_own_break", counts.deathsInOwnBreak);
  ::testing::Test::RecordProperty("most_switches_between_two_sectors", counts.mostSwitches);
  ::testing::Test::RecordProperty("tasks_made_again", counts.tasksMadeAgain);
  ::testing::Test::RecordProperty("orders_sent_again", counts.ordersResent);
  ::testing::Test::RecordProperty("longest_stand_under_attack", rivals.longestUnderAttack);
  ::testing::Test::RecordProperty("longest_stand_in_attack_on_one_cell", rivals.longestStillInAttack);
  ::testing::Test::RecordProperty("longest_stand_on_one_cell", rivals.longestOnCell);
  ::testing::Test::RecordProperty("longest_stand_on_one_cell_on_feet", rivals.longestOnFeetOnCell);
  ::testing::Test::RecordProperty("rival_hits_on_lying_units", rivals.lyingHits[kHitByRival]);
}

}  // namespace season_testing
