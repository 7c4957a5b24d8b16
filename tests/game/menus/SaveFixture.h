#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/menus/YGProfileList.h"
#include "runtime/tClock.h"

namespace menu_testing {

// A clock of 12 December 2026 at the hour and minute.
tClock ClockAt(int32_t hour, int32_t minute, int32_t second = 0);

// The head of a save's "save" member as the game writes it: the level
// name, the level number (big-endian), the description, the view line and
// the first clockBytes bytes of the clock.
std::string SaveHeadBytes(const std::string& level, uint32_t number, const std::string& description,
                          const tClock& clock, size_t clockBytes = 10);

// The game name of a file of the save folder.
std::string SaveFilePath(const std::string& fileName);
// Writes "save\<fileName>" (the folder made when missing) as an archive
// whose "save" member holds the head (none when empty) beside a "cogito".
void WriteSaveFile(const std::string& fileName, const std::string& head);
// The names in the save folder, sorted.
std::vector<std::string> SaveFolderNames();
// The description read back from a save file's head ("" without one).
std::string SavedDescription(const std::string& fileName);

// The menus started and on the main menu, with a profile list of the
// menus' own (not saved to a file) and the list font's glyphs.
class SaveTest : public MenuTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // count profiles, the one at current made current (-1: none).
  void MakeProfiles(int32_t count, int32_t current);
  void SelectProfile(int32_t index);
  // Characters as the keyboard types them.
  static void Type(const std::string& text);
  // Clicks the middle of a widget on the screen, after a pulse that gives
  // widgets shown since the last one their place for the pointer.
  void ClickOn(LumoSprite* sprite);

  std::unique_ptr<YGProfileList, tObjectDestroyer> profiles;
};

}  // namespace menu_testing
