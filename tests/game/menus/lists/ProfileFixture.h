#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "support/DebugLogReader.h"
#include "support/DebugLogReset.h"
#include "support/TempFolder.h"

// Stands in for the menus around the list: remembers what it was handed and
// answers the typed-in addresses a test gives it.
class RecordingHost : public YGProfileHost {
 public:
  std::vector<uint8_t> GetTypedAddresses() override { return typedAddresses; }
  void SetTypedAddresses(const std::vector<uint8_t>& addressBytes) override { typedAddresses = addressBytes; }
  void SetPlayerNameText(const char* text) override { playerName = text != nullptr ? text : ""; }
  void SetMenuColours(int32_t main, int32_t menu) override {
    mainColour = main;
    menuColour = menu;
  }
  void SetIconPictures(int32_t player, int32_t team) override {
    playerIcon = player;
    teamIcon = team;
  }
  void MarkProfileChanged() override { ++changes; }

  std::vector<uint8_t> typedAddresses;
  std::string playerName = "(unset)";
  int32_t mainColour = -100;
  int32_t menuColour = -100;
  int32_t playerIcon = -100;
  int32_t teamIcon = -100;
  int32_t changes = 0;
};

// A list on "Profiles" in the test's folder, with the debug log on so a test
// can count the lines a load writes.
class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    StartDebugLog({}, DebugModeOverwrite);
    list = MakeList();
  }
  void TearDown() override {
    list.reset();
    testing_support::ResetDebugLog();
  }

  std::unique_ptr<YGProfileList, tObjectDestroyer> MakeList() {
    std::unique_ptr<YGProfileList, tObjectDestroyer> made(new YGProfileList);
    made->SetFileName(GameName(ProfilesPath()));
    made->SetHost(&host);
    return made;
  }

  static std::filesystem::path ProfilesPath() { return testing_support::TestFolder() / "Profiles"; }

  // The run-time system's name of a file: drive C: is the root.
  static std::string GameName(const std::filesystem::path& path) {
    std::string name = "C:" + path.string();
    for (char& character : name) {
      character = character == '/' ? '\\' : character;
    }
    return name;
  }

  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Files of the test's folder other than "Profiles" and the log: backups.
  static std::vector<std::filesystem::path> Backups() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::TestFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Profiles_", 0) == 0) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  static size_t CountLines(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  YGProfileData* Add(const char* name) {
    YGProfileData* profile = list->CreateProfile();
    list->RenameCurrent(name, "TEAM");
    return profile;
  }

  RecordingHost host;
  std::unique_ptr<YGProfileList, tObjectDestroyer> list;
};
