/*
 * Tests the level's projectiles: the shared per-row tables of frame sequences and landing sounds,
 * a throw's arc with its shadow, where and when the landing sound plays, throws that stay on their
 * cell, refused kinds, key-colour drawing, and that the level's end frees each shared sequence
 * once. Projectiles are YGProjectile children of ProjectileLayer, and each pulse moves them one
 * frame. Tests seed the program's random generator to pin a throw's jitter and its brick sound, so
 * the fixture restores the old seed afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LevelSpritesFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/SpriteFixture.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGProjectile.h"
#include "game/YGProjectileLayer.h"

using namespace sprite_testing;

namespace {

// Counts, per object it refers to, how often that object ended.
class EndWatcher : public LumoObject {
 public:
  // Adds a reference only the first time an object is seen, with a count of zero, so table entries
  // sharing one sequence count against that one object; null entries are skipped.
  void Watch(LumoObject* object) {
    if (object != nullptr && ends.count(object) == 0) {
      ends[object] = 0;
      AddReference(object);
    }
  }
  void OnAbortReferenceTo(LumoObject* other) override {
    LumoObject::OnAbortReferenceTo(other);
    ends[other] += 1;
  }
  std::map<LumoObject*, int32_t> ends;
};

// Gives an empty string for a frame with no graphic or no name, and an empty list for a null or
// frameless sequence.
std::vector<std::string> FrameNames(const LumoSequenceList* sequence) {
  std::vector<std::string> names;
  for (const LumoNode* item = sequence != nullptr ? sequence->first : nullptr; item != nullptr; item = item->next) {
    const auto* frame = dynamic_cast<const LumoSequenceNode*>(item);
    const LumoGraphicNode* graphic = frame != nullptr ? frame->Graphic() : nullptr;
    names.push_back(graphic != nullptr && graphic->Name != nullptr ? graphic->Name : "");
  }
  return names;
}

// Every item is cast to a sequence node without a check, so this suits only sequences made of
// frames.
std::vector<uint32_t> FrameDurations(const LumoSequenceList* sequence) {
  std::vector<uint32_t> durations;
  for (const LumoNode* item = sequence != nullptr ? sequence->first : nullptr; item != nullptr; item = item->next) {
    durations.push_back(static_cast<const LumoSequenceNode*>(item)->Duration);
  }
  return durations;
}

// The projectile layer's projectiles, first to last.
std::vector<YGProjectile*> Projectiles() {
  std::vector<YGProjectile*> found;
  for (LumoNode* item = ProjectileLayer->first; item != nullptr; item = item->next) {
    if (auto* projectile = dynamic_cast<YGProjectile*>(item)) {
      found.push_back(projectile);
    }
  }
  return found;
}

// A level with every projectile picture and sound.
class ProjectileTest : public LevelSpritesTest {
 protected:
  void SetUp() override {
    LevelSpritesTest::SetUp();
    // The seed saved here is restored after the fixture's teardown, so later tests draw as if this
    // one had not reseeded.
    savedSeed = ProgramRandom().GetSeed();
  }
  void TearDown() override {
    LevelSpritesTest::TearDown();
    ProgramRandom().SetSeed(savedSeed);
  }

  void StartWithProjectiles() {
    AddPicture("ProjB0000");
    // Twelve pictures per kind letter, from "PROJM0000" to "PROJM0011", and likewise for G, F and
    // _.
    for (char letter : std::string("MGF_")) {
      for (int32_t picture = 0; picture < 12; ++picture) {
        char name[32];
        std::snprintf(name, sizeof name, "PROJ%c00%02d", letter, static_cast<int>(picture));
        AddPicture(name);
      }
    }
    AddPicture("ProjX0000");
    AddPicture("ProjX0001");
    AddPicture("Proj0000S", 8, 4);
    for (const char* sound : {"brick1", "brick2", "brick3", "brick4", "molotov", "grenade", "firework", "bomb"}) {
      WriteSound(sound, 400);
    }
    StartSpriteGame();
  }

  // The row-1 sounds that play now.
  static std::vector<std::string> PlayingBricks() {
    std::vector<std::string> playing;
    for (const char* name : {"brick1", "brick2", "brick3", "brick4"}) {
      if (LevelSound(name)->IsPlaying()) {
        playing.push_back(name);
      }
    }
    return playing;
  }

  uint32_t savedSeed = 0;
};

}  // namespace

TEST_F(ProjectileTest, TheTablesHoldEachRowsSequencesAndSounds) {
  StartWithProjectiles();
  // Rows 0, 3 and 6 have no pictures, so all their entries are null.
  for (int32_t row : {0, 3, 6}) {
    for (int32_t entry = 0; entry < YGProjectile::kEntries; ++entry) {
      EXPECT_EQ(YGProjectile::Sequence(row, entry), nullptr) << row << " " << entry;
    }
  }
  // A brick is one picture, whatever the flight.
  LumoSequenceList* brick = YGProjectile::Sequence(1, 0);
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(FrameNames(brick), std::vector<std::string>{"ProjB0000"});
  EXPECT_EQ(brick->FramesPerPulse, 24u);
  // Every brick entry is the same list object, which is why the end-of-level test counts row 1
  // once.
  for (int32_t entry = 1; entry < YGProjectile::kEntries; ++entry) {
    EXPECT_EQ(YGProjectile::Sequence(1, entry), brick);
  }
  // A flight of e frames spreads the 12 pictures over it. Row 8's kind
  // letter is the "_" of "BM_GF_W_".
  const struct {
    int32_t row;
    int32_t entry;
    std::vector<std::string> frames;
  } flights[] = {
      {2, 0, {}},
      {2, 1, {"PROJM0003"}},
      {4, 2, {"PROJG0002", "PROJG0006"}},
      {5, 5, {"PROJF0001", "PROJF0003", "PROJF0005", "PROJF0007", "PROJF0009"}},
      {8, 14, {"PROJ_0000", "PROJ_0001", "PROJ_0002", "PROJ_0002", "PROJ_0003", "PROJ_0004", "PROJ_0005",
               "PROJ_0006", "PROJ_0006", "PROJ_0007", "PROJ_0008", "PROJ_0009", "PROJ_0010", "PROJ_0010"}},
  };
  // Row 2 entry 0 is a list with no frames, not null. The other rows pin which of the twelve
  // pictures each flight length takes, with pictures repeated when the flight has more than twelve
  // frames.
  for (const auto& flight : flights) {
    SCOPED_TRACE(testing::Message() << "row " << flight.row << " entry " << flight.entry);
    LumoSequenceList* sequence = YGProjectile::Sequence(flight.row, flight.entry);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(FrameNames(sequence), flight.frames);
    EXPECT_EQ(sequence->FramesPerPulse, 24u);
  }
  // The bomb: a dot while the fuse burns, then blinking ever faster, once.
  LumoSequenceList* bomb = YGProjectile::Sequence(7, 3);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(YGProjectile::Sequence(7, 0), bomb);
  EXPECT_EQ(bomb->Repeats, 1);
  // The dot lasts 20 frames, then each value from 13 down to 1 comes twice, 27 frames in all, and
  // the second and third frames show "ProjX0000" and "ProjX0001".
  std::vector<uint32_t> durations = {20};
  for (uint32_t duration = 13; duration >= 1; --duration) {
    durations.push_back(duration);
    durations.push_back(duration);
  }
  EXPECT_EQ(FrameDurations(bomb), durations);
  // The first frame's graphic is 1 by 1 pixel, not one of the added pictures.
  const auto* fuse = static_cast<const LumoSequenceNode*>(bomb->first)->Graphic();
  ASSERT_NE(fuse, nullptr);
  EXPECT_EQ(fuse->Width, 1);
  EXPECT_EQ(fuse->Height, 1);
  EXPECT_EQ(FrameNames(bomb)[1], "ProjX0000");
  EXPECT_EQ(FrameNames(bomb)[2], "ProjX0001");

  const struct {
    int32_t row;
    std::vector<const char*> sounds;
  } sounds[] = {{1, {"brick1", "brick2", "brick3", "brick4"}},
                {2, {"molotov", "molotov", "molotov", "molotov"}},
                {4, {"grenade", "grenade", "grenade", "grenade"}},
                {5, {"firework", "firework", "firework", "firework"}},
                {7, {"bomb", "bomb", "bomb", "bomb"}}};
  for (const auto& row : sounds) {
    // Rows with one sound hold it in all four slots; each expected list has four names, one per
    // slot.
    for (int32_t index = 0; index < YGProjectile::kSoundsPerRow; ++index) {
      EXPECT_EQ(YGProjectile::Sound(row.row, index), LevelSound(row.sounds[static_cast<size_t>(index)]))
          << row.row << " " << index;
    }
  }
  // Row 8 has pictures but no sound, like the rows that have neither.
  for (int32_t row : {0, 3, 6, 8}) {
    EXPECT_EQ(YGProjectile::Sound(row, 0), nullptr) << row;
  }
  LumoSequenceList* shadow = YGProjectile::ShadowSequence();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(FrameNames(shadow), std::vector<std::string>{"Proj0000S"});
  EXPECT_EQ(static_cast<const LumoSequenceNode*>(shadow->first)->Graphic()->AlphaFactor, 51);
}

TEST_F(ProjectileTest, AFlightFollowsItsArcFrameByFrameAndLandsWithOneOfItsSounds) {
  StartWithProjectiles();
  // Seeding, drawing the two jitter values and seeding again with the same value makes
  // AddProjectile draw those same two numbers, so the start is known before the throw.
  ProgramRandom().SetSeed(4242);
  const int32_t jitterX = ProgramRandom().Range(0, 5);
  const int32_t jitterY = ProgramRandom().Range(0, 5);
  const size_t sorted = ThingLayer->Sort.SortList().size();
  ProgramRandom().SetSeed(4242);
  // Three cells right and four down: a flight of 5 frames.
  thingLevel->AddProjectile(3, 3, 6, 7, 1);
  std::vector<YGProjectile*> flying = Projectiles();
  ASSERT_EQ(flying.size(), 1u);
  YGProjectile* brick = flying[0];
  LumoSprite* shadow = brick->Shadow;
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(ThingLayer->Sort.Contains(shadow));
  // Cell centre plus jitter less 2: column 3 gives 3 * 20 + 10 = 70, so a jitterX of 0 starts at
  // 68.
  const int32_t startX = 3 * 20 + 10 + jitterX - 2;
  const int32_t startY = 3 * 10 + 5 + jitterY - 2;
  EXPECT_EQ(brick->StartX, startX);
  EXPECT_EQ(brick->StartY, startY);
  EXPECT_EQ(shadow->Left, startX);
  EXPECT_EQ(shadow->Top, startY);
  EXPECT_EQ(brick->SequenceList, YGProjectile::Sequence(1, 5));

  // Each pulse adds the step to t. For frame 1, t = 0.2 and arc = -0.6, so height = 0.64 * 4.5 /
  // 0.2 + 0.8 * 20 = 30.4 and Top = startY + int(8 - 30.4) = startY - 22, since the cast truncates
  // toward zero. At t = 1 the height is 0.
  const float step = 1.0f / 5.0f;
  float t = 0.0f;
  for (int32_t frame = 1; frame <= 5; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(PlayingBricks().empty());
    ASSERT_TRUE(Pulse());
    t += step;
    const int32_t groundX = startX + static_cast<int32_t>(t * 60.0f);
    const int32_t groundY = startY + static_cast<int32_t>(t * 40.0f);
    const float arc = 2.0f * t - 1.0f;
    const float height = (1.0f - arc * arc) * 4.5f / step + (1.0f - t) * 20.0f;
    EXPECT_EQ(brick->Left, groundX);
    EXPECT_EQ(brick->Top, startY + static_cast<int32_t>(t * 40.0f - height));
    // The shadow has been removed by the last frame, so only the earlier frames check it.
    if (frame < 5) {
      EXPECT_EQ(shadow->Left, groundX);
      EXPECT_EQ(shadow->Top, groundY);
      EXPECT_TRUE(brick->Animating);
    }
  }
  // Landed at the target: the shadow is gone, one brick sound plays there.
  EXPECT_EQ(brick->Shadow, nullptr);
  EXPECT_EQ(ThingLayer->Sort.SortList().size(), sorted);
  EXPECT_FALSE(brick->Animating);
  // Exactly one of the four brick sounds plays, at the target 60 pixels right and 40 down, with a
  // Factor from 0.3 to 0.8.
  const std::vector<std::string> playing = PlayingBricks();
  ASSERT_EQ(playing.size(), 1u);
  YG2DSoundNode* sound = LevelSound(playing[0].c_str());
  EXPECT_EQ(sound->PositionX, startX + 60);
  EXPECT_EQ(sound->PositionY, startY + 40);
  EXPECT_GE(sound->Factor, 0.3f);
  EXPECT_LE(sound->Factor, 0.8f);
  // The layer lets go of the landed projectile.
  ASSERT_TRUE(Pulse());
  EXPECT_TRUE(Projectiles().empty());
}

TEST_F(ProjectileTest, TheLandingSoundIsOneOfTheRowsFourAndPlaysTwiceWhenAsked) {
  StartWithProjectiles();
  ProgramRandom().SetSeed(77);
  std::set<std::string> heard;
  // From one cell away each throw lands within its pulse. Stopping the brick sounds first leaves
  // only the new landing playing, and with seed 77 the 24 throws pick all four sounds.
  for (int32_t throwCount = 0; throwCount < 24; ++throwCount) {
    for (const char* name : {"brick1", "brick2", "brick3", "brick4"}) {
      LevelSound(name)->Stop();
    }
    thingLevel->AddProjectile(2, 2, 3, 2, 1);
    ASSERT_TRUE(Pulse());
    const std::vector<std::string> playing = PlayingBricks();
    ASSERT_EQ(playing.size(), 1u);
    heard.insert(playing[0]);
  }
  EXPECT_EQ(heard.size(), 4u);
  // A molotov landing while the last one's sound plays is heard on a copy.
  for (int32_t throwCount = 0; throwCount < 2; ++throwCount) {
    thingLevel->AddProjectile(2, 2, 3, 2, 2);
    ASSERT_TRUE(Pulse());
  }
  YG2DSoundNode* molotov = LevelSound("molotov");
  EXPECT_TRUE(molotov->IsPlaying());
  EXPECT_EQ(molotov->CopyCount, 1u);
  EXPECT_EQ(molotov->Factor, 1.0f);
}

TEST_F(ProjectileTest, AThrowOfTwentyCellsFliesFourteenFrames) {
  StartWithProjectiles();
  // Twenty cells is 400 pixels; the entry used is 14, the flight's frame count, and Step is its
  // reciprocal.
  thingLevel->AddProjectile(1, 1, 21, 1, 2);
  YGProjectile* molotov = Projectiles().at(0);
  EXPECT_EQ(molotov->SequenceList, YGProjectile::Sequence(2, 14));
  EXPECT_FLOAT_EQ(molotov->Step, 1.0f / 14.0f);
  for (int32_t frame = 1; frame <= 13; ++frame) {
    ASSERT_TRUE(Pulse());
    EXPECT_TRUE(molotov->Animating) << frame;
  }
  // The sound starts only on the landing pulse, the fourteenth.
  EXPECT_FALSE(LevelSound("molotov")->IsPlaying());
  ASSERT_TRUE(Pulse());
  EXPECT_FALSE(molotov->Animating);
  EXPECT_TRUE(LevelSound("molotov")->IsPlaying());
  EXPECT_EQ(LevelSound("molotov")->PositionX, molotov->StartX + 400);
}

TEST_F(ProjectileTest, AProjectileOnItsOwnCellPlaysItsStillSequenceInPlace) {
  StartWithProjectiles();
  // The bomb's sequence lasts 20 + 2 x (13 + ... + 1) = 202 frames, once.
  thingLevel->AddProjectile(5, 6, 5, 6, 7);
  YGProjectile* bomb = Projectiles().at(0);
  // Start and target are the same cell, and the test expects the exact centre: 5 * 20 + 10 = 110
  // and 6 * 10 + 5 = 65.
  EXPECT_EQ(bomb->StartX, 110);
  EXPECT_EQ(bomb->StartY, 65);
  EXPECT_EQ(bomb->MotionDuration, 202);
  // For 201 pulses the bomb stays at its start and keeps animating; the 202nd ends its sequence
  // and plays the bomb sound there.
  for (int32_t frame = 1; frame <= 201; ++frame) {
    ASSERT_TRUE(Pulse());
    ASSERT_TRUE(bomb->Animating) << frame;
    ASSERT_EQ(bomb->Left, 110);
    ASSERT_EQ(bomb->Top, 65);
    ASSERT_EQ(bomb->Shadow->Left, 110);
  }
  EXPECT_FALSE(LevelSound("bomb")->IsPlaying());
  ASSERT_TRUE(Pulse());
  EXPECT_FALSE(bomb->Animating);
  YG2DSoundNode* bang = LevelSound("bomb");
  EXPECT_TRUE(bang->IsPlaying());
  EXPECT_EQ(bang->PositionX, 110);
  EXPECT_EQ(bang->PositionY, 65);

  // A brick that repeats for ever lies there for ever.
  thingLevel->AddProjectile(8, 8, 8, 8, 1);
  YGProjectile* brick = Projectiles().back();
  // A sequence that repeats for ever gives a MotionDuration of -1, so the brick never lands and is
  // still animating and moving after 30 pulses.
  EXPECT_EQ(brick->MotionDuration, -1);
  for (int32_t frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_TRUE(brick->Animating);
  EXPECT_TRUE(brick->Moving);
}

// The projectiles' pictures stand on the key colour, as the effects' do: a
// brick in flight and its shadow draw only their pictures, never a square of
// the key colour round them.
TEST_F(ProjectileTest, AFlyingBrickAndItsShadowLeaveTheKeyColourUndrawn) {
  StartWithProjectiles();
  const sRGB key = Engine->TransparentKeyColour();
  for (const char* name : {"ProjB0000", "Proj0000S"}) {
    auto* picture = dynamic_cast<LumoGraphicNode*>(loader->GraphicList->FindByName(name));
    ASSERT_NE(picture, nullptr) << name;
    // Both pictures are filled entirely with the engine's key colour, so a key-coloured pixel
    // after drawing can only come from drawing the key instead of skipping it.
    picture->Fill(key);
  }
  thingLevel->AddProjectile(3, 3, 6, 7, 1);
  ASSERT_TRUE(Pulse());
  const std::vector<YGProjectile*> flying = Projectiles();
  ASSERT_EQ(flying.size(), 1u);
  ASSERT_NE(flying[0]->Shadow, nullptr);
  constexpr sRGB kGround{20, 120, 20};
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> ground(framework_testing::MadeGraphic(240, 200, kGround));
  ThingLayer->DrawInto(ground.get());
  ProjectileLayer->DrawInto(ground.get());
  // Counts pixels equal to the key converted to the picture's pixel format, after one pulse with
  // the brick in flight and its shadow present.
  int32_t keyed = 0;
  for (int32_t y = 0; y < ground->Height; ++y) {
    for (int32_t x = 0; x < ground->Width; ++x) {
      keyed += ground->GetPixel(x, y) == ConvertRGB(key) ? 1 : 0;
    }
  }
  EXPECT_EQ(keyed, 0);
}

TEST_F(ProjectileTest, KindsOutsideTheTablesAddNoProjectile) {
  StartWithProjectiles();
  const int32_t before = ProjectileLayer->Count;
  // Kinds 9, -1 and 100 fall outside the tables: each is refused at once with a log line and the
  // layer's count stays the same.
  for (int32_t kind : {9, -1, 100}) {
    thingLevel->AddProjectile(2, 2, 6, 6, kind);
    EXPECT_EQ(ProjectileLayer->Count, before) << kind;
    EXPECT_TRUE(framework_testing::LogHas("(INT) Projectile of unknown kind " + std::to_string(kind) + " refused"));
  }
  // Kinds without pictures fly nothing and leave no shadow behind.
  const int32_t sorted = static_cast<int32_t>(ThingLayer->Sort.SortList().size());
  // Kind 3 is a row without pictures; two pulses later there is no projectile and the sort list
  // holds no leftover shadow.
  thingLevel->AddProjectile(2, 2, 6, 6, 3);
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  EXPECT_TRUE(Projectiles().empty());
  EXPECT_EQ(static_cast<int32_t>(ThingLayer->Sort.SortList().size()), sorted);
}

TEST_F(ProjectileTest, TheLevelsEndFreesEachSharedSequenceOnce) {
  StartWithProjectiles();
  std::unique_ptr<EndWatcher, tObjectDestroyer> watcher(new EndWatcher);
  for (int32_t row = 0; row < YGProjectile::kRows; ++row) {
    for (int32_t entry = 0; entry < YGProjectile::kEntries; ++entry) {
      watcher->Watch(YGProjectile::Sequence(row, entry));
    }
  }
  watcher->Watch(YGProjectile::ShadowSequence());
  // Rows 2, 4, 5, 8 have 15 each; rows 1 and 7 one each; the shadow.
  EXPECT_EQ(watcher->ends.size(), 4u * 15u + 2u + 1u);
  // A grenade is still in flight when the level is destroyed, so its sequence is in use as well as
  // in the table, and it must still end exactly once.
  thingLevel->AddProjectile(2, 2, 9, 2, 4);
  ASSERT_TRUE(Pulse());
  game->SetCloseMode(LumoEngine::CloseDestroy);
  Engine->RequestLevel(loader);
  ASSERT_TRUE(Pulse());
  for (const auto& [sequence, ends] : watcher->ends) {
    EXPECT_EQ(ends, 1) << sequence;
  }
  // After the level goes, the tables give null for sequences, for the shadow and for sounds.
  EXPECT_EQ(YGProjectile::Sequence(1, 1), nullptr);
  EXPECT_EQ(YGProjectile::ShadowSequence(), nullptr);
  EXPECT_EQ(YGProjectile::Sound(1, 0), nullptr);
  thingLevel = nullptr;
  game = nullptr;
}

TEST_F(ProjectileTest, TheLandingIsHeardInTheMixAndNotBefore) {
  StartWithProjectiles();
  platform::testing::CaptureAudio(true);
  // Thrown at the middle of the screen: heard at the effects level.
  thingLevel->AddProjectile(19, 29, 21, 29, 4);
  ASSERT_TRUE(Pulse());
  // Two cells apart, the grenade is still in the air after the first pulse, so that pulse's mix
  // must be silent.
  const std::vector<int16_t> flying = platform::testing::TakeCapturedAudio();
  for (int16_t sample : flying) {
    ASSERT_EQ(sample, 0);
  }
  // It lands at the end of the second frame; the mix of the third hears it.
  ASSERT_TRUE(Pulse());
  // The grenade lands during the second pulse, after that pulse's mix, so its samples are still
  // silent.
  ASSERT_TRUE(LevelSound("grenade")->IsPlaying());
  for (int16_t sample : platform::testing::TakeCapturedAudio()) {
    ASSERT_EQ(sample, 0);
  }
  // The third pulse's mix is the first to include the landing, so at least one sample is non-zero.
  ASSERT_TRUE(Pulse());
  const std::vector<int16_t> landed = platform::testing::TakeCapturedAudio();
  platform::testing::CaptureAudio(false);
  ASSERT_FALSE(landed.empty());
  int32_t loudest = 0;
  for (int16_t sample : landed) {
    loudest = std::max<int32_t>(loudest, std::abs(static_cast<int32_t>(sample)));
  }
  EXPECT_GT(loudest, 0);
}
