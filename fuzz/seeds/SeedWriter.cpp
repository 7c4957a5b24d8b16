// Writes the seed corpora of the fuzz targets: `FuzzSeedWriter <folder>
// [target]` fills <folder>/<target>/ for every target (or the one named).
// The corpora in the repository come from this program; regenerate them with
// the build's `fuzz_seeds` target after a writer changes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/seeds/Seeds.h"

namespace {

// One fuzz target: the name of its corpus folder and the writer that fills it.
struct SeedTarget {
  const char* name;
  void (*write)(const std::filesystem::path& folder);
};

// Names repeat. "Bot" appears four times, so naming that target runs all four writers into one
// folder, in table order. "Order" and "OrderScenario" get the same seeds from WriteOrderSeeds.
constexpr SeedTarget kTargets[] = {
    {"Config", WriteConfigSeeds},
    {"Image", WriteImageSeeds},
    {"Bitmap", WriteBitmapSeeds},
    {"Stream", WriteStreamSeeds},
    {"Compound", WriteCompoundSeeds},
    {"Wave", WriteWaveSeeds},
    {"Movie", WriteMovieSeeds},
    {"CdTrack", WriteCdTrackSeeds},
    {"Alpha", WriteAlphaSeeds},
    {"SectorShape", WriteSectorShapeSeeds},
    {"KnowledgeMap", WriteKnowledgeMapSeeds},
    {"KnowledgeMapCreate", WriteKnowledgeMapCreateSeeds},
    {"LogicRecord", WriteLogicRecordSeeds},
    {"LogicMap", WriteLogicMapSeeds},
    {"Order", WriteOrderSeeds},
    {"OrderScenario", WriteOrderSeeds},
    {"BSPStream", WriteBSPStreamSeeds},
    {"ObjectFile", WriteObjectFileSeeds},
    {"ArchiveMedia", WriteArchiveMediaSeeds},
    {"Greeting", WriteGreetingSeeds},
    {"ConnectionRead", WriteConnectionReadSeeds},
    {"HostAnswer", WriteHostAnswerSeeds},
    {"ServerRequest", WriteServerRequestSeeds},
    {"GraphicNode", WriteGraphicNodeSeeds},
    {"Sequence", WriteSequenceSeeds},
    {"MediaNode", WriteMediaNodeSeeds},
    {"LogicLoad", WriteLogicLoadSeeds},
    {"TriggerEditor", WriteTriggerEditorSeeds},
    {"ThingResource", WriteThingResourceSeeds},
    {"ColorMaskApply", WriteColorMaskApplySeeds},
    {"CommsServerReader", WriteCommsServerReaderSeeds},
    {"CommsClientReader", WriteCommsClientReaderSeeds},
    {"Bot", WriteBotSeeds},
    {"ResourceSet", WriteResourceSetSeeds},
    {"LevelArchive", WriteLevelArchiveSeeds},
    {"GoreMap", WriteGoreMapSeeds},
    {"SavedGore", WriteSavedGoreSeeds},
    {"EmoticonIcons", WriteEmoticonIconsSeeds},
    {"Bot", WriteObjectiveKindSeeds},
    {"ChatOrder", WriteChatOrderSeeds},
    {"SaveGame", WriteSaveGameSeeds},
    {"LobbyText", WriteLobbyTextSeeds},
    {"ProfileList", WriteProfileListSeeds},
    {"Bot", WriteBotPlaySeeds},
    {"SavegameHead", WriteSavegameHeadSeeds},
    {"LevelListTitle", WriteLevelListTitleSeeds},
    {"ChatLine", WriteChatLineSeeds},
    {"BuildingTable", WriteBuildingTableSeeds},
    {"TutorialText", WriteTutorialTextSeeds},
    {"GameTypeSettings", WriteGameTypeSettingsSeeds},
    {"ServerInfo", WriteServerInfoSeeds},
    {"Bot", WriteBotPlaySaveSeeds},
};

}  // namespace

bool WriteSeed(const std::filesystem::path& folder, const std::string& name,
               const std::string& bytes) {
  // The trunc flag makes a rerun replace an earlier seed of the same name rather than append to
  // it.
  std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Checked after close, so a failed open, a failed write and a failed flush on close all end
  // here.
  if (!file) {
    std::fprintf(stderr, "Cannot write the seed %s\n", (folder / name).c_str());
    return false;
  }
  return true;
}

// Each byte becomes one char, with zeros and bytes above 127 kept as they are.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string WithWord(std::string bytes, size_t at, uint32_t value) {
  // Low byte first, each step shifting eight more bits: 0x7FFFFFFF at 4 writes FF FF FF 7F into
  // bytes 4 to 7. A word reaching past the end writes only the bytes that fit, and the string
  // never grows.
  for (size_t index = 0; index < 4 && at + index < bytes.size(); ++index) {
    bytes[at + index] = static_cast<char>(value >> (8 * index));
  }
  return bytes;
}

int main(int argc, char** argv) {
  // Only a folder and at most one target name are accepted; anything else exits with 2.
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "Usage: %s <corpus folder> [target]\n", argv[0]);
    return 2;
  }
  // Made absolute once, so every target's folder hangs off the same root.
  const std::filesystem::path root = std::filesystem::absolute(argv[1]);
  bool found = false;
  for (const SeedTarget& target : kTargets) {
    // With a name given, only entries of exactly that name run; without one, every entry runs in
    // table order.
    if (argc == 3 && std::string(argv[2]) != target.name) {
      continue;
    }
    found = true;
    const std::filesystem::path folder = root / target.name;
    std::error_code error;
    // A folder that already exists is no error. One that cannot be made ends the run with 1 and
    // skips the targets after it.
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "Cannot create %s\n", folder.c_str());
      return 1;
    }
    target.write(folder);
  }
  // Only a given name can leave this false, since without one every entry sets it.
  if (!found) {
    std::fprintf(stderr, "No such target: %s\n", argv[2]);
    return 2;
  }
  return 0;
}
