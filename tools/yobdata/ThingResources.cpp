#include "tools/yobdata/ThingResources.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGCellPixels.h"
#include "game/YGColorMask.h"
#include "game/YGResourceMove.h"
#include "game/YGThingResource.h"
#include "runtime/Graphics.h"

namespace thing_resources {

namespace {

using figures::Pose;

// Building moves by the logic's building move codes: the four states, then
// the four changes between them, each shown as the state it leaves and the
// state it reaches.
struct BuildingMove {
  int32_t moveId;
  std::vector<figures::BuildingState> states;
};

const std::vector<BuildingMove>& BuildingMoves() {
  using figures::BuildingState;
  static const std::vector<BuildingMove> moves = {
      {0, {BuildingState::Intact}},                          // normal
      {1, {BuildingState::Opened}},                          // broken open
      {2, {BuildingState::Trashed}},                         // trashed
      {3, {BuildingState::Repairing}},                       // under repair
      {4, {BuildingState::Intact, BuildingState::Opened}},   // breaking open
      {5, {BuildingState::Opened, BuildingState::Trashed}},  // being trashed
      {6, {BuildingState::Trashed, BuildingState::Repairing}},
      {7, {BuildingState::Repairing, BuildingState::Intact}},
  };
  return moves;
}

// A building takes a row of cells on the map from its point to the right.
constexpr int32_t kBuildingRowCells = 4;
// Vehicle moves: standing (0), then the logic's driving codes 15-20 (drive,
// turn clockwise, turn counter-clockwise, and the same reversing).
constexpr int32_t kVehicleRest = 0;
constexpr int32_t kFirstDrive = 15;
constexpr int32_t kLastDrive = 20;

const char* const kUnitWords[figures::kLastUnitType + 1] = {
    "",      "rat",  "raver", "supporter", "suit",     "police",   "riot",     "biker",
    "skin",  "bulch", "leader", "chick",   "yobbozer", "innocent1", "innocent2", "innocent3"};

// The buildings by kind (figures::BuildingKind), with their resource numbers:
// number 10 is the pub hall's.
struct BuildingWord {
  const char* word;
  int32_t number;
};
const BuildingWord kBuildingWords[] = {{"pub", 1},   {"shop", 2},       {"bank", 3},      {"police", 4},
                                       {"house", 5}, {"hotel", 6},      {"weaponshop", 7}, {"dopehouse", 8},
                                       {"shack", 9}, {"club", 11},      {"public", 12}};

const char* const kVehicleWords[] = {"car", "police", "mebus", "train"};
// The bus keeps the name the vehicle-spawning trigger action defaults to.
const int32_t kVehicleNumbers[] = {10, 11, 20, 30};

// The graphic node of a picture, shared by name through the list (which owns
// it). The game finds a frame's graphic by its name among the plain pictures
// of its archives, so the node itself carries no placement.
LumoGraphicNode* AddGraphic(LumoGraphicList& graphics, const std::string& name, const Picture& picture) {
  if (auto* existing = dynamic_cast<LumoGraphicNode*>(graphics.FindByName(name.c_str()))) {
    return existing;
  }
  GraphicHandle graphic = picture.ToGraphic();
  if (graphic == nullptr) {
    return nullptr;
  }
  auto* node = new LumoGraphicNode;
  node->SetName(name.c_str());
  node->SetData(reinterpret_cast<uintptr_t>(graphic));
  graphics.Append(node);
  return node;
}

// A frame showing the picture, appended to the list: its offset puts the
// thing's point (where the thing stands on the map) at (pointX, pointY) of
// the picture. The offset is stored with the frame, so it reaches the game.
// Figures stand on their feet, buildings on their row; vehicles and street
// furniture are drawn from their top left corner at their point, as the
// sample levels lay them out.
LumoSequenceNode* AddFrame(LumoSequenceList& list, LumoGraphicList& graphics, const std::string& name,
                           const Picture& picture, int32_t pointX, int32_t pointY) {
  LumoGraphicNode* graphic = AddGraphic(graphics, name, picture);
  auto* frame = graphic != nullptr ? dynamic_cast<LumoSequenceNode*>(list.CreateItem()) : nullptr;
  if (frame == nullptr) {
    return nullptr;
  }
  frame->SetGraphic(graphic);
  frame->SetOffset(-pointX, -pointY);
  list.Append(frame);
  return frame;
}

std::string Formatted(const char* format, int32_t a, int32_t b, int32_t c = 0, int32_t d = 0) {
  char text[32] = "";
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

bool AddUnitMoves(YGThingResource& resource, int32_t unitType, LumoGraphicList& graphics) {
  for (const MoveLook& look : UnitMoves()) {
    if (!UnitTypeHasMove(unitType, look.moveId)) {
      continue;
    }
    auto* move = new YGResourceMove(static_cast<uint16_t>(look.moveId), figures::kDirections, kUnitColours,
                                    -2, look.movement);
    move->MaskColor = figures::HasTeamShirt(unitType);
    if (!resource.AddMove(move)) {
      DestroyObject(move);
      return false;
    }
    for (int32_t direction = 0; direction < figures::kDirections; ++direction) {
      std::unique_ptr<LumoSequenceList, tObjectDestroyer> list(new LumoSequenceList);
      list->SetFramesPerPulse(look.framesPerPulse);
      for (const Pose pose : look.poses) {
        for (int32_t step = 0; step < look.steps; ++step) {
          const figures::Figure figure = figures::DrawUnit(unitType, pose, direction, step);
          const std::string name =
              Formatted("fu%02d%02d%d%d", unitType, static_cast<int32_t>(pose), direction, step);
          // The figure stands on its feet, at the bottom middle.
          LumoSequenceNode* frame = AddFrame(*list, graphics, name, figure.picture, figures::kUnitWidth / 2,
                                             figures::kUnitHeight - 2);
          if (frame == nullptr) {
            return false;
          }
          if (move->MaskColor) {
            GraphicHandle shirt = figure.shirt.ToGraphic();
            move->SetMask(frame, new YGColorMask(shirt));
            DestroyGraphic(shirt);
          }
        }
      }
      if (!resource.SetSequence(look.moveId, direction, 0, list.get())) {
        return false;
      }
      list.release();
    }
  }
  return true;
}

bool AddBuildingMoves(YGThingResource& resource, const Thing& thing, LumoGraphicList& graphics) {
  const auto kind = static_cast<figures::BuildingKind>(thing.variant);
  // A building units hide in turns see-through while it is highlighted:
  // colour 1 is made from colour 0 on demand. A building of body parts
  // keeps its ground floor and lets only its roof turn see-through.
  const int32_t colours = thing.hidesUnits ? 2 : 1;
  const int32_t sequences = thing.parts > 0 ? thing.parts : 1;
  for (const BuildingMove& look : BuildingMoves()) {
    auto* move = new YGResourceMove(static_cast<uint16_t>(look.moveId), sequences, colours, -2, false);
    if (!resource.AddMove(move)) {
      DestroyObject(move);
      return false;
    }
    for (int32_t part = 0; part < sequences; ++part) {
      std::unique_ptr<LumoSequenceList, tObjectDestroyer> list(new LumoSequenceList);
      list->SetFramesPerPulse(look.states.size() > 1 ? 12 : 24);
      for (const figures::BuildingState state : look.states) {
        const Picture picture = thing.parts > 0 ? figures::DrawBuildingPart(kind, state, part)
                                                : figures::DrawBuilding(kind, state);
        const std::string name = thing.parts > 0
                                     ? Formatted("fp%d%d%d", thing.variant, static_cast<int32_t>(state), part)
                                     : Formatted("fb%d%d", thing.variant, static_cast<int32_t>(state));
        // The building stands on its row: the foot of its front wall lies
        // along the bottom of the cells it takes on the map, the wall
        // centred over them, and the picture rises above them, so that
        // what stands on the rows behind it is hidden by it and what stands
        // in front of its wall (a lad hitting it, the rubble of the blows)
        // shows in front.
        const int32_t rowMiddle = picture.Width() / 2 - (kBuildingRowCells - 1) * kCellPixelWidth / 2;
        const int32_t wallFoot = picture.Height() - figures::kBuildingWallFootMargin - kCellPixelHeight / 2;
        if (AddFrame(*list, graphics, name, picture, rowMiddle, wallFoot) == nullptr) {
          return false;
        }
      }
      if (!resource.SetSequence(look.moveId, part, 0, list.get())) {
        return false;
      }
      list.release();
    }
  }
  return true;
}

// A piece of street furniture trashed: its picture crossed by dark cracks.
Picture Trashed(const Picture& standing) {
  constexpr uint32_t kCrack = 0x303030;
  Picture trashed = standing;
  for (int32_t y = 0; y < trashed.Height(); ++y) {
    for (int32_t x = 0; x < trashed.Width(); ++x) {
      if (trashed.At(x, y) != Picture::kKey && (x + y) % 6 < 2) {
        trashed.Set(x, y, kCrack);
      }
    }
  }
  return trashed;
}

// Street furniture: a standing move and a trashed one (the logic's move 1,
// which an attack ends in). Furniture of body parts has one frame a part,
// with a see-through variant for the highlight, drawn from its top left
// corner; a small piece is one frame standing on its point, as a figure
// stands.
bool AddSceneryMoves(YGThingResource& resource, const Thing& thing, LumoGraphicList& graphics) {
  const auto kind = static_cast<figures::SceneryKind>(thing.variant);
  const bool whole = thing.parts == 0;
  const int32_t sequences = whole ? 1 : thing.parts;
  for (const int32_t moveId : {0, 1}) {
    auto* move = new YGResourceMove(static_cast<uint16_t>(moveId), sequences, whole ? 1 : 2, -2, false);
    if (!resource.AddMove(move)) {
      DestroyObject(move);
      return false;
    }
    for (int32_t part = 0; part < sequences; ++part) {
      const figures::StandingPiece standing =
          whole ? figures::DrawScenery(kind) : figures::StandingPiece{figures::DrawSceneryPart(kind, part), 0, 0};
      const Picture picture = moveId == 0 ? standing.picture : Trashed(standing.picture);
      const std::string name = Formatted("fs%d%d", thing.variant, part) + (moveId == 0 ? "" : "t");
      std::unique_ptr<LumoSequenceList, tObjectDestroyer> list(new LumoSequenceList);
      list->SetFramesPerPulse(24);
      if (AddFrame(*list, graphics, name, picture, standing.pointX, standing.pointY) == nullptr) {
        return false;
      }
      if (!resource.SetSequence(moveId, part, 0, list.get())) {
        return false;
      }
      list.release();
    }
  }
  return true;
}

bool AddVehicleMoves(YGThingResource& resource, const Thing& thing, LumoGraphicList& graphics) {
  const auto kind = static_cast<figures::VehicleKind>(thing.variant);
  std::vector<int32_t> moveIds = {kVehicleRest};
  for (int32_t moveId = kFirstDrive; moveId <= kLastDrive; ++moveId) {
    moveIds.push_back(moveId);
  }
  // A car or a bus takes its driver's side's colour: one variant a player,
  // made from colour 0 through the paint's masks.
  const bool painted = figures::HasTeamPaint(kind);
  for (const int32_t moveId : moveIds) {
    // The motor drones on for as long as the vehicle drives: the appearance
    // keeps a looping sound from move to move, where a sound played once
    // would be stopped and started again, as a copy when another vehicle's
    // motor plays, at every cell the vehicle drives.
    const int32_t repeats = moveId == kVehicleRest ? -2 : -1;
    auto* move = new YGResourceMove(static_cast<uint16_t>(moveId), figures::kDirections, painted ? kUnitColours : 1,
                                    repeats, moveId != kVehicleRest);
    move->MaskColor = painted;
    if (!resource.AddMove(move)) {
      DestroyObject(move);
      return false;
    }
    for (int32_t direction = 0; direction < figures::kDirections; ++direction) {
      const figures::Figure figure = figures::DrawVehicle(kind, direction);
      const Picture& picture = figure.picture;
      const std::string name = Formatted("fv%d%d", thing.variant, direction);
      std::unique_ptr<LumoSequenceList, tObjectDestroyer> list(new LumoSequenceList);
      list->SetFramesPerPulse(24);
      LumoSequenceNode* frame = AddFrame(*list, graphics, name, picture, 0, 0);
      if (frame == nullptr) {
        return false;
      }
      if (painted) {
        GraphicHandle paint = figure.shirt.ToGraphic();
        move->SetMask(frame, new YGColorMask(paint));
        DestroyGraphic(paint);
      }
      if (!resource.SetSequence(moveId, direction, 0, list.get())) {
        return false;
      }
      list.release();
    }
  }
  return true;
}

// The sound node of that name, made once; owned by the list.
LumoSoundNode* SoundNode(LumoSoundList& sounds, const char* name) {
  if (auto* existing = dynamic_cast<LumoSoundNode*>(sounds.FindByName(name))) {
    return existing;
  }
  auto* node = new LumoSoundNode;
  node->SetName(name);
  sounds.Append(node);
  return node;
}

void AddMoveSounds(YGThingResource& resource, const Thing& thing, LumoSoundList& sounds) {
  for (int32_t moveId = 0; moveId < resource.count; ++moveId) {
    YGResourceMove* move = resource.GetMove(moveId);
    const char* name = MoveSoundOf(thing, moveId);
    if (move != nullptr && name != nullptr) {
      move->SetSound(SoundNode(sounds, name));
    }
  }
}

}  // namespace

const std::vector<MoveSound>& MoveSounds() {
  using sound_synth::Recipe;
  static const std::vector<MoveSound> sounds = {
      {"ThBlow", Recipe::Blast, 18},     // a blow with the weapon in hand
      {"ThBreak", Recipe::Blast, 11},    // a door forced, a window broken
      {"ThChantFans", Recipe::Chant, 1},    // the supporters' song
      {"ThChantGang", Recipe::Chant, 2},    // the gangs' and the rest's
      {"ThChantPolice", Recipe::Chant, 3},  // the police's "move along"
      {"ThEngine", Recipe::Crowd, 12},   // a motor's drone
      {"ThFall", Recipe::Blast, 13},     // a body hitting the ground
      {"ThKick", Recipe::Click, 19},     // a kick landing
      {"ThPunch", Recipe::Click, 20},    // a punch landing
      {"ThRepair", Recipe::Bell, 14},    // hammering
      {"ThSiren", Recipe::Siren, 15},    // the police car
      {"ThSmash", Recipe::Blast, 16},    // a place trashed
      {"ThSwish", Recipe::Click, 17},    // something thrown
  };
  return sounds;
}

const char* MoveSoundOf(const Thing& thing, int32_t moveId) {
  switch (thing.family) {
    case Family::Unit:
      // The fight moves' sounds are played by the level's fight crowds at
      // each fighter, and the chant move's by the chant controller for a
      // whole group; the appearance itself plays neither.
      switch (moveId) {
        case 11: return "ThBlow";
        case 12: return "ThPunch";
        case 13: return "ThKick";
        case 14: case 25: case 27: return "ThSwish";  // throw, bomb, molotov
        case 15: return "ThFall";
        case 16:
          if (thing.variant > 12) {
            return nullptr;  // innocents do not chant
          }
          return thing.variant == 5 || thing.variant == 6 ? "ThChantPolice"
                 : thing.variant == 3 || thing.variant == 10 || thing.variant == 12 ? "ThChantFans"
                                                                                     : "ThChantGang";
        case 22: return "ThBreak";  // burgle
        default: return nullptr;
      }
    case Family::Building:
      switch (moveId) {
        case 4: return "ThBreak";
        case 5: return "ThSmash";
        case 6: case 7: return "ThRepair";
        default: return nullptr;
      }
    case Family::Scenery:
      return nullptr;
    case Family::Vehicle:
      if (moveId == kVehicleRest) {
        return nullptr;
      }
      return static_cast<figures::VehicleKind>(thing.variant) == figures::VehicleKind::PoliceCar ? "ThSiren"
                                                                                                  : "ThEngine";
  }
  return nullptr;
}

bool UnitTypeHasMove(int32_t unitType, int32_t moveId) {
  constexpr int32_t kBurgleMove = 22;
  constexpr int32_t kRatType = 1;
  return moveId != kBurgleMove || unitType == kRatType;
}

const std::vector<MoveLook>& UnitMoves() {
  // One row a code of the logic's unit move table. Turns show the figure
  // standing (the direction changes between moves); the three fights are
  // the punch (fist, drawn gun, arrest), the kick and the headbutt (a blow
  // with the weapon in hand); what has no pose of its own borrows the
  // nearest one.
  static const std::vector<MoveLook> moves = {
      {0, "rest", {Pose::Idle}, 1, false, 24},
      {1, "ambient", {Pose::Idle, Pose::Chant}, 1, false, 12},
      {2, "walk", {Pose::Walk}, 4, true, 3},
      {3, "run left", {Pose::Run}, 4, true, 2},
      {4, "run right", {Pose::Run}, 4, true, 2},
      {5, "turn clockwise", {Pose::Idle}, 1, false, 6},
      {6, "turn counter-clockwise", {Pose::Idle}, 1, false, 6},
      {7, "second turn clockwise", {Pose::Idle}, 1, false, 6},
      {8, "second turn counter-clockwise", {Pose::Idle}, 1, false, 6},
      {9, "enter", {Pose::Enter}, 4, false, 3},
      {10, "leave", {Pose::Enter}, 4, false, 3},
      {11, "weapon", {Pose::Idle, Pose::Headbutt}, 1, false, 6},
      {12, "fist", {Pose::Idle, Pose::Punch}, 1, false, 6},
      {13, "kick", {Pose::Idle, Pose::Kick}, 1, false, 6},
      {14, "throw", {Pose::Idle, Pose::Throw}, 1, false, 6},
      {15, "fall", {Pose::Fall, Pose::Dead}, 1, false, 6},
      {16, "chant", {Pose::Idle, Pose::Chant}, 1, false, 8},
      {17, "dope", {Pose::Idle, Pose::Fall}, 1, false, 12},
      {18, "out", {Pose::Dead}, 1, false, 24},
      {19, "pick up", {Pose::Idle, Pose::Throw}, 1, false, 8},
      {20, "hurt", {Pose::Fall, Pose::Idle}, 1, false, 6},
      {21, "flirt", {Pose::Idle, Pose::Chant}, 1, false, 12},
      {22, "burgle", {Pose::Punch, Pose::Kick}, 1, false, 6},
      {23, "barricade", {Pose::Throw, Pose::Idle}, 1, false, 8},
      {24, "rave", {Pose::Chant, Pose::Idle}, 1, false, 4},
      {25, "bomb", {Pose::Idle, Pose::Throw}, 1, false, 8},
      {26, "berserk", {Pose::Punch, Pose::Kick, Pose::Headbutt}, 1, false, 4},
      {27, "molotov", {Pose::Idle, Pose::Throw}, 1, false, 6},
      {28, "hijack", {Pose::Enter}, 4, false, 3},
      {29, "draw gun", {Pose::Idle, Pose::Punch}, 1, false, 8},
      {30, "arrest", {Pose::Punch, Pose::Idle}, 1, false, 8},
      {31, "join rave", {Pose::Walk}, 4, true, 3},
  };
  return moves;
}

const std::vector<Thing>& Things() {
  static const std::vector<Thing> things = [] {
    std::vector<Thing> list;
    for (int32_t number = 0; number < static_cast<int32_t>(std::size(kBuildingWords)); ++number) {
      const auto kind = static_cast<figures::BuildingKind>(number);
      // Homes and shacks are only scenery; the others take units in.
      const bool hides = kind != figures::BuildingKind::House && kind != figures::BuildingKind::Shack &&
                         kind != figures::BuildingKind::Public;
      char name[40] = "";
      std::snprintf(name, sizeof name, "Building%03d-%s", kBuildingWords[number].number, kBuildingWords[number].word);
      list.push_back({name, Family::Building, number, 3, hides ? 4 : 0, hides});
    }
    // A pub hall of body parts: its roof turns see-through while its ground
    // floor stays, so the doors stay in sight (Type 5 and its colour mode).
    list.push_back({"Building010-pubhall", Family::Building, static_cast<int32_t>(figures::BuildingKind::Pub), 5, 2,
                    true, figures::kBodyParts});
    // Street furniture of body parts: the stall keeps its counter solid
    // (Type 7), the shelter turns see-through whole (Type 9).
    list.push_back({"Scenery001-stall", Family::Scenery, static_cast<int32_t>(figures::SceneryKind::Stall), 7, 2,
                    false, figures::kBodyParts});
    list.push_back({"Scenery002-shelter", Family::Scenery, static_cast<int32_t>(figures::SceneryKind::Shelter), 9, 4,
                    false, figures::kBodyParts});
    // The small pieces in one frame each, pointed at anywhere in their
    // picture's box (Type 6): a lamp post is too thin to aim at.
    const std::pair<const char*, figures::SceneryKind> pieces[] = {{"Scenery003-lamp", figures::SceneryKind::Lamp},
                                                                   {"Scenery004-tree", figures::SceneryKind::Tree},
                                                                   {"Scenery005-crate", figures::SceneryKind::Crate},
                                                                   {"Scenery006-bricks", figures::SceneryKind::Bricks}};
    for (const auto& [name, kind] : pieces) {
      list.push_back({name, Family::Scenery, static_cast<int32_t>(kind), YGThingResource::kStreetPieceType, 0, false});
    }
    for (int32_t type = figures::kFirstUnitType; type <= figures::kLastUnitType; ++type) {
      char name[40] = "";
      std::snprintf(name, sizeof name, "Unit%03d-%s", type, kUnitWords[type]);
      list.push_back({name, Family::Unit, type, 1, 1, false});
    }
    for (int32_t number = 0; number < static_cast<int32_t>(std::size(kVehicleWords)); ++number) {
      char name[40] = "";
      std::snprintf(name, sizeof name, "Vehicle%03d-%s", kVehicleNumbers[number], kVehicleWords[number]);
      list.push_back({name, Family::Vehicle, number, 2, 0, false});
    }
    std::sort(list.begin(), list.end(), [](const Thing& a, const Thing& b) { return a.name < b.name; });
    return list;
  }();
  return things;
}

namespace {

const Thing* ThingNamed(const std::string& name) {
  for (const Thing& thing : Things()) {
    if (thing.name == name) {
      return &thing;
    }
  }
  return nullptr;
}

bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

}  // namespace

const Thing* LookAlikeOf(const std::string& logicName) {
  if (const Thing* own = ThingNamed(logicName)) {
    return own;
  }
  // The unit types' names in the logic's order from type 1.
  static const char* const kUnitNames[] = {"UnitRat",   "UnitRaver", "UnitSupporter", "UnitSuit",
                                           "UnitPolice", "UnitRiotsquad", "UnitBiker", "UnitSkin",
                                           "UnitRozav", "UnitLeader", "UnitChick", "UnitYobbozer",
                                           "Innocent1", "Innocent2", "Innocent3"};
  for (int32_t type = 1; type <= static_cast<int32_t>(std::size(kUnitNames)); ++type) {
    if (logicName == kUnitNames[type - 1]) {
      char name[40] = "";
      std::snprintf(name, sizeof name, "Unit%03d-%s", type, kUnitWords[type]);
      return ThingNamed(name);
    }
  }
  // Prefixes in the order the logic's factory tests them.
  static const std::pair<const char*, const char*> kFamilies[] = {
      {"Innocent", "Unit013-innocent1"},  {"Owner", "Unit014-innocent2"},
      {"TrainConducter", "Unit015-innocent3"}, {"BusDriver", "Unit015-innocent3"},
      {"Public", "Building012-public"},   {"Shack", "Building009-shack"},
      {"Pub", "Building001-pub"},         {"Shop", "Building002-shop"},
      {"Girls", "Building011-club"},      {"Bank", "Building003-bank"},
      {"PDept", "Building004-police"},    {"Home", "Building005-house"},
      {"Hotel", "Building006-hotel"},     {"Weapon", "Building007-weaponshop"},
      {"Dope", "Building008-dopehouse"},  {"Vehicle021", "Vehicle020-mebus"},
      {"Vehicle038", "Vehicle020-mebus"}, {"Vehicle026", "Vehicle020-mebus"},
      {"Vehicle023", "Vehicle030-train"}, {"Trans", "Vehicle030-train"},
      {"Vehicle", "Vehicle010-car"},      {"Obst", "Scenery004-tree"},
      {"Scene", "Scenery003-lamp"},       {"Move", "Scenery005-crate"},
      {"Brick", "Scenery006-bricks"},     {"Push", "Scenery005-crate"},
  };
  for (const auto& [prefix, lookAlike] : kFamilies) {
    if (Starts(logicName, prefix)) {
      return ThingNamed(lookAlike);
    }
  }
  return nullptr;
}

std::string ReadableName(const std::string& resourceName) {
  // Every thing the sample levels have or make, by its resource name: the
  // sample things themselves, then the level keywords the logic announces.
  static const std::map<std::string, const char*> kNames = {
      {"Building001-pub", "Pub"},
      {"Building002-shop", "Shop"},
      {"Building003-bank", "Bank"},
      {"Building004-police", "Police station"},
      {"Building005-house", "House"},
      {"Building006-hotel", "Hotel"},
      {"Building007-weaponshop", "Weapon shop"},
      {"Building008-dopehouse", "Dope house"},
      {"Building009-shack", "Weapon shack"},
      {"Building010-pubhall", "Pub"},
      {"Building011-club", "Brothel"},
      {"Building012-public", "Public toilet"},
      {"Scenery001-stall", "Market stall"},
      {"Scenery002-shelter", "Bus shelter"},
      {"Scenery003-lamp", "Street lamp"},
      {"Scenery004-tree", "Tree"},
      {"Scenery005-crate", "Crate"},
      {"Scenery006-bricks", "Pile of bricks"},
      {"Unit001-rat", "Rat"},
      {"Unit002-raver", "Raver"},
      {"Unit003-supporter", "Supporter"},
      {"Unit004-suit", "Suit"},
      {"Unit005-police", "Police officer"},
      {"Unit006-riot", "Riot police"},
      {"Unit007-biker", "Biker"},
      {"Unit008-skin", "Skinhead"},
      {"Unit009-bulch", "Bulch"},
      {"Unit010-leader", "Leader"},
      {"Unit011-chick", "Chick"},
      {"Unit012-yobbozer", "Yobbozer"},
      {"Unit013-innocent1", "Passer-by"},
      {"Unit014-innocent2", "Shopkeeper"},
      {"Unit015-innocent3", "Driver"},
      {"Vehicle010-car", "Car"},
      {"Vehicle011-police", "Police car"},
      {"Vehicle020-mebus", "Bus"},
      {"Vehicle030-train", "Train"},
      // Units.
      {"UnitRat", "Rat"},
      {"UnitRaver", "Raver"},
      {"UnitSupporter", "Supporter"},
      {"UnitSuit", "Suit"},
      {"UnitPolice", "Police officer"},
      {"UnitRiotsquad", "Riot police"},
      {"UnitBiker", "Biker"},
      {"UnitSkin", "Skinhead"},
      {"UnitRozav", "Bulch"},
      {"UnitLeader", "Leader"},
      {"UnitChick", "Chick"},
      {"UnitYobbozer", "Yobbozer"},
      {"Innocent1", "Passer-by"},
      {"Innocent2", "Shopper"},
      {"Innocent3", "Pensioner"},
      {"Innocent01-Granny", "Granny"},
      {"Innocent15-suit", "Suit"},
      {"Innocent16-chick", "Chick"},
      {"InnocentDriver", "Driver"},
      {"Owner01-Baker", "Baker"},
      {"TrainConducter", "Ticket man"},
      {"BusDriver", "Bus driver"},
      // Buildings: each named with the words the info panel shows for its
      // kind, so the pointer and the panel never give it two names.
      {"Pub01-Bulldog", "Pub"},
      {"Shop01-Bakery", "Bakery"},
      {"Shop02-Grocer", "Grocer"},
      {"Home01-House", "House"},
      {"Weapon01-Guns", "Weapon shop"},
      {"Dope01-Coffeeshop", "Dope house"},
      {"Girls01-Club", "Brothel"},
      {"Hotel01-Ritz", "Hotel Ritz"},
      {"Bank01-Central", "Central bank"},
      {"PDept", "Police station"},
      {"Shack01-Kiosk", "Weapon shack"},
      {"Public01-Toilet", "Public toilet"},
      // Street furniture.
      {"Obst01-Tree", "Tree"},
      {"Scene01-Lamp", "Street lamp"},
      {"Move01-Crate", "Crate"},
      {"Brick01-Pile", "Pile of bricks"},
      // Vehicles.
      {"Vehicle021", "Team bus"},
      {"Vehicle021-spelersbus", "Team bus"},
      {"Vehicle022-Manta", "Manta"},
      {"Vehicle023-Tram", "Tram"},
      {"Vehicle025-golf", "Golf"},
      {"Vehicle026", "Coach"},
      {"Vehicle038", "Bus"},
      {"Vehicle030-Biker1", "Motorbike"},
      {"Vehicle031-Biker2", "Chopper"},
      {"Vehicle032-BMWblue", "Blue BMW"},
      {"Vehicle033-BabyBenz", "Baby Benz"},
      {"Vehicle034-Jeep", "Jeep"},
      {"Vehicle035-Boxer", "Van"},
      {"Vehicle036-2CV", "Deux chevaux"},
      {"Vehicle037-Trabant", "Trabant"},
      {"TransTrain", "Train"},
  };
  const auto found = kNames.find(resourceName);
  if (found == kNames.end()) {
    throw std::invalid_argument("no name a player reads for the thing " + resourceName);
  }
  return found->second;
}

YGThingResource* MakeResource(const Thing& thing, LumoGraphicList& graphics, LumoSoundList& sounds) {
  const std::string readable = ReadableName(thing.name);
  std::unique_ptr<YGThingResource, tObjectDestroyer> resource(new YGThingResource(readable.c_str(), thing.type));
  resource->ColorMode = thing.colorMode;
  const bool made = thing.family == Family::Unit       ? AddUnitMoves(*resource, thing.variant, graphics)
                    : thing.family == Family::Building ? AddBuildingMoves(*resource, thing, graphics)
                    : thing.family == Family::Scenery  ? AddSceneryMoves(*resource, thing, graphics)
                                                       : AddVehicleMoves(*resource, thing, graphics);
  if (!made) {
    return nullptr;
  }
  AddMoveSounds(*resource, thing, sounds);
  return resource.release();
}

}  // namespace thing_resources
