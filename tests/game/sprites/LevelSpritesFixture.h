#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ThingLevelFixture.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoSoundList.h"
#include "framework/ProgramRandom.h"
#include "game/YG2DSoundController.h"
#include "game/YG2DSoundNode.h"
#include "game/YGLevel.h"
#include "runtime/Compound.h"
#include "support/MediaWriters.h"
#include "tools/ArchiveWriter.h"

namespace sprite_testing {

// The running game level as the thing views' tests start it, with what the
// level's sprites need made beforehand: sound files of given lengths, named
// pictures in the loader's graphic list, and an archive of icon files made
// current as the global compound archive.
class LevelSpritesTest : public thing_testing::ThingLevelTest {
 protected:
  // The run-time system's shutdown closes the global archive; one that is
  // no longer current is closed here.
  void TearDown() override {
    if (icons != nullptr && GetCompound() != icons) {
      CloseCompound(icons);
    }
    icons = nullptr;
    ThingLevelTest::TearDown();
  }

  // A mono 8 kHz sound of that many milliseconds, loud enough to hear.
  static void WriteSound(const std::string& name, int32_t milliseconds) {
    const std::vector<int16_t> samples(static_cast<size_t>(8 * milliseconds), 1000);
    testing_support::WriteBytes((name + ".wav").c_str(),
                                testing_support::PcmWave(1, 8000, 16, testing_support::Samples16(samples)));
  }

  // Pictures the loader's graphic list holds when the game level starts.
  void AddPicture(const std::string& name, int32_t width = 6, int32_t height = 6) {
    pictures.push_back({name, width, height});
  }

  // The icon files, each an object record or raw bytes, written into
  // "Icons.lmp" and made the global archive before the game level starts.
  // A record builder runs with the loader current, the pictures present.
  void AddIconRecord(const std::string& name, std::function<LumoObject*()> make) {
    iconRecords.push_back({name, std::move(make)});
  }
  void AddIconBytes(const std::string& name, const std::string& bytes) { iconBytes[name] = bytes; }

  // An icon of frames showing the named pictures, one frame each.
  static LumoSequenceList* IconOf(LumoGraphicList& graphics, std::initializer_list<const char*> names) {
    auto* icon = new LumoSequenceList;
    icon->SetFramesPerPulse(24);
    icon->SetRepeats(1);
    for (const char* name : names) {
      framework_testing::AddFrame(*icon, dynamic_cast<LumoGraphicNode*>(graphics.FindByName(name)));
    }
    return icon;
  }

  // The game as ThingLevelTest::StartThingGame starts it, with the
  // pictures, sounds (the audio format set first) and icons in place
  // before the game level is populated.
  void StartSpriteGame() {
    Profile()["DirectSound/SamplesPerSec"] = "8000";
    Profile()["DirectSound/Channels"] = "1";
    Profile()["DirectSound/BitsPerSample"] = "16";
    WriteArchives(40, 30);
    populate = [this](framework_testing::TestEngine& engine) {
      engine.SetFramesPerPulse(YGYobbozerzLevel::kFramesPerPulse);
      loader = new YGLevel;
      engine.Append(loader);
      engine.RequestLevel(loader);
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    Send({platform::MessageKind::Activate, 1});
    RTS().surfacesValid = true;
    loader->SetLevelFilePath("arena");
    ASSERT_TRUE(loader->LoadLevel("arena"));
    LevelLoader = loader;
    loader->LocalPlayer = thing_testing::kLocalPlayer;
    uint8_t shade = 10;
    for (const Picture& picture : pictures) {
      LumoGraphicNode* graphic =
          framework_testing::MadeGraphic(picture.width, picture.height, sRGB{shade, 90, 200});
      graphic->SetName(picture.name.c_str());
      loader->GraphicList->Append(graphic);
      shade = static_cast<uint8_t>(shade + 7);
    }
    if (!iconRecords.empty() || !iconBytes.empty()) {
      {
        ArchiveWriter writer("Icons.lmp");
        for (auto& record : iconRecords) {
          std::unique_ptr<LumoObject, tObjectDestroyer> object(record.make());
          ASSERT_TRUE(writer.AddObject(record.name.c_str(), *object));
        }
        for (const auto& [name, bytes] : iconBytes) {
          ASSERT_TRUE(writer.AddBytes(name.c_str(), bytes));
        }
        ASSERT_TRUE(writer.Close());
      }
      icons = OpenCompound("Icons", false);
      ASSERT_NE(icons, nullptr);
      SetCompound(icons);
    }
    thingLevel = new thing_testing::ThingLevel;
    game = thingLevel;
    Engine->Append(thingLevel);
    loader->SetCloseMode(LumoEngine::ClosePause);
    Engine->RequestLevel(thingLevel);
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, thingLevel);
    YGThing::ResetLeaderNumbers();
  }

  // The level's sound of that name, loaded.
  static YG2DSoundNode* LevelSound(const char* name) {
    return dynamic_cast<YG2DSoundNode*>(SoundController->GetLoaded(name));
  }

  // A unit of the look at a cell, registered with the level and shown.
  YGThing* AddUnit(YGThingResource* look, int32_t id, int32_t x, int32_t y, int32_t owner = thing_testing::kLocalPlayer) {
    return AddView(MakeRecord("Unit", id, x, y, owner), look);
  }

  struct Picture {
    std::string name;
    int32_t width;
    int32_t height;
  };
  struct IconRecord {
    std::string name;
    std::function<LumoObject*()> make;
  };
  std::vector<Picture> pictures;
  std::vector<IconRecord> iconRecords;
  std::map<std::string, std::string> iconBytes;
  CompoundHandle icons = nullptr;
};

}  // namespace sprite_testing
