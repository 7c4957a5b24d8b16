/*
 * Runs the cheat box's cheats. OnKey keeps the typed capital letters in Text and, when the text
 * ends with a word of kWords, hands that word's index to RunCheat. RunCheat takes the map cell
 * under the pointer, shows "Cheat <word>", plays the level sound of the same name, and then acts.
 * Some cheats go through the logic's cheat calls (CheetPlayerParam, CreateThing, MoveThing), some
 * write the records of the local player's selected units, and the rest set the local player number
 * or the tip counter. The group cheats place units by offset tables around the pointed cell, and
 * the gather cheat fills free cells in growing square rings.
 */
#include "game/YGCheat.h"

#include <strings.h>
#include <cstring>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGExtensionPanel.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/UnitInfo.h"

// A word's index here is its case in RunCheat's switch, and the word is also the name of the level
// sound played; when the text ends with several words, the lowest index wins.
const char* const YGCheat::kWords[kCheatCount] = {"quorbelnaptix",
                                                  "zelmodrin",
                                                  "vintrapolsemugder",
                                                  "gorflinte",
                                                  "plumsaker",
                                                  "hextrabolume",
                                                  "drovenkilt",
                                                  "wumbrelo",
                                                  "jostibu",
                                                  "fennalorqu",
                                                  "tirpolax",
                                                  "sandrevoklimu",
                                                  "brangolithevorpasundel",
                                                  "kweldorn",
                                                  "morzelbantifrigolu",
                                                  "qqz",
                                                  "vvk",
                                                  "xxj"};

namespace {

// Cheat 0 sets this parameter of the local player to kMoneyCheatAmount.
constexpr int32_t kMoneyParameter = 1;
constexpr int32_t kMoneyCheatAmount = 454338;
// Parameter 14 decides the game: 1 wins it, 0 loses it.
constexpr int32_t kOutcomeParameter = 14;

// One unit of a made group: its kind, its cell relative to the target and
// its facing in eighths.
struct GroupMember {
  const char* kind;
  int32_t dx, dy;
  uint8_t orientation;
};

// A leader amid eight followers, facing outwards.
constexpr GroupMember kSquad[] = {
    {"UnitLeader", 0, 0, 0}, {"UnitRozav", -1, -1, 7}, {"UnitBiker", -1, 0, 6},
    {"UnitRat", -1, 1, 5},   {"UnitRaver", 0, 1, 4},   {"UnitYobbozer", 1, 1, 3},
    {"UnitRat", 1, 0, 2},    {"UnitRaver", 1, -1, 1},  {"UnitYobbozer", 0, -1, 0},
};

// The squad with a row of the same kinds above and below it, three chicks on
// its left and three suits on its right: every cell within two of the target
// but the four corners.
constexpr GroupMember kCrowdEdges[] = {
    {"UnitRat", -1, -2, 0},   {"UnitRaver", 0, -2, 0}, {"UnitYobbozer", 1, -2, 0},
    {"UnitRat", -1, 2, 4},    {"UnitRaver", 0, 2, 4},  {"UnitYobbozer", 1, 2, 4},
    {"UnitChick", -2, -1, 6}, {"UnitChick", -2, 0, 6}, {"UnitChick", -2, 1, 6},
    {"UnitSuit", 2, -1, 2},   {"UnitSuit", 2, 0, 2},   {"UnitSuit", 2, 1, 2},
};

// The crowd's units are told apart by their loyalty: the k-th unit made gets
// 1.0 - k / 50, so the first is wholly loyal and none drops to 0.
float CrowdLoyalty(int32_t index) {
  return 1.0f - static_cast<float>(index) / 50.0f;
}

// The unit stands at the target cell plus the member's offset, at height 0; null when CreateThing
// makes nothing or makes a thing that is not a unit.
UnitInfo* MakeUnit(const GroupMember& member, int32_t x, int32_t y, int32_t owner) {
  ThingInfo* info =
      CreateThing(member.kind, x + member.dx, y + member.dy, 0, member.orientation, owner);
  return info != nullptr ? info->AsUnitInfo() : nullptr;
}

// The cells of the square ring at distance ring from the centre, row by row
// from the top; ring 0 is the centre cell itself.
template <typename Visit>
bool ForEachRingCell(int32_t x, int32_t y, int32_t ring, Visit&& visit) {
  // For ring 1 around (5, 5): the top row gives (4, 4), (5, 4), (6, 4), the middle row only its
  // ends (4, 5) and (6, 5), then the bottom row gives three, so eight cells in all.
  for (int32_t dy = -ring; dy <= ring; ++dy) {
    const bool edgeRow = dy == -ring || dy == ring;
    // Ring 0 steps by 1, since a step of 2 * ring would be 0 and the loop would never advance.
    for (int32_t dx = -ring; dx <= ring; dx += (edgeRow || ring == 0) ? 1 : 2 * ring) {
      // A visit that returns true ends the walk at once, and the caller sees true.
      if (visit(x + dx, y + dy)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

YGCheat* CheatBox = nullptr;

YGCheat::~YGCheat() {
  // Only this box's own entry is cleared, so a pointer already set to another box stays.
  if (CheatBox == this) {
    CheatBox = nullptr;
  }
}

void YGCheat::OnPopulate() {
  LumoPage::OnPopulate();
  TipCounter = 0;
}

void YGCheat::OnKey(int32_t key) {
  if (key < 'A' || key > 'Z') {
    return;
  }
  size_t length = std::strlen(Text);
  // At 259 letters the first letter is dropped to make room: the text moves left by one and the
  // new letter goes in at index 258, with the NUL at 259.
  if (length >= kTextSize - 1) {
    std::memmove(Text, Text + 1, length);  // the NUL moves along
    --length;
  }
  Text[length] = static_cast<char>(key);
  Text[length + 1] = '\0';
  ++length;
  for (int32_t index = 0; index < kCheatCount; ++index) {
    const size_t wordLength = std::strlen(kWords[index]);
    // The length test keeps Text + length - wordLength inside the buffer when the text is shorter
    // than the word.
    if (length >= wordLength && strcasecmp(Text + length - wordLength, kWords[index]) == 0) {
      RunCheat(index);
      // Clearing the text stops the same letters from matching again on the next key.
      Text[0] = '\0';
      return;
    }
  }
}

void YGCheat::RunCheat(int32_t index) {
  if (Enabled == 0 || index < 0 || index >= kCheatCount) {
    return;
  }
  int32_t x = 0;
  int32_t y = 0;
  // The cell is read once, before anything is made or moved, and is used by cheats 1, 2 and 9.
  PointedCell(x, y);
  ClearPage();
  PrintFormatted("Cheat %s", kWords[index]);
  PlayLevelSound(kWords[index]);
  const int32_t player = LoadedLocalPlayer();
  switch (index) {
    case 0:
      CheetPlayerParam(player, kMoneyParameter, kMoneyCheatAmount);
      break;
    case 1:
      CreateSquad(x, y);
      break;
    case 2:
      CreateCrowd(x, y);
      break;
    case 3:  // healed
      ForEachSelectedUnit([](UnitInfo& unit) {
        unit.Hp = 1.0f;
        unit.Stamina = 1.0f;
      });
      break;
    case 4:  // armoured
      ForEachSelectedUnit([](UnitInfo& unit) { unit.Armor = 1.0f; });
      break;
    case 5:  // brought round
      ForEachSelectedUnit([](UnitInfo& unit) { unit.Cons = 1.0f; });
      break;
    case 6:  // killed
      ForEachSelectedUnit([](UnitInfo& unit) {
        unit.Hp = 0.0f;
        unit.Stamina = 0.0f;
      });
      break;
    case 7:  // armed
      ForEachSelectedUnit([](UnitInfo& unit) {
        unit.Weapon = 3;
        unit.Ammo = 100;
      });
      break;
    case 8:  // sobered
      ForEachSelectedUnit([](UnitInfo& unit) {
        unit.Beer = 0.0f;
        unit.Dope = 0.0f;
      });
      break;
    case 9:
      GatherSelection(x, y);
      break;
    case 10:
    case 11:
    case 12:
      // The loader's number is the one the game reads; the game object's
      // is where a restarted logic takes it from.
      if (LevelLoader != nullptr) {
        // Indexes 10, 11 and 12 give local players 1, 2 and 3.
        LevelLoader->LocalPlayer = index - 9;
      }
      if (Game != nullptr) {
        Game->LocalPlayer = index - 9;
      }
      break;
    case 13:
      // Cheats 13 and 14 always set player 1's parameter, whoever the local player is.
      CheetPlayerParam(1, kOutcomeParameter, 1);
      break;
    case 14:
      CheetPlayerParam(1, kOutcomeParameter, 0);
      break;
    case 15:
      // From 17 the counter wraps to 0; cheat 16 queues the current tip again without moving it.
      TipCounter = (TipCounter + 1) % kTipCount;
      QueueTip(TipCounter);
      break;
    case 16:
      QueueTip(TipCounter);
      break;
    case 17:
      TipCounter = 0;
      break;
    default:
      break;
  }
}

void YGCheat::PointedCell(int32_t& x, int32_t& y) {
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  if (Engine != nullptr) {
    Engine->QueryCursorPosition(pointerX, pointerY);
  }
  int32_t viewLeft = 0;
  int32_t viewTop = 0;
  if (View != nullptr && View->ViewPort != nullptr) {
    viewLeft = View->ViewPort->origin.x;
    viewTop = View->ViewPort->origin.y;
  }
  // The pointer plus the view origin is divided by 20 across and 10 down: pointer (45, 33) with
  // origin (100, 0) gives cell (7, 3).
  x = (viewLeft + pointerX) / 20;
  y = (viewTop + pointerY) / 10;
}

void YGCheat::PlayLevelSound(const char* name) {
  // The level's sounds are the loader's interface sounds.
  LumoSoundList* sounds = LevelLoader != nullptr ? LevelLoader->InterfaceSounds.get() : nullptr;
  if (sounds == nullptr) {
    return;
  }
  // A sound is played only when the name is found, the node is an LumoSoundNode and its Data is
  // nonzero.
  if (auto* sound = dynamic_cast<LumoSoundNode*>(sounds->FindByName(name));
      sound != nullptr && sound->Data != 0) {
    sound->Play(nullptr);
  }
}

template <typename Visit>
void YGCheat::ForEachSelectedUnit(Visit&& visit) {
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  if (level == nullptr) {
    return;
  }
  const int32_t player = LoadedLocalPlayer();
  for (YGThing* view : level->Things) {
    // Views with no record, owned by another player, or not selected are skipped, as are records
    // that are not units.
    if (view == nullptr || !view->IsSelected() || view->Info == nullptr ||
        view->Info->Owner != player) {
      continue;
    }
    if (UnitInfo* unit = view->Info->AsUnitInfo()) {
      visit(*unit);
    }
  }
}

void YGCheat::CreateSquad(int32_t x, int32_t y) {
  const int32_t player = LoadedLocalPlayer();
  for (const GroupMember& member : kSquad) {
    MakeUnit(member, x, y, player);
  }
}

void YGCheat::CreateCrowd(int32_t x, int32_t y) {
  const int32_t player = LoadedLocalPlayer();
  int32_t made = 0;
  // made grows even when a unit fails, so each loyalty follows table position: 9 squad and 12 edge
  // units give the last one 1 - 20/50 = 0.6.
  auto place = [&](const GroupMember& member) {
    if (UnitInfo* unit = MakeUnit(member, x, y, player)) {
      unit->Loyalty = CrowdLoyalty(made);
    }
    ++made;
  };
  for (const GroupMember& member : kSquad) {
    place(member);
  }
  for (const GroupMember& member : kCrowdEdges) {
    place(member);
  }
}

void YGCheat::GatherSelection(int32_t x, int32_t y) {
  if (LevelLoader == nullptr) {
    return;
  }
  // The selection is collected in full before any unit moves.
  std::vector<UnitInfo*> units;
  ForEachSelectedUnit([&units](UnitInfo& unit) { units.push_back(&unit); });
  size_t next = 0;
  // Rings grow out to kMaxRings; units still left when the rings run out stay where they were.
  for (int32_t ring = 0; ring <= kMaxRings && next < units.size(); ++ring) {
    ForEachRingCell(x, y, ring, [&](int32_t cellX, int32_t cellY) {
      // An occupied cell is passed over, and returning false goes on to the next cell.
      if (!LevelLoader->IsCellFree(cellX, cellY)) {
        return false;
      }
      UnitInfo* unit = units[next++];
      // Only the cell changes; height and facing are kept.
      MoveThing(unit, cellX, cellY, unit->Z, unit->Ori);
      // Returning true once the last unit is placed ends the ring, and the outer loop then stops.
      return next >= units.size();
    });
  }
}

void YGCheat::QueueTip(int32_t tip) {
  // Without a panel the tip is dropped.
  if (ExtensionPanel != nullptr) {
    ExtensionPanel->QueueTip(tip);
  }
}
