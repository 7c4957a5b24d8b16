#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/YCommsRecords.h"

class LumoSprite;
class YGServerListPage;

namespace menu_testing {

// The menus started and on the main menu, with the glyphs of both list
// fonts and a face for every button of the multiplayer pages, so a click
// on a button finds an opaque pixel in its middle.
class MultiplayerPagesTest : public MenuTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Whether SetUp starts the menus; a test that forks first starts them
  // itself with StartPages.
  virtual bool StartsInSetUp() const { return true; }
  // The media written, the menus started and on the main menu.
  void StartPages();

  // Characters as the keyboard types them.
  static void Type(const std::string& text);
  // Clicks the middle of a widget, after a pulse that gives widgets shown
  // since the last one their place for the pointer.
  void ClickOn(LumoSprite* sprite);
  // Presses the left button on a widget and keeps it down for that many
  // pulses, then lets go.
  void HoldOn(LumoSprite* sprite, int32_t pulses);

  // A found server as the network search delivers it.
  static ycServerRecord Found(const char* info, const char* name, const char* address,
                              uint32_t ping);
  std::vector<YGServerListPage*> Rows() const;
};

}  // namespace menu_testing
