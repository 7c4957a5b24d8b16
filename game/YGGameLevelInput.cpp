// The game level's answers to the player's clicks, keys and dragged areas:
// each becomes an order of the local player through the logic's order
// builders, handed to the game object's SendOrder.
#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "game/CommandOrders.h"
#include "game/YGAppearance.h"
#include "game/YGBSPSelector.h"
#include "game/YGCheat.h"
#include "game/YGDesktop.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGThingLayer.h"
#include "game/YGView.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGTargetDesignator.h"
#include "game/interface/YGTutorial.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/Keyboard.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace {

// Bits of the click flags the level receives: the buttons, a mouse down
// (rather than a click), the Shift and Control keys moved up by one bit, Alt
// and a double click. The names are what the bits carry.
constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kRightButton = 2;
constexpr uint32_t kPressed = 4;
constexpr uint32_t kShiftHeld = 8;
constexpr uint32_t kControlHeld = 16;
constexpr uint32_t kAltHeld = 32;
constexpr uint32_t kDoubleClick = 64;
constexpr uint32_t kFurtherClick = 128;

// Modifier bits of a key event.
constexpr uint32_t kKeyFirstFlag = 1;
constexpr uint32_t kKeyShift = 4;
constexpr uint32_t kKeyControl = 8;
constexpr uint32_t kKeyControlFlag = 16;

// Key codes of the game keys.
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyDown = 40;
constexpr int32_t kKeyZero = 48;
constexpr int32_t kKeyOne = 49;
constexpr int32_t kKeyNine = 57;
constexpr int32_t kKeyT = 84;
constexpr int32_t kKeyF2 = 113;
constexpr int32_t kKeyF3 = 114;
constexpr int32_t kKeyF8 = 119;
constexpr int32_t kKeyAllGroups = 192;

// The group number that names every group.
constexpr int32_t kAllGroups = 255;
// Units of this kind (status bits 24-27) are not the player's to select.
constexpr int32_t kUnselectableKind = 3;
// Building type the info panel never shows.
constexpr int32_t kHiddenBuildingType = 8;
constexpr uint32_t kStatusDead = 1u << 21;

// The quick save, under the start-up folder.
constexpr const char* kQuickSaveName = "save\\save0.lmp";

bool GameLevelInputIsSinglePlayer() {
  return Game != nullptr && Game->SinglePlayer;
}

// Runs one input operation; a fault is logged with the text that report
// writes and passed on.
template <typename Report, typename Step>
auto GuardedInput(Report&& report, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (...) {
    report();
    throw;
  }
}

// A unit that lies dead: no life left (or none defined), or marked dead.
bool IsDeadUnit(const ThingInfo& info) {
  return info.IsUnit() && (!(info.Hp > 0.0f) || (info.Status & kStatusDead) != 0);
}

int32_t KindOf(const ThingInfo& info) {
  return static_cast<int32_t>((info.Status >> 24) & 15u);
}

// The selection mode of a click: 1 with Shift, 2 with Control (which wins).
int32_t ClickMode(uint32_t flags) {
  if ((flags & kControlHeld) != 0) {
    return 2;
  }
  return (flags & kShiftHeld) != 0 ? 1 : 0;
}

// After a selection or command order the info panel goes back to the
// selection: the building or other player's unit it showed was a look.
void ShowSelectionInInfoPanel() {
  if (InfoPanel != nullptr) {
    InfoPanel->ShowThing(nullptr, false);
    InfoPanel->ShowSelection();
  }
}

// The info panel shows the thing (from outside).
void ShowInInfoPanel(YGThing* thing) {
  if (InfoPanel != nullptr) {
    InfoPanel->ShowThing(thing, false);
    InfoPanel->ShowSelection();
  }
}

// Sends a built order; none is nothing.
void Send(COrderPackage* package) {
  if (package != nullptr) {
    SendOrder(package);
  }
}

}  // namespace

// ---- Making and dropping the input parts ----

void YGGameLevel::CreateInputParts() {
  AreaSelector.reset(new YGBSPSelector);
  AreaSelector->Send = [this](YGThing* unit, int32_t mode) { SendSelectionOrder(unit, mode); };
  PointerLocks = 0;
  PointerShape = 0;
  PointedThingId = 0;
  // The cheat box lies on the game screen's desktop, over the map.
  auto* cheat = new YGCheat;
  if (Desktop != nullptr) {
    Desktop->Append(cheat);
  } else {
    Append(cheat);
  }
  LumoFontNode* font = nullptr;
  if (Engine != nullptr && Engine->FontList) {
    font = Engine->FontList->ConfigureFont("IFF9W", -1, -1, -1, -1);
  }
  cheat->Define(10, 0, 200, 50, sRGB{}, font, true);
  cheat->Enabled = 1;
  CheatBox = cheat;
}

void YGGameLevel::FreeInputParts() {
  AreaSelector.reset();
  CheatBox = nullptr;
  PointerLocks = 0;
  PointerShape = 0;
  PointedThingId = 0;
}

// ---- Clicks ----

bool YGGameLevel::ClickedPosition(int32_t cellX, int32_t cellY, uint32_t flags) {
  return GuardedInput(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during ClickedPosition(%i,%i)\n", cellX,
                   cellY);
      },
      [&] {
        if (ClicksBlocked || (flags & kRightButton) == 0) {
          return false;
        }
        // A click while the pop-up stands unfolded only folds it.
        if (CommandPopup != nullptr && CommandPopup->Unfolded()) {
          CommandPopup->Close();
          return false;
        }
        // A press opens the command pop-up for the cell's pixel centre.
        if ((flags & kPressed) != 0) {
          OpenCommandPopup(nullptr, cellX * 20 + 10, cellY * 10 + 5);
          return false;
        }
        if (Tutorial != nullptr && !Tutorial->AllowCommandClick(cellX, cellY, flags)) {
          ReleaseCommandPopup();
          return false;
        }
        COrderPackage* order = nullptr;
        if (LevelLoader != nullptr && LevelLoader->IsCellFree(cellX, cellY)) {
          order = MarkGivenAtControls(GenerateGotoOrder(LoadedLocalPlayer(), cellX, cellY,
                                                        (flags & kShiftHeld) != 0,
                                                        (flags & kControlHeld) != 0));
        }
        if (order == nullptr) {
          ReleaseCommandPopup();
          return false;
        }
        if (TargetDesignator != nullptr) {
          TargetDesignator->ShowAt(cellX, cellY);
        }
        SendOrder(order);
        ShowSelectionInInfoPanel();
        return true;
      });
}

bool YGGameLevel::ClickedThing(YGViewThing* target, uint32_t flags) {
  return GuardedInput(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during ClickedThing(%p)\n",
                   static_cast<const void*>(target));
      },
      [&] {
        auto* thing = dynamic_cast<YGThing*>(target);
        if (ClicksBlocked || thing == nullptr || thing->Info == nullptr ||
            IsDeadUnit(*thing->Info)) {
          return false;
        }
        if ((flags & kLeftButton) != 0 && (flags & (kRightButton | kPressed)) == 0) {
          return ClickedThingLeft(thing, flags);
        }
        if ((flags & kRightButton) != 0 && (flags & kDoubleClick) == 0) {
          return ClickedThingRight(thing, flags);
        }
        return false;
      });
}

bool YGGameLevel::ClickedThingLeft(YGThing* thing, uint32_t flags) {
  const ThingInfo& info = *thing->Info;
  const int32_t player = LoadedLocalPlayer();
  const int32_t mode = ClickMode(flags);
  // The training script may refuse the selection: the click is spent.
  if (Tutorial != nullptr && !Tutorial->AllowSelect(thing, flags)) {
    return true;
  }
  if (thing->GetBuildingType() != 0) {
    // The info panel shows every building but type 8.
    if (thing->GetBuildingType() == kHiddenBuildingType) {
      return false;
    }
    ShowInInfoPanel(thing);
    return true;
  }
  if (info.IsUnit() && info.Owner == player && KindOf(info) != kUnselectableKind) {
    if ((flags & (kDoubleClick | kFurtherClick)) != 0) {
      SendGroupSelectionOrder(thing->GetGroupID(), mode);
    } else if ((flags & kAltHeld) != 0) {
      ScrollToThing(thing);
    } else {
      SendSelectionOrder(thing, mode);
      ShowSelectionInInfoPanel();
    }
    return true;
  }
  if (info.IsUnit()) {
    ShowInInfoPanel(thing);
    return true;
  }
  if (info.IsVehicle() && info.Owner == player) {
    // An empty vehicle has no driver to select: nothing is sent then.
    if (YGThing* driver = thing->GetDriver()) {
      SendSelectionOrder(driver, mode);
      ShowSelectionInInfoPanel();
    }
    return true;
  }
  return true;
}

bool YGGameLevel::ClickedThingRight(YGThing* thing, uint32_t flags) {
  if ((flags & kPressed) != 0) {
    if (OpensCommandPopup(*thing)) {
      OpenCommandPopup(thing, 0, 0);
      return true;
    }
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    if (Engine != nullptr) {
      Engine->QueryCursorPosition(pointerX, pointerY);
    }
    const int32_t layerLeft = ThingLayer != nullptr ? ThingLayer->OffsetX : 0;
    const int32_t layerTop = ThingLayer != nullptr ? ThingLayer->OffsetY : 0;
    return ClickedPosition((pointerX + layerLeft + 10) / 20, (pointerY + layerTop + 5) / 10, flags);
  }
  if (Tutorial != nullptr && !Tutorial->AllowSelect(thing, flags)) {
    return true;
  }
  // The command the pointer shows over the thing: none is nothing.
  const int32_t shape = YGPopupMenu::DefaultOf(thing);
  if (shape == 0) {
    return false;
  }
  IssueCommand(shape, thing, 0, 0, (flags & kShiftHeld) != 0, (flags & kControlHeld) != 0, 0);
  ReleaseCommandPopup();
  return true;
}

bool YGGameLevel::OpensCommandPopup(const YGThing& thing) {
  const ThingInfo& info = *thing.Info;
  return info.IsUnit() || thing.GetBuildingType() != 0 || info.IsBuilding() || info.IsVehicle() ||
         thing.GetPointerShape() != 0 || thing.CanBeTargetOf(CommandBarricadeAmount) ||
         thing.CanBeTargetOf(CommandAttack) || thing.CanBeTargetOf(CommandBarricade) ||
         KindOf(info) == 14;
}

// ---- The pointer ----

void YGGameLevel::PointThing(YGViewThing* target, uint32_t flags) {
  GuardedInput(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during PointThing(%p,%i)\n",
                   static_cast<const void*>(target), static_cast<int32_t>(flags));
      },
      [&] {
        auto* thing = dynamic_cast<YGThing*>(target);
        if (thing == nullptr || thing->Info == nullptr) {
          return;
        }
        // The thing under the mouse is kept by id: a view may go while the
        // pointer rests on it. When the pointer leaves the thing it showed,
        // it shows the thing it still rests on, if any: a figure's box that
        // passed over a building's picture leaves the building pointed at.
        const int32_t id = thing->Info->Tid;
        if (flags != 0) {
          PointedThingId = id;
        } else if (PointedThingId == id) {
          const YGThing* still = ThingStillPointed(thing);
          PointedThingId = still != nullptr ? still->Info->Tid : 0;
        }
        YGThing* shown = PointedThingId != 0 ? GetThing(PointedThingId) : nullptr;
        if (PointerLocks == 0 && (Tutorial == nullptr || Tutorial->AllowPointerMove(thing))) {
          PointerShape = YGPopupMenu::DefaultOf(shown);
          ShowPointerOf(shown);
        }
      });
}

YGThing* YGGameLevel::ThingStillPointed(const YGThing* leaving) const {
  const auto stillPointed = [leaving](const YGAppearance* look) {
    return look != nullptr && look->PointerOver != 0 && !look->Invisible && look->Thing != nullptr &&
           look->Thing != leaving && look->Thing->Info != nullptr;
  };
  // The layer holds the appearances in drawing order: the last one the
  // pointer rests on is drawn over the others.
  YGThing* found = nullptr;
  if (ThingLayer != nullptr) {
    ThingLayer->VisitItemsBackwards([&](LumoNode* item) {
      const auto* look = KindCast<YGAppearance>(item);
      if (stillPointed(look)) {
        found = look->Thing;
      }
      return found != nullptr;
    });
  }
  // An appearance gathered into a sort composite is not an item of the
  // layer itself.
  for (size_t index = 0; found == nullptr && index < Things.size(); ++index) {
    const YGThing* thing = Things[index];
    if (thing != nullptr && stillPointed(thing->Appearance)) {
      found = thing->Appearance->Thing;
    }
  }
  return found;
}

void YGGameLevel::LockPointerShape() {
  if (PointerLocks++ == 0) {
    PointerShape = 0;
    ShowPointerOf(nullptr);
  }
}

void YGGameLevel::UnlockPointerShape() {
  if (PointerLocks == 0) {
    return;  // an unlock without a lock changes nothing
  }
  if (--PointerLocks == 0) {
    YGThing* pointed = PointedThingId != 0 ? GetThing(PointedThingId) : nullptr;
    // The training script's gate on pointing holds back here too what it
    // holds back while the pointer moves: a lock let go (a pop-up folded, a
    // panel left) shows no name the script keeps hidden.
    if (pointed != nullptr && Tutorial != nullptr && !Tutorial->AllowPointerMove(pointed)) {
      return;
    }
    PointerShape = YGPopupMenu::DefaultOf(pointed);
    ShowPointerOf(pointed);
  }
}

// ---- Dragged areas ----

void YGGameLevel::SelectArea(int32_t left, int32_t top, int32_t width, int32_t height,
                             uint32_t flags) {
  if (!AreaSelector) {
    return;
  }
  if (Tutorial != nullptr && !Tutorial->AllowRectangleSelect(left, top, width, height)) {
    return;
  }
  AreaSelector->SetBox(left, top, width, height);
  int32_t mode = YGBSPSelector::kReplace;
  if ((flags & kShiftHeld) != 0) {
    mode = YGBSPSelector::kAdd;
  }
  if ((flags & kControlHeld) != 0) {
    mode = YGBSPSelector::kTakeOut;
  }
  AreaSelector->Mode = mode;
  AreaSelector->SelectIn(::View);
  ShowSelectionInInfoPanel();
}

// ---- Keys ----

bool YGGameLevel::OnGameKey(int32_t key, uint32_t modifiers, bool down) {
  // The map sees every key first; while the player types a chat line the
  // keys are the line's (Escape drops the line rather than leaving the
  // game, Space types a space).
  if (ExtensionPanel != nullptr && ExtensionPanel->ChatInputOpen()) {
    return false;
  }
  if (down && (modifiers & kKeyControl) != 0 && GameLevelInputIsSinglePlayer() && CheatBox != nullptr) {
    CheatBox->OnKey(key);
  }
  // Keys the training script has not opened yet are spent.
  if (down && Tutorial != nullptr && !Tutorial->AllowKey(key, modifiers)) {
    return true;
  }
  if (key >= kKeyLeft && key <= kKeyDown) {
    static constexpr int32_t kScrollBits[] = {4, 6, 5, 7};  // left, up, right, down
    const int32_t bit = kScrollBits[key - kKeyLeft];
    if (down) {
      SetLevelFlag(bit);
      TappedScrollKeys = static_cast<uint8_t>(TappedScrollKeys | (1u << bit));
    } else {
      ClearLevelFlag(bit);
    }
    return true;
  }
  if (!down) {
    return YGYobbozerzLevel::OnGameKey(key, modifiers, down);
  }
  switch (key) {
    case kKeyEscape:
      if (MenuLevel != nullptr) {
        MenuLevel->ExitGame(0);
      }
      return true;
    case kKeySpace:
      TogglePanels();
      return YGYobbozerzLevel::OnGameKey(key, modifiers, down);
    case kKeyZero:
      if ((modifiers & kKeyShift) != 0 && ThingLayer != nullptr) {
        ThingLayer->ToggleSortOverlay();
        return true;
      }
      return false;
    case kKeyT:
      if ((modifiers & (InputShift | InputControl | InputAlt)) != 0 || GameLevelInputIsSinglePlayer() ||
          ExtensionPanel == nullptr) {
        return false;
      }
      ExtensionPanel->OpenChatInput();
      return true;
    case kKeyF2: {
      // The quick save is only named: saving needs a number and a
      // description that no key gives.
      char path[kMaxPathSize] = "";
      QuickSavePath(path);
      return true;
    }
    case kKeyF3: {
      char path[kMaxPathSize] = "";
      if (QuickSavePath(path) && Game != nullptr) {
        Game->LoadGame(path);
      }
      return true;
    }
    case kKeyF8:
      if (Tutorial != nullptr) {
        Tutorial->Abort();
      }
      return YGYobbozerzLevel::OnGameKey(key, modifiers, down);
    case kKeyAllGroups:
      SendGroupSelectionOrder(kAllGroups,
                              (modifiers & (kKeyFirstFlag | kKeyControlFlag)) != 0 ? 2 : 0);
      return YGYobbozerzLevel::OnGameKey(key, modifiers, down);
    default:
      if (key >= kKeyOne && key <= kKeyNine) {
        return OnShortcutKey(key - kKeyOne, modifiers);
      }
      return YGYobbozerzLevel::OnGameKey(key, modifiers, down);
  }
}

void YGGameLevel::TogglePanels() {
  YGPanel* panels[3] = {InfoPanel, MiniMapPanel, ExtensionPanel};
  bool anyOpen = false;
  // A panel that opened itself while Space had them closed (the objective
  // panel with a tip) leaves the others to come back with the next Space:
  // what hid them brings them all back.
  bool hiddenStill = false;
  for (int32_t index = 0; index < 3; ++index) {
    const bool open = panels[index] != nullptr && panels[index]->Opened;
    anyOpen = anyOpen || open;
    hiddenStill = hiddenStill || (PanelsHiddenBySpace && panels[index] != nullptr &&
                                  PanelsBeforeSpace[index] && !open);
  }
  const bool close = anyOpen && !hiddenStill;
  for (int32_t index = 0; index < 3; ++index) {
    YGPanel* panel = panels[index];
    if (close) {
      PanelsBeforeSpace[index] = panel != nullptr && panel->Opened;
      if (panel != nullptr) {
        panel->Close();
      }
    } else if (panel != nullptr && PanelsBeforeSpace[index] && !panel->Opened) {
      panel->Open();
    }
  }
  PanelsHiddenBySpace = close;
}

bool YGGameLevel::QuickSavePath(char* buffer) {
  char folder[kMaxPathSize] = "";
  if (!GetFolderName(FolderProgram, folder)) {
    return false;
  }
  return AppendToPath(folder, kQuickSaveName, buffer);
}

// ---- Orders ----

void YGGameLevel::IssueCommand(int32_t command, YGThing* thing, int32_t x, int32_t y, bool a,
                               bool b, int32_t amount) {
  if (Tutorial != nullptr && !Tutorial->AllowOrder(command, thing, amount, b)) {
    return;
  }
  COrderPackage* order =
      BuildCommandOrder(command, LoadedLocalPlayer(), thing != nullptr ? thing->Info : nullptr,
                        x / 20, y / 10, a, b, amount);
  if (order != nullptr) {
    SendOrder(order);
    ShowSelectionInInfoPanel();
  }
}

void YGGameLevel::SendSelectionOrder(YGThing* thing, int32_t mode) {
  const int32_t id = thing != nullptr && thing->Info != nullptr ? thing->Info->Tid : 0;
  Send(BuildSelectionOrder(LoadedLocalPlayer(), id, mode));
}

void YGGameLevel::SendGroupSelectionOrder(int32_t group, int32_t mode) {
  Send(BuildGroupSelectionOrder(LoadedLocalPlayer(), group, mode));
  ShowSelectionInInfoPanel();
}
