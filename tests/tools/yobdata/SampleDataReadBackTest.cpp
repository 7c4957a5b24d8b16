#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SampleDataFixture.h"
#include "base/TextUtils.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "base/LumoObjectFiles.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/CdAudio.h"
#include "runtime/Config.h"
#include "runtime/GraphicFiles.h"
#include "runtime/Graphics.h"
#include "runtime/Movies.h"
#include "runtime/Sounds.h"
#include "game/menus/YGMenuTables.h"
#include "tools/yobdata/DataWriter.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/PageTexts.h"
#include "tools/yobdata/SampleLevels.h"
#include "tools/yobdata/SoundSynth.h"
#include "tools/yobdata/ThingResources.h"

namespace {

using manifest::Entries;
using manifest::Entry;
using manifest::Kind;
using manifest::Place;
using yobdata_testing::SampleDataTest;

constexpr int32_t kSequenceFileKind = 9;  // ".lmq" in the run-time's file kinds

bool InManifest(const std::string& name) {
  return std::any_of(Entries().begin(), Entries().end(), [&](const Entry& entry) { return entry.name == name; });
}

TEST(SampleManifestTest, NamesTheFormattedFamiliesOfTheGame) {
  const char* const names[] = {
      "Font21",     "FontFF",     "IFFLCD30",    "IFF9W41",   "MFF7Z7A",      "IFF7Z80",     "STFWE9",
      "IGFF7WZFF",  "YS00Select0", "YS14Loot2",  "YS07Flee1", "Emo00",        "Emo07",       "circ0000",
      "circ0910",   "Gore00B",    "Gore09D",     "explo10000", "explo30009",  "explo40006",  "teargas10000",
      "teargas40006", "PROJM0011", "ProjB0000",  "Shadow00",  "mnldscrn",     "mnldscrn01",  "mnldscrn11",
      "mnshirt00",  "Team00",     "Team21",      "botlogo1",  "botlogo11",    "mno0100",     "mno1109",
      "mps10000",   "mps40000",   "tut01",       "tut22",     "intro",        "outtro",      "BRFLVL1",
      "BRFLVL11",   "introlvl11", "subtitlvl11", "tutorial",  "Mouse",        "MNLDGAUGE",   "FightLoop",
      "Runaway",    "Alarm",      "crowd02",     "leadsc1",   "marker1",      "mnigwaiting", "mnigpaused",
      "mnback640",  "mnback800",  "mnback1024",  "mnbtexitC", "track01",      "track09",     "LumoYobbieDemo"};
  for (const char* name : names) {
    EXPECT_TRUE(InManifest(name)) << name;
  }
  // Unit types from 15 on say nothing.
  EXPECT_FALSE(InManifest("YS15Select0"));
}

TEST_F(SampleDataTest, EveryManifestNameLivesWhereItsLoaderLooks) {
  int32_t inArchive = 0;
  std::set<std::string> loose = {manifest::kGlobalArchive, manifest::kCdFolder, manifest::kLogosFolder,
                                 thing_resources::kResourceArchive, levels::kLevelFolder,
                                 levels::kNetworkLevelFolder, levels::kBuildingTableFile};
  CompoundHandle resources = OpenCompound(GameName(thing_resources::kResourceArchive).c_str(), false);
  ASSERT_NE(resources, nullptr);
  for (const Entry& entry : Entries()) {
    const std::string fileName = entry.FileName();
    switch (entry.place) {
      case Place::Global:
        EXPECT_GE(GetCompoundIndexOf(archive, fileName.c_str()), 0) << fileName;
        ++inArchive;
        break;
      case Place::DataFolder:
        EXPECT_TRUE(std::filesystem::is_regular_file(data / fileName)) << fileName;
        loose.insert(fileName);
        break;
      case Place::CdFolder:
        EXPECT_TRUE(std::filesystem::is_regular_file(data / manifest::kCdFolder / fileName)) << fileName;
        break;
      case Place::LogosFolder:
        EXPECT_TRUE(std::filesystem::is_regular_file(data / manifest::kLogosFolder / fileName)) << fileName;
        break;
      case Place::ResourceArchive:
        EXPECT_GE(GetCompoundIndexOf(resources, fileName.c_str()), 0) << fileName;
        break;
    }
  }
  CloseCompound(resources);
  // Nothing else: the archive and the folder hold the manifest's names only.
  EXPECT_EQ(GetCompoundCount(archive), inArchive);
  for (const auto& item : std::filesystem::directory_iterator(data)) {
    EXPECT_EQ(loose.count(item.path().filename().string()), 1u) << item.path();
  }
}

TEST_F(SampleDataTest, EveryGraphicLoadsAtItsSize) {
  for (const Entry& entry : Entries()) {
    if (entry.kind != Kind::Graphic) {
      continue;
    }
    // The badges are loaded from their folder by full name, the rest by name
    // from the archive.
    const std::string name = entry.place == Place::LogosFolder
                                 ? GameName(std::string(manifest::kLogosFolder) + "/" + entry.FileName())
                                 : entry.name;
    GraphicHandle graphic = LoadGraphic(name.c_str());
    ASSERT_NE(graphic, nullptr) << entry.name;
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(graphic, width, height);
    if (entry.width > 0 && entry.family != "caption") {
      EXPECT_EQ(width, entry.width) << entry.name;
      EXPECT_EQ(height, entry.height) << entry.name;
    }
    DestroyGraphic(graphic);
  }
}

// The run-time's cursor keys black: around the arrow the pointer's picture is
// black, so the screen shows through, and the arrow keeps a visible edge.
TEST_F(SampleDataTest, ThePointerStandsOnTheCursorsKeyColour) {
  for (const char* name : {"Mouse", "_Cursor"}) {
    GraphicHandle graphic = LoadGraphic(name);
    ASSERT_NE(graphic, nullptr) << name;
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(graphic, width, height);
    EXPECT_EQ(GetGraphicPixel(graphic, 0, 0), 0u) << name;
    EXPECT_EQ(GetGraphicPixel(graphic, width - 1, height - 1), 0u) << name;
    EXPECT_EQ(GetGraphicPixel(graphic, 2, 4), 0xFFFFFFu) << name;
    int32_t edge = 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t pixel = GetGraphicPixel(graphic, x, y);
        edge += pixel != 0 && pixel != 0xFFFFFFu ? 1 : 0;
      }
    }
    EXPECT_GT(edge, 20) << name;
    DestroyGraphic(graphic);
  }
}

TEST_F(SampleDataTest, EverySoundLoads) {
  // Move sounds are read while the resource archive is current.
  CompoundHandle resources = OpenCompound(GameName(thing_resources::kResourceArchive).c_str(), false);
  ASSERT_NE(resources, nullptr);
  int32_t moveSounds = 0;
  for (const Entry& entry : Entries()) {
    if (entry.kind != Kind::Sound) {
      continue;
    }
    const bool moveSound = entry.place == Place::ResourceArchive;
    moveSounds += moveSound ? 1 : 0;
    SetCompound(moveSound ? resources : archive);
    SoundHandle sound = LoadSound(entry.name.c_str());
    EXPECT_NE(sound, nullptr) << entry.name;
    DestroySound(sound);
  }
  SetCompound(archive);
  CloseCompound(resources);
  EXPECT_GT(moveSounds, 0);
}

TEST_F(SampleDataTest, EveryFontGivesEveryCodeFrom33To255AGlyph) {
  for (const manifest::Font& style : manifest::Fonts()) {
    LumoFontNode* font = Engine->FontList->ConfigureFont(style.name, style.pixelHeight + 4, 3, 1, 0);
    ASSERT_NE(font, nullptr) << style.name;
    font->LoadFontCharacters(33, 255);
    for (int32_t code = 33; code <= 255; ++code) {
      EXPECT_NE(font->Glyph(static_cast<uint8_t>(code)), nullptr) << style.name << " " << code;
    }
    EXPECT_GT(font->TextWidth("Yobbozers", true), 0) << style.name;
  }
}

// The texts the data gives the game to print, each in the font the game
// prints it in, loaded as the game loads it: codes 33 to 96, the small
// letters showing as capitals. Every letter of every text has a glyph
// there: the training's words in the message window, the things' names
// in the pointer's tooltip, the pubs' signs on the building page.
TEST_F(SampleDataTest, EveryLetterOfTheTextsTheGamePrintsHasAGlyphInItsFont) {
  std::map<std::string, std::set<std::string>> textsByFont;
  const std::string tutorial = DataWriter::TutorialText();
  for (size_t start = 0, end = 0; (end = tutorial.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = tutorial.substr(start, end - start);
    if (line.rfind("//", 0) == 0) {
      continue;
    }
    // A line's "|" parts (the shop lesson's sentence and its place words)
    // are printed, never the marks between them.
    for (size_t part = 0, mark = 0; part <= line.size(); part = mark + 1) {
      mark = std::min(line.find('|', part), line.size());
      textsByFont["MLFnt"].insert(line.substr(part, mark - part));
    }
  }
  std::vector<std::string> resources = levels::SampleResourceNames();
  for (const thing_resources::Thing& thing : thing_resources::Things()) {
    resources.push_back(thing.name);
  }
  for (const std::string& resource : resources) {
    textsByFont["IFF7W"].insert(thing_resources::ReadableName(resource));
  }
  for (const levels::SampleLevel& level : levels::SampleLevels()) {
    for (const levels::Placement& thing : level.description.things) {
      if (!thing.name.empty()) {
        textsByFont["IFF7W"].insert(thing.name);
        textsByFont["IFF7O"].insert(thing.name);
      }
    }
  }
  for (const auto& [name, texts] : textsByFont) {
    LumoFontNode* font = Engine->FontList->ConfigureFont(name.c_str(), 8, 3, 1, -1);
    ASSERT_NE(font, nullptr) << name;
    font->LoadFontCharacters(33, 96);
    for (uint8_t code = 'a'; code <= 'z'; ++code) {
      font->SetGlyph(code, font->Glyph(static_cast<uint8_t>(code - 'a' + 'A')));
    }
    for (const std::string& text : texts) {
      for (const char letter : text) {
        if (letter == ' ') {
          continue;
        }
        const LumoGraphicNode* glyph = font->Glyph(static_cast<uint8_t>(letter));
        ASSERT_NE(glyph, nullptr) << name << ": '" << letter << "' of \"" << text << "\"";
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_NE(glyph->Graphic(), nullptr) << name << ": '" << letter << "'";
        GetGraphicSize(glyph->Graphic(), width, height);
        EXPECT_GT(width, 0) << name << ": '" << letter << "'";
      }
    }
  }
  EXPECT_EQ(textsByFont.size(), 3u);
}

TEST_F(SampleDataTest, EveryIconListLoadsWithAFrameShowingItsGraphic) {
  int32_t lists = 0;
  for (const Entry& entry : Entries()) {
    if (entry.kind != Kind::Icons) {
      continue;
    }
    ++lists;
    LumoObject* loaded = LoadObjectFromFile(FolderProgram, entry.FileName().c_str(), kSequenceFileKind, nullptr);
    auto* list = dynamic_cast<LumoSequenceList*>(loaded);
    ASSERT_NE(list, nullptr) << entry.name;
    auto* frame = dynamic_cast<LumoSequenceNode*>(list->At(0));
    ASSERT_NE(frame, nullptr) << entry.name;
    ASSERT_NE(frame->Graphic(), nullptr) << entry.name;
    EXPECT_STREQ(frame->Graphic()->Name, entry.name.c_str());
    EXPECT_NE(frame->Graphic()->Graphic(), nullptr) << entry.name;
    DestroyObject(loaded);
  }
  // Eight emotions and five status icons.
  EXPECT_EQ(lists, 13);
}

TEST_F(SampleDataTest, EveryAlphaMapLoadsAtItsGraphicsSize) {
  int32_t maps = 0;
  for (const Entry& entry : Entries()) {
    if (entry.kind != Kind::Alpha) {
      continue;
    }
    ++maps;
    AlphaHandle alpha = LoadAlpha(entry.name.c_str());
    ASSERT_NE(alpha, nullptr) << entry.name;
    int32_t width = 0;
    int32_t height = 0;
    GetAlphaSize(alpha, width, height);
    const tAlphaBytes bytes = GetAlphaBytes(alpha);
    ASSERT_EQ(bytes.Size, static_cast<uint32_t>(width * height)) << entry.name;
    // A mask lets something through and keeps something back.
    uint8_t lowest = 255;
    uint8_t highest = 0;
    for (uint32_t index = 0; index < bytes.Size; ++index) {
      lowest = std::min(lowest, bytes.Data[index]);
      highest = std::max(highest, bytes.Data[index]);
    }
    EXPECT_LT(lowest, highest) << entry.name;
    if (entry.width > 0) {
      EXPECT_EQ(width, entry.width) << entry.name;
      EXPECT_EQ(height, entry.height) << entry.name;
    }
    // A button's mask has the size of the button's picture.
    if (entry.family == "shapemask") {
      GraphicHandle graphic = LoadGraphic(entry.name.c_str());
      ASSERT_NE(graphic, nullptr) << entry.name;
      int32_t graphicWidth = 0;
      int32_t graphicHeight = 0;
      GetGraphicSize(graphic, graphicWidth, graphicHeight);
      EXPECT_EQ(width, graphicWidth) << entry.name;
      EXPECT_EQ(height, graphicHeight) << entry.name;
      DestroyGraphic(graphic);
    }
    DestroyAlpha(alpha);
  }
  EXPECT_GT(maps, 10);
}

TEST(SampleTutorialTextTest, FillsTheTrainingLevelsThirtyTwoSlots) {
  // Read as the training level reads it: "//" lines are comments, an empty
  // line an empty slot, any other line the next slot's text.
  const std::string text = DataWriter::TutorialText();
  std::vector<std::string> slots;
  size_t start = 0;
  while (start < text.size() && slots.size() < 32) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    EXPECT_LT(line.size(), 1024u);
    if (line.rfind("//", 0) != 0) {
      slots.push_back(line);
    }
  }
  ASSERT_EQ(slots.size(), 32u);
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    // The 22 steps, then four slots read and never shown, then the four
    // warnings and the two last words.
    const bool shown = slot < 22 || slot >= 26;
    EXPECT_EQ(!slots[slot].empty(), shown) << slot;
  }
}

// Each training step says which input meets it: a left click selects, a
// right click moves, holding the right button opens the command pop-up,
// whose icon the words name as the icon reads.
TEST(SampleTutorialTextTest, EachStepNamesTheInputThatMeetsIt) {
  const std::string text = DataWriter::TutorialText();
  std::vector<std::string> slots;
  for (size_t start = 0, end = 0; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    if (line.rfind("//", 0) != 0) {
      slots.push_back(line);
    }
  }
  ASSERT_GE(slots.size(), 22u);
  const struct {
    size_t slot;
    std::vector<std::string> words;
  } steps[] = {
      {1, {"left-click"}},
      {2, {"right-click"}},
      {3, {"not a car", "hold right-click", "HIT"}},
      // Only the food shops count, and the tooltips name them so.
      {4, {"hold right-click", "LOOT", "bakery", "grocer"}},
      // The game lists the shops not looted yet in place of "%s".
      {5, {"two more shops", "%s", "by the pub", "by your square", "|Now loot one more shop"}},
      {6, {"hold right-click", "ENTER"}},
      {7, {"left-click"}},
      {8, {"slider", "bell"}},
      // The pub's page shows its recruits as faces, each with the count
      // left; a face counting 00 has none to recruit.
      {10, {"face", "00", "RECRUIT"}},
      {11, {"BACK", "ALL", "right-click"}},
      {12, {"hold right-click", "GANG"}},
      {14, {"hold right-click", "CHANT"}},
      // A right click on a leader's button brings the view to him.
      {16, {"button"}},
      {17, {"right-click the new leader's button", "hold right-click", "GANG"}},
      {18, {"Control", "right-click"}},
      {19, {"hold right-click", "BRICK"}},
      // FORT mans the pile: the lad stays at it and throws its bricks.
      {20, {"Man the brick pile", "hold right-click", "FORT", "stays at it", "throws bricks"}},
  };
  for (const auto& step : steps) {
    for (const std::string& word : step.words) {
      EXPECT_NE(slots[step.slot].find(word), std::string::npos) << "step " << step.slot << ": " << slots[step.slot];
    }
  }
  // No order of the lesson builds anything: no step promises it.
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    for (const char* promise : {"Build", "build", "turret"}) {
      EXPECT_EQ(slots[slot].find(promise), std::string::npos) << "step " << slot << ": " << slots[slot];
    }
  }
  // The pop-up's icons read as the words name them.
  const struct {
    const char* icon;
    const char* words;
  } icons[] = {{"att", "HIT"},     {"loot", "LOOT"},   {"entr", "ENTER"}, {"grp", "GANG"},
               {"chnt", "CHANT"}, {"brck", "BRICK"}, {"turr", "FORT"}};
  for (const auto& icon : icons) {
    EXPECT_EQ(Drawings::TextOf(icon.icon), icon.words) << icon.icon;
  }
  // The buttons the words name read so too.
  EXPECT_EQ(Drawings::TextOf("BTTReca"), "RECRUIT");
  EXPECT_EQ(Drawings::TextOf("BTTSela"), "ALL");
  EXPECT_EQ(Drawings::TextOf("ifbttshopa"), "BACK");
}

TEST_F(SampleDataTest, EveryMovieOpensWithItsFrames) {
  for (const Entry& entry : Entries()) {
    if (entry.kind != Kind::Movie) {
      continue;
    }
    int32_t width = 0;
    int32_t height = 0;
    int32_t duration = 0;
    MovieHandle movie = OpenMovie(GameName(entry.FileName()).c_str(), width, height, duration);
    ASSERT_NE(movie, nullptr) << entry.name;
    EXPECT_EQ(width, DataWriter::MovieWidth(entry)) << entry.name;
    EXPECT_EQ(height, DataWriter::MovieHeight(entry)) << entry.name;
    EXPECT_EQ(duration, 1000 * DataWriter::MovieFrameCount(entry) / static_cast<int32_t>(DataWriter::kMovieRate))
        << entry.name;
    CloseMovie(movie);
  }
}

// The start's intro fills the 640 x 360 cell it plays in, moves, and is
// heard; all the movies together stay within their budget.
TEST_F(SampleDataTest, TheIntroFillsItsCellMovesAndHasItsSound) {
  uint64_t bytes = 0;
  for (const Entry& entry : Entries()) {
    if (entry.kind == Kind::Movie) {
      bytes += std::filesystem::file_size(data / entry.FileName());
    }
  }
  EXPECT_LT(bytes, DataWriter::kMovieBudget);
  const auto intro = std::find_if(Entries().begin(), Entries().end(),
                                  [](const Entry& entry) { return entry.kind == Kind::Movie && entry.name == "intro"; });
  ASSERT_NE(intro, Entries().end());
  EXPECT_EQ(DataWriter::MovieWidth(*intro), 640);
  EXPECT_EQ(DataWriter::MovieHeight(*intro), 360);
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  const std::vector<Picture> frames = DataWriter::MovieFrames(*intro, drawings);
  ASSERT_EQ(static_cast<int32_t>(frames.size()), DataWriter::kIntroFrames);
  EXPECT_NE(frames.front(), frames.back());
  EXPECT_EQ(frames.front().Width(), 640);
  EXPECT_EQ(frames.front().Height(), 360);
  const std::vector<int16_t> sound = DataWriter::IntroSound();
  EXPECT_EQ(sound.size(), static_cast<size_t>(sound_synth::kSoundRate) * DataWriter::kIntroFrames /
                              DataWriter::kMovieRate);
  EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](int16_t sample) { return sample > 1000; }));
}

// A level's intro, the closing movie and the credits fill the movie cell
// from their row down to their subtitle strip, and the subtitles the rows
// below it; a briefing fills its place on the season page, inside the
// header. Each shows more than one picture, and a picture held from one
// frame to the next is stored once.
TEST_F(SampleDataTest, TheSeasonsMoviesFillTheirPlacesFromFewStoredPictures) {
  struct Place {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
  };
  const Place picture{0, kMovieTops[0], kMovieCellWidth, kMovieTops[1] - kMovieTops[0]};
  const Place subtitles{0, kMovieTops[1], kMovieCellWidth, kMovieCellHeight - kMovieTops[1]};
  const Place briefing{kBriefingLeft, kBriefingTop, manifest::kBriefingWidth, manifest::kBriefingHeight};
  std::map<std::string, Place> places = {
      {"outtro", picture}, {"outtrotit", subtitles}, {"Credits", picture}, {"subtitcredits", subtitles}};
  for (int32_t level = 1; level <= manifest::kLevels; ++level) {
    places["introlvl" + std::to_string(level)] = picture;
    places["subtitlvl" + std::to_string(level)] = subtitles;
    places["BRFLVL" + std::to_string(level)] = briefing;
  }
  EXPECT_LE(briefing.left + briefing.width, kHeaderLeft + kHeaderWidth);
  EXPECT_LE(briefing.top + briefing.height, kHeaderTop + kHeaderHeight);
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  size_t checked = 0;
  for (const Entry& entry : Entries()) {
    const auto place = places.find(entry.name);
    if (entry.kind != Kind::Movie || place == places.end()) {
      continue;
    }
    SCOPED_TRACE(entry.name);
    ++checked;
    int32_t width = 0;
    int32_t height = 0;
    int32_t duration = 0;
    MovieHandle movie = OpenMovie(GameName(entry.FileName()).c_str(), width, height, duration);
    ASSERT_NE(movie, nullptr);
    CloseMovie(movie);
    EXPECT_EQ(width, place->second.width);
    EXPECT_EQ(height, place->second.height);
    EXPECT_GE(duration, 3000);  // milliseconds: long enough to be seen
    const std::vector<Picture> frames = DataWriter::MovieFrames(entry, drawings);
    size_t stored = 1;
    for (size_t index = 1; index < frames.size(); ++index) {
      stored += frames[index] == frames[index - 1] ? 0 : 1;
    }
    EXPECT_GE(stored, 2u);
    EXPECT_LE(stored, 4u);
    const uintmax_t pictureBytes = static_cast<uintmax_t>(width) * 2 * static_cast<uintmax_t>(height);
    EXPECT_LE(std::filesystem::file_size(data / entry.FileName()), stored * pictureBytes + 4096);
  }
  EXPECT_EQ(checked, places.size());
}

TEST_F(SampleDataTest, TheCdHoldsNineMusicTracks) {
  ASSERT_EQ(CountCDAudio(), 9u);
  for (uint32_t track = 1; track <= 9; ++track) {
    EXPECT_TRUE(PlayCDAudio(track, track)) << track;
    EXPECT_EQ(PlayingCDAudio(), track);
    EXPECT_TRUE(StopCDAudio());
  }
}

TEST_F(SampleDataTest, TheConfigurationNamesTheArchiveTheCdAndTheDisplay) {
  ConfigurationHandle configuration = OpenConfiguration((data / manifest::kConfiguration).c_str(), false);
  ASSERT_NE(configuration, nullptr);
  const std::map<std::string, std::string> texts = {
      {"Source/Name", manifest::kGlobalArchive}, {"Source/Default", ""}, {"Source/Shared", ""},
      {"Source/CDFolder", "cd"},                  {"Source/Audio", "CD"}, {"Debug/Mode", "Overwrite"}};
  for (const auto& [key, expected] : texts) {
    const std::string section = key.substr(0, key.find('/'));
    const std::string name = key.substr(key.find('/') + 1);
    char buffer[260] = "unread";
    ReadConfigurationStr(configuration, section.c_str(), name.c_str(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), expected) << key;
  }
  const std::map<std::string, int32_t> numbers = {
      {"ScreenWidth", 800}, {"ScreenHeight", 600}, {"BitsPerPixel", 16}};
  for (const auto& [name, expected] : numbers) {
    int32_t value = 0;
    EXPECT_TRUE(ReadConfigurationInt(configuration, "DirectDraw", name.c_str(), value)) << name;
    EXPECT_EQ(value, expected) << name;
  }
  bool windowed = false;
  EXPECT_TRUE(ReadConfigurationBool(configuration, "DirectDraw", "Windowed", windowed));
  EXPECT_TRUE(windowed);
  CloseConfiguration(configuration);
}

// The options page's display switch (the fifth, which the page keeps off)
// says what it stands for and its state as the configuration plays it: in
// a window, full screen is off.
TEST_F(SampleDataTest, TheOptionsPageSaysFullScreenIsOffWhileTheGamePlaysInAWindow) {
  ConfigurationHandle configuration = OpenConfiguration((data / manifest::kConfiguration).c_str(), false);
  ASSERT_NE(configuration, nullptr);
  bool windowed = false;
  EXPECT_TRUE(ReadConfigurationBool(configuration, "DirectDraw", "Windowed", windowed));
  CloseConfiguration(configuration);
  ASSERT_TRUE(windowed);
  const page_texts::PagePicture* options = page_texts::Find("mnoptions");
  ASSERT_NE(options, nullptr);
  constexpr int32_t kDisplaySwitch = 4;
  const int32_t row = page_texts::kSwitchTop + kDisplaySwitch * page_texts::kSwitchSpacing;
  std::vector<std::string> labels;
  for (const page_texts::Text& text : options->texts) {
    if (text.x > page_texts::kSwitchLeft && text.top <= row && row < text.top + page_texts::kSwitchSpacing) {
      labels.push_back(text.words);
    }
  }
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NE(labels[0].find("FULL SCREEN"), std::string::npos) << labels[0];
  EXPECT_NE(labels[0].find("OFF"), std::string::npos) << labels[0];
  EXPECT_EQ(labels[0].find("WINDOW"), std::string::npos) << labels[0];
}

}  // namespace

namespace {

// The colours of a loaded graphic, each pixel once.
std::set<uint32_t> ColoursOf(const char* name) {
  std::set<uint32_t> colours;
  GraphicHandle graphic = LoadGraphic(name);
  if (graphic == nullptr) {
    return colours;
  }
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(graphic, width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      colours.insert(GetGraphicPixel(graphic, x, y));
    }
  }
  DestroyGraphic(graphic);
  return colours;
}

// The profile rows light their season badges by recolouring black, and the
// menus make the scroll arrows' looks from black and white: the pictures
// hold no other colour (magenta is see-through).
TEST_F(SampleDataTest, ListPicturesAreDrawnInInkAndPaper) {
  const uint32_t black = ConvertRGB(sRGB{0, 0, 0});
  const uint32_t white = ConvertRGB(sRGB{255, 255, 255});
  const uint32_t key = ConvertRGB(sRGB{255, 0, 255});
  for (const char* badge : {"MNMIDLVL1", "MNMIDLVL11"}) {
    EXPECT_EQ(ColoursOf(badge), (std::set<uint32_t>{black, key})) << badge;
  }
  for (const char* arrow : {"mnmbtscrupC", "mnmbtscrdoC", "mnmbtscrup", "mnmbtscrdo"}) {
    EXPECT_EQ(ColoursOf(arrow), (std::set<uint32_t>{black, white})) << arrow;
  }
}

}  // namespace
