#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "SampleDataFixture.h"
#include "base/TextUtils.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSoundNode.h"
#include "game/YGColorMask.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGResourceMove.h"
#include "game/YGResourceSet.h"
#include "game/YGThingResource.h"
#include "logic/core/UnitTypes.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLUnit.h"
#include "tools/yobdata/Picture.h"
#include "tools/yobdata/SampleLevels.h"
#include "tools/yobdata/ThingResources.h"

namespace {

using thing_resources::Family;
using thing_resources::Thing;
using thing_resources::Things;

// The sample data with "resource.lmp" current, as the level loader has it
// while it reads a level's resource set.
class ThingResourceTest : public yobdata_testing::SampleDataTest {
 protected:
  void SetUp() override {
    SampleDataTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    resources = OpenCompound(GameName(thing_resources::kResourceArchive).c_str(), false);
    ASSERT_NE(resources, nullptr);
    SetCompound(resources);
  }

  void TearDown() override {
    if (resources != nullptr) {
      SetCompound(archive);
      CloseCompound(resources);
      resources = nullptr;
    }
    SampleDataTest::TearDown();
  }

  using ResourcePointer = std::unique_ptr<YGThingResource, tObjectDestroyer>;

  CompoundHandle resources = nullptr;
};

// The move ids a thing of that family must have.
std::set<int32_t> MoveIdsOf(Family family) {
  std::set<int32_t> ids;
  switch (family) {
    case Family::Unit:
      for (int32_t id = 0; id < YLUnit::kUnitMoveCount; ++id) {
        ids.insert(id);
      }
      break;
    case Family::Building:
      for (int32_t id = 0; id < YLTBuilding::kMoveCount; ++id) {
        ids.insert(id);
      }
      break;
    case Family::Vehicle:
      ids = {0, 15, 16, 17, 18, 19, 20};
      break;
    case Family::Scenery:
      ids = {0, 1};
      break;
  }
  return ids;
}

TEST(ThingResourceTableTest, EveryLogicMoveCodeHasOneLook) {
  std::set<int32_t> seen;
  for (const thing_resources::MoveLook& look : thing_resources::UnitMoves()) {
    EXPECT_TRUE(seen.insert(look.moveId).second) << look.moveId;
    EXPECT_FALSE(look.poses.empty()) << look.what;
    EXPECT_GT(look.steps, 0) << look.what;
  }
  EXPECT_EQ(seen, MoveIdsOf(Family::Unit));
}

// The pop-up offers a robbery to a selection with the burgle move: a rat's
// and nobody else's.
TEST(ThingResourceTableTest, OnlyTheRatHasTheBurgle) {
  constexpr int32_t kBurgle = 22;
  for (int32_t type = 1; type <= 15; ++type) {
    EXPECT_EQ(thing_resources::UnitTypeHasMove(type, kBurgle), type == UnitType::kRat) << type;
    EXPECT_TRUE(thing_resources::UnitTypeHasMove(type, kBurgle - 1)) << type;
  }
}

TEST_F(ThingResourceTest, EveryThingLoadsWithItsKindAndAFramedGraphicForEveryMoveAndDirection) {
  ASSERT_FALSE(Things().empty());
  std::set<Family> families;
  for (const Thing& thing : Things()) {
    SCOPED_TRACE(thing.name);
    families.insert(thing.family);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->Name, thing_resources::ReadableName(thing.name));
    EXPECT_EQ(resource->Type, thing.type);
    EXPECT_EQ(resource->ColorMode, thing.colorMode);
    EXPECT_EQ(resource->Parts, thing.parts > 0);
    EXPECT_LT(resource->MinX, resource->MaxX);
    EXPECT_LT(resource->MinY, resource->MaxY);
    // One sequence a body part, else one a direction (buildings and street
    // pieces have one).
    const bool still = thing.family == Family::Building || thing.family == Family::Scenery;
    const int32_t directions = thing.parts > 0 ? thing.parts : still ? 1 : 8;
    for (int32_t id = 0; id < resource->count; ++id) {
      YGResourceMove* move = resource->GetMove(id);
      // A unit has the moves its type plays: the burgle is the rat's alone.
      const bool has = MoveIdsOf(thing.family).count(id) == 1 &&
                       (thing.family != Family::Unit || thing_resources::UnitTypeHasMove(thing.variant, id));
      ASSERT_EQ(move != nullptr, has) << "move " << id;
      if (move == nullptr) {
        continue;
      }
      EXPECT_EQ(move->MoveID, id);
      ASSERT_EQ(move->Sequences, directions) << "move " << id;
      for (int32_t direction = 0; direction < directions; ++direction) {
        LumoSequenceList* list = move->GetStoredSequence(direction, 0);
        ASSERT_NE(list, nullptr) << "move " << id << " direction " << direction;
        ASSERT_GT(list->Count, 0);
        for (int32_t index = 0; index < list->Count; ++index) {
          auto* frame = dynamic_cast<LumoSequenceNode*>(list->At(index));
          ASSERT_NE(frame, nullptr);
          ASSERT_NE(frame->Graphic(), nullptr) << "move " << id << " frame " << index;
          EXPECT_NE(frame->Graphic()->Graphic(), nullptr) << frame->Graphic()->Name;
        }
      }
    }
  }
  EXPECT_EQ(families.size(), 4u);
}

TEST_F(ThingResourceTest, ResourcesHaveTheKindsTheGameReadsThem) {
  // Units point by their bounds and are recoloured by player; buildings
  // that take units in show a see-through variant while highlighted.
  for (const Thing& thing : Things()) {
    SCOPED_TRACE(thing.name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    YGResourceMove* rest = resource->GetMove(0);
    ASSERT_NE(rest, nullptr);
    if (thing.family == Family::Unit) {
      EXPECT_EQ(resource->Type, 1);
      EXPECT_EQ(rest->Colors, thing_resources::kUnitColours);
      // Every figure but the innocents' wears a shirt in the team colour.
      const bool team = thing.variant <= 12;
      EXPECT_EQ(rest->MaskColor, team);
      auto* frame = dynamic_cast<LumoSequenceNode*>(rest->GetStoredSequence(0, 0)->At(0));
      ASSERT_NE(frame, nullptr);
      YGColorMask* mask = rest->GetMask(frame);
      EXPECT_EQ(mask != nullptr && mask->Data.size() > 2, team);
    } else if (thing.parts > 0) {
      // Body parts keep the colour mode of their Type; the highlight's
      // see-through variant is colour 1.
      EXPECT_EQ(resource->ColorMode, thing.type == 9 ? 4 : 2);
      EXPECT_EQ(rest->Colors, 2);
      EXPECT_FALSE(rest->MaskColor);
    } else if (thing.family == Family::Scenery) {
      // A small street piece is pointed at by its box, as a figure is.
      EXPECT_EQ(resource->Type, YGThingResource::kStreetPieceType);
      EXPECT_TRUE(resource->PointedByBox());
      EXPECT_EQ(resource->ColorMode, 0);
      EXPECT_EQ(rest->Colors, 1);
    } else if (thing.family == Family::Building) {
      EXPECT_EQ(resource->ColorMode, thing.hidesUnits ? 4 : 0);
      EXPECT_EQ(rest->Colors, thing.hidesUnits ? 2 : 1);
      EXPECT_FALSE(rest->MaskColor);
    }
  }
}

TEST_F(ThingResourceTest, ColourVariantsOfALoadedUnitDifferOnlyOnItsWhiteShirt) {
  // Colour variants are made from the stored masks while a controller is
  // program-wide, as in a running level.
  std::unique_ptr<YGDynamicResourceController, tObjectDestroyer> controller(new YGDynamicResourceController);
  controller->MakeCurrent();
  for (const Thing& thing : Things()) {
    if (thing.family != Family::Unit || thing.variant > 12) {
      continue;
    }
    SCOPED_TRACE(thing.name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    for (const int32_t moveId : {0, 16}) {
      YGResourceMove* move = resource->GetMove(moveId);
      ASSERT_NE(move, nullptr);
      auto frameOf = [&](int32_t colour) {
        LumoSequenceList* list = colour == 0 ? move->GetStoredSequence(3, 0) : move->GetSequence(3, colour);
        auto* frame = list != nullptr ? dynamic_cast<LumoSequenceNode*>(list->At(list->Count - 1)) : nullptr;
        return frame != nullptr && frame->Graphic() != nullptr ? Picture::FromGraphic(frame->Graphic()->Graphic())
                                                               : Picture(1, 1);
      };
      const Picture stored = frameOf(0);
      const Picture first = frameOf(1);
      const Picture second = frameOf(2);
      ASSERT_EQ(first.Width(), stored.Width());
      ASSERT_EQ(second.Height(), stored.Height());
      int32_t differing = 0;
      for (int32_t y = 0; y < stored.Height(); ++y) {
        for (int32_t x = 0; x < stored.Width(); ++x) {
          if (first.At(x, y) == second.At(x, y)) {
            continue;
          }
          ++differing;
          const uint32_t shirt = stored.At(x, y);
          EXPECT_TRUE(shirt == 0xFFFFFF || shirt == 0xC8C8C8) << "move " << moveId << " at " << x << ", " << y;
        }
      }
      EXPECT_GT(differing, 10) << "move " << moveId;
    }
  }
  controller.reset();
}

TEST_F(ThingResourceTest, ACarOrABusTakesItsOwnersColourOnItsPaintOnly) {
  std::unique_ptr<YGDynamicResourceController, tObjectDestroyer> controller(new YGDynamicResourceController);
  controller->MakeCurrent();
  // The vehicles any side can take are painted in its colour; the police
  // car and the train keep their own.
  const struct {
    const char* name;
    bool painted;
  } vehicles[] = {{"Vehicle010-car", true}, {"Vehicle011-police", false}, {"Vehicle020-mebus", true},
                  {"Vehicle030-train", false}};
  for (const auto& vehicle : vehicles) {
    SCOPED_TRACE(vehicle.name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(vehicle.name));
    ASSERT_TRUE(resource);
    for (const int32_t moveId : {0, 15}) {
      YGResourceMove* move = resource->GetMove(moveId);
      ASSERT_NE(move, nullptr);
      EXPECT_EQ(move->MaskColor, vehicle.painted) << "move " << moveId;
      EXPECT_EQ(move->Colors, vehicle.painted ? thing_resources::kUnitColours : 1) << "move " << moveId;
      auto frameOf = [&](int32_t colour) {
        LumoSequenceList* list = colour == 0 ? move->GetStoredSequence(2, 0) : move->GetSequence(2, colour);
        auto* frame = list != nullptr ? dynamic_cast<LumoSequenceNode*>(list->At(0)) : nullptr;
        return frame != nullptr && frame->Graphic() != nullptr ? Picture::FromGraphic(frame->Graphic()->Graphic())
                                                               : Picture(1, 1);
      };
      const Picture stored = frameOf(0);
      const Picture first = frameOf(1);
      const Picture second = frameOf(2);
      ASSERT_EQ(first.Width(), stored.Width());
      ASSERT_EQ(second.Height(), stored.Height());
      int32_t differing = 0;
      for (int32_t y = 0; y < stored.Height(); ++y) {
        for (int32_t x = 0; x < stored.Width(); ++x) {
          if (first.At(x, y) != second.At(x, y)) {
            ++differing;
            EXPECT_EQ(stored.At(x, y), 0xFFFFFFu) << "move " << moveId << " at " << x << ", " << y;
          }
        }
      }
      if (vehicle.painted) {
        EXPECT_GT(differing, 20) << "move " << moveId;
      } else {
        EXPECT_EQ(differing, 0) << "move " << moveId;
      }
    }
  }
  controller.reset();
}

TEST_F(ThingResourceTest, BodyPartThingsOfEachPartedTypeAssembleFromTheirParts) {
  std::unique_ptr<YGDynamicResourceController, tObjectDestroyer> controller(new YGDynamicResourceController);
  controller->MakeCurrent();
  std::set<int32_t> types;
  for (const Thing& thing : Things()) {
    if (thing.parts == 0) {
      continue;
    }
    SCOPED_TRACE(thing.name);
    types.insert(thing.type);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    // The Type's preset says it is made of parts; the first move says how many.
    EXPECT_TRUE(resource->Parts);
    EXPECT_EQ(resource->GetPartCount(), thing.parts);
    EXPECT_EQ(resource->GetAnimation(0, thing.parts, 0), nullptr);
    auto pictureOf = [&](int32_t part, int32_t colour) {
      LumoSequenceList* list = resource->GetAnimation(0, part, colour);
      auto* frame = list != nullptr ? dynamic_cast<LumoSequenceNode*>(list->At(0)) : nullptr;
      return frame != nullptr && frame->Graphic() != nullptr ? Picture::FromGraphic(frame->Graphic()->Graphic())
                                                             : Picture(1, 1);
    };
    int32_t drawn[2] = {0, 0};
    for (int32_t part = 0; part < thing.parts; ++part) {
      const Picture plain = pictureOf(part, 0);
      const Picture highlighted = pictureOf(part, 1);
      ASSERT_GT(plain.Width(), 1) << "part " << part;
      int32_t left = 0;
      int32_t top = 0;
      int32_t width = 0;
      int32_t height = 0;
      plain.Bounds(left, top, width, height);
      EXPECT_GT(width * height, 50) << "part " << part;
      drawn[part % 2] += width * height;
      // The highlight's variant lets the ground show through.
      EXPECT_FALSE(highlighted == plain) << "part " << part;
    }
    EXPECT_GT(drawn[0], 0);
    EXPECT_GT(drawn[1], 0);
    // Every move of a parted building has all its parts.
    for (int32_t id = 0; id < resource->count; ++id) {
      if (resource->GetMove(id) != nullptr) {
        for (int32_t part = 0; part < thing.parts; ++part) {
          EXPECT_NE(resource->GetAnimation(id, part, 0), nullptr) << "move " << id << " part " << part;
        }
      }
    }
  }
  EXPECT_EQ(types, (std::set<int32_t>{5, 7, 9}));
  controller.reset();
}

TEST_F(ThingResourceTest, EveryStoredGraphicNodeLoadsWithItsGraphic) {
  // The frames' nodes (".lmg") are read as the level's graphic list reads
  // them while it takes stored nodes.
  std::unique_ptr<LumoGraphicList, tObjectDestroyer> graphics(new LumoGraphicList);
  graphics->SetAllowStored(true);
  int32_t nodes = 0;
  for (int32_t index = 0; index < GetCompoundCount(resources); ++index) {
    char name[64] = "";
    GetCompoundInfo(resources, index, name);
    const std::string entry(name);
    if (entry.size() < 4 || entry.compare(entry.size() - 4, 4, ".lmg") != 0) {
      continue;
    }
    ++nodes;
    const std::string nodeName = entry.substr(0, entry.size() - 4);
    LumoGraphicNode* node = graphics->ProvideGraphic(nodeName.c_str());
    ASSERT_NE(node, nullptr) << entry;
    EXPECT_STREQ(node->Name, nodeName.c_str());
    ASSERT_NE(node->Graphic(), nullptr) << entry;
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(node->Graphic(), width, height);
    EXPECT_GT(width * height, 0) << entry;
  }
  EXPECT_GT(nodes, 100);
}

TEST_F(ThingResourceTest, MovesPlayTheirSoundsFoundInTheResourceArchive) {
  int32_t sounding = 0;
  for (const Thing& thing : Things()) {
    SCOPED_TRACE(thing.name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    for (int32_t id = 0; id < resource->count; ++id) {
      if (resource->GetMove(id) == nullptr) {
        continue;
      }
      const char* expected = thing_resources::MoveSoundOf(thing, id);
      LumoSoundNode* sound = resource->GetMoveSound(id);
      ASSERT_EQ(sound != nullptr, expected != nullptr) << "move " << id;
      if (sound != nullptr) {
        ++sounding;
        EXPECT_STREQ(sound->Name, expected);
        EXPECT_NE(sound->Data, 0u) << expected;
      }
    }
  }
  EXPECT_GT(sounding, 0);
}

// A sound node is shared by every move that names it, and each move sets its
// repeats as it loads, so the moves that share a sound agree on them. A
// vehicle's motor loops while it drives: played once a move it would start
// again, as a copy, at every cell.
TEST_F(ThingResourceTest, MovesSharingASoundRepeatItAlikeAndMotorsDrone) {
  std::map<std::string, int32_t> repeatsOfSound;
  for (const Thing& thing : Things()) {
    SCOPED_TRACE(thing.name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    for (int32_t id = 0; id < resource->count; ++id) {
      const YGResourceMove* move = resource->GetMove(id);
      const LumoSoundNode* sound = move != nullptr ? move->Sound : nullptr;
      if (sound == nullptr) {
        continue;
      }
      const auto [known, added] = repeatsOfSound.emplace(sound->Name, move->Repeats);
      EXPECT_EQ(known->second, move->Repeats) << sound->Name << ", move " << id;
      if (thing.family == Family::Vehicle) {
        EXPECT_EQ(move->Repeats, -1) << "move " << id;
      }
    }
  }
  EXPECT_EQ(repeatsOfSound.count("ThEngine"), 1u);
}

TEST_F(ThingResourceTest, UnitsCarryTheFightAndChantSoundsTheCrowdsPlay) {
  // The fight crowds play a fighter's sound of moves 11-13; the chant
  // controller the group's sound of move 16. Innocents never chant.
  for (const Thing& thing : Things()) {
    if (thing.family != Family::Unit) {
      continue;
    }
    SCOPED_TRACE(thing.name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(thing.name.c_str()));
    ASSERT_TRUE(resource);
    for (const int32_t fight : {11, 12, 13}) {
      EXPECT_NE(resource->GetMoveSound(fight), nullptr) << "move " << fight;
    }
    LumoSoundNode* chant = resource->GetMoveSound(16);
    EXPECT_EQ(chant != nullptr, thing.variant <= 12);
    if (chant != nullptr) {
      EXPECT_EQ(std::string(chant->Name).rfind("ThChant", 0), 0u) << chant->Name;
    }
  }
}

// The tooltip shows a thing's resource by its own name: every resource the
// data holds is named in a player's words, never by a resource name of the
// data ("UnitPolice", "Shop02-Grocer"), in letters the tooltip's font has.
TEST_F(ThingResourceTest, EveryThingIsNamedInAPlayersWords) {
  std::vector<std::string> names = levels::SampleResourceNames();
  for (const Thing& thing : Things()) {
    names.push_back(thing.name);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ResourcePointer resource(YGResourceSet::LoadResourceFile(name.c_str()));
    ASSERT_TRUE(resource);
    ASSERT_NE(resource->Name, nullptr);
    const std::string readable = resource->Name;
    EXPECT_EQ(readable, thing_resources::ReadableName(name));
    ASSERT_FALSE(readable.empty());
    EXPECT_TRUE(readable[0] >= 'A' && readable[0] <= 'Z') << readable;
    for (const char letter : readable) {
      EXPECT_TRUE((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || letter == ' ' ||
                  letter == '-')
          << readable;
    }
    for (const std::string& other : names) {
      EXPECT_NE(CompareNoCase(readable.c_str(), other.c_str()), 0) << readable;
    }
  }
  EXPECT_EQ(thing_resources::ReadableName("UnitPolice"), "Police officer");
  EXPECT_EQ(thing_resources::ReadableName("Shop02-Grocer"), "Grocer");
  EXPECT_THROW(thing_resources::ReadableName("Shop99-Nowhere"), std::invalid_argument);
}

// The street furniture the sample levels place is drawn as what a player
// reads it is: the lamp the training's words name as a lamp, the tree as a
// tree, the crate as a crate, the pile of bricks as one.
TEST(ThingResourceTableTest, EveryStreetThingOfTheLevelsLooksLikeWhatItIsCalled) {
  int32_t street = 0;
  for (const std::string& name : levels::SampleResourceNames()) {
    const Thing* lookAlike = thing_resources::LookAlikeOf(name);
    ASSERT_NE(lookAlike, nullptr) << name;
    if (lookAlike->family != Family::Scenery) {
      continue;
    }
    ++street;
    EXPECT_EQ(thing_resources::ReadableName(lookAlike->name), thing_resources::ReadableName(name)) << name;
  }
  EXPECT_GE(street, 4);
}

TEST_F(ThingResourceTest, TheBusHasTheNameTheSpawningTriggerDefaultsTo) {
  ResourcePointer bus(YGResourceSet::LoadResourceFile("Vehicle020-mebus"));
  ASSERT_TRUE(bus);
  EXPECT_EQ(bus->Type, 2);
}

}  // namespace
