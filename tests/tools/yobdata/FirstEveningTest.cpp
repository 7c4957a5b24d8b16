// A player's first evening with the game on the data tool's sample data,
// given by input only: keys and clicks where the presented frame shows the
// widgets. Start-up, a profile typed in, a volume changed, the season map,
// level 1's briefing and its loading behind the gauge; in the training
// level (its lessons ended with F8) the gang boxed, sent down a street, a
// fan set on a rival and a round bought in the pub; the game saved and the
// program left through the main menu's exit button; the program started
// again, the save (holding the logic state saved) loaded from the load page,
// the level won through its own money trigger and the program left again.
// Each start runs in a process of its own; each step leaves a picture of the
// presented frame in the build tree.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SampleProgram.h"
#include "base/LumoFileStream.h"
#include "runtime/Compound.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoCell.h"
#include "game/ResourceForms.h"
#include "game/YGCheat.h"
#include "game/YGAppearance.h"
#include "game/YGThing.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoIcon.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPubInternals.h"
#include "game/interface/YGInfoSelection.h"
#include "game/interface/YGMiniMap.h"
#include "game/interface/YGMovieSprite.h"
#include "game/interface/YGPubIcon.h"
#include "game/interface/YGPubRoundBell.h"
#include "game/menus/YGMenuIDConfirmButton.h"
#include "game/menus/YGMenuIDEdit.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSRumbleButton.h"
#include "game/menus/YGMenuSaveEdit.h"
#include "game/menus/YGMenuSeasonPage.h"
#include "game/menus/YGMenuSlider.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGSavegameList.h"
#include "game/menus/YGSavegameListPage.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/YLThing.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Input.h"
#include "support/ChildProcess.h"
#include "support/DebugLogReader.h"
#include "support/FramePictures.h"
#include "support/LogicStateHash.h"
#include "support/TempFolder.h"

namespace {

using namespace yobdata_testing;
using namespace std::chrono_literals;

constexpr int32_t kKeyF8 = 119;
constexpr int32_t kControlKey = 17;
constexpr int32_t kCellWidth = 20;
constexpr int32_t kCellHeight = 10;
// The part of the screen the game's view shows above the panels.
constexpr int32_t kViewBottom = 400;
// Frames the units are given to set off, and the second leader of the
// training level to arrive in the pub once its triggers are released.
constexpr int32_t kWalkFrames = 60;
constexpr int32_t kArrivalFrames = 2 * levels::kSecondLeaderDelay + 100;

const levels::SampleLevel& TrainingLevel() { return levels::SampleLevels().front(); }

const YLThing* LogicThing(int32_t id) { return static_cast<const YLThing*>(DebugGetThing(id)); }

class FirstEveningTest : public SampleProgram {
 protected:
  void SetUp() override {
    SampleProgram::SetUp();
    // The season's levels where the menus look for them, under the start-up
    // folder; the profiles and saves stay in the test's folder.
    std::filesystem::create_directory_symlink(FirstRun() / levels::kLevelFolder, levels::kLevelFolder);
  }

  void TearDown() override {
    platform::testing::SetPresentObserver(nullptr);
    SampleProgram::TearDown();
  }

  static std::filesystem::path Pictures() { return FIRST_EVENING_PICTURES; }
  static void Picture(const std::string& step) {
    EXPECT_TRUE(testing_support::SavePresentedFrame(Pictures(), step)) << step;
  }
  // A menu page's picture, where what the widgets draw on the key colour
  // (magenta) is see-through: no pixel of the frame has that colour; every
  // captioned button shows its caption, and no two buttons overlap.
  static void SeeThroughPicture(const std::string& step) {
    Picture(step);
    const testing_support::KeyColourPixels keyed = testing_support::FindKeyColour(testing_support::PresentedPicture());
    EXPECT_EQ(keyed.count, 0) << step << ": the first at (" << keyed.firstX << ", " << keyed.firstY << ")";
    ExpectCaptionsShown(step);
  }

  // The press buttons the menu shows now.
  static std::vector<const YGMenuPButton*> ShownButtons() {
    std::vector<const YGMenuPButton*> shown;
    MenuLevel->RootCell->VisitItems([&shown](LumoNode* item) {
      const auto* button = dynamic_cast<const YGMenuPButton*>(item);
      if (button != nullptr && button->Animating && !button->Invisible) {
        shown.push_back(button);
      }
      return false;
    });
    return shown;
  }

  // Every shown button cut from a page's header with a caption shows it:
  // where the caption is opaque, the frame differs from the header under
  // the button. No two shown buttons overlap.
  static void ExpectCaptionsShown(const std::string& step) {
    const tPicture frame = testing_support::PresentedPicture();
    const std::vector<const YGMenuPButton*> shown = ShownButtons();
    const tMenuLayout layout = MenuLevel->Layout;
    for (const YGMenuPButton* button : shown) {
      if (button->MaskName[0] == '\0' || button->BackdropGraphic == nullptr || button->Face == nullptr ||
          button->BackdropGraphic->Graphic() == nullptr) {
        continue;
      }
      AlphaHandle mask = LoadAlpha(button->MaskName);
      ASSERT_NE(mask, nullptr) << step << ": " << button->MaskName;
      int32_t maskWidth = 0;
      int32_t maskHeight = 0;
      GetAlphaSize(mask, maskWidth, maskHeight);
      std::vector<uint8_t> opacity(static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight));
      ExtractAlpha(mask, opacity.data());
      DestroyAlpha(mask);
      int32_t faceWidth = 0;
      int32_t faceHeight = 0;
      GetGraphicSize(button->Face->Graphic(), faceWidth, faceHeight);
      int32_t opaque = 0;
      int32_t differing = 0;
      for (int32_t y = 0; y < maskHeight; ++y) {
        for (int32_t x = 0; x < maskWidth; ++x) {
          if (opacity[static_cast<size_t>(y * maskWidth + x)] < 200) {
            continue;
          }
          const int32_t screenX = button->Left + (faceWidth - maskWidth) / 2 + x;
          const int32_t screenY = button->Top + (faceHeight - maskHeight) / 2 + y;
          if (screenX < 0 || screenY < 0 || screenX >= frame.Width || screenY >= frame.Height) {
            continue;
          }
          sRGB under{};
          ConvertColor(GetGraphicPixel(button->BackdropGraphic->Graphic(), screenX - kHeaderLeft - layout.Left,
                                       screenY - kHeaderTop - layout.Top),
                       under);
          const sRGB shownColour = frame.Pixels[static_cast<size_t>(screenY) * frame.Width + screenX];
          const int32_t difference = std::abs(shownColour.Red - under.Red) + std::abs(shownColour.Green - under.Green) +
                                     std::abs(shownColour.Blue - under.Blue);
          ++opaque;
          differing += difference >= 24 ? 1 : 0;
        }
      }
      EXPECT_GT(opaque, 0) << step << ": " << button->MaskName;
      EXPECT_GT(differing, opaque / 2) << step << ": the caption " << button->MaskName << " does not show";
    }
    for (size_t first = 0; first < shown.size(); ++first) {
      for (size_t second = first + 1; second < shown.size(); ++second) {
        const YGMenuPButton& a = *shown[first];
        const YGMenuPButton& b = *shown[second];
        EXPECT_FALSE(a.Left < b.Left + b.ActualWidth && b.Left < a.Left + a.ActualWidth &&
                     a.Top < b.Top + b.ActualHeight && b.Top < a.Top + a.ActualHeight)
            << step << ": " << a.FaceName << " and " << b.FaceName << " overlap";
      }
    }
  }

  // ---- Input ----

  // A click in the middle of a widget, apart in time from any earlier click
  // (two close ones are a double click), after a pulse that places what
  // was shown since.
  void ClickOn(const LumoSprite* sprite) {
    ASSERT_NE(sprite, nullptr);
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    const LumoCell* cell = sprite->Cell();
    const int32_t left = cell != nullptr ? cell->Left - cell->OffsetX : 0;
    const int32_t top = cell != nullptr ? cell->Top - cell->OffsetY : 0;
    Click(left + sprite->Left + std::max(sprite->ActualWidth, 1) / 2,
          top + sprite->Top + std::max(sprite->ActualHeight, 1) / 2);
  }

  bool PressUntil(const LumoSprite* sprite, const std::function<bool()>& done, int32_t pulses = 40) {
    ClickOn(sprite);
    for (int32_t pulse = 0; pulse < pulses && !done(); ++pulse) {
      Pulse();
    }
    return done();
  }

  // A button of the menu bar, on its caption.
  void ClickBar(int32_t button) {
    const tMenuLayout layout = MenuLayoutForWidth(kScreenWidth);
    const tMenuBarRecord& record = kMenuBarRecords[button];
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    Click(record.Left + layout.Left + 90, record.Top + layout.Top + 26);
  }

  static void TypeCharacters(const std::string& text) {
    for (const char character : text) {
      Send({platform::MessageKind::Character, static_cast<uint8_t>(character), 0, 0, 0});
    }
  }

  // Letters typed with Control held: the cheat box takes them.
  static void TypeCheat(const std::string& word) {
    Send({platform::MessageKind::KeyDown, kControlKey, 0, 0, 0});
    for (const char letter : word) {
      const auto code = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(letter)));
      Send({platform::MessageKind::KeyDown, code, 0, 0, 0});
      Send({platform::MessageKind::KeyUp, code, 0, 0, 0});
    }
    Send({platform::MessageKind::KeyUp, kControlKey, 0, 0, 0});
  }

  void RightClick(int32_t x, int32_t y) {
    Send({platform::MessageKind::MouseMove, 0, x, y, 0});
    Send({platform::MessageKind::RightButtonDown, 0, x, y, platform::kButtonRight});
    Send({platform::MessageKind::RightButtonUp, 0, x, y, 0});
    Frames(2);
  }

  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    Send({platform::MessageKind::MouseMove, 0, fromX, fromY, 0});
    Send({platform::MessageKind::LeftButtonDown, 0, fromX, fromY, platform::kButtonLeft});
    Pulse();
    Send({platform::MessageKind::MouseMove, 0, (fromX + toX) / 2, (fromY + toY) / 2, platform::kButtonLeft});
    Pulse();
    Send({platform::MessageKind::MouseMove, 0, toX, toY, platform::kButtonLeft});
    Pulse();
    Send({platform::MessageKind::LeftButtonUp, 0, toX, toY, 0});
    Frames(2);
  }

  // ---- The game's view ----

  // Where a logic cell's middle lies on the screen.
  static void CellOnScreen(int32_t cellX, int32_t cellY, int32_t& x, int32_t& y) {
    x = cellX * kCellWidth + kCellWidth / 2 - View->ViewPort->origin.x;
    y = cellY * kCellHeight + kCellHeight / 2 - View->ViewPort->origin.y;
  }
  static bool OnView(int32_t x, int32_t y) { return x >= 20 && x < kScreenWidth - 20 && y >= 20 && y < kViewBottom; }

  // A left click on the minimap's point of the cell: the view centres there.
  void LookAt(int32_t cellX, int32_t cellY) {
    ASSERT_NE(MiniMap, nullptr);
    const LumoCell* panel = MiniMap->Cell();
    const int32_t left = (panel != nullptr ? panel->Left + panel->OffsetX : 0) + MiniMap->Left;
    const int32_t top = (panel != nullptr ? panel->Top + panel->OffsetY : 0) + MiniMap->Top;
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    Click(left + static_cast<int32_t>((cellX + 0.5) * MiniMap->Scale),
          top + static_cast<int32_t>((cellY + 0.5) * MiniMap->Scale));
    Frames(2);
  }

  // Where the middle of a thing's picture lies on the screen.
  static bool ThingOnScreen(int32_t id, int32_t& x, int32_t& y) {
    const YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
    const YGThing* view = level != nullptr ? level->GetThing(id) : nullptr;
    if (view == nullptr || view->Appearance == nullptr) {
      return false;
    }
    const LumoSprite* picture = view->Appearance;
    const LumoCell* cell = picture->Cell();
    // The middle of the picture as drawn: a figure stands on its point, so
    // its picture lies above and round the point.
    x = (cell != nullptr ? cell->Left - cell->OffsetX : 0) + picture->ActualLeft + picture->ActualWidth / 2;
    y = (cell != nullptr ? cell->Top - cell->OffsetY : 0) + picture->ActualTop + picture->ActualHeight / 2;
    return OnView(x, y);
  }

  // A left (or right) click on a thing where the view shows it.
  void ClickThing(int32_t id, bool right = false) {
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(ThingOnScreen(id, x, y)) << id << " at " << x << "," << y;
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    if (right) {
      RightClick(x, y);
    } else {
      Click(x, y);
      Frames(2);
    }
  }

  static std::string KindOf(int32_t id) {
    const YLThing* thing = LogicThing(id);
    return thing != nullptr ? YLThing::GetLogic()->GetString(thing->Info->Gfx) : "";
  }

  static std::vector<int32_t> Gang() {
    std::vector<int32_t> gang;
    for (int32_t id = levels::kLeaderId; id < levels::kFirstGangId + levels::kGangSize; ++id) {
      gang.push_back(id);
    }
    return gang;
  }

  static std::vector<std::pair<int32_t, int32_t>> CellsOf(const std::vector<int32_t>& ids) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const int32_t id : ids) {
      const YLThing* thing = LogicThing(id);
      cells.emplace_back(thing != nullptr ? thing->Info->X : -1, thing != nullptr ? thing->Info->Y : -1);
    }
    return cells;
  }

  // ---- The program's starts ----

  // The program started in this folder in a process of its own (this one
  // starts none, so that its children inherit no program): the body plays;
  // the game's own exit ends the process, with 0 when it ends cleanly. A
  // body that returns ends it with 3.
  static pid_t SpawnProgram(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
      return child;
    }
    body();
    Note(::testing::Test::HasFailure() ? "failed" : "returned");
    std::fflush(nullptr);
    std::_Exit(3);
  }

  // Out through the main menu's exit button: the program ends.
  void ExitThroughTheMainMenu(const std::string& picture) {
    ASSERT_FALSE(HasFailure());
    Picture(picture);
    Note("exit");
    ClickBar(BarExit);
    Frames(40);
    Note("still running");
  }

  // The starts' steps, for the test to read.
  static void Note(const std::string& line) {
    std::ofstream(testing_support::TestFolder() / "starts.log", std::ios::app) << start_ << ": " << line << "\n";
  }
  static std::string Notes() {
    std::ifstream in(testing_support::TestFolder() / "starts.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // ---- Steps ----

  // The splashes (a key ends the first), the intro ended with a click.
  void SkipIntroWithAClick() {
    for (int32_t pulse = 0; pulse < kStartBound && MenuLevel->CurrentPage < 3; ++pulse) {
      if (MenuLevel->CurrentPage == 1 && pulse % 10 == 9) {
        Key(kEnter);
      }
      Pulse();
    }
    ASSERT_EQ(MenuLevel->CurrentPage, 3);
    Frames(kSettle);
    Picture("01-intro");
    ClickOn(MenuLevel->MovieSprites[0]);
  }

  // The volume of the master slider, one step down by a click on its track
  // left of the knob; answers the value it had.
  int32_t LowerTheVolume() {
    ClickBar(BarOptions);
    EXPECT_TRUE(PulseUntilPage(25, 40));
    const YGMenuSlider* slider = MenuLevel->Sliders[0];
    const int32_t before = MenuLevel->ProfileList->GetCurrent()->MasterVol;
    const LumoCell* cell = slider->Cell();
    const int32_t left = (cell != nullptr ? cell->Left - cell->OffsetX : 0) + slider->Left;
    const int32_t top = (cell != nullptr ? cell->Top - cell->OffsetY : 0) + slider->Top;
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    Click(left + slider->KnobOffset - YGMenuSlider::kStep / 2, top + slider->ActualHeight / 2);
    Frames(kSettle);
    SeeThroughPicture("03-options");
    return before;
  }

  // The hash of the logic member of the one save in the save folder, as
  // the loader reads it.
  static uint64_t SavedLogicHash() {
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::directory_iterator("save")) {
      file = entry.path();
    }
    CompoundHandle archive = OpenCompound(platform::GameFileName(std::filesystem::absolute(file).string()).c_str(), false);
    if (archive == nullptr) {
      return 0;
    }
    uint32_t offset = 0;
    uint32_t size = 0;
    std::vector<uint8_t> bytes;
    if (LookupCompound(archive, "cogito", offset, size) != nullptr) {
      bytes.resize(size);
      std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
      uint32_t count = 0;
      if (stream->OpenCompoundEntry(archive) != archive || !stream->Read(bytes.data(), size, count) || count != size) {
        bytes.clear();
      }
    }
    CloseCompound(archive);
    return bytes.empty() ? 0 : testing_support::HashBytes(bytes.data(), bytes.size());
  }

  // The load page of the main menu, the one save, its load button; true
  // once the saved game runs.
  bool LoadTheSave() {
    ClickBar(BarLoad);
    if (!PulseUntilPage(9, 40)) {
      return false;
    }
    YGMenuLevel::tSavePageWidgets& load = MenuLevel->LoadPage;
    EXPECT_EQ(load.List->Count(), 1);
    ClickOn(dynamic_cast<YGSavegameListPage*>(load.List->first));
    // The load button the selection showed is drawn.
    Pulse();
    SeeThroughPicture("17-load-page");
    if (!PressUntil(load.Action, [] { return MenuLevel->CurrentPage == 6; })) {
      return false;
    }
    for (int32_t pulse = 0; pulse < 60; ++pulse) {
      if (GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0) {
        return true;
      }
      Pulse();
    }
    return false;
  }

  void PlayTheFirstStart();
  void PlayTheSecondStart();

  // Which start of the program this process runs.
  static inline const char* start_ = "test";
};

// The first start: start-up, a profile, the options, the season map, the
// training level played, saved, and left.
void FirstEveningTest::PlayTheFirstStart() {
  ASSERT_TRUE(StartProgram(false));
  ASSERT_EQ(MenuLevel->CurrentPage, 1);
  SkipIntroWithAClick();
  ASSERT_TRUE(PulseUntilPage(11, 20)) << MenuLevel->CurrentPage;

  // A new profile: the name typed into the name box, Enter, the confirm
  // button.
  YGMenuIDEdit* field = MenuLevel->Identity.PlayerField;
  ClickOn(field);
  ASSERT_TRUE(field->Focused);
  Key(35);  // End
  for (int32_t erase = 0; erase < 12; ++erase) {
    TypeCharacters("\b");
  }
  TypeCharacters("yob");
  Key(kEnter);
  SeeThroughPicture("02-profile");
  ASSERT_TRUE(PressUntil(MenuLevel->Identity.Confirm, [] { return MenuLevel->CurrentPage == 5; }));
  ASSERT_NE(MenuLevel->ProfileList->GetCurrent(), nullptr);
  ASSERT_STREQ(MenuLevel->ProfileList->GetCurrent()->PlayerName, "YOB");

  // The options page: the master volume a step down.
  const int32_t volumeBefore = LowerTheVolume();

  // The season map, level 1, its briefing, its intro, and the loading
  // behind the gauge (a picture of a frame the loading presented).
  ClickBar(BarRumble);
  ASSERT_TRUE(PulseUntilPage(12, 40));
  const int32_t volume = MenuLevel->ProfileList->GetCurrent()->MasterVol;
  EXPECT_LT(volume, volumeBefore);
  ClickOn(MenuLevel->SeasonSpots[0]);
  EXPECT_EQ(MenuLevel->GameMode, 0);
  Frames(kSettle);
  Picture("04-season-map");
  ExpectCaptionsShown("04-season-map");
  ASSERT_TRUE(PressUntil(MenuLevel->SeasonStartButton,
                         [] { return MenuLevel->MovieSprites[0]->Kind == YGMovieSprite::KindBriefing; }));
  Frames(kSettle);
  Picture("05-briefing");
  ASSERT_TRUE(PressUntil(MenuLevel->SeasonStartButton,
                         [] { return MenuLevel->MovieSprites[0]->Kind == YGMovieSprite::KindLevelIntro; }));
  int64_t gaugeShown = -1;
  platform::testing::SetPresentObserver([&gaugeShown] {
    const int64_t share = LoaderGaugeShare(1000);
    if (gaugeShown < 0 && GameLevel != nullptr && share > 100 && share < 900) {
      gaugeShown = share;
      Picture("06-loading");
    }
  });
  ClickOn(MenuLevel->MovieSprites[0]);
  for (int32_t pulse = 0; pulse < 100; ++pulse) {
    if (GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0) {
      break;
    }
    Pulse();
  }
  platform::testing::SetPresentObserver(nullptr);
  ASSERT_TRUE(GameLevel != nullptr && Engine->Level == GameLevel) << MenuLevel->CurrentPage;
  EXPECT_GT(gaugeShown, 0);
  ASSERT_STREQ(Game->LevelName, TrainingLevel().description.name.c_str());

  // The training level's lessons ended with F8: every input is the game's.
  Frames(2);
  Key(kKeyF8);
  Frames(2);
  Picture("07-level");

  // A box dragged over the gang: the selection page shows their icons.
  const YLThing* leader = LogicThing(levels::kLeaderId);
  ASSERT_NE(leader, nullptr);
  LookAt(leader->Info->X, leader->Info->Y);
  int32_t left = kScreenWidth;
  int32_t top = kScreenHeight;
  int32_t right = 0;
  int32_t bottom = 0;
  // The box takes the units whose cells it covers.
  for (const auto& [cellX, cellY] : CellsOf(Gang())) {
    int32_t x = 0;
    int32_t y = 0;
    CellOnScreen(cellX, cellY, x, y);
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  constexpr int32_t kMargin = 20;
  ASSERT_TRUE(OnView(left - kMargin, top - kMargin) && OnView(right + kMargin, bottom + kMargin))
      << left << "," << top << " " << right << "," << bottom;
  Drag(left - kMargin, top - kMargin, right + kMargin, bottom + kMargin);
  // The box takes the gang but its plain supporters, who only follow their
  // leader; the selection page shows an icon for each.
  std::set<const ThingInfo*> selectable;
  for (const int32_t id : Gang()) {
    if (KindOf(id) != "UnitSupporter") {
      selectable.insert(LogicThing(id)->Info.get());
    }
  }
  ASSERT_EQ(selectable.size(), Gang().size() - 2);
  std::set<const ThingInfo*> selected;
  for (const YGThing* thing : YGInfoPanel::SelectionList()) {
    selected.insert(thing->Info);
  }
  EXPECT_EQ(selected, selectable);
  ASSERT_NE(InfoPanel, nullptr);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), InfoPanel->Page(YGInfoPanel::kSelectionPage));
  std::set<const ThingInfo*> iconed;
  for (const YGInfoIcon* icon : YGInfoSelection::Icons) {
    if (ItemShown(icon) && icon->Thing != nullptr) {
      iconed.insert(icon->Thing->Info);
    }
  }
  EXPECT_EQ(iconed, selectable);
  Picture("08-gang-selected");

  // A right click on a street: the gang's cells change over the next frames.
  const std::vector<std::pair<int32_t, int32_t>> before = CellsOf(Gang());
  int32_t streetX = -1;
  int32_t streetY = -1;
  int32_t best = 1 << 30;
  for (const levels::SectorPlan& sector : levels::SectorsOf(TrainingLevel().description)) {
    if (sector.kind != levels::SectorKind::Street) {
      continue;
    }
    for (int32_t cellY = sector.cells.top + 1; cellY < sector.cells.bottom - 1; ++cellY) {
      for (int32_t cellX = sector.cells.left + 1; cellX < sector.cells.right - 1; ++cellX) {
        int32_t x = 0;
        int32_t y = 0;
        CellOnScreen(cellX, cellY, x, y);
        const int32_t distance = std::abs(cellX - leader->Info->X) + std::abs(cellY - leader->Info->Y);
        if (OnView(x, y) && distance >= 6 && distance < best) {
          best = distance;
          streetX = cellX;
          streetY = cellY;
        }
      }
    }
  }
  ASSERT_GE(streetX, 0) << "no street on the view";
  {
    int32_t x = 0;
    int32_t y = 0;
    CellOnScreen(streetX, streetY, x, y);
    RightClick(x, y);
  }
  Frames(kWalkFrames);
  const std::vector<std::pair<int32_t, int32_t>> after = CellsOf(Gang());
  int32_t moved = 0;
  for (size_t index = 0; index < before.size(); ++index) {
    moved += before[index] != after[index] ? 1 : 0;
  }
  EXPECT_GE(moved, static_cast<int32_t>(Gang().size()) / 2) << "to " << streetX << "," << streetY;
  Picture("09-gang-sent");

  // A fan clicked alone, then a right click on the rival leader, where the
  // minimap shows the view him: the attack order reaches the logic.
  constexpr int32_t kFan = levels::kFirstGangId + 2;
  ClickThing(kFan);
  EXPECT_EQ(YGInfoPanel::SelectionList().size(), 1u);
  const YLThing* rival = LogicThing(levels::kRivalLeaderId);
  ASSERT_NE(rival, nullptr);
  const float rivalHp = rival->Info->Hp;
  LookAt(rival->Info->X, rival->Info->Y);
  ClickThing(levels::kRivalLeaderId, true);
  Frames(kWalkFrames);
  const bool attackOrdered = testing_support::ReadDebugLog().find("attack::Execute(1)") != std::string::npos;
  EXPECT_TRUE(attackOrdered || rival->Info->Hp < rivalHp);
  Picture("10-attack");

  // The pub: the second leader arrives in it; the pub clicked on the view,
  // its page's building icon, and the round bell.
  for (int32_t frame = 0; frame < kArrivalFrames &&
                          GetPlayerParam(levels::kHumanPlayer, ParamLivingLeaders) < 2;
       ++frame) {
    Pulse();
  }
  ASSERT_EQ(GetPlayerParam(levels::kHumanPlayer, ParamLivingLeaders), 2);
  const YLThing* pub = LogicThing(levels::kPubId);
  ASSERT_NE(pub, nullptr);
  LookAt(pub->Info->X, pub->Info->Y);
  ClickThing(levels::kPubId);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), InfoPanel->Page(YGInfoPanel::kPubDetails));
  Picture("11-pub");
  // On the way, the gun shop's page: its caption and level buttons.
  const YLThing* weapons = LogicThing(levels::kWeaponShopId);
  ASSERT_NE(weapons, nullptr);
  LookAt(weapons->Info->X, weapons->Info->Y);
  ClickThing(levels::kWeaponShopId);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), InfoPanel->Page(YGInfoPanel::kWeaponDetails));
  Picture("11-weapon-shop");
  LookAt(pub->Info->X, pub->Info->Y);
  ClickThing(levels::kPubId);
  ClickOn(YGInfoBuildingDetails::Icon);
  Frames(2);
  auto* inside = dynamic_cast<YGInfoPubInternals*>(InfoPanel->GetCurrentPage());
  ASSERT_NE(inside, nullptr);
  // The training pub keeps one hard-core lad of each of its types, and
  // none of the others; the round is what the gang buys here, at the beer
  // price the slider shows.
  for (const YGPubIcon* icon : inside->Icons) {
    ASSERT_NE(icon, nullptr);
    const bool kept = std::find(std::begin(levels::kTrainingRecruitTypes), std::end(levels::kTrainingRecruitTypes),
                                icon->UnitType) != std::end(levels::kTrainingRecruitTypes);
    EXPECT_EQ(icon->CountTextShown, kept ? "01" : "00") << icon->UnitType;
  }
  Picture("12-pub-inside");
  const int32_t money = GetPlayerParam(levels::kHumanPlayer, ParamMoney);
  ASSERT_TRUE(inside->Bell->Enabled) << "money " << money;
  ClickOn(inside->Bell);
  Frames(4);
  EXPECT_LT(GetPlayerParam(levels::kHumanPlayer, ParamMoney), money);
  Picture("13-round-bought");

  // Saved from the in-game menu under a typed name.
  Key(kEscape);
  ASSERT_TRUE(PulseUntilPage(8, 40));
  ClickBar(BarSave);
  ASSERT_TRUE(PulseUntilPage(10, 40));
  TypeCharacters("first evening");
  // The save button the typing showed is drawn.
  Pulse();
  SeeThroughPicture("14-save-page");
  Key(kEnter);
  // The state saved, as the logic holds it.
  std::ofstream("saved") << volume << " " << GetFrame() << " " << std::hex << testing_support::LogicStateHash()
                         << "\n";
  ASSERT_EQ(MenuLevel->CurrentPage, 6);

  // Back in the game; then to the main menu from the in-game menu, and out.
  for (int32_t pulse = 0; pulse < 40 && Engine->Level != GameLevel; ++pulse) {
    Pulse();
  }
  ASSERT_EQ(Engine->Level, GameLevel);
  Frames(2);
  Key(kEscape);
  ASSERT_TRUE(PulseUntilPage(8, 40));
  ClickBar(BarMain);
  ASSERT_TRUE(PulseUntilPage(5, 200)) << MenuLevel->CurrentPage;
  ExitThroughTheMainMenu("15-main-menu");
}

// The second start: the volume kept, the save holding the state saved and
// loaded from the load page, the level won, and left.
void FirstEveningTest::PlayTheSecondStart() {
  if (!StartProgram(false) || !SkipToStartUpPage() || MenuLevel->CurrentPage != 5) {
    Note("no main menu");
    return;
  }
  int32_t volume = 0;
  uint32_t frame = 0;
  std::string saved;
  std::ifstream("saved") >> volume >> frame >> saved;
  const YGProfileData* profile = MenuLevel->ProfileList->GetCurrent();
  EXPECT_NE(profile, nullptr);
  EXPECT_STREQ(profile != nullptr ? profile->PlayerName : "", "YOB");
  EXPECT_EQ(profile != nullptr ? profile->MasterVol : -1, volume);
  Picture("16-started-again");
  // The logic state the save hands the loader is the state saved.
  std::ostringstream stored;
  stored << std::hex << SavedLogicHash();
  EXPECT_EQ(stored.str(), saved);
  const bool running = LoadTheSave();
  if (!running) {
    Note("not loaded, page " + std::to_string(MenuLevel->CurrentPage));
    return;
  }
  // The loaded game goes on from the saved frame: the pass that starts it
  // computes the next one.
  Note("loaded, frame " + std::to_string(GetFrame()) + ", saved state " + saved + ", stored " + stored.str());
  EXPECT_EQ(GetFrame(), frame + 1);
  Picture("18-loaded");

  // Won through the level's money trigger: the money typed into the cheat
  // box. The training level's lessons, which hold the keys, are ended first.
  Key(kKeyF8);
  Frames(2);
  TypeCheat(YGCheat::kWords[0]);
  EXPECT_GT(GetPlayerParam(levels::kHumanPlayer, TrainingLevel().win.parameter), TrainingLevel().win.value);
  if (!PulseUntilPage(YGGameLevel::kWonPage, 240)) {
    Note("not won, page " + std::to_string(MenuLevel->CurrentPage));
    return;
  }
  SeeThroughPicture("19-victory");
  // Continue: the season page, with the next level open.
  if (!PressUntil(MenuLevel->Statistics.Continue, [] { return MenuLevel->CurrentPage == 12; }, 200)) {
    Note("no season page after the victory, page " + std::to_string(MenuLevel->CurrentPage));
    return;
  }
  EXPECT_EQ(MenuLevel->SeasonMaximum, 1);
  EXPECT_TRUE(ItemShown(MenuLevel->MenuBar[BarExit]));
  // The season page shows beside the main menu's bar: its exit button.
  Frames(kSettle);
  ExitThroughTheMainMenu("20-season-map-again");
}

// The warnings the run-time and the game give of a misuse by their callers:
// an evening's play earns none of them.
void ExpectNoMisuseWarnings(const std::string& start, const std::string& log) {
  for (const char* warning : {"(RES) Cached sequence dereferenced more than referenced",
                              "LumoSprite::CanStartAnimation() The sprite is not appended to a cell",
                              "UnlockGraphic() Null pointer"}) {
    const size_t at = log.find(warning);
    EXPECT_EQ(at, std::string::npos) << start << ": the debug log says \"" << warning << "\": "
                                     << log.substr(at == std::string::npos ? 0 : at, 300);
  }
}

TEST_F(FirstEveningTest, APlayerPlaysTheTrainingLevelSavesComesBackAndWins) {
  std::filesystem::remove_all(Pictures());
  const pid_t first = SpawnProgram([this] {
    start_ = "first";
    PlayTheFirstStart();
  });
  EXPECT_EQ(testing_support::ReapWithin(first, 120s), 0) << Notes();
  ASSERT_NE(Notes().find("first: exit\n"), std::string::npos) << Notes();
  EXPECT_EQ(Notes().find("first: still running"), std::string::npos) << Notes();
  EXPECT_NE(testing_support::ReadDebugLog().find("Game terminated"), std::string::npos);
  // Checked once the second start has run: a failure here would be the
  // second start's failure too, which begins as a copy of this process.
  const std::string firstLog = testing_support::ReadDebugLog();
  ASSERT_TRUE(std::filesystem::exists("saved"));

  const pid_t second = SpawnProgram([this] {
    start_ = "second";
    PlayTheSecondStart();
  });
  EXPECT_EQ(testing_support::ReapWithin(second, 120s), 0) << Notes();
  EXPECT_NE(Notes().find("second: exit\n"), std::string::npos) << Notes();
  EXPECT_EQ(Notes().find("second: still running"), std::string::npos) << Notes();
  EXPECT_NE(testing_support::ReadDebugLog().find("Game terminated"), std::string::npos);
  ExpectNoMisuseWarnings("first", firstLog);
  ExpectNoMisuseWarnings("second", testing_support::ReadDebugLog());
}

}  // namespace

