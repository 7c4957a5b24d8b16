#pragma once

#include <string>
#include <vector>

#include "tools/yobdata/LevelBuilder.h"

// The sample levels the data tool writes: the season's eleven levels,
// "level/Level1.lmp" (the training level) to "level/Level11.lmp", and
// "mplevel/mplevel0.lmp" for network games. Each is a town of 48 x 24 tiles
// with streets, blocks of buildings, the player's gang and leader, a rival
// gang, the police, civilians, vehicles, obstacles, and a win and a lose
// condition as level triggers. Some carry the logic's level scripts too:
// Level1 a second leader who arrives in the pub and walks out, hard-core
// lads to recruit there and a pile of bricks for its tutorial; Level2 the players' bus
// (thing 437), whose game over decides the loss there; Level3 a car that
// wins the level once the leader and a fan sit in it; Level4 and Level11 a
// money objective the rival gang is set on early in the game; Level5 a
// getaway car (thing 354) that wins the level once the leader sits in it;
// Level6 a tram that brings player 1 two fans; Level7 the ticket man, who
// turns up for player 4; Level8 a rival gang of four leaders and the game
// over that watches them; Level9 a time limit, when the best score wins.
//
// On every season level the rival gang (player 2) and the police (player 3)
// play from the start: each holds an objective, off in the controller's
// record, that the level's "objective" actions give its targets and switch
// on early in the game (on the training level as early after the tutorial
// releases its parked triggers: at the statistics lesson, or when its
// script ends before that); the police's first officer also guards his
// street through a "bot task" action. Every level stops the highway's
// traffic at its second frame, the training level too, whose script has
// then just begun: its lanes run across these small maps where no road is.
// Some levels carry the logic's other endings: Level7 the survival ending,
// Level4 the score limit, Level5 and Level8 money-making pubs. The network
// level carries none of the season's win and lose conditions: a network
// game's contest comes from the lobby's settings.
namespace levels {

// The folders of the data folder the levels live in.
constexpr const char* kLevelFolder = "level";
constexpr const char* kNetworkLevelFolder = "mplevel";

// The thing ids of every sample level's opening things, made first and in
// this order.
enum SampleId : int32_t {
  kPubId = 1,
  kShopId,
  kSecondShopId,
  kHomeId,
  kWeaponShopId,
  kDopeHouseId,
  kGirlsClubId,
  kHotelId,
  kBankId,
  kPoliceStationId,
  kShackId,
  kToiletId,
  kTreeId,
  kLampId,
  kCrateId,  // the object the training level has trashed
  kCarId,
  kGolfId,
  kLeaderId,  // player 1's leader; the gang follows
  kFirstGangId,
  kGangSize = 5,
  kRivalLeaderId = kFirstGangId + kGangSize,
  kFirstRivalId,
  kRivalSize = 3,
  kFirstPoliceId = kFirstRivalId + kRivalSize,
  kPoliceSize = 2,
  kGrannyId = kFirstPoliceId + kPoliceSize,
  kBakerId,
  kFirstLevelThingId,  // the things of each level's own come from here
  // The car a level parks for its gang to get into, when it has one.
  kParkedCarId = kFirstLevelThingId,
  // The tram of the level that has one.
  kTramId = kFirstLevelThingId,
  // The training level's third shop, for the second shop's lesson once the
  // first has been looted.
  kThirdShopId = kFirstLevelThingId,
  // The training level's pile of bricks, for its lessons of bricks thrown
  // and a turret built.
  kBrickPileId,
  // The training level's lamp by the pile, for the lesson of bricks thrown:
  // the lamp of the first lessons may lie broken by then.
  kPileLampId,
};

// The keyword of the training level's pile of bricks, and its place: that
// many cells below the middle of the gang's square. The cells around it
// have bricks to pick up.
constexpr const char* kBrickPileKeyword = "Brick01-Pile";
constexpr int32_t kBrickPileBelow = 5;
// The unit types of the hard-core lads the training level's pub has to
// recruit early on, one of each: the tutorial has one bought, and every
// face the pub's page shows is one a new player may pick.
constexpr int32_t kTrainingRecruitTypes[] = {1, 2, 12, 7, 9};

// The building table the data tool writes beside the levels, which the
// logic reads where it builds its table ("config.txt", the name the logic
// opens) and which every sample level carries in its logic state.
constexpr const char* kBuildingTableFile = "config.txt";
const std::vector<YLConfig::BuildingRow>& SampleBuildingTable();
// The money the table gives a building of that keyword (1 for one the table
// does not list), as the logic finds it.
int32_t SampleBuildingMoney(const std::string& keyword);

// The frame at which the tram pulls in.
constexpr int32_t kTramArrival = 60;
// The frame at which time is up on the closing-time level.
constexpr int32_t kClosingTime = 1500;
// The rival gang's objective (a money objective on the looting levels) and
// the police's, and the frame at which the level gives them their targets
// and switches them on (the training level: that many frames after its
// parked triggers are released).
constexpr int32_t kRivalLootObjective = 1;
constexpr int32_t kRivalObjective = kRivalLootObjective;
constexpr int32_t kPoliceObjective = 2;
// On the looting levels the police have a second pair of officers, with ids
// after the level's own things (the last things of the level), who patrol
// the same beat as the first pair, through an objective of their own, from
// the street nearest the police station that keeps off the human player's
// square.
constexpr int32_t kSecondPatrolSize = 2;
constexpr int32_t kSecondPoliceObjective = 4;
// The shopping street's and the high street's police have a third pair,
// after the second, on a patrol of their own over the same beat from the
// next street nearest the station; on Condemned row and the final level the
// third pair, from that street, patrols only the yards the rivals loot.
constexpr int32_t kThirdPoliceObjective = 13;
constexpr int32_t kRivalsLootFrame = 60;
constexpr int32_t kObjectivesFrame = kRivalsLootFrame;
// The frame at which the levels stop the highway's traffic.
constexpr int32_t kStopTrafficFrame = 2;
// The survival level's: player 1 wins by keeping its leader and a fan up to
// this frame.
constexpr int32_t kSurvivalFrame = 4000;
// The score-limit level's: the first player with this score wins. The high
// street's score gives player 1 a million for each of its targets (the bank
// and the gun shop) that stands wrecked, so one wrecked target wins.
constexpr int32_t kScoreLimit = 1000000;
// Frames from the release of the training level's triggers to the arrival
// of its second leader.
constexpr int32_t kSecondLeaderDelay = 200;
// Where he walks to once he has arrived: that many cells right of and
// below the pub's cell, on the lawn between the pub and its neighbour,
// level with its door.
constexpr int32_t kSecondLeaderRightOfPub = 6;
constexpr int32_t kSecondLeaderBelowPub = 8;

// The logic players of every sample level.
constexpr int32_t kHumanPlayer = 1;
constexpr int32_t kRivalPlayer = 2;
constexpr int32_t kPolicePlayer = 3;

// What a sample level's win and lose conditions test: player 1's
// parameter against a bound, checked every few frames from the first
// frame (the training level's from the parked frame on).
struct Condition {
  int32_t parameter = 0;
  const char* comparison = ">";
  int32_t value = 0;
};

// A tip a level speaks, and when: the tip's number (the chat box shows the
// picture "trlvl<level>-<tip>") and the frame of the trigger that says it.
struct LevelTip {
  int32_t tip = 0;
  int32_t frame = 0;
  const char* says = "";
  // What the picture says of the level, in capitals: the money goal and the
  // other ways to win, what the rivals' and the police's objectives are set
  // on, the richest buildings (those the police guard marked), the level's
  // other ending.
  std::string words;
};

struct SampleLevel {
  LevelDescription description;
  Condition win;
  Condition lose;
  // What wins and what loses the level, in the briefing's words.
  std::string wins;
  std::string loses;
  // The level's other endings.
  bool survival = false;
  bool scoreLimit = false;
  bool moneyMakingPubs = false;
  std::vector<LevelTip> tips;
  // The level's objectives as the in-game menu lists them, by their report
  // number: the words of each row. The level reports them all as open at
  // its start, and ticks one where a trigger of its own tells it reached.
  std::vector<std::string> objectives;
};

// The report numbers of a season level's objectives: the money goal, then
// the other way to win when the level has one; the last row is what loses
// the level.
constexpr int32_t kMoneyObjective = 0;
constexpr int32_t kOtherWinObjective = 1;

// The network level's index, after the season's eleven.
constexpr size_t kSeasonLevels = 11;

// The twelve levels in the order above.
const std::vector<SampleLevel>& SampleLevels();

// A season level's tip as the chat box shows it: the game's number of the
// level (0 the training level) and the tip.
struct ShownTip {
  int32_t level = 0;
  LevelTip tip;
};
// The season levels' tips whose picture (and voice) has that name, found
// through the panel's own keys, which let some tips share another level's
// picture; none for a picture no level shows.
std::vector<ShownTip> TipsShownAs(const std::string& pictureName);

// Every thing name the sample levels' resource sets list, sorted.
std::vector<std::string> SampleResourceNames();

// Writes every sample level under folder; false with the reason.
bool WriteSampleLevels(const std::string& folder, std::string& failure);

// The level played by three computer players, as a long game or a
// benchmark wants: the controller plays players 0-3 only, and player 0 is
// the civilians, so the second rival gang takes player 1's seat. Player 1's
// own gang (its leader and fans) becomes a computer player like player 2,
// with a copy of the rival gang's objective (same kind, same targets, same
// priority, switched on by the same trigger) for its own units; its start,
// money and colour stay player 1's. The local player watches from the
// onlooker's seat, player 4, which owns nothing: a game of the level sets
// its local player to it (in a single-player game the game seats the local
// player as 1, and no computer player plays the local player). The level's
// win and loss still test player 1; they end nothing, since only the local
// player's game over ends the game. On Level7 the ticket man, whom the
// logic makes for player 4, then belongs to the onlooker. The file name gets
// "-3" before ".lmp".
constexpr int32_t kSecondRivalPlayer = kHumanPlayer;
constexpr int32_t kOnlookerPlayer = 4;
// The second gang's objective, after the rivals' and the police's.
constexpr int32_t kSecondRivalObjective = 3;
LevelDescription WithSecondRivalGang(const LevelDescription& level);

// The level with every trigger that can end its game left out: the win and
// lose conditions, the scripted game overs (the bus, the rival leaders, the
// gang in the car, the getaway car, the time limit) and the logic's own
// endings (survival, the score limit). Its computer players' objectives and
// other scripts stay. A long run plays it for as many frames as it likes:
// a computer player that met the level's goal would otherwise win, and the
// onlooker lose.
LevelDescription WithoutEndings(const LevelDescription& level);

// The level with count units of the kind added on its streets, owned in
// turn by each player with a seat, with ids after every thing of the level
// (the level's scripts keep theirs). Throws std::logic_error for a level
// without players or streets.
LevelDescription WithUnitsAdded(const LevelDescription& level, int32_t count,
                                const std::string& keyword = "UnitSupporter");

// The level with count units added on a map that grows with them, so that
// the units a street cell holds stay those of the level with perTown units
// added: the town's street grid repeated count / perTown times (one town,
// two side by side, then rows of them, as near square as the number of
// towns divides: 2 x 2, 4 x 2 ...), and each town's streets given the
// perTown units WithUnitsAdded puts on the one town, in the same cells and
// owned alike. The level's own things, players, triggers and objectives
// stay in the first town, which keeps its cells; an objective that names
// sectors names the grown map's sector at the middle of each of its own.
// Throws std::logic_error when count is not perTown times a number of
// towns, or as WithUnitsAdded does.
LevelDescription WithUnitsAddedOnGrownMap(const LevelDescription& level, int32_t count, int32_t perTown,
                                          const std::string& keyword = "UnitSupporter");

}  // namespace levels
