/*
 * Writes the media the multiplayer pages load, starts the menus on the main menu, and feeds them
 * input for tests. The media are glyph pictures for two list fonts, button faces and status icons.
 * SetUp calls StartPages unless StartsInSetUp is overridden to false; a test that forks then calls
 * StartPages itself in each process. ClickOn and HoldOn pulse first, step the clock past the
 * double-click time, and press at a point inside the sprite. Found builds server records and Rows
 * reads the current list.
 */
#include "MultiplayerPagesFixture.h"

#include <algorithm>
#include <cstdio>

#include "framework/LumoCell.h"
#include "framework/LumoSprite.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerListPage.h"
#include "platform/Testing.h"
#include "runtime/Input.h"

namespace menu_testing {

namespace {

// A face: white with a black bar, opaque everywhere but a magenta corner.
tPicture Face(int32_t width, int32_t height) {
  tPicture face = tPicture::Filled(width, height, Rgb(255, 255, 255));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      sRGB& pixel = face.Pixels[static_cast<size_t>(y) * width + x];
      // The top-left 2x2 block is magenta and every row from height / 2 down is black, so a 30 x
      // 12 face has black rows 6 to 11.
      if (x < 2 && y < 2) {
        pixel = Rgb(255, 0, 255);
      } else if (y >= height / 2) {
        pixel = Rgb(0, 0, 0);
      }
    }
  }
  return face;
}

}  // namespace

void MultiplayerPagesTest::SetUp() {
  MenuTest::SetUp();
  if (StartsInSetUp()) {
    StartPages();
  }
}

void MultiplayerPagesTest::StartPages() {
  char name[32];
  for (const char* font : {"MFF7Z", "IFF7Z"}) {
    // Codes 33 to 96 give names in two hex digits: for example, 33 makes "MFF7Z21".
    for (uint32_t code = 33; code <= 96; ++code) {
      std::snprintf(name, sizeof name, "%s%02X", font, code);
      WritePicture(name, tPicture::Filled(3, 5, Rgb(0, 0, 0)));
    }
  }
  for (const char* face :
       {"mnmbtclie", "mnmbtserv", "mnmbtcan", "mnmbtarrowl", "mnmbtarrowr", "mnmbtScan", "mnmbtadd",
        "mnmbtdel", "mnmbtconn", "mnmbtok", "mnmbtbot", "mnmbtkick", "mnmbtstart", "mnmbtgo"}) {
    WritePicture(face, Face(30, 12));
  }
  for (const char* face : {"mnmbtscrup", "mnmbtscrdo", "mnmbtradioC"}) {
    WritePicture(face, Face(10, 8));
  }
  for (const char* icon : {"mnmbtLAN", "mnmbtnotavial", "mnmbtavail", "mnmminilms", "mnmministrat",
                           "mnmminicup", "mnmtminiass"}) {
    WritePicture(icon, tPicture::Filled(9, 9, Rgb(0, 0, 0)));
  }
  // A failing ASSERT here returns only from StartPages, so callers must check HasFatalFailure, as
  // SpawnClient does.
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
}

void MultiplayerPagesTest::TearDown() {
  MenuTest::TearDown();
}

void MultiplayerPagesTest::Type(const std::string& text) {
  for (char character : text) {
    Send({platform::MessageKind::Character, static_cast<uint8_t>(character), 0, 0, 0});
  }
}

void MultiplayerPagesTest::ClickOn(LumoSprite* sprite) {
  HoldOn(sprite, 0);
}

void MultiplayerPagesTest::HoldOn(LumoSprite* sprite, int32_t pulses) {
  ASSERT_NE(sprite, nullptr);
  Pulse();
  // Apart from any earlier click: two presses close in time are a double click.
  platform::testing::StepClock(DoubleClickMilliseconds + 100);
  MouseTo(0, 0);
  LumoCell* cell = sprite->Cell();
  // Sprite coordinates are relative to the cell, so the cell's place minus its scroll offset gives
  // the screen origin; a sprite without a cell uses 0.
  const int32_t cellLeft = cell != nullptr ? cell->Left - cell->OffsetX : 0;
  const int32_t cellTop = cell != nullptr ? cell->Top - cell->OffsetY : 0;
  // The point is the horizontal middle and three quarters down, inside the black lower half and
  // clear of the magenta corner. For a sprite at (10, 20) of a cell at (100, 200) with no offset,
  // size 30 x 12: x = 125, y = 229.
  const int32_t x = cellLeft + sprite->Left + std::max(sprite->ActualWidth, 1) / 2;
  const int32_t y = cellTop + sprite->Top + std::max(sprite->ActualHeight, 1) * 3 / 4;
  MouseTo(x, y);
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
  // ClickOn passes 0, so release follows the press with no pulse between.
  for (int32_t pulse = 0; pulse < pulses; ++pulse) {
    Pulse();
  }
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
}

ycServerRecord MultiplayerPagesTest::Found(const char* info, const char* name, const char* address,
                                           uint32_t ping) {
  ycServerRecord record;
  CopyField(record.name, sizeof record.name, info);
  CopyField(record.info, sizeof record.info, name);
  CopyField(record.address, sizeof record.address, address);
  record.ping = ping;
  // The port is fixed at 13013 whatever the arguments.
  record.port = 13013;
  return record;
}

std::vector<YGServerListPage*> MultiplayerPagesTest::Rows() const {
  // Empty when the server list widget does not exist.
  return MenuLevel->Multiplayer.ServerList != nullptr ? MenuLevel->Multiplayer.ServerList->Rows()
                                                      : std::vector<YGServerListPage*>{};
}

}  // namespace menu_testing
