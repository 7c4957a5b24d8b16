#include "tools/yobdata/DataWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGResourceList.h"
#include "game/YGResourceNode.h"
#include "game/YGResourceSet.h"
#include "game/YGThingResource.h"
#include "platform/FileSystem.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Config.h"
#include "runtime/Files.h"
#include "runtime/GraphicFiles.h"
#include "runtime/Information.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "tools/RiffWriters.h"
#include "tools/yobdata/SampleLevels.h"
#include "tools/yobdata/SoundSynth.h"
#include "tools/yobdata/ThingResources.h"

namespace {

// The run-time system's own configuration while the tool runs; removed
// afterwards.
constexpr const char* kToolConfiguration = "yobdata.ini";
constexpr const char* kLockFolder = ".yobdata-lock";
// The file kind of stored sequence lists (".lmq") in the run-time's registry.
constexpr int32_t kSequenceFileKind = 9;

const tStartRecord kStartRecord = {nullptr, "", 0, "Yobbozers", "Yobbozers - Sample data", kToolConfiguration,
                                   DebugModeOff};

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

}  // namespace

DataWriter::DataWriter(std::string folder) : folder(std::move(folder)) {}

bool DataWriter::Write(std::string& failure) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    failure = "cannot make the folder " + folder;
    return false;
  }
  if (!drawings.Open(failure)) {
    return false;
  }
  previousFolder = CurrentFolder();
  std::filesystem::current_path(folder, error);
  if (error) {
    failure = "cannot enter the folder " + folder;
    return false;
  }
  // SaveGraphic makes every file durable before it is renamed into place;
  // thousands of glyphs wait far less for a folder in memory than for a disk.
  const std::filesystem::path memory = "/dev/shm";
  stagingFolder = (std::filesystem::is_directory(memory) ? memory / ("yobdata." + std::to_string(getpid()))
                                                         : std::filesystem::absolute(folder) / ".yobdata-stage")
                      .string();
  std::filesystem::create_directories(stagingFolder, error);
  thingsFolder = (std::filesystem::path(stagingFolder) / "things").string();
  std::filesystem::remove_all(thingsFolder, error);
  std::filesystem::create_directories(thingsFolder, error);
  const bool written = StartRunTime(failure) && WriteConfiguration(failure) && WriteGlobalArchive(failure) &&
                       WriteResourceArchive(failure) &&
                       WriteMovies(failure) && WriteCdTracks(failure) && WriteLogos(failure) &&
                       levels::WriteSampleLevels(".", failure);
  StopRunTime();
  std::filesystem::remove_all(stagingFolder, error);
  if (!previousFolder.empty()) {
    std::filesystem::current_path(previousFolder, error);
  }
  return written;
}

bool DataWriter::StartRunTime(std::string& failure) {
  // The tool never needs a display or a sound card, and its lock file stays
  // beside the data rather than in the user's run-time folder.
  setenv("YOB_HEADLESS", "1", 1);
  std::filesystem::create_directories(kLockFolder);
  setenv("YOB_RUNTIME_DIR", (std::filesystem::current_path() / kLockFolder).c_str(), 1);
  ConfigurationHandle configuration = OpenConfiguration(kToolConfiguration, true);
  const bool configured = configuration != nullptr &&
                          WriteConfigurationInt(configuration, "DirectDraw", "ScreenWidth", 800) &&
                          WriteConfigurationInt(configuration, "DirectDraw", "ScreenHeight", 600) &&
                          WriteConfigurationInt(configuration, "DirectDraw", "BitsPerPixel", 32) &&
                          WriteConfigurationStr(configuration, "Source", "Shared",
                                                platform::GameFileName(thingsFolder).c_str());
  CloseConfiguration(configuration);
  if (!configured) {
    failure = "cannot write the tool's configuration";
    return false;
  }
  InformRTS(&EngineInformation);
  if (InitRTS(&kStartRecord, nullptr) != RTSSuccess) {
    failure = "the run-time system does not start";
    return false;
  }
  running = true;
  // A level of an engine gives the stored icon lists their graphic list.
  auto* engine = new LumoEngine;
  PopulateObject(engine);
  level = new LumoLevel;
  engine->Append(level);
  level->Populate();
  engine->Level = level;
  return true;
}

void DataWriter::StopRunTime() {
  if (Engine != nullptr) {
    DestroyEngine();
  }
  level = nullptr;
  if (running) {
    ShutdownRTS("", RTSSuccess);
    running = false;
  }
  std::error_code error;
  std::filesystem::remove(kToolConfiguration, error);
  std::filesystem::remove_all(kLockFolder, error);
}

namespace {

// The water colour as the game reads it: "red green blue".
std::string WaterColourText() {
  const uint32_t colour = manifest::kWaterColour;
  return std::to_string((colour >> 16) & 0xFF) + " " + std::to_string((colour >> 8) & 0xFF) + " " +
         std::to_string(colour & 0xFF);
}

}  // namespace

bool DataWriter::WriteConfiguration(std::string& failure) {
  std::error_code error;
  std::filesystem::remove(manifest::kConfiguration, error);
  ConfigurationHandle configuration = OpenConfiguration(manifest::kConfiguration, true);
  // Default and Shared stay empty: both are then the folder the game starts
  // in, which is this one.
  const bool written = configuration != nullptr &&
                       WriteConfigurationStr(configuration, "Source", "Name", manifest::kGlobalArchive) &&
                       WriteConfigurationStr(configuration, "Source", "Default", "") &&
                       WriteConfigurationStr(configuration, "Source", "Shared", "") &&
                       WriteConfigurationStr(configuration, "Source", "CDFolder", manifest::kCdFolder) &&
                       WriteConfigurationStr(configuration, "Source", "Audio", "CD") &&
                       WriteConfigurationInt(configuration, "DirectDraw", "ScreenWidth", 800) &&
                       WriteConfigurationInt(configuration, "DirectDraw", "ScreenHeight", 600) &&
                       WriteConfigurationInt(configuration, "DirectDraw", "BitsPerPixel", 16) &&
                       WriteConfigurationBool(configuration, "DirectDraw", "Windowed", true) &&
                       WriteConfigurationStr(configuration, "Debug", "Mode", "Overwrite") &&
                       WriteConfigurationInt(configuration, "Debug", "Level", 1) &&
                       WriteConfigurationStr(configuration, "Game", "WaterColour", WaterColourText().c_str());
  CloseConfiguration(configuration);
  if (!written) {
    failure = std::string("cannot write ") + manifest::kConfiguration;
  }
  return written;
}

bool DataWriter::AppendBytes(CompoundHandle compound, const std::string& fileName, const std::vector<uint8_t>& bytes,
                             std::string& failure) {
  uint32_t offset = 0;
  FileHandle file = AppendCompound(compound, fileName.c_str(), offset);
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  const bool written = file != nullptr && WriteFileExactly(file, bytes.data(), size);
  if (!UpdateCompound(compound, written ? size : 0) || !written) {
    failure = "cannot add " + fileName + " to the archive";
    return false;
  }
  return true;
}

bool DataWriter::AppendGraphic(CompoundHandle compound, const std::string& fileName, const Picture& picture,
                               std::string& failure) {
  // The loose file is named as the game names files, so SaveGraphic and
  // InsertCompound take it as a full path.
  const std::string gameName = platform::GameFileName((std::filesystem::path(stagingFolder) / fileName).string());
  GraphicHandle graphic = picture.ToGraphic();
  const bool saved = graphic != nullptr && SaveGraphic(graphic, gameName.c_str());
  DestroyGraphic(graphic);
  const bool inserted = saved && InsertCompound(compound, gameName.c_str());
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(stagingFolder) / fileName, error);
  if (!inserted) {
    failure = "cannot save " + fileName + " into the archive";
  }
  return inserted;
}

bool DataWriter::AppendAlpha(CompoundHandle compound, const manifest::Entry& entry, std::string& failure) {
  const Picture grey = drawings.DrawMask(entry);
  std::vector<uint8_t> opacity(static_cast<size_t>(grey.Width()) * static_cast<size_t>(grey.Height()));
  for (int32_t y = 0; y < grey.Height(); ++y) {
    for (int32_t x = 0; x < grey.Width(); ++x) {
      opacity[static_cast<size_t>(y) * static_cast<size_t>(grey.Width()) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(grey.At(x, y) & 0xFF);
    }
  }
  const std::string fileName = entry.FileName();
  const std::string gameName = platform::GameFileName((std::filesystem::path(stagingFolder) / fileName).string());
  AlphaHandle alpha = CreateAlpha(grey.Width(), grey.Height(), opacity.data(), grey.Width(), AlphaKindBytes,
                                  kAlphaOriginTopDown);
  const bool saved = alpha != nullptr && SaveAlpha(alpha, gameName.c_str());
  DestroyAlpha(alpha);
  const bool inserted = saved && InsertCompound(compound, gameName.c_str());
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(stagingFolder) / fileName, error);
  if (!inserted) {
    failure = "cannot save " + fileName + " into the archive";
  }
  return inserted;
}

std::vector<uint8_t> DataWriter::SoundOf(const manifest::Entry& entry) const {
  using sound_synth::Recipe;
  const std::string& family = entry.family;
  std::vector<int16_t> samples;
  if (family == "voice") {
    // Speech is pitched by the unit type: the larger the number, the higher.
    samples = sound_synth::Make(Recipe::Voice, entry.name, 80 + 6 * (entry.variant / 100), entry.variant % 100);
  } else {
    const Recipe recipe = family == "click"   ? Recipe::Click
                          : family == "blast" ? Recipe::Blast
                          : family == "crowd" ? Recipe::Crowd
                          : family == "chant" ? Recipe::Chant
                          : family == "siren" ? Recipe::Siren
                          : family == "bell"  ? Recipe::Bell
                                              : Recipe::Jingle;
    samples = sound_synth::Make(entry.name == "bell" ? Recipe::Bell : recipe, entry.name, 100, entry.variant);
  }
  return sound_synth::WaveFile(samples);
}

std::string DataWriter::TutorialText() {
  // One line a slot, in the order of the training level's steps; the four
  // empty lines are the slots the game reads and never shows, then the four
  // warnings and the two last words. The last step's words name the level's
  // goal, which its first tip then shows on the panel once the lessons are
  // over.
  const std::string goal = "You know it all. To win this level, make more than $" +
                           std::to_string(levels::SampleLevels().front().win.value) + ". Good luck out there.";
  const std::string slots[] = {
      "Welcome to the streets. Listen, and do as you are told.",
      "Select a lad: left-click on one of your lads.",
      "Move him: right-click on the ground where he should go.",
      "Trash a lamp (not a car): hold right-click on it, let go on HIT.",
      "Loot a food shop (a bakery or a grocer): hold right-click on it, HIT to break in, then LOOT.",
      // The game names the food shops not looted yet in place of "%s", each
      // followed by the words after the first "|" when it stands by the pub,
      // by those after the second otherwise; the sentence after the third
      // "|" takes the first one's place once one shop is left to loot.
      "Now loot two more shops the same way, the food shops you have not looted yet: %s.|by the pub (top left)|"
      "by your square|Now loot one more shop the same way, a food shop you have not looted yet: %s.",
      "Go into the pub: hold right-click on it, let go on ENTER.",
      "Look inside: left-click the pub's picture on the info panel.",
      "Buy a round: set the beer with the slider, then click the bell.",
      "Beer makes friends: each $100 of rounds brings a supporter to drink in the pub.",
      "Recruit a hard-core lad: click a face whose count is not 00, then RECRUIT.",
      "Leave the pub: click BACK, then ALL, then right-click the street. The supporters stay to drink.",
      // While the leader is inside a building (the shop he looted stays his
      // cover) the game adds the words after the "|", naming the building in
      // place of "%s".
      "Give the lads to your leader: hold right-click on him, pick GANG.|He is inside the %s: click his button "
      "(top left), then right-click the street to bring him out.",
      "Plain supporters follow the lads who lead them.",
      "Start a chant: hold right-click on one of your lads, pick CHANT.",
      "While help is on its way, click a lad and read his statistics on the panel: health, anger...",
      "Help is at the pub: click your second leader's button, top left.",
      "Select a raver; right-click the new leader's button to see him, hold right-click on him, pick GANG.",
      "Run to the brick pile on your square: hold Control and right-click the ground beside it, any side.",
      // The lamp beside the pile may have been the one trashed before.
      "Throw bricks: at the pile, hold right-click on the lamp beside it (broken already? another lamp), pick BRICK.",
      // FORT builds nothing: the lad mans the pile and pelts whoever comes.
      "Man the brick pile: hold right-click on the pile, pick FORT. Your lad stays at it and throws bricks at foes in "
      "reach.",
      goal,
      "", "", "", "",
      // A warning says that the input is not open yet, and stands until it
      // has been read; then the instruction comes back.
      "Hey. Not that yet: do only what you were told.",
      "Not that either. Do only what you were told.",
      "Last time: nothing but what you were told.",
      "This is your final warning: only what you were told.",
      "Right. Find out for yourself then.",
      "Fine. You are on your own.",
  };
  std::string text = "// The training level's texts: one line a slot, an empty line an empty slot.\r\n";
  for (const std::string& slot : slots) {
    text += slot + "\r\n";
  }
  return text;
}

bool DataWriter::WriteGlobalArchive(std::string& failure) {
  // The list first: a fault in it must not leave the archive half made.
  const std::vector<manifest::Entry>& entries = manifest::Entries();
  CompoundHandle compound = CreateCompound(manifest::kGlobalArchive);
  if (compound == nullptr) {
    failure = std::string("cannot create ") + manifest::kGlobalArchive;
    return false;
  }
  // The glyphs of one font come from one rasteriser, so each font is opened
  // once, when its first glyph is due.
  std::string openFont;
  FontRasteriser font;
  bool written = true;
  for (const manifest::Entry& entry : entries) {
    if (!written) {
      break;
    }
    if (entry.place != manifest::Place::Global) {
      continue;
    }
    const std::string fileName = entry.FileName();
    switch (entry.kind) {
      case manifest::Kind::Graphic:
        if (entry.family == "glyph") {
          const std::string fontName = entry.name.substr(0, entry.name.size() - 2);
          if (fontName != openFont) {
            for (const manifest::Font& style : manifest::Fonts()) {
              if (fontName == style.name && !font.Open({style.face, style.pixelHeight, style.ink, style.outline, style.lineHeight, style.tight},
                                                        failure)) {
                written = false;
              }
            }
            openFont = fontName;
          }
          written = written && AppendGraphic(compound, fileName, font.Glyph(static_cast<uint8_t>(entry.variant)), failure);
        } else {
          written = AppendGraphic(compound, fileName, drawings.Draw(entry), failure);
        }
        break;
      case manifest::Kind::Sound:
        written = AppendBytes(compound, fileName, SoundOf(entry), failure);
        break;
      case manifest::Kind::Icons:
        written = AppendIcons(compound, entry, failure);
        break;
      case manifest::Kind::Alpha:
        written = AppendAlpha(compound, entry, failure);
        break;
      case manifest::Kind::Text: {
        const std::string text = TutorialText();
        written = AppendBytes(compound, fileName, std::vector<uint8_t>(text.begin(), text.end()), failure);
        break;
      }
      default:
        break;
    }
  }
  if (!CloseCompound(compound) && written) {
    failure = std::string("cannot finish ") + manifest::kGlobalArchive;
    written = false;
  }
  return written;
}

bool DataWriter::AppendIcons(CompoundHandle compound, const manifest::Entry& entry, std::string& failure) {
  // The list's one frame shows the graphic of the same name, which the
  // archive holds as well; the stored frame names it, it does not embed it.
  // The game finds that graphic among the plain pictures, so the frame's
  // offset places it: the icon's bottom middle on the point it is shown at,
  // over a unit's head.
  LumoGraphicNode* graphic = level->GraphicList->ProvideGraphicAt(entry.name.c_str(), 0, 0);
  std::unique_ptr<LumoSequenceList, tObjectDestroyer> list(new LumoSequenceList);
  auto* frame = graphic != nullptr ? dynamic_cast<LumoSequenceNode*>(list->CreateItem()) : nullptr;
  if (frame == nullptr) {
    failure = "cannot make the icon list " + entry.FileName();
    return false;
  }
  frame->SetGraphic(graphic);
  frame->SetOffset(-manifest::kIconSize / 2, -manifest::kIconSize);
  list->Append(frame);
  list->SetFramesPerPulse(24);
  // SaveObjectToFile stores into the current archive while it takes saves.
  const CompoundHandle previous = SetCompound(compound);
  const bool saved = list->SaveObjectToFile(FolderProgram, entry.FileName().c_str(), kSequenceFileKind, 0);
  SetCompound(previous);
  if (!saved) {
    failure = "cannot store the icon list " + entry.FileName();
  }
  return saved;
}

std::vector<uint8_t> DataWriter::MovieFrame(const Picture& picture) {
  const size_t rowBytes = (static_cast<size_t>(picture.Width()) * 2 + 3) / 4 * 4;
  std::vector<uint8_t> frame(rowBytes * static_cast<size_t>(picture.Height()), 0);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    uint8_t* row = frame.data() + static_cast<size_t>(picture.Height() - 1 - y) * rowBytes;
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t colour = picture.At(x, y);
      const uint32_t pixel = ((colour >> 19) & 0x1F) << 10 | ((colour >> 11) & 0x1F) << 5 | ((colour >> 3) & 0x1F);
      row[x * 2] = static_cast<uint8_t>(pixel);
      row[x * 2 + 1] = static_cast<uint8_t>(pixel >> 8);
    }
  }
  return frame;
}

int32_t DataWriter::MovieWidth(const manifest::Entry& entry) { return entry.width; }

int32_t DataWriter::MovieHeight(const manifest::Entry& entry) { return entry.height; }

int32_t DataWriter::MovieFrameCount(const manifest::Entry& entry) {
  if (entry.family == "intro") {
    return kIntroFrames;
  }
  if (entry.family == "briefingmap") {
    return kBriefingFrames;
  }
  return entry.family == "street" || entry.family == "subtitle" || entry.family == "titlecard" ? kPictureFrames
                                                                                                : kMovieFrames;
}

std::vector<int16_t> DataWriter::IntroSound() {
  // The crowd roars under the title's jingle, for the movie's length.
  const size_t length = static_cast<size_t>(sound_synth::kSoundRate) * kIntroFrames / kMovieRate;
  std::vector<int16_t> crowd = sound_synth::Make(sound_synth::Recipe::Crowd, "intro");
  const std::vector<int16_t> jingle = sound_synth::Make(sound_synth::Recipe::Jingle, "intro");
  std::vector<int16_t> samples(length, 0);
  for (size_t index = 0; index < length; ++index) {
    const int32_t under = crowd.empty() ? 0 : crowd[index % crowd.size()] / 2;
    const int32_t over = index < jingle.size() ? jingle[index] : 0;
    samples[index] = static_cast<int16_t>(std::clamp(under + over, -32768, 32767));
  }
  return samples;
}

namespace {

// A picture grown by whole pixels, each source pixel a square of `factor`.
Picture Grown(const Picture& source, int32_t factor) {
  Picture grown(source.Width() * factor, source.Height() * factor);
  for (int32_t y = 0; y < grown.Height(); ++y) {
    for (int32_t x = 0; x < grown.Width(); ++x) {
      grown.Set(x, y, source.At(x / factor, y / factor));
    }
  }
  return grown;
}

// The start's intro: a ball kicked in over the terrace at night, the game's
// name landing large in the middle, the subtitle under it.
void IntroFrames(const manifest::Entry& entry, const Drawings& drawings, int32_t frames,
                 const DataWriter::FrameSink& take) {
  manifest::Entry ground = entry;
  ground.family = "background";
  ground.width = DataWriter::kIntroWidth;
  ground.height = DataWriter::kIntroHeight;
  const Picture backdrop = drawings.Draw(ground);
  Picture title = Grown(drawings.Title(Drawings::TextOf("intro")), 4);
  Picture subtitle = Grown(drawings.Title("TERRACE RAMPAGE"), 2);
  const int32_t width = DataWriter::kIntroWidth;
  const int32_t height = DataWriter::kIntroHeight;
  Picture picture = backdrop;
  for (int32_t frame = 0; frame < frames; ++frame) {
    picture = backdrop;
    // The ball flies in from the left in an arc over the name and comes to
    // rest right of it.
    const int32_t flight = std::min(frame, frames / 2);
    const int32_t half = frames / 2;
    const int32_t ballX = 20 + flight * (width - 60) / half;
    const int32_t ballY = height / 2 - 40 - 4 * 90 * flight * (half - flight) / (half * half);
    picture.Ellipse(ballX, ballY, 22, 22, 0xF0F0F0);
    picture.Ellipse(ballX, ballY, 8, 8, 0x202020);
    picture.Outline(0x000000);
    // The name lands from above and settles; the subtitle follows.
    const int32_t settled = height / 2 - title.Height();
    const int32_t drop = std::max(0, frames / 2 - frame) * height / frames;
    picture.Paste(title, (width - title.Width()) / 2, settled - drop);
    if (frame >= frames / 2) {
      picture.Paste(subtitle, (width - subtitle.Width()) / 2, height / 2 + 12);
    }
    take(picture);
  }
}

}  // namespace

namespace {

// A street at night cut in `shots` views from left to right, each held for
// an equal share of the frames.
void StreetShots(const manifest::Entry& entry, const Drawings& drawings, int32_t frames, int32_t shots,
                 const DataWriter::FrameSink& take) {
  manifest::Entry street = entry;
  street.family = "background";
  street.width = entry.width * shots;
  const Picture wide = drawings.Draw(street);
  Picture picture(entry.width, entry.height, 0x000000);
  for (int32_t frame = 0; frame < frames; ++frame) {
    picture.Fill(0x000000);
    picture.Paste(wide, -(frame * shots / frames) * entry.width, 0);
    take(picture);
  }
}

// The words slide in from the right onto a dark strip, a part of the way at
// each of the first `slide` frames, and stay.
void SlidingWords(const manifest::Entry& entry, const Drawings& drawings, int32_t frames, int32_t slide,
                  const DataWriter::FrameSink& take) {
  Picture words = drawings.Title(Drawings::TextOf(entry.name));
  words.Replace(Picture::kKey, 0x101010);
  const int32_t settled = (entry.width - words.Width()) / 2;
  Picture picture(entry.width, entry.height, 0x101010);
  for (int32_t frame = 0; frame < frames; ++frame) {
    picture.Fill(0x101010);
    const int32_t left = settled + (entry.width - settled) * std::max(0, slide - frame) / (slide + 1);
    picture.Paste(words, left, (entry.height - words.Height()) / 2);
    take(picture);
  }
}

// The credits' card: the words large in the middle of a dark picture, who
// made the game coming in under them halfway through.
void TitleCard(const manifest::Entry& entry, const Drawings& drawings, int32_t frames,
               const DataWriter::FrameSink& take) {
  Picture card(entry.width, entry.height, 0x101010);
  Picture title = Grown(drawings.Title(Drawings::TextOf(entry.name)), 2);
  title.Replace(Picture::kKey, 0x101010);
  card.Paste(title, (entry.width - title.Width()) / 2, entry.height / 2 - title.Height());
  for (int32_t frame = 0; frame < frames / 2; ++frame) {
    take(card);
  }
  Picture makers = drawings.Title("MADE BY THE LADS");
  makers.Replace(Picture::kKey, 0x101010);
  card.Paste(makers, (entry.width - makers.Width()) / 2, entry.height / 2 + makers.Height());
  for (int32_t frame = frames / 2; frame < frames; ++frame) {
    take(card);
  }
}

// A briefing: the town's map, the gang's way to the level's target drawn
// on it a leg a shot, the target ringed at the last.
void BriefingMap(const manifest::Entry& entry, const Drawings& drawings, int32_t frames, int32_t shots,
                 const DataWriter::FrameSink& take) {
  manifest::Entry ground = entry;
  ground.family = "seasonmap";
  Picture map = drawings.Draw(ground);
  const Picture title = drawings.Title(Drawings::TextOf(entry.name));
  map.Paste(title, 8, 6);
  // The way zigzags along the streets from the left edge to the target,
  // which moves with the level.
  const int32_t targetX = entry.width / 2 + (entry.variant * 37) % (entry.width / 3);
  const int32_t targetY = entry.height / 3 + (entry.variant * 23) % (entry.height / 2);
  const int32_t legX[] = {0, targetX / 2, targetX / 2, targetX};
  const int32_t legY[] = {entry.height - 20, entry.height - 20, targetY, targetY};
  Picture picture = map;
  for (int32_t frame = 0; frame < frames; ++frame) {
    const int32_t shot = frame * shots / frames;
    picture = map;
    for (int32_t leg = 0; leg < std::min(shot, 3); ++leg) {
      picture.Line(legX[leg], legY[leg], legX[leg + 1], legY[leg + 1], 0xE02020, 4);
    }
    if (shot + 1 == shots) {
      picture.Ellipse(targetX, targetY, 12, 12, 0xE02020);
      picture.Ellipse(targetX, targetY, 8, 8, 0xF0E080);
    }
    take(picture);
  }
}

}  // namespace

void DataWriter::EachMovieFrame(const manifest::Entry& entry, const Drawings& drawings, const FrameSink& take) {
  const int32_t frames = MovieFrameCount(entry);
  if (entry.family == "intro") {
    IntroFrames(entry, drawings, frames, take);
  } else if (entry.family == "street") {
    StreetShots(entry, drawings, frames, kStreetShots, take);
  } else if (entry.family == "subtitle") {
    SlidingWords(entry, drawings, frames, kSubtitleSlide, take);
  } else if (entry.family == "titlecard") {
    TitleCard(entry, drawings, frames, take);
  } else if (entry.family == "briefingmap") {
    BriefingMap(entry, drawings, frames, kBriefingShots, take);
  } else {
    SlidingWords(entry, drawings, frames, frames / 2, take);
  }
}

std::vector<Picture> DataWriter::MovieFrames(const manifest::Entry& entry, const Drawings& drawings) {
  std::vector<Picture> pictures;
  EachMovieFrame(entry, drawings, [&pictures](const Picture& picture) { pictures.push_back(picture); });
  return pictures;
}

bool DataWriter::WriteMovies(std::string& failure) {
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind != manifest::Kind::Movie) {
      continue;
    }
    riff::Movie movie;
    movie.width = MovieWidth(entry);
    movie.height = MovieHeight(entry);
    movie.rate = kMovieRate;
    movie.bitsPerPixel = kMovieBits;
    // A picture held from the frame before is stored empty, as a repeat:
    // the movies play for seconds from a few stored pictures.
    // The frame before is kept in one picture, copied over in place: the
    // movies' frames are large, and a fresh one each is fresh memory.
    std::optional<Picture> previous;
    EachMovieFrame(entry, drawings, [&movie, &previous](const Picture& picture) {
      if (previous.has_value() && picture == *previous) {
        movie.frames.emplace_back();
        return;
      }
      movie.frames.push_back(MovieFrame(picture));
      if (previous.has_value()) {
        *previous = picture;
      } else {
        previous.emplace(picture);
      }
    });
    if (entry.name == "intro") {
      movie.sound = true;
      movie.soundRate = sound_synth::kSoundRate;
      movie.soundBits = 16;
      for (const int16_t sample : IntroSound()) {
        movie.soundData.push_back(static_cast<uint8_t>(sample));
        movie.soundData.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
      }
    }
    const std::string fileName = entry.FileName();
    const std::string temporary = fileName + ".tmp";
    riff::WriteBytes(temporary, riff::AviFile(movie));
    std::error_code error;
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
      failure = "cannot write " + fileName;
      return false;
    }
  }
  return true;
}

bool DataWriter::WriteResourceArchive(std::string& failure) {
  std::unique_ptr<YGResourceSet, tObjectDestroyer> set(new YGResourceSet);
  for (const thing_resources::Thing& thing : thing_resources::Things()) {
    YGThingResource* resource = thing_resources::MakeResource(thing, *level->GraphicList, *level->SoundList);
    auto* node = resource != nullptr ? dynamic_cast<YGResourceNode*>(set->Things->FindOrCreate(thing.name.c_str()))
                                     : nullptr;
    if (node == nullptr) {
      DestroyObject(resource);
      failure = "cannot draw the thing resource " + thing.name;
      return false;
    }
    node->SetResource(resource);
    if (!set->SaveResource(resource)) {
      failure = "cannot save the thing resource " + thing.name;
      return false;
    }
  }
  // The names the levels' things are announced by, each drawn as the
  // sample thing it looks like.
  for (const std::string& name : levels::SampleResourceNames()) {
    const thing_resources::Thing* lookAlike = thing_resources::LookAlikeOf(name);
    if (lookAlike == nullptr) {
      failure = "no sample thing looks like " + name;
      return false;
    }
    if (lookAlike->name == name) {
      continue;
    }
    thing_resources::Thing thing = *lookAlike;
    thing.name = name;
    YGThingResource* resource = thing_resources::MakeResource(thing, *level->GraphicList, *level->SoundList);
    auto* node = resource != nullptr ? dynamic_cast<YGResourceNode*>(set->Things->FindOrCreate(name.c_str()))
                                     : nullptr;
    if (node == nullptr) {
      DestroyObject(resource);
      failure = "cannot draw the thing resource " + name;
      return false;
    }
    node->SetResource(resource);
    if (!set->SaveResource(resource)) {
      failure = "cannot save the thing resource " + name;
      return false;
    }
  }
  set.reset();
  // The saved files go into the archive in the order of their names, so
  // every run lays it out alike.
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(thingsFolder, error)) {
    files.push_back(file.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  std::filesystem::remove(thing_resources::kResourceArchive, error);
  CompoundHandle compound = CreateCompound(thing_resources::kResourceArchive);
  if (compound == nullptr) {
    failure = std::string("cannot create ") + thing_resources::kResourceArchive;
    return false;
  }
  bool written = !files.empty();
  for (const std::string& file : files) {
    const std::string gameName = platform::GameFileName((std::filesystem::path(thingsFolder) / file).string());
    if (written && !InsertCompound(compound, gameName.c_str())) {
      failure = "cannot add " + file + " to " + thing_resources::kResourceArchive;
      written = false;
    }
    std::filesystem::remove(std::filesystem::path(thingsFolder) / file, error);
  }
  for (const thing_resources::MoveSound& sound : thing_resources::MoveSounds()) {
    written = written && AppendBytes(compound, std::string(sound.name) + ".wav",
                                     sound_synth::WaveFile(sound_synth::Make(sound.recipe, sound.name, 100, sound.variant)),
                                     failure);
  }
  if (!CloseCompound(compound) && written) {
    failure = std::string("cannot finish ") + thing_resources::kResourceArchive;
    written = false;
  }
  if (files.empty()) {
    failure = "no thing resource was saved";
  }
  return written;
}

bool DataWriter::WriteLogos(std::string& failure) {
  std::error_code error;
  std::filesystem::create_directories(manifest::kLogosFolder, error);
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.place != manifest::Place::LogosFolder) {
      continue;
    }
    const std::filesystem::path path = std::filesystem::path(manifest::kLogosFolder) / entry.FileName();
    GraphicHandle graphic = drawings.Draw(entry).ToGraphic();
    const bool saved = graphic != nullptr && SaveGraphic(graphic, platform::GameFileName(path.string()).c_str());
    DestroyGraphic(graphic);
    if (!saved) {
      failure = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

bool DataWriter::WriteCdTracks(std::string& failure) {
  std::error_code error;
  std::filesystem::create_directories(manifest::kCdFolder, error);
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind != manifest::Kind::Track) {
      continue;
    }
    const std::string fileName = std::string(manifest::kCdFolder) + "/" + entry.FileName();
    const std::vector<int16_t> samples = sound_synth::MakeMusic(entry.variant, kTrackSeconds);
    riff::WriteBytes(fileName + ".tmp", sound_synth::WaveFile(samples, 2, sound_synth::kTrackRate));
    std::filesystem::rename(fileName + ".tmp", fileName, error);
    if (error) {
      failure = "cannot write " + fileName;
      return false;
    }
  }
  return true;
}
