// The training level of the sample data played as a player plays it: the
// tutorial's instructions are carried out with clicks and keys on the
// presented screen, where it shows the units and the command pop-up's icons,
// frames are stepped while a sound is heard out or a unit walks, and the
// next instruction's text is then what the message window shows. A picture
// of the screen is kept at every step, from the welcome to the last words,
// after which the script ends and every gate stands open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "SampleGameFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGAppearance.h"
#include "game/YGDesktop.h"
#include "game/YGEmoticon.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGSelectionMark.h"
#include "game/YGThing.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGBeerSlider.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGInfoBackButton.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPubInternals.h"
#include "game/interface/YGInfoSelectAll.h"
#include "game/interface/YGInfoSelection.h"
#include "game/interface/YGMTPage.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGMouse.h"
#include "game/interface/YGPopupIcon.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGPubIcon.h"
#include "game/interface/YGPubRoundBell.h"
#include "game/interface/YGShortcut.h"
#include "game/interface/YGShortcutPanel.h"
#include "game/interface/YGTCondition.h"
#include "game/interface/YGTStep.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLThing.h"
#include "logic/world/YLUnit.h"
#include "platform/FileSystem.h"
#include "runtime/Compound.h"
#include "runtime/Cursor.h"
#include "runtime/Graphics.h"
#include "runtime/Input.h"
#include "support/FramePictures.h"
#include "support/InjectedInput.h"
#include "support/TempFolder.h"
#include "tools/ArchiveWriter.h"
#include "tools/yobdata/DataWriter.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

using testing_support::Key;

// Virtual-key codes.
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyDown = 40;
// The attack, loot and enter commands of the command pop-up.
constexpr int32_t kAttack = 3;
constexpr int32_t kLoot = 5;
constexpr int32_t kEnter = 19;
// Chant, throw bricks, give to a leader and man the pile of bricks.
constexpr int32_t kChant = 8;
constexpr int32_t kThrowBricks = 4;
constexpr int32_t kAddToGroup = 21;
constexpr int32_t kTurret = 23;
// A building's states: broken open, so that a looter may enter it, and
// wrecked by a looter.
constexpr int32_t kBroken = 1;
constexpr int32_t kWrecked = 2;
// The part of the screen the test clicks the map in: clear of the scroll
// strips at the edges and of the panels at the bottom.
constexpr int32_t kClearLeft = 40;
constexpr int32_t kClearTop = 40;
constexpr int32_t kClearRight = 760;
constexpr int32_t kClearBottom = 420;
// Bounds, in frames: a walk across the town, a sound heard out, a shop's
// windows smashed by one lad (some 700 frames).
constexpr int32_t kWalkBound = 600;
constexpr int32_t kSpeechBound = 400;
constexpr int32_t kBreakInBound = 1500;

class TrainingLevelPlay : public yobdata_testing::SampleGame {
 protected:
  size_t LevelIndex() const override { return IndexOf("Level1"); }

  // The pictures of the last run of the play through stay in the build
  // tree.
  static std::filesystem::path Pictures() { return std::filesystem::path(TRAINING_PICTURES); }
  // A play's pictures go to a folder of its own there, emptied first.
  void ClearPictures(const std::string& play) {
    pictureFolder = Pictures() / play;
    std::error_code error;
    std::filesystem::remove_all(pictureFolder, error);
  }

  // The class of the instruction shown last ("" for none).
  static std::string Instruction() {
    return Tutorial != nullptr && Tutorial->LastInstruction != nullptr ? Tutorial->LastInstruction->GetClassName()
                                                                       : "";
  }

  // The text the message window shows for the script now ("" for none).
  static std::string Shown() {
    if (Tutorial == nullptr || Tutorial->CurrentMessage == nullptr || MessageWindow == nullptr) {
      return "";
    }
    const std::vector<LumoPage*> pages = MessageWindow->Pages();
    if (std::find(pages.begin(), pages.end(), Tutorial->CurrentMessage) == pages.end()) {
      return "";
    }
    return Tutorial->CurrentMessageText;
  }

  template <typename Test>
  bool FramesUntil(Test&& test, int32_t limit) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (test()) {
        return true;
      }
      Pulse();
    }
    return test();
  }

  bool ReachInstruction(const std::string& name, int32_t limit) {
    return FramesUntil([&] { return Instruction() == name; }, limit);
  }

  static YGThing* View(int32_t id) { return Running() != nullptr ? Running()->GetThing(id) : nullptr; }

  // The screen point of a logic cell's centre, with the view where it is.
  static void PointOfCell(int32_t cellX, int32_t cellY, int32_t& x, int32_t& y) {
    x = cellX * 20 + 10 - ::View->ViewPort->origin.x;
    y = cellY * 10 + 5 - ::View->ViewPort->origin.y;
  }

  static bool InClearPart(int32_t x, int32_t y) {
    return x >= kClearLeft && x < kClearRight && y >= kClearTop && y < kClearBottom;
  }

  // Scrolls with the arrow keys towards the cell until it lies near the
  // middle of the clear part of the screen, or the view meets the map's
  // edge; false when the cell is not in the clear part then.
  bool BringIntoView(int32_t cellX, int32_t cellY) {
    constexpr int32_t kMiddleX = (kClearLeft + kClearRight) / 2;
    constexpr int32_t kMiddleY = (kClearTop + kClearBottom) / 2;
    for (int32_t frame = 0; frame < 200; ++frame) {
      int32_t x = 0;
      int32_t y = 0;
      PointOfCell(cellX, cellY, x, y);
      const bool left = x < kMiddleX - 100;
      const bool right = x > kMiddleX + 100;
      const bool up = y < kMiddleY - 60;
      const bool down = y > kMiddleY + 60;
      for (const auto& [key, held] : {std::pair{kKeyLeft, left}, std::pair{kKeyRight, right},
                                      std::pair{kKeyUp, up}, std::pair{kKeyDown, down}}) {
        Key(key, held);
      }
      if (!left && !right && !up && !down) {
        break;
      }
      const auto before = ::View->ViewPort->origin;
      Pulse();
      if (::View->ViewPort->origin.x == before.x && ::View->ViewPort->origin.y == before.y) {
        break;
      }
    }
    for (const int32_t key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown}) {
      Key(key, false);
    }
    int32_t x = 0;
    int32_t y = 0;
    PointOfCell(cellX, cellY, x, y);
    return InClearPart(x, y);
  }

  // Where a press reaches the map: between the scroll strips, below the
  // leader bar at the top left (the only panel over the map's top) and
  // above the panels at the bottom.
  static bool InPressablePart(int32_t x, int32_t y) {
    constexpr int32_t kStrip = YGDesktop::kStripThickness;
    return x >= kStrip && x < kScreenWidth - kStrip && y >= YGShortcutPanel::kHeight && y < kClearBottom;
  }

  // The middle of the thing's picture as the presented frame shows it,
  // where a player aims: the pointer comes to it over the picture and
  // rests there; when something drawn in front covers the middle (a lad
  // before a shop's wall), the player aims at another part of the picture
  // that shows. False when no press reaches the map there or the pointer
  // does not rest on the thing. A thing on the move is followed for a few
  // frames, as a player's hand follows it.
  bool PointOfThing(int32_t id, int32_t& x, int32_t& y, double along = 0.5) {
    static constexpr std::pair<double, double> kAims[] = {{0.5, -1.0}, {0.25, 0.5}, {0.75, 0.5}, {0.5, 0.25}};
    for (int32_t frame = 0; frame < 8; ++frame) {
      const YGThing* thing = View(id);
      if (thing == nullptr || thing->Appearance == nullptr) {
        return false;
      }
      const YGAppearance* look = thing->Appearance;
      for (const auto& [across, down] : kAims) {
        x = look->CellToScreenX(look->ActualLeft + static_cast<int32_t>(look->ActualWidth * across));
        y = look->CellToScreenY(look->ActualTop + static_cast<int32_t>(look->ActualHeight * (down < 0 ? along : down)));
        if (!InPressablePart(x, y)) {
          continue;
        }
        testing_support::MouseTo(x - 1, y);
        testing_support::MouseTo(x, y);
        if (Running()->PointedThingId == id) {
          return true;
        }
      }
      Pulse();
    }
    return false;
  }

  bool LeftClickOn(int32_t id, uint32_t modifiers = 0) {
    int32_t x = 0;
    int32_t y = 0;
    if (!PointOfThing(id, x, y)) {
      return false;
    }
    testing_support::LeftClick(x, y, modifiers);
    Pulse();
    return true;
  }

  // Whether the screen point shows the ground: no thing's picture covers
  // it.
  static bool ShowsGround(int32_t x, int32_t y) {
    for (const YGThing* thing : Running()->Things) {
      const YGAppearance* look = thing != nullptr ? thing->Appearance : nullptr;
      if (look == nullptr) {
        continue;
      }
      const int32_t left = look->CellToScreenX(look->ActualLeft) - 4;
      const int32_t top = look->CellToScreenY(look->ActualTop) - 4;
      if (x >= left && x < left + look->ActualWidth + 8 && y >= top && y < top + look->ActualHeight + 8) {
        return false;
      }
    }
    return true;
  }

  // A free cell near the given one where the screen shows the ground,
  // brought into view, and a right click on it (with the modifiers'
  // buttons).
  bool RightClickNear(int32_t cellX, int32_t cellY, uint32_t modifiers = 0) {
    for (int32_t ring = 2; ring < 16; ++ring) {
      for (const auto& [dx, dy] : {std::pair{0, ring}, std::pair{0, -ring}, std::pair{ring, 0}, std::pair{-ring, 0}}) {
        if (LevelLoader == nullptr || !LevelLoader->IsCellFree(cellX + dx, cellY + dy) ||
            !BringIntoView(cellX + dx, cellY + dy)) {
          continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        PointOfCell(cellX + dx, cellY + dy, x, y);
        if (ShowsGround(x, y)) {
          return RightClickCell(cellX + dx, cellY + dy, modifiers);
        }
      }
    }
    return false;
  }

  // A right click on the cell, brought into view.
  bool RightClickCell(int32_t cellX, int32_t cellY, uint32_t modifiers = 0) {
    if (!BringIntoView(cellX, cellY)) {
      return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    PointOfCell(cellX, cellY, x, y);
    testing_support::RightClick(x, y, modifiers);
    Pulse();
    return true;
  }

  // Holds the command button on the thing until the pop-up unfolds and lets
  // go on the command's icon.
  bool PopupCommandOn(int32_t id, int32_t command, uint32_t modifiers = 0) {
    int32_t x = 0;
    int32_t y = 0;
    if (!PointOfThing(id, x, y) || CommandPopup == nullptr) {
      return false;
    }
    testing_support::RightPress(x, y, modifiers);
    Frames(YGPopupMenu::kUnfoldFrames + 1);
    YGPopupIcon* icon = CommandPopup->Icons[command];
    if (icon == nullptr || icon->Invisible) {
      testing_support::RightRelease(x, y, modifiers);
      return false;
    }
    EXPECT_EQ(TooltipOverAnIcon(), "") << "over the pop-up on " << id;
    // The middle of the icon's picture.
    const int32_t iconX = icon->CellToScreenX(icon->ActualLeft + icon->ActualWidth / 2);
    const int32_t iconY = icon->CellToScreenY(icon->ActualTop + icon->ActualHeight / 2);
    testing_support::RightRelease(iconX, iconY, modifiers);
    Pulse();
    return true;
  }

  // The tooltip's text when it is drawn over a shown icon of the command
  // pop-up, else "".
  static std::string TooltipOverAnIcon() {
    const LumoPage* tooltip = MousePointer != nullptr ? MousePointer->Tooltip : nullptr;
    if (tooltip == nullptr || !tooltip->Animating || tooltip->Invisible || CommandPopup == nullptr) {
      return "";
    }
    const int32_t left = tooltip->CellToScreenX(tooltip->ActualLeft);
    const int32_t top = tooltip->CellToScreenY(tooltip->ActualTop);
    for (const YGPopupIcon* icon : CommandPopup->Icons) {
      if (icon == nullptr || icon->Invisible || icon->Hidden) {
        continue;
      }
      const int32_t iconLeft = icon->CellToScreenX(icon->ActualLeft);
      const int32_t iconTop = icon->CellToScreenY(icon->ActualTop);
      if (left < iconLeft + icon->ActualWidth && iconLeft < left + tooltip->ActualWidth &&
          top < iconTop + icon->ActualHeight && iconTop < top + tooltip->ActualHeight) {
        return MousePointer->TooltipText;
      }
    }
    return "";
  }

  // The pointer moved off every thing onto the ground near where it is,
  // within the clear part of the screen; false when no ground shows there.
  bool PointerToGround() {
    int32_t x = 0;
    int32_t y = 0;
    GetCursorPosition(x, y);
    for (int32_t ring = 10; ring < 300; ring += 10) {
      for (const auto& [dx, dy] : {std::pair{ring, 0}, std::pair{-ring, 0}, std::pair{0, ring}, std::pair{0, -ring}}) {
        if (InClearPart(x + dx, y + dy) && ShowsGround(x + dx, y + dy)) {
          testing_support::MouseTo(x + dx, y + dy);
          Pulse();
          return true;
        }
      }
    }
    return false;
  }

  static int32_t CellX(int32_t id) { return View(id) != nullptr ? View(id)->Info->X : 0; }
  static int32_t CellY(int32_t id) { return View(id) != nullptr ? View(id)->Info->Y : 0; }

  bool Show(int32_t id) { return View(id) != nullptr && BringIntoView(CellX(id), CellY(id)); }

  static int32_t StateOf(int32_t id) { return View(id) != nullptr ? View(id)->Info->MoveNumber : -1; }

  // An intact shop admits no looter of another side: its windows are
  // smashed by an attack through the command pop-up first, and a loot order
  // then sends the looter in to wreck it.
  bool BreakInAndLoot(int32_t shop) {
    return Show(shop) && PopupCommandOn(shop, kAttack) &&
           FramesUntil([&] { return StateOf(shop) == kBroken; }, kBreakInBound) && Show(shop) &&
           PopupCommandOn(shop, kLoot);
  }

  // A left click on the middle of the building page's icon, when it shows
  // the building.
  bool ClickBuildingIcon(int32_t building) {
    YGBuildingIcon* icon = YGInfoBuildingDetails::Icon;
    return icon != nullptr && icon->Building != nullptr && icon->Building == View(building) && ClickItem(icon);
  }

  // A left click (or a right one) on the middle of a panel item's picture,
  // when it shows.
  bool ClickItem(const LumoSprite* item, bool right = false) {
    if (item == nullptr || item->Invisible) {
      return false;
    }
    const int32_t x = item->CellToScreenX(item->ActualLeft + item->ActualWidth / 2);
    const int32_t y = item->CellToScreenY(item->ActualTop + item->ActualHeight / 2);
    if (right) {
      testing_support::RightClick(x, y);
    } else {
      testing_support::LeftClick(x, y);
    }
    Pulse();
    return true;
  }

  static YGInfoPubInternals* PubInside() { return InfoPageAs<YGInfoPubInternals>(YGInfoPanel::kPubInternals); }

  // The pub's recruits' faces on its inside page.
  static YGPubIcon* Face(int32_t place) { return PubInside() != nullptr ? PubInside()->Icons[place] : nullptr; }

  // The beer slider pushed to its top: a press on the right end of its
  // track, half way down.
  bool RoundToTop() { return RoundAt(1.0); }

  // A press on the beer slider's track that far along it (0 its left end,
  // 1 its right end), half way down.
  bool RoundAt(double along) {
    YGBeerSlider* slider = PubInside() != nullptr ? PubInside()->Slider : nullptr;
    if (slider == nullptr || slider->Invisible) {
      return false;
    }
    const int32_t x =
        slider->CellToScreenX(slider->ActualLeft + static_cast<int32_t>(along * (slider->ActualWidth - 1)));
    const int32_t y = slider->CellToScreenY(slider->ActualTop + slider->ActualHeight / 2);
    testing_support::LeftClick(x, y);
    Pulse();
    return true;
  }

  // The round the bell buys now: the pub's beer price.
  static int32_t Round() {
    const YGThing* pub = InfoPanel != nullptr ? InfoPanel->GetSubject() : nullptr;
    return pub != nullptr ? pub->ShopCounter : 0;
  }

  // The plain supporters the pub holds.
  static int32_t SupportersInThePub() {
    const YGThing* pub = View(levels::kPubId);
    if (pub == nullptr || pub->Info == nullptr || !pub->Info->IsContainer()) {
      return 0;
    }
    const auto* inside = static_cast<const ContainerInfo*>(pub->Info);
    int32_t count = 0;
    for (int32_t index = 0; index < inside->GetContainedCount(); ++index) {
      const YGThing* thing = View(inside->GetContainedID(index));
      count += thing != nullptr && thing->Info->IsUnit() && thing->Info->Gfx == kPlainSupporter ? 1 : 0;
    }
    return count;
  }

  // The second leader, known by his button.
  static int32_t SecondLeader() {
    YGShortcut* button = ShortcutPanel != nullptr ? ShortcutPanel->ButtonAt(1) : nullptr;
    return button != nullptr && button->Leader != nullptr ? InfoThingId(button->Leader) : 0;
  }

  // A right click on the middle of a leader's button: the view goes to him.
  bool LookThroughButton(int32_t place) {
    return ShortcutPanel != nullptr && ClickItem(ShortcutPanel->ButtonAt(place), true);
  }

  // He came in the pub and walks out of it: once he stands clear of its
  // door.
  bool OutOfThePub(int32_t leader) {
    const int32_t pubX = CellX(levels::kPubId);
    const int32_t pubY = CellY(levels::kPubId);
    return FramesUntil(
        [&] {
          // Out on the lawn before the pub's wall: on the rows behind the
          // pub's row its picture hides him.
          return View(leader) != nullptr && View(leader)->Container == nullptr &&
                 std::abs(CellX(leader) - pubX) + std::abs(CellY(leader) - pubY) >= 2 && CellY(leader) > pubY;
        },
        kWalkBound);
  }

  // The lessons before the first loot taken as carried out, the leader
  // breaks into the first shop and loots it: the lesson of two more shops
  // shows its words.
  bool LeaderLootsTheFirstShop() {
    return SkipTo("YGT1SLootShop") && Show(levels::kLeaderId) && LeftClickOn(levels::kLeaderId) &&
           FramesUntil([] { return View(levels::kLeaderId)->IsSelected(); }, 10) && BreakInAndLoot(levels::kShopId) &&
           ReachInstruction("YGT1SLoot2ndShop", kWalkBound) && FramesUntil([] { return !Shown().empty(); }, 3);
  }

  // The lessons before the named one taken as carried out: each
  // instruction's condition met as it shows, the spoken ones heard out.
  bool SkipTo(const std::string& name) {
    return FramesUntil(
        [&] {
          YGTStep* step = Tutorial != nullptr ? Tutorial->LastInstruction : nullptr;
          if (step == nullptr || step->GetClassName() == name) {
            return step != nullptr;
          }
          if (auto* condition = dynamic_cast<YGTCondition*>(step->first)) {
            condition->Done = true;
          }
          return false;
        },
        30 * kSpeechBound);
  }

  static constexpr int32_t kPlainSupporter = 3;

  void Picture(int32_t step, const std::string& name) {
    char label[64] = "";
    std::snprintf(label, sizeof label, "%02d-%s", static_cast<int>(step), name.c_str());
    EXPECT_TRUE(testing_support::SavePresentedFrame(testing_support::TestFolder(), label)) << label;
    EXPECT_TRUE(testing_support::SavePresentedFrame(pictureFolder, label)) << label;
  }

  std::filesystem::path pictureFolder = Pictures();
};

// The pointer, the ring round a selected lad and the other sprites the data
// draws on the key colour show without it: no pixel of the presented frame
// has the key colour (the sample's ground has none).
TEST_F(TrainingLevelPlay, ASelectedLadAndThePointerOnTheGroundShowNoKeyColour) {
  ASSERT_TRUE(PlayLevel());
  const int32_t lad = levels::kFirstGangId + 2;
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit", kSpeechBound));
  ASSERT_TRUE(Show(lad));
  ASSERT_TRUE(LeftClickOn(lad));
  ASSERT_TRUE(FramesUntil([&] { return View(lad)->IsSelected(); }, 10));
  int32_t x = 0;
  int32_t y = 0;
  PointOfCell(CellX(lad), CellY(lad), x, y);
  bool onGround = false;
  for (int32_t dx = 40; dx < 200 && !onGround; dx += 8) {
    onGround = InClearPart(x + dx, y) && ShowsGround(x + dx, y);
    if (onGround) {
      x += dx;
    }
  }
  ASSERT_TRUE(onGround);
  testing_support::MouseTo(x, y);
  Frames(3);
  ASSERT_TRUE(View(lad)->IsSelected());
  const tPicture picture = testing_support::PresentedPicture();
  ASSERT_FALSE(picture.Pixels.empty());
  const testing_support::KeyColourPixels keyed = testing_support::FindKeyColour(picture);
  EXPECT_EQ(keyed.count, 0) << "first at (" << keyed.firstX << ", " << keyed.firstY << "), pointer at (" << x << ", "
                            << y << ")";
}

// Where a figure stands: its point is the middle of its cell, and the
// figure is drawn standing on it. A click on the lad's body, a little
// above that point, picks and selects him; the ring that then shows lies
// on the ground centred under his feet, where the presented frame shows
// them.
TEST_F(TrainingLevelPlay, ALadIsPickedByHisBodyAndStandsCentredInHisRing) {
  ASSERT_TRUE(PlayLevel());
  const int32_t lad = levels::kFirstGangId + 2;
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit", kSpeechBound));
  ASSERT_TRUE(Show(lad));
  int32_t x = 0;
  int32_t y = 0;
  PointOfCell(CellX(lad), CellY(lad), x, y);
  // Above the feet: the lad's shirt.
  constexpr int32_t kBody = 20;
  testing_support::MouseTo(x - 1, y - kBody);
  testing_support::MouseTo(x, y - kBody);
  Pulse();
  EXPECT_EQ(Running()->PointedThingId, lad);
  testing_support::LeftClick(x, y - kBody);
  ASSERT_TRUE(FramesUntil([&] { return View(lad)->IsSelected(); }, 10));
  // The pointer leaves the lad and the ring is drawn.
  testing_support::MouseTo(kClearLeft, kClearTop);
  Frames(3);
  YGAppearance* look = View(lad)->Appearance;
  ASSERT_NE(look->SelectionMark, nullptr);
  const LumoSequenceNode* ringFrame = look->SelectionMark->SequenceNode;
  ASSERT_TRUE(ringFrame != nullptr && ringFrame->Graphic() != nullptr);

  // The feet: the lowest rows of the figure as drawn, their middle.
  int32_t feetRow = -1;
  for (int32_t gy = 0; gy < look->ActualHeight; ++gy) {
    for (int32_t gx = 0; gx < look->ActualWidth; ++gx) {
      if (!look->IsTransparentAt(look->ActualLeft + gx, look->ActualTop + gy)) {
        feetRow = gy;
      }
    }
  }
  ASSERT_GE(feetRow, 0);
  int32_t feetLeft = look->ActualWidth;
  int32_t feetRight = -1;
  for (int32_t gy = std::max(0, feetRow - 3); gy <= feetRow; ++gy) {
    for (int32_t gx = 0; gx < look->ActualWidth; ++gx) {
      if (!look->IsTransparentAt(look->ActualLeft + gx, look->ActualTop + gy)) {
        feetLeft = std::min(feetLeft, gx);
        feetRight = std::max(feetRight, gx);
      }
    }
  }
  const int32_t feetX = look->CellToScreenX(look->ActualLeft + (feetLeft + feetRight) / 2);
  const int32_t feetY = look->CellToScreenY(look->ActualTop + feetRow);

  // The ring on the presented frame, in its own colour, searched round the
  // lad's point: its leftmost and rightmost pixels, and the rows they lie
  // on, which the figure standing in it does not cover.
  GraphicHandle ring = ringFrame->Graphic()->Graphic();
  int32_t ringWidth = 0;
  int32_t ringHeight = 0;
  GetGraphicSize(ring, ringWidth, ringHeight);
  sRGB ringColour{};
  const uint32_t key = ConvertRGB(ringFrame->Graphic()->SourceKey.Low);
  for (int32_t gx = 0; gx < ringWidth; ++gx) {
    const uint32_t pixel = GetGraphicPixel(ring, gx, ringHeight / 2);
    if (pixel != key) {
      ConvertColor(pixel, ringColour);
      break;
    }
  }
  const tPicture frame = testing_support::PresentedPicture();
  ASSERT_FALSE(frame.Pixels.empty());
  const auto isRing = [&](int32_t px, int32_t py) {
    if (px < 0 || py < 0 || px >= frame.Width || py >= frame.Height) {
      return false;
    }
    const sRGB shown = frame.Pixels[static_cast<size_t>(py) * static_cast<size_t>(frame.Width) + px];
    return std::abs(shown.Red - ringColour.Red) + std::abs(shown.Green - ringColour.Green) +
               std::abs(shown.Blue - ringColour.Blue) <= 12;
  };
  int32_t left = x + 60;
  int32_t right = x - 60;
  for (int32_t py = y - 60; py <= y + 60; ++py) {
    for (int32_t px = x - 60; px <= x + 60; ++px) {
      if (isRing(px, py)) {
        left = std::min(left, px);
        right = std::max(right, px);
      }
    }
  }
  ASSERT_LT(left, right) << "no ring near (" << x << ", " << y << ")";
  int32_t rows = 0;
  int32_t rowSum = 0;
  for (int32_t py = y - 60; py <= y + 60; ++py) {
    for (const int32_t px : {left, right}) {
      if (isRing(px, py)) {
        rowSum += py;
        ++rows;
      }
    }
  }
  const int32_t ringX = (left + right) / 2;
  const int32_t ringY = rowSum / rows;
  EXPECT_NEAR(ringX, feetX, 2) << "ring " << left << ".." << right << " on row " << ringY << ", feet at (" << feetX
                               << ", " << feetY << ")";
  EXPECT_NEAR(ringY, feetY, 2) << "ring " << left << ".." << right << " on row " << ringY << ", feet at (" << feetX
                               << ", " << feetY << ")";

  // An emotion's icon over him shows above his head, centred over him.
  int32_t headRow = -1;
  for (int32_t gy = 0; gy < look->ActualHeight && headRow < 0; ++gy) {
    for (int32_t gx = 0; gx < look->ActualWidth && headRow < 0; ++gx) {
      headRow = look->IsTransparentAt(look->ActualLeft + gx, look->ActualTop + gy) ? -1 : gy;
    }
  }
  YGEmoticon* icon = look->Emoticon;
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(YGEmoticon::EmotionIcon(0), nullptr);
  // Its one frame with a picture is the first: where it is drawn.
  icon->SetSequence(YGEmoticon::EmotionIcon(0));
  const LumoSequenceNode* iconFrame = icon->SequenceNode;
  ASSERT_TRUE(iconFrame != nullptr && iconFrame->Graphic() != nullptr);
  const LumoGraphicNode& iconPicture = *iconFrame->Graphic();
  const int32_t iconLeft = icon->Left + iconFrame->Left + iconPicture.Left;
  const int32_t iconBottom = icon->Top + iconFrame->Top + iconPicture.Top + iconPicture.Height - 1;
  EXPECT_LT(icon->CellToScreenY(iconBottom), look->CellToScreenY(look->ActualTop + headRow));
  EXPECT_NEAR(icon->CellToScreenX(iconLeft + iconPicture.Width / 2), feetX, 2);
  Picture(0, "lad-in-his-ring");
}

// The lamp the training's words name is a thin post under a lantern: the
// pointer rests on it anywhere in its picture, beside the post too, so a
// press where a player aims at it reaches it rather than the ground.
TEST_F(TrainingLevelPlay, TheLampIsPointedAtAnywhereInItsPicture) {
  ASSERT_TRUE(PlayLevel());
  // The arrow keys scroll once a lad is selected.
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit", kSpeechBound));
  ASSERT_TRUE(LeftClickOn(levels::kFirstGangId + 2));
  ASSERT_TRUE(ReachInstruction("YGT1SMoveUnit", 10));
  ASSERT_TRUE(Show(levels::kLampId));
  YGAppearance* look = View(levels::kLampId)->Appearance;
  ASSERT_NE(look, nullptr);
  // Inside the picture's corners, and beside the post half way up.
  const int32_t right = look->ActualWidth - 3;
  const int32_t bottom = look->ActualHeight - 3;
  const std::pair<int32_t, int32_t> points[] = {{2, 2},     {right, 2},  {2, bottom},
                                                {right, bottom}, {2, bottom / 2}, {right, bottom / 2}};
  int32_t beside = 0;
  for (const auto& [gx, gy] : points) {
    const int32_t cellX = look->ActualLeft + gx;
    const int32_t cellY = look->ActualTop + gy;
    beside += look->IsTransparentAt(cellX, cellY) ? 1 : 0;
    const int32_t x = look->CellToScreenX(cellX);
    const int32_t y = look->CellToScreenY(cellY);
    ASSERT_TRUE(InPressablePart(x, y)) << x << ", " << y;
    // From the ground beside the picture onto the point.
    testing_support::MouseTo(look->CellToScreenX(look->ActualLeft - 30), y);
    ASSERT_NE(Running()->PointedThingId, levels::kLampId);
    testing_support::MouseTo(x - 1, y);
    testing_support::MouseTo(x, y);
    EXPECT_EQ(Running()->PointedThingId, levels::kLampId) << "at " << gx << ", " << gy << " of the picture";
  }
  EXPECT_GE(beside, 4);
}

// The leader who loots a food shop stays inside its wreck, out of sight:
// the words that ask for a hold on him say where he is and how to bring him
// out, and once he is out they ask for the hold alone.
TEST_F(TrainingLevelPlay, TheWordsTellOfTheLeaderLeftInsideTheShopHeLootedUntilHeIsOut) {
  ClearPictures("leader-inside");
  ASSERT_TRUE(PlayLevel());
  const int32_t leader = levels::kLeaderId;
  ASSERT_TRUE(SkipTo("YGT1SLootShop")) << Instruction();
  ASSERT_TRUE(Show(leader) && LeftClickOn(leader));
  ASSERT_TRUE(FramesUntil([&] { return View(leader)->IsSelected(); }, 10));
  const int32_t held = static_cast<const BuildingInfo&>(*View(levels::kShopId)->Info).Money;
  const int32_t money = Running()->Money;
  ASSERT_TRUE(BreakInAndLoot(levels::kShopId));
  ASSERT_TRUE(FramesUntil([] { return StateOf(levels::kShopId) == kWrecked; }, kWalkBound));
  // What the shop held is the player's now.
  EXPECT_GT(held, 0);
  EXPECT_GE(Running()->Money - money, held);
  ASSERT_TRUE(SkipTo("YGT1SAssign2Leader")) << Instruction();
  ASSERT_EQ(View(leader)->Container, View(levels::kShopId));
  const std::string line = YGTutorial::TextOf(12);
  const std::string hold = line.substr(0, line.find('|'));
  ASSERT_NE(hold, line);
  EXPECT_TRUE(FramesUntil([&] { return Shown() != hold && !Shown().empty(); }, 3)) << Shown();
  EXPECT_EQ(Shown(), hold + " He is inside the bakery: click his button (top left), then right-click the street "
                            "to bring him out.");
  Picture(0, "inside");
  // As the words say: his button, then the street below the shop.
  ASSERT_TRUE(ShortcutPanel != nullptr && ClickItem(ShortcutPanel->ButtonAt(0)));
  ASSERT_TRUE(FramesUntil([&] { return View(leader)->IsSelected(); }, 10));
  ASSERT_TRUE(RightClickNear(CellX(levels::kShopId), CellY(levels::kShopId) + 6));
  ASSERT_TRUE(FramesUntil([&] { return View(leader)->Container == nullptr; }, kWalkBound));
  EXPECT_TRUE(FramesUntil([&] { return Shown() == hold; }, 3)) << Shown();
  EXPECT_EQ(Tutorial->LastWarning, nullptr);
  Picture(1, "out");
}

// The shop of the first loot, mended to the end while the next lesson
// runs, may be looted again (and would count), but the words that list the
// shops left to loot keep to those the player has not looted.
TEST_F(TrainingLevelPlay, AShopLootedThenMendedIsNotListedAgainAmongTheShopsLeft) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LeaderLootsTheFirstShop()) << Instruction();
  const std::string grocers = Shown();
  ASSERT_NE(grocers.find("a grocer by your square."), std::string::npos) << grocers;
  // Its repair brought to its last tick, the bakery stands mended.
  auto* bakery = dynamic_cast<YLTBuilding*>(TheLogic()->GetThing(levels::kShopId));
  ASSERT_NE(bakery, nullptr);
  bakery->StartMove(bakery->GetMoveInfo(YLTBuilding::kStateRepair));
  bakery->Info->Hp = 0.9999f;
  ASSERT_TRUE(FramesUntil([] { return StateOf(levels::kShopId) == YLTBuilding::kStateNormal; }, 5));
  ASSERT_EQ(View(levels::kShopId)->Info->Status & StatusWrecked, 0u);
  Frames(2);
  EXPECT_EQ(Shown(), grocers);
}

// The lesson after the first loot asks for two more shops; once one of
// them is looted the words ask for the one left and name it. Data written
// before the words for the last shop keep the sentence they have.
struct FirstGrocer {
  const char* name;
  int32_t shop;      // the grocer looted first
  const char* left;  // the list of the shops left after it
};

void PrintTo(const FirstGrocer& grocer, std::ostream* stream) { *stream << grocer.name; }

class WordsOfTheShopsLeft : public TrainingLevelPlay, public testing::WithParamInterface<FirstGrocer> {
 protected:
  // The texts again, from an archive whose "tutorial.txt" is the sample's
  // with that line's last part cut off.
  static bool LoadTextsWithout(const std::string& lastPart) {
    std::string text = DataWriter::TutorialText();
    const size_t at = text.find(lastPart);
    if (at == std::string::npos) {
      return false;
    }
    text.erase(at, lastPart.size());
    const std::string path = platform::GameFileName((testing_support::TestFolder() / "older-texts.lmp").string());
    {
      ArchiveWriter writer(path.c_str());
      if (!writer.AddBytes("tutorial.txt", text) || !writer.Close()) {
        return false;
      }
    }
    CompoundHandle archive = OpenCompound(path.c_str(), false);
    if (archive == nullptr) {
      return false;
    }
    CompoundHandle previous = GetCompound();
    SetCompound(archive);
    YGTutorial::LoadTexts();
    SetCompound(previous);
    CloseCompound(archive);
    return true;
  }
};

TEST_P(WordsOfTheShopsLeft, AskForTheShopsStillToLootAndNameThem) {
  const FirstGrocer& grocer = GetParam();
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LeaderLootsTheFirstShop()) << Instruction();
  EXPECT_EQ(Shown(), "Now loot two more shops the same way, the food shops you have not looted yet: a grocer by the "
                     "pub (top left), a grocer by your square.");
  ASSERT_TRUE(BreakInAndLoot(grocer.shop));
  ASSERT_TRUE(FramesUntil([&] { return StateOf(grocer.shop) == kWrecked; }, kWalkBound));
  Frames(2);
  ASSERT_EQ(Instruction(), "YGT1SLoot2ndShop");
  EXPECT_EQ(Shown(),
            std::string("Now loot one more shop the same way, a food shop you have not looted yet: ") + grocer.left);
  const std::string last = "|Now loot one more shop the same way, a food shop you have not looted yet: %s.";
  ASSERT_TRUE(LoadTextsWithout(last));
  Frames(1);
  EXPECT_EQ(Shown(), std::string("Now loot two more shops the same way, the food shops you have not looted yet: ") +
                         grocer.left);
}

INSTANTIATE_TEST_SUITE_P(EitherGrocerFirst, WordsOfTheShopsLeft,
                         testing::Values(FirstGrocer{"ThePubs", levels::kSecondShopId, "a grocer by your square."},
                                         FirstGrocer{"TheSquares", levels::kThirdShopId,
                                                     "a grocer by the pub (top left)."}),
                         [](const testing::TestParamInfo<FirstGrocer>& info) { return info.param.name; });

// A lad of the gang led away by the police while the lesson asks for a
// lamp: the message window tells the player so beside the lesson's words,
// which stay, and the notice goes once it has been read.
TEST_F(TrainingLevelPlay, ALadArrestedDuringALessonIsToldBesideTheLessonsWords) {
  ClearPictures("arrest");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(SkipTo("YGT1STrashObject")) << Instruction();
  const std::string lamp = YGTutorial::TextOf(3);
  ASSERT_TRUE(FramesUntil([&] { return Shown() == lamp; }, kSpeechBound)) << Shown();
  ASSERT_EQ(Tutorial->Notice, nullptr);
  const int32_t lad = levels::kFirstGangId + 3;
  ASSERT_TRUE(Show(lad));
  auto* unit = dynamic_cast<YLUnit*>(TheLogic()->GetThing(lad));
  ASSERT_NE(unit, nullptr);
  unit->BeArrested();
  ASSERT_TRUE(FramesUntil([] { return Tutorial->Notice != nullptr; }, 3));
  const std::vector<LumoPage*> pages = MessageWindow->Pages();
  EXPECT_NE(std::find(pages.begin(), pages.end(), Tutorial->Notice), pages.end());
  EXPECT_EQ(Shown(), lamp);
  EXPECT_EQ(Instruction(), "YGT1STrashObject");
  Frames(2);
  Picture(0, "arrested");
  EXPECT_TRUE(FramesUntil([] { return Tutorial->Notice == nullptr; },
                          static_cast<int32_t>(3 * YGTutorial::ReadingFrames(YGTutorial::kArrestNotice))));
  EXPECT_EQ(Shown(), lamp);
}

// The side of the pile of bricks a player sends the raver to: a step
// across or along the screen from the middle of the pile's picture.
struct PileSide {
  const char* name;
  int32_t across;  // -1 left, 1 right
  int32_t along;   // -1 above, 1 below
};

void PrintTo(const PileSide& side, std::ostream* stream) { *stream << side.name; }

class BrickStepFromEverySide : public TrainingLevelPlay, public testing::WithParamInterface<PileSide> {
 protected:
  // The lessons before the bricks' taken as carried out: each instruction's
  // condition met as it shows, the spoken ones heard out.
  bool SkipToTheBricks() { return SkipTo("YGT1SThrowBricks"); }

  // Waits until the unit has stood on one cell for a second's frames.
  bool StandsStill(int32_t id) {
    int32_t still = 0;
    int32_t lastX = -1;
    int32_t lastY = -1;
    return FramesUntil(
        [&] {
          still = CellX(id) == lastX && CellY(id) == lastY ? still + 1 : 0;
          lastX = CellX(id);
          lastY = CellY(id);
          return still >= 12;
        },
        kWalkBound);
  }
};

// The words send the raver to the pile "beside it" and have him throw
// bricks there: on whichever side he is sent to stand, drawn a cell clear
// of the pile's picture by its middle, he stands where the pop-up of the
// lamp beside the pile, pressed at the middle of the lamp's picture, offers
// BRICK, and the lesson goes on.
TEST_P(BrickStepFromEverySide, TheBricksAreThrownFromACellBesideThePile) {
  const PileSide& side = GetParam();
  constexpr int32_t kCellWidth = 20;
  constexpr int32_t kCellHeight = 10;
  ASSERT_TRUE(PlayLevel());
  const int32_t raver = levels::kFirstGangId + 3;
  ASSERT_TRUE(SkipToTheBricks()) << Instruction();
  ASSERT_TRUE(Show(raver) && LeftClickOn(raver));
  ASSERT_TRUE(FramesUntil([&] { return View(raver)->IsSelected(); }, 10));

  ASSERT_TRUE(Show(levels::kBrickPileId));
  const YGAppearance* pile = View(levels::kBrickPileId)->Appearance;
  ASSERT_NE(pile, nullptr);
  const int32_t left = pile->CellToScreenX(pile->ActualLeft);
  const int32_t top = pile->CellToScreenY(pile->ActualTop);
  const int32_t right = left + pile->ActualWidth - 1;
  const int32_t bottom = top + pile->ActualHeight - 1;
  // He stands on his point, drawn above it: pressed where, standing there,
  // he is drawn beside the pile's picture on that side, a cell clear of it.
  const YGAppearance* figure = View(raver)->Appearance;
  ASSERT_NE(figure, nullptr);
  const int32_t x = side.across < 0   ? left - figure->ActualWidth / 2 - kCellWidth / 2
                    : side.across > 0 ? right + figure->ActualWidth / 2 + kCellWidth / 2
                                      : (left + right) / 2;
  const int32_t y = side.along < 0   ? top - kCellHeight / 2
                    : side.along > 0 ? bottom + figure->ActualHeight + kCellHeight / 2
                                     : bottom;
  ASSERT_TRUE(InPressablePart(x, y) && ShowsGround(x, y)) << x << ", " << y;
  const int32_t startX = CellX(raver);
  const int32_t startY = CellY(raver);
  testing_support::RightClick(x, y, platform::kButtonControl);
  Pulse();
  ASSERT_TRUE(FramesUntil([&] { return CellX(raver) != startX || CellY(raver) != startY; }, kSpeechBound));
  ASSERT_TRUE(StandsStill(raver));
  EXPECT_EQ(Tutorial->LastWarning, nullptr);
  ASSERT_TRUE(Show(levels::kPileLampId));
  EXPECT_TRUE(PopupCommandOn(levels::kPileLampId, kThrowBricks))
      << "no BRICK, the raver at " << CellX(raver) << ", " << CellY(raver) << ", the pile at "
      << CellX(levels::kBrickPileId) << ", " << CellY(levels::kBrickPileId);
  EXPECT_TRUE(ReachInstruction("YGT1STurret", 10)) << Instruction();
}

// The gang's square lies just above the pile: its lads stand drawn right
// over the pile's picture, five rows above its cell, and a player who sees
// them there takes them to be at the pile. The raver in his place in the
// square, not sent anywhere, throws bricks from there, and the lesson goes
// on: the bricks reach as far above the pile as below it.
TEST_F(TrainingLevelPlay, TheRaverThrowsBricksFromHisPlaceInTheSquareAboveThePile) {
  ASSERT_TRUE(PlayLevel());
  const int32_t raver = levels::kFirstGangId + 3;
  ASSERT_TRUE(SkipTo("YGT1SThrowBricks")) << Instruction();
  ASSERT_LT(CellY(raver), CellY(levels::kBrickPileId) - 3);
  ASSERT_TRUE(Show(raver) && LeftClickOn(raver));
  ASSERT_TRUE(FramesUntil([&] { return View(raver)->IsSelected(); }, 10));
  ASSERT_TRUE(Show(levels::kPileLampId));
  EXPECT_TRUE(PopupCommandOn(levels::kPileLampId, kThrowBricks))
      << "no BRICK, the raver at " << CellX(raver) << ", " << CellY(raver) << ", the pile at "
      << CellX(levels::kBrickPileId) << ", " << CellY(levels::kBrickPileId);
  EXPECT_TRUE(ReachInstruction("YGT1STurret", 10)) << Instruction();
}

// The lamp the lesson of lamps has trashed may be the one beside the pile:
// then, at the lesson of bricks, the pointer names it broken (its pop-up
// offers nothing), and bricks ordered at the other lamp carry the lesson on.
TEST_F(TrainingLevelPlay, ThePileLampTrashedFirstIsNamedBrokenAndAnotherLampTakesTheBricks) {
  ASSERT_TRUE(PlayLevel());
  const int32_t lad = levels::kFirstGangId + 2;
  ASSERT_TRUE(SkipTo("YGT1STrashObject")) << Instruction();
  ASSERT_TRUE(Show(lad) && LeftClickOn(lad));
  ASSERT_TRUE(FramesUntil([&] { return View(lad)->IsSelected(); }, 10));
  ASSERT_TRUE(Show(levels::kPileLampId) && PopupCommandOn(levels::kPileLampId, kAttack));
  ASSERT_TRUE(ReachInstruction("YGT1SLootShop", kWalkBound)) << Instruction();
  ASSERT_EQ(View(levels::kPileLampId)->LastMoveId, kBroken);
  ASSERT_TRUE(SkipTo("YGT1SThrowBricks")) << Instruction();
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_TRUE(Show(levels::kPileLampId) && PointOfThing(levels::kPileLampId, x, y));
  testing_support::MouseTo(x, y);
  Pulse();
  EXPECT_EQ(MousePointer->TooltipText, std::string(View(levels::kPileLampId)->GetName()) + " - BROKEN");
  EXPECT_FALSE(PopupCommandOn(levels::kPileLampId, kThrowBricks));
  ASSERT_TRUE(Show(levels::kLampId));
  EXPECT_TRUE(PopupCommandOn(levels::kLampId, kThrowBricks));
  EXPECT_TRUE(ReachInstruction("YGT1STurret", 10)) << Instruction();
}

INSTANTIATE_TEST_SUITE_P(Sides, BrickStepFromEverySide,
                         testing::Values(PileSide{"above", 0, -1}, PileSide{"below", 0, 1}, PileSide{"left", -1, 0},
                                         PileSide{"right", 1, 0}),
                         [](const testing::TestParamInfo<PileSide>& info) { return info.param.name; });

// Each step is met by the input the training's words for it name (the
// words are the data's "tutorial.txt"): a left click selects, a right click
// on the ground moves, Control with the right click runs, and the orders on
// things (trashing a street object, smashing and looting a shop, entering
// the pub, giving lads to a leader, chanting, throwing bricks, the turret)
// are given through the command pop-up: the right button held on the thing
// and let go on the order's icon.
struct Step {
  const char* doing;
  std::function<bool()> act;
  const char* next;   // the instruction shown after it
  int32_t bound;      // frames for it to show
};

// What a player may choose where the words leave a choice.
struct Choices {
  const char* name;
  // The food shop looted first, then the two the next lesson asks for.
  int32_t firstShop;
  int32_t otherShops[2];
  // The beer slider pushed to its top before the bell is rung.
  bool roundAtTop;
  // The face chosen among the pub's recruits, by its place on the page.
  int32_t face;
  // Where on the street the lad is sent, and the lads out of the pub: a
  // cell that many cells from the lad, and from the pub's door.
  std::pair<int32_t, int32_t> moveOffset;
  std::pair<int32_t, int32_t> exitOffset;
  // The second leader is looked for through his button (a right click on
  // it) and waited for, rather than sent out of the pub towards the raver.
  bool findLeaderByButton;
  // The cell the raver runs to, from the pile of bricks.
  std::pair<int32_t, int32_t> runOffset;
  // The shops the next lesson's words name once the first is looted.
  const char* shopsLeft;
};

// Names the choices in a failure's message.
void PrintTo(const Choices& choices, std::ostream* stream) { *stream << choices.name; }

class TrainingLevelPlayThrough : public TrainingLevelPlay, public testing::WithParamInterface<Choices> {};

TEST_P(TrainingLevelPlayThrough, EveryInstructionIsMetByInputAndTheNextTextShownToTheEnd) {
  const Choices& choices = GetParam();
  ClearPictures(choices.name);
  ASSERT_TRUE(PlayLevel());
  ASSERT_NE(Tutorial, nullptr);
  ASSERT_TRUE(Tutorial->IsRunning());
  // The gang's skin runs the errands (a plain supporter cannot loot).
  const int32_t lad = levels::kFirstGangId + 2;
  // The raver joins the second leader.
  const int32_t raver = levels::kFirstGangId + 3;
  const int32_t runX = CellX(levels::kBrickPileId) + choices.runOffset.first;
  const int32_t runY = CellY(levels::kBrickPileId) + choices.runOffset.second;
  const std::vector<Step> steps = {
      {"the welcome is heard out", [] { return true; }, "YGT1SSelectUnit", kSpeechBound},
      {"a lad is left-clicked", [&] { return LeftClickOn(lad); }, "YGT1SMoveUnit", 10},
      {"the ground is right-clicked",
       [&] { return RightClickNear(CellX(lad) + choices.moveOffset.first, CellY(lad) + choices.moveOffset.second); },
       "YGT1STrashObject",
       10},
      {"the lamp is attacked through the command pop-up",
       [&] { return Show(levels::kLampId) && PopupCommandOn(levels::kLampId, kAttack); },
       "YGT1SLootShop",
       kWalkBound},
      {"a food shop is broken open by an attack and looted through the command pop-up",
       [&] { return BreakInAndLoot(choices.firstShop); },
       "YGT1SLoot2ndShop",
       kWalkBound},
      // This lesson counts two shops wrecked after it began.
      {"two more food shops are broken open and looted the same way",
       [&] {
         return BreakInAndLoot(choices.otherShops[0]) &&
                FramesUntil([&] { return StateOf(choices.otherShops[0]) == kWrecked; }, kWalkBound) &&
                BreakInAndLoot(choices.otherShops[1]);
       },
       "YGT1SEnterPub",
       kWalkBound},
      {"the pub is entered through the command pop-up",
       [&] { return Show(levels::kPubId) && PopupCommandOn(levels::kPubId, kEnter); },
       "YGT1SClickHouseIcon",
       kWalkBound},
      // The lad inside is still selected: the panel shows the pub's page.
      {"the pub's building icon is clicked",
       [&] { return ClickBuildingIcon(levels::kPubId); },
       "YGT1SBuyBeer",
       10},
      {"the beer is set and the round bell is rung",
       [&] {
         if (choices.roundAtTop && !RoundToTop()) {
           return false;
         }
         EXPECT_EQ(Round(), choices.roundAtTop ? GetBeerSlider() : YGBeerSlider::kPricePerStep);
         return PubInside() != nullptr && ClickItem(PubInside()->Bell);
       },
       "YGT1SSupporters",
       10},
      {"the supporters are explained", [] { return true; }, "YGT1SRecruitHardcore", kSpeechBound},
      {"a hard-core lad's face is chosen and recruited",
       [&] { return ClickItem(Face(choices.face)) && ClickItem(PubInside()->BuyButton); },
       "YGT1SExitPub",
       10},
      {"the lads are led out of the pub",
       [&] {
         // Back to the pub's page, every lad inside selected by its button,
         // and a click on the street below.
         return PubInside() != nullptr && ClickItem(PubInside()->BackButton) &&
                ClickItem(YGInfoSelection::SelectAll) &&
                RightClickNear(CellX(levels::kPubId) + choices.exitOffset.first,
                               CellY(levels::kPubId) + choices.exitOffset.second);
       },
       "YGT1SAssign2Leader",
       kWalkBound},
      {"the lads are given to the leader through the command pop-up",
       [&] { return Show(levels::kLeaderId) && PopupCommandOn(levels::kLeaderId, kAddToGroup); },
       "YGT1SNormalSupporters",
       10},
      {"plain supporters are explained", [] { return true; }, "YGT1SChant", kSpeechBound},
      {"a chant is started through the command pop-up",
       [&] {
         if (Show(lad) && PopupCommandOn(lad, kChant)) {
           return true;
         }
         // While the words before were read he may have come to stand
         // behind a building: he is sent a few steps down the street, and
         // held on where he can be seen.
         int32_t x = 0;
         int32_t y = 0;
         return RightClickNear(CellX(lad), CellY(lad) + 4) &&
                FramesUntil([&] { return Show(lad) && PointOfThing(lad, x, y); }, kWalkBound) &&
                PopupCommandOn(lad, kChant);
       },
       "YGT1SCheckStatistics",
       10},
      {"the second leader arrives",
       [] { return true; },
       "YGT1SReinforcements",
       2 * levels::kSecondLeaderDelay + kSpeechBound},
      {"the second leader's shortcut button is clicked",
       [&] { return ShortcutPanel != nullptr && ClickItem(ShortcutPanel->ButtonAt(1)); },
       "YGT1SAssignNewUnits",
       10},
      {"the raver is left-clicked and given to the second leader through the command pop-up",
       [&] {
         const int32_t second = SecondLeader();
         if (second == 0) {
           return false;
         }
         if (choices.findLeaderByButton) {
           // He walks out of the pub on his own; the raver is picked, and
           // the leader's button brings the view to him.
           if (!OutOfThePub(second) || !Show(raver) || !LeftClickOn(raver) || !LookThroughButton(1)) {
             return false;
           }
           return PopupCommandOn(second, kAddToGroup);
         }
         // Picked by his button, he is sent towards the raver, and once he
         // has stepped clear of the pub's door the raver joins him where he
         // stands (a lad chanting at the door may hold him there).
         return RightClickNear(CellX(raver), CellY(raver)) && OutOfThePub(second) && Show(raver) &&
                LeftClickOn(raver) && Show(second) && PopupCommandOn(second, kAddToGroup);
       },
       "YGT1SRun",
       10},
      {"the raver runs to the bricks: a right click with Control held",
       [&] { return RightClickCell(runX, runY, platform::kButtonControl); },
       "YGT1SThrowBricks",
       10},
      {"bricks are thrown at the lamp by the pile through the command pop-up",
       [&] {
         // He lifts bricks where he stands, once he is at the pile.
         return FramesUntil(
                    [&] { return std::abs(CellX(raver) - runX) <= 1 && std::abs(CellY(raver) - runY) <= 1; },
                    kWalkBound) &&
                Show(levels::kPileLampId) && PopupCommandOn(levels::kPileLampId, kThrowBricks);
       },
       "YGT1STurret",
       10},
      {"the pile of bricks is manned through the command pop-up",
       [&] { return Show(levels::kBrickPileId) && PopupCommandOn(levels::kBrickPileId, kTurret); },
       "YGT1SGoodLuck",
       10},
  };
  int32_t slot = 0;
  ASSERT_EQ(Instruction(), "YGT1SWelcome");
  ASSERT_EQ(Shown(), YGTutorial::TextOf(0));
  Picture(slot, "YGT1SWelcome");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.doing);
    ASSERT_TRUE(step.act());
    ASSERT_TRUE(ReachInstruction(step.next, step.bound)) << Instruction();
    slot += 1;
    ASSERT_TRUE(FramesUntil([&] { return Shown() == Tutorial->LastInstruction->Words(); }, 3)) << Shown();
    EXPECT_FALSE(Shown().empty());
    if (std::string(step.next) == "YGT1SLoot2ndShop") {
      // The words name the food shops left, and only those.
      EXPECT_EQ(Shown(), "Now loot two more shops the same way, the food shops you have not looted yet: " +
                             std::string(choices.shopsLeft) + ".");
    }
    EXPECT_EQ(Tutorial->LastWarning, nullptr);
    Picture(slot, step.next);
    if (std::string(step.next) == "YGT1SAssign2Leader") {
      // The pub was left with the round's supporters still inside: a
      // round at its top makes five.
      EXPECT_EQ(SupportersInThePub(), choices.roundAtTop ? GetBeerSlider() / 100 : 0);
    }
    // Off the things, the pointer names none.
    if (PointerToGround()) {
      EXPECT_EQ(MousePointer->TooltipText, "") << "over the ground";
    }
  }
  // The last words are heard out; the script ends a few frames later and
  // opens every gate.
  ASSERT_TRUE(FramesUntil([] { return !Tutorial->IsRunning(); }, kSpeechBound));
  EXPECT_EQ(Shown(), "");
  for (int32_t gate = 0; gate < YGTutorial::kGateCount; ++gate) {
    EXPECT_TRUE(YGTutorial::Gates[gate]) << gate;
  }
  // With no lesson left to follow, the panel at the bottom opens on the
  // level's goal: the tip that names its win, which came during the lessons.
  ASSERT_TRUE(FramesUntil([] { return ExtensionPanel->HasCurrentTip; }, 2));
  EXPECT_TRUE(ExtensionPanel->Opened);
  ASSERT_NE(ExtensionPanel->Chatbox, nullptr);
  EXPECT_TRUE(ItemShown(ExtensionPanel->Chatbox->TipPage));
  const std::vector<levels::ShownTip> tip = levels::TipsShownAs(YGExtensionPanel::TipKey(0, ExtensionPanel->CurrentTip));
  ASSERT_EQ(tip.size(), 1u);
  const std::string win = "$" + std::to_string(levels::SampleLevels().front().win.value);
  EXPECT_NE(tip.front().tip.words.find(win), std::string::npos) << tip.front().tip.words;
  Picture(slot + 1, "finished");
}

// The play as it first ran, and as another player plays it: the grocer by
// the square looted first, the beer slider pushed to its top, the last
// face recruited, other cells of the street clicked, the second leader
// found through his button and the raver sent to the far side of the pile.
INSTANTIATE_TEST_SUITE_P(
    Players, TrainingLevelPlayThrough,
    testing::Values(Choices{"first",
                            levels::kShopId,
                            {levels::kSecondShopId, levels::kThirdShopId},
                            false,
                            0,
                            {0, 0},
                            {0, 4},
                            false,
                            {-2, 0},
                            "a grocer by the pub (top left), a grocer by your square"},
                    Choices{"other",
                            levels::kThirdShopId,
                            {levels::kShopId, levels::kSecondShopId},
                            true,
                            YGInfoPubInternals::kRecruitTypes - 1,
                            {6, -3},
                            {3, 6},
                            true,
                            {4, 1},
                            "a bakery and a grocer by the pub (top left)"}),
    [](const testing::TestParamInfo<Choices>& info) { return info.param.name; });

}  // namespace

namespace {

// A newcomer's play of the lessons up to the run to the bricks, with other
// choices than the two players above: a key pressed before it is taught
// (Space), the rightmost lad for the first errands, a trio picked by a box
// for the first shop (the bakery), both grocers broken into at once by two
// parts of the trio, the beer slider pressed at three quarters, the fourth
// face, and the raver given to the second leader by a hold on the leader
// found on the map (not through his button). The raver, who drank in the
// pub and chanted in the square, is then sent running above the pile.
class NewcomerPlay : public TrainingLevelPlay {
 protected:
  static constexpr int32_t kSpaceKey = 32;

  // The gang's hard-core lads, the ones a player selects (not the leader,
  // not the plain supporters).
  static std::vector<int32_t> Lads() {
    std::vector<int32_t> lads;
    for (int32_t id = levels::kFirstGangId; id < levels::kFirstGangId + levels::kGangSize; ++id) {
      if (View(id) != nullptr && View(id)->Info->Gfx != kPlainSupporter) {
        lads.push_back(id);
      }
    }
    return lads;
  }

  // The screen box round the units' pictures, a few pixels wide of them.
  struct ScreenBox {
    int32_t left = kScreenWidth;
    int32_t top = kScreenHeight;
    int32_t right = 0;
    int32_t bottom = 0;
  };
  static ScreenBox BoxOf(const std::vector<int32_t>& ids) {
    ScreenBox box;
    for (const int32_t id : ids) {
      const YGAppearance* look = View(id)->Appearance;
      box.left = std::min(box.left, look->CellToScreenX(look->ActualLeft) - 4);
      box.right = std::max(box.right, look->CellToScreenX(look->ActualLeft + look->ActualWidth) + 4);
      box.top = std::min(box.top, look->CellToScreenY(look->ActualTop) - 4);
      box.bottom = std::max(box.bottom, look->CellToScreenY(look->ActualTop + look->ActualHeight) + 4);
    }
    return box;
  }

  // Whether none of the player's other units stands in the box round these:
  // a player drags his box when the lads he wants stand clear of the rest.
  static bool StandClear(const std::vector<int32_t>& ids) {
    const ScreenBox box = BoxOf(ids);
    for (int32_t id = levels::kLeaderId; id < levels::kFirstGangId + levels::kGangSize; ++id) {
      if (View(id) == nullptr || std::find(ids.begin(), ids.end(), id) != ids.end()) {
        continue;
      }
      const ScreenBox other = BoxOf({id});
      if (other.left < box.right && box.left < other.right && other.top < box.bottom && box.top < other.bottom) {
        return false;
      }
    }
    return true;
  }

  // A box dragged with the left button over the units' pictures.
  void BoxOver(const std::vector<int32_t>& ids) {
    const ScreenBox box = BoxOf(ids);
    const int32_t left = box.left;
    const int32_t top = box.top;
    const int32_t right = box.right;
    const int32_t bottom = box.bottom;
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    testing_support::MouseTo(left, top);
    testing_support::SendInput({platform::MessageKind::LeftButtonDown, 0, left, top, platform::kButtonLeft});
    Pulse();
    testing_support::MouseTo((left + right) / 2, (top + bottom) / 2, platform::kButtonLeft);
    Pulse();
    testing_support::MouseTo(right, bottom, platform::kButtonLeft);
    Pulse();
    testing_support::SendInput({platform::MessageKind::LeftButtonUp, 0, right, bottom, 0});
    Frames(2);
  }

  static std::vector<int32_t> Selected() {
    std::vector<int32_t> ids;
    for (const YGThing* thing : Running()->Things) {
      if (thing != nullptr && thing->Info != nullptr && thing->IsSelected()) {
        ids.push_back(thing->Info->Tid);
      }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The units picked by clicks, the first alone and the others added with
  // Shift; each must stand outside.
  bool Pick(const std::vector<int32_t>& ids) {
    for (size_t index = 0; index < ids.size(); ++index) {
      Pulse();
      platform::testing::StepClock(DoubleClickMilliseconds + 100);
      if (!Show(ids[index]) || !LeftClickOn(ids[index], index == 0 ? 0 : platform::kButtonShift)) {
        return false;
      }
    }
    std::vector<int32_t> wanted = ids;
    std::sort(wanted.begin(), wanted.end());
    return FramesUntil([&] { return Selected() == wanted; }, 10);
  }

  static bool Outside(int32_t id) { return View(id) != nullptr && View(id)->Container == nullptr; }
};

TEST_F(NewcomerPlay, TheRaverSentAboveThePileRunsThereAfterBeerAChantAndAHoldOnTheSecondLeader) {
  ASSERT_TRUE(PlayLevel());
  ClearPictures("newcomer");
  const int32_t raver = levels::kFirstGangId + 3;
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit", kSpeechBound));
  // Space before keys are taught: a warning, heard out, and the lesson's
  // words come back.
  testing_support::Key(kSpaceKey, true);
  testing_support::Key(kSpaceKey, false);
  ASSERT_TRUE(FramesUntil([] { return Tutorial->LastWarning != nullptr; }, 10));
  ASSERT_TRUE(FramesUntil([] { return Shown() == YGTutorial::TextOf(1); }, 2 * kSpeechBound)) << Shown();

  // The rightmost lad runs the first errands.
  ASSERT_TRUE(Show(levels::kLeaderId));
  std::vector<int32_t> lads = Lads();
  const int32_t errands = *std::max_element(lads.begin(), lads.end(), [](int32_t a, int32_t b) {
    return CellX(a) < CellX(b);
  });
  ASSERT_TRUE(LeftClickOn(errands));
  ASSERT_TRUE(ReachInstruction("YGT1SMoveUnit", 10)) << Instruction();
  ASSERT_TRUE(RightClickNear(CellX(errands) - 3, CellY(errands) + 4));
  ASSERT_TRUE(ReachInstruction("YGT1STrashObject", 10)) << Instruction();
  ASSERT_TRUE(Show(levels::kLampId) && PopupCommandOn(levels::kLampId, kAttack));
  ASSERT_TRUE(ReachInstruction("YGT1SLootShop", kWalkBound)) << Instruction();

  // The trio: the two hard-core lads by the leader in a box, and the one
  // at the lamp added with Shift and a click.
  std::vector<int32_t> trio = lads;
  std::vector<int32_t> pair;
  for (const int32_t id : lads) {
    if (id != errands) {
      pair.push_back(id);
    }
  }
  ASSERT_TRUE(Show(raver));
  ASSERT_TRUE(FramesUntil([&pair] { return StandClear(pair); }, 400)) << "the pair never stood clear of the rest";
  BoxOver(pair);
  ASSERT_TRUE(Show(errands));
  Pulse();
  platform::testing::StepClock(DoubleClickMilliseconds + 100);
  ASSERT_TRUE(LeftClickOn(errands, platform::kButtonShift));
  ASSERT_EQ(Selected(), trio);
  Picture(4, "trio");
  ASSERT_TRUE(BreakInAndLoot(levels::kShopId));
  ASSERT_TRUE(ReachInstruction("YGT1SLoot2ndShop", kWalkBound)) << Instruction();
  ASSERT_TRUE(FramesUntil([] { return !Shown().empty(); }, 3));
  Picture(5, "both-grocers");
  EXPECT_EQ(Shown(), "Now loot two more shops the same way, the food shops you have not looted yet: a grocer by the "
                     "pub (top left), a grocer by your square.");

  // The two grocers, by the trio.
  ASSERT_TRUE(BreakInAndLoot(levels::kSecondShopId));
  ASSERT_TRUE(FramesUntil([] { return StateOf(levels::kSecondShopId) == kWrecked; }, kWalkBound));
  // Looted, the grocer by the pub is named no more: the words name the one
  // left.
  EXPECT_TRUE(FramesUntil([] { return Shown().find("by the pub") == std::string::npos; }, 3)) << Shown();
  EXPECT_NE(Shown().find("a grocer by your square."), std::string::npos) << Shown();
  ASSERT_TRUE(BreakInAndLoot(levels::kThirdShopId));
  ASSERT_TRUE(ReachInstruction("YGT1SEnterPub", kWalkBound)) << Instruction();

  // The trio into the pub, where the round's beer is drunk.
  ASSERT_TRUE(Show(levels::kPubId) && PopupCommandOn(levels::kPubId, kEnter));
  // With three inside, the panel shows them: a click on the pub shows it.
  ASSERT_TRUE(FramesUntil([&] { return View(raver)->Container == View(levels::kPubId); }, 2 * kWalkBound));
  ASSERT_TRUE(Show(levels::kPubId) && LeftClickOn(levels::kPubId));
  ASSERT_TRUE(ReachInstruction("YGT1SClickHouseIcon", kWalkBound)) << Instruction();
  ASSERT_TRUE(ClickBuildingIcon(levels::kPubId));
  ASSERT_TRUE(ReachInstruction("YGT1SBuyBeer", 10)) << Instruction();
  ASSERT_TRUE(RoundAt(0.75));
  ASSERT_TRUE(PubInside() != nullptr && ClickItem(PubInside()->Bell));
  ASSERT_TRUE(ReachInstruction("YGT1SRecruitHardcore", kSpeechBound)) << Instruction();
  ASSERT_TRUE(ClickItem(Face(3)) && ClickItem(PubInside()->BuyButton));
  ASSERT_TRUE(ReachInstruction("YGT1SExitPub", 10)) << Instruction();
  ASSERT_TRUE(PubInside() != nullptr && ClickItem(PubInside()->BackButton) &&
              ClickItem(YGInfoSelection::SelectAll) &&
              RightClickNear(CellX(levels::kPubId) - 1, CellY(levels::kPubId) + 7));
  ASSERT_TRUE(ReachInstruction("YGT1SAssign2Leader", kWalkBound)) << Instruction();
  ASSERT_TRUE(View(raver)->IsSelected());
  ASSERT_TRUE(Show(levels::kLeaderId) && PopupCommandOn(levels::kLeaderId, kAddToGroup));
  ASSERT_TRUE(ReachInstruction("YGT1SChant", kSpeechBound)) << Instruction();
  // A hold on one of them, the raver if he is in sight.
  bool chanted = false;
  for (const int32_t id : {raver, errands}) {
    chanted = chanted || (Show(id) && PopupCommandOn(id, kChant));
  }
  ASSERT_TRUE(chanted);
  ASSERT_TRUE(ReachInstruction("YGT1SCheckStatistics", 10)) << Instruction();
  Picture(14, "chant");
  ASSERT_TRUE(ReachInstruction("YGT1SReinforcements", 2 * levels::kSecondLeaderDelay + kSpeechBound)) << Instruction();
  ASSERT_TRUE(ShortcutPanel != nullptr && ClickItem(ShortcutPanel->ButtonAt(1)));
  ASSERT_TRUE(ReachInstruction("YGT1SAssignNewUnits", 10)) << Instruction();
  Picture(16, "second-leader");
  // The second leader found on the map, beside the pub, and held on.
  const int32_t second = SecondLeader();
  ASSERT_NE(second, 0);
  ASSERT_TRUE(OutOfThePub(second));
  // He may stand half behind another: the player clicks his head.
  bool picked = false;
  for (int32_t attempt = 0; attempt < 20 && !picked; ++attempt) {
    int32_t headX = 0;
    int32_t headY = 0;
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    if (Show(raver) && PointOfThing(raver, headX, headY, 0.15)) {
      testing_support::LeftClick(headX, headY);
      Pulse();
    }
    picked = FramesUntil([&] { return Selected() == std::vector<int32_t>{raver}; }, 10);
  }
  ASSERT_TRUE(picked);
  ASSERT_TRUE(Show(second) && PopupCommandOn(second, kAddToGroup));
  ASSERT_TRUE(ReachInstruction("YGT1SRun", 10)) << Instruction();
  Picture(17, "given");

  // Control and a right click a cell above the pile's picture.
  ASSERT_TRUE(Show(levels::kBrickPileId));
  const YGAppearance* pile = View(levels::kBrickPileId)->Appearance;
  const int32_t x = pile->CellToScreenX(pile->ActualLeft + pile->ActualWidth / 2);
  const int32_t y = pile->CellToScreenY(pile->ActualTop) - 5;
  ASSERT_TRUE(InPressablePart(x, y) && ShowsGround(x, y)) << x << ", " << y;
  const int32_t goalX = (x + ::View->ViewPort->origin.x) / 20;
  const int32_t goalY = (y + ::View->ViewPort->origin.y) / 10;
  testing_support::RightClick(x, y, platform::kButtonControl);
  Pulse();
  ASSERT_TRUE(ReachInstruction("YGT1SThrowBricks", 10)) << Instruction();
  const auto near = [&] { return std::abs(CellX(raver) - goalX) <= 1 && std::abs(CellY(raver) - goalY) <= 2; };
  EXPECT_TRUE(FramesUntil(near, kWalkBound))
      << "the raver at " << CellX(raver) << ", " << CellY(raver) << ", sent to " << goalX << ", " << goalY;
  Frames(100);
  EXPECT_TRUE(near()) << "the raver at " << CellX(raver) << ", " << CellY(raver) << ", sent to " << goalX << ", "
                      << goalY;
  EXPECT_LT(CellY(raver), CellY(levels::kBrickPileId));
  Picture(18, "ran");
}

}  // namespace
