// The menu level's multiplayer pages: serving a game (a level, a game type
// and its settings, the lobby's slots, kicking, the start) and joining one
// (the server list, servers typed in by address, the client lobby), with
// what the game object calls back when lobby messages arrive.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/DebugFormat.h"
#include "base/tCollection.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "game/LobbyMessages.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGLevel.h"
#include "game/menus/MenuLook.h"
#include "game/menus/ServerInfoText.h"
#include "game/menus/YGFileListCell.h"
#include "game/menus/YGMenuCheckbox.h"
#include "game/menus/YGMenuEdit.h"
#include "game/menus/YGMenuIPEdit.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuMButtons.h"
#include "game/menus/YGMenuMGameSettingButton.h"
#include "game/menus/YGMenuPlayerName.h"
#include "game/menus/YGScrollBar.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerListPage.h"
#include "logic/core/LogicLifecycle.h"

namespace {

// Where the widgets lie, before the layout offset.
struct tPlace {
  int32_t Left;
  int32_t Top;
};
// The client, server and skirmish buttons stack 23 pixels apart in one column: 57, 80 and 103.
constexpr tPlace kClientButton{271, 57};
constexpr tPlace kServerButton{271, 80};
constexpr tPlace kSkirmishButton{271, 103};
// BuildMultiplayerPages puts the cancel button at kCancelLow. EnterClientLobby moves it to
// kCancelLobby, so EnterServerLobby and EnterAddressPage move it back before they show it.
constexpr tPlace kCancelLow{345, 231};
constexpr tPlace kCancelLobby{388, 231};
constexpr tPlace kTypeLeft{345, 77};
constexpr tPlace kTypeRight{429, 77};
constexpr tPlace kTypePicture{362, 107};
constexpr int32_t kTypePictureWidth = 96;
constexpr int32_t kTypePictureHeight = 13;
// These buttons reuse earlier places: scan sits on skirmish, bot on add, kick on delete, start on
// connect and go on the address OK button. The Enter methods below never show both buttons of a
// pair at once.
constexpr tPlace kScanButton{271, 103};
constexpr tPlace kAddButton{276, 273};
constexpr tPlace kDeleteButton{533, 273};
constexpr tPlace kConnectButton{328, 365};
constexpr tPlace kOKButton{388, 206};
constexpr tPlace kAddressOKButton{437, 231};
constexpr tPlace kBotButton{276, 273};
constexpr tPlace kKickButton{533, 273};
constexpr tPlace kStartButton{328, 365};
constexpr tPlace kGoButton{437, 231};
// The settings rows: label, field, down and up arrows, switch.
constexpr int32_t kSettingTop = 122;
constexpr int32_t kSettingPitch = 9;
constexpr int32_t kSettingLabelLeft = 256;
constexpr int32_t kSettingLabelWidth = 60;
constexpr int32_t kSettingFieldLeft = 318;
constexpr int32_t kSettingFieldWidth = 34;
constexpr int32_t kSettingDownLeft = 354;
constexpr int32_t kSettingUpLeft = 366;
constexpr int32_t kSettingSwitchLeft = 378;
constexpr int32_t kSettingDigits = 5;
// The lobby's slots.
constexpr int32_t kSlotLeft = 343;
constexpr int32_t kSlotTop = 290;
constexpr int32_t kSlotPitch = 17;
constexpr int32_t kSlotWidth = 176;
constexpr int32_t kSlotHeight = 12;
constexpr int32_t kSlotClickSound = 13;
// The server list and its bar.
constexpr tPlace kServerList{285, 155};
constexpr int32_t kServerListWidth = 288;
constexpr int32_t kServerListHeight = 103;
constexpr tPlace kServerBar{573, 155};
constexpr tPlace kServersHead{285, 132};
constexpr int32_t kHeadsTop = 144;
// Each entry of kHeadLefts goes with the entry of kHeadNames at the same index. The loop in
// BuildMultiplayerPages counts to the literal 5 to match these arrays.
constexpr int32_t kHeadLefts[5] = {296, 397, 513, 525, 556};
constexpr const char* kHeadNames[5] = {"mnmname", "mnmlevel", "mnmtype", "mnmping", "mnmplayers"};
// Labels.
constexpr tPlace kWaitLabel{325, 169};
constexpr tPlace kLevelsLabel{390, 128};
constexpr tPlace kMessageLabel{325, 169};
constexpr tPlace kAddressLabel{325, 150};
constexpr tPlace kAddressTextLabel{325, 195};
constexpr tPlace kAddressField{345, 175};
constexpr int32_t kAddressFieldWidth = 100;
constexpr int32_t kAddressFieldHeight = 13;

// AddComputerPlayer writes this name into a computer player's slot and sends it to the clients.
constexpr const char* kBotName = "DAZOVI BOTJE";
// FillLevelList receives this folder as both of its arguments.
constexpr const char* kLevelFolder = "mplevel";
// The contest code of the cup, whose cup stands at player 3's start.
constexpr int32_t kCupContest = 1;
// SetupMultiPlayerLogic appends this player's start position after those of the seated players
// whenever the game type's contest is kCupContest.
constexpr int32_t kCupPlayer = 3;

// Returns null when there is no engine or font list. The dynamic_cast also yields null when the
// node it finds is not a font, and the slots are then defined with a null font.
LumoFontNode* SecondFont() {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  return dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName("IFF7Z"));
}

}  // namespace

// ---- Building ----

void YGMenuLevel::BuildMultiplayerPages() {
  // Creates every multiplayer widget exactly once and stores it in Multiplayer, where the Hide,
  // Show and Enter methods switch it on and off. Every widget except the server list is appended
  // to RootCell.
  tMultiplayerWidgets& pages = Multiplayer;
  // Adds the layout offset to a design place. With Layout at (10, 20), kClientButton lands at
  // (281, 77).
  const auto place = [this](const tPlace& at) {
    return tPlace{at.Left + Layout.Left, at.Top + Layout.Top};
  };
  // The pages' buttons lie on the multiplayer header: their faces and
  // captions are cut from it.
  LumoGraphicNode* header = HeaderGraphic(HeaderMultiplayer);
  // The caller hands in an object it has already created, so setting buttons can get their own
  // fields after the call. The base LumoButton::Define runs first with the face alone, then the
  // derived Define takes the caption and the header it is cut from.
  const auto button = [&](YGMenuPButton* made, const tPlace& at, const char* face, const char* caption = nullptr) {
    const tPlace where = place(at);
    RootCell->Append(made);
    made->ClickSound = kMenuClickSound;
    made->SetPosition(where.Left, where.Top);
    made->LumoButton::Define(where.Left, where.Top, true, face, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
    made->Define(face, caption, header, true);
    made->PreventAnimation();
    return made;
  };
  // A label is a page drawing the named graphic with input switched off, so it never takes clicks.
  const auto label = [&](const tPlace& at, const char* name) {
    const tPlace where = place(at);
    auto* page = new LumoPage;
    RootCell->Append(page);
    page->DefineWithGraphic(where.Left, where.Top, name, nullptr, false);
    page->SetInput(false);
    page->PreventAnimation();
    return page;
  };

  pages.Client = button(new YGMenuMClientButton, kClientButton, "mnmbtclie", "mnmbtclieC");
  pages.Server = button(new YGMenuMServerButton, kServerButton, "mnmbtserv", "mnmbtservC");
  pages.Skirmish = button(new YGMenuMSkirmishButton, kSkirmishButton, "mnmbtskir", "mnmbtskirC");
  pages.Cancel = button(new YGMenuMCancelButton, kCancelLow, "mnmbtcan", "mnmbtcanC");
  pages.TypeLeft = button(new YGMenuMGTLeftButton, kTypeLeft, "mnmbtarrowl");
  pages.TypeRight = button(new YGMenuMGTRightButton, kTypeRight, "mnmbtarrowr");
  pages.Scan = button(new YGMenuMScanButton, kScanButton, "mnmbtScan", "mnmbtScanC");
  pages.Add = button(new YGMenuMAddButton, kAddButton, "mnmbtadd", "mnmbtaddC");
  pages.Delete = button(new YGMenuMDelButton, kDeleteButton, "mnmbtdel", "mnmbtdelC");
  pages.Connect = button(new YGMenuMConnectButton, kConnectButton, "mnmbtconn", "mnmbtconnC");
  pages.OK = button(new YGMenuMOKButton, kOKButton, "mnmbtok", "mnmbtokC");
  pages.AddressOK = button(new YGMenuMSOKButton, kAddressOKButton, "mnmbtok", "mnmbtokC");
  pages.Bot = button(new YGMenuMBotButton, kBotButton, "mnmbtbot", "mnmbtbotC");
  pages.Kick = button(new YGMenuMKickButton, kKickButton, "mnmbtkick", "mnmbtkickC");
  pages.Start = button(new YGMenuMStartButton, kStartButton, "mnmbtstart", "mnmbtstartC");
  pages.Go = button(new YGMenuMGOButton, kGoButton, "mnmbtgo", "mnmbtgoC");

  // The type picture starts as a blank magenta page. ShowGameTypeSettings later gives it the
  // current type's Title graphic.
  pages.TypePicture = new LumoPage;
  RootCell->Append(pages.TypePicture);
  const tPlace picture = place(kTypePicture);
  pages.TypePicture->Define(picture.Left, picture.Top, kTypePictureWidth, kTypePictureHeight,
                            kMenuMagenta, nullptr, false);
  pages.TypePicture->PreventAnimation();

  // Builds one row per setting, each with a label, an edit field, a down and an up arrow, and a
  // switch.
  for (int32_t setting = 0; setting < YGGameTypeTable::kSettingCount; ++setting) {
    const int32_t top = kSettingTop + setting * kSettingPitch;
    pages.SettingLabels[setting] = new LumoPage;
    RootCell->Append(pages.SettingLabels[setting]);
    const tPlace at = place({kSettingLabelLeft, top});
    pages.SettingLabels[setting]->Define(at.Left, at.Top, kSettingLabelWidth, kSettingPitch,
                                         kMenuMagenta, nullptr, false);
    pages.SettingLabels[setting]->PreventAnimation();

    auto* field = new YGMenuEdit;
    RootCell->Append(field);
    const tPlace fieldAt = place({kSettingFieldLeft, top});
    // The field receives its setting index and a length of kSettingDigits.
    field->Build(fieldAt.Left, fieldAt.Top, kSettingFieldWidth, kSettingPitch, setting,
                 kSettingDigits);
    pages.SettingFields[setting] = field;

    auto* down = new YGMenuMGameSettingButton;
    auto* up = new YGMenuMGameSettingButton;
    button(down, {kSettingDownLeft, top}, "mnmbtscrdo");
    button(up, {kSettingUpLeft, top}, "mnmbtscrup");
    // The two arrows differ only in Step, which is -1 or +1. Both carry the row's setting index.
    down->Setting = up->Setting = setting;
    down->Step = -1;
    up->Step = 1;
    pages.SettingDown[setting] = down;
    pages.SettingUp[setting] = up;
    // Every row gets a switch. ShowGameTypeWidgets shows it only for settings whose HasSwitch is
    // set.
    auto* check = new YGMenuCheckbox;
    button(check, {kSettingSwitchLeft, top}, "mnmbtradioC");
    check->Setting = setting;
    pages.SettingSwitches[setting] = check;
  }

  // The slots take mouse input. UpdateKickMarks reads and clears each slot's Clicked flag to pick
  // the player to kick.
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    auto* name = new YGMenuPlayerName;
    RootCell->Append(name);
    const tPlace at = place({kSlotLeft, kSlotTop + slot * kSlotPitch});
    name->Define(at.Left, at.Top, kSlotWidth, kSlotHeight, kMenuBlack, SecondFont(), true);
    name->SetTransparencyCheck(false);
    name->SetInput(true);
    name->SetMouseInput(true);
    name->ClickSound = kSlotClickSound;
    name->PreventAnimation();
    pages.Slots[slot] = name;
  }

  pages.Connected = label(kMessageLabel, "mnmconnected");
  // Five column heads line up along kHeadsTop above the server list.
  for (int32_t head = 0; head < 5; ++head) {
    pages.Heads[head] = label({kHeadLefts[head], kHeadsTop}, kHeadNames[head]);
  }
  pages.ServersHead = label(kServersHead, "mnservers");
  pages.ServerGone = label(kMessageLabel, "mnmserdis");
  pages.Kicked = label(kMessageLabel, "mnmserkick");
  pages.AddressLabel = label(kAddressLabel, "mnmip");
  pages.AddressText = label(kAddressTextLabel, "mnmtxt");
  pages.Wait = label(kWaitLabel, "mnmwait");
  pages.Levels = label(kLevelsLabel, "mnmlevels");

  pages.AddressField = new YGMenuIPEdit;
  RootCell->Append(pages.AddressField);
  const tPlace fieldAt = place(kAddressField);
  // The address field is built with index 0 and room for YGMenuIPEdit::kAddressLength characters.
  pages.AddressField->Build(fieldAt.Left, fieldAt.Top, kAddressFieldWidth, kAddressFieldHeight, 0,
                            YGMenuIPEdit::kAddressLength);

  pages.ServerList = new YGServerListCell;
  // Unlike every other widget, the server list is appended to the menu level itself rather than to
  // RootCell.
  Append(pages.ServerList);
  const tPlace listAt = place(kServerList);
  pages.ServerList->SetViewport(listAt.Left, listAt.Top, kServerListWidth, kServerListHeight);
  pages.ServerList->Populate();
  // The bar and the list are linked both ways: the bar's Cell points at the list, and SetScrollBar
  // gives the list its bar.
  pages.ServerBar = new YGScrollBar;
  RootCell->Append(pages.ServerBar);
  pages.ServerBar->BackdropGraphic = BaseGraphic;
  pages.ServerBar->Cell = pages.ServerList;
  const tPlace barAt = place(kServerBar);
  pages.ServerBar->Place(barAt.Left, barAt.Top, kServerListHeight);
  pages.ServerBar->PreventAnimation();
  pages.ServerList->SetScrollBar(pages.ServerBar);
  pages.ServerList->PreventAnimation();
}

// ---- Showing and hiding ----

void YGMenuLevel::HideMultiplayerPages() {
  // Hides every multiplayer widget and releases every held button. SlotNames, Marked and the
  // server records are left as they are.
  tMultiplayerWidgets& pages = Multiplayer;
  for (YGMenuPButton* button : {pages.Client, pages.Server, pages.Skirmish, pages.Cancel,
                                pages.Scan, pages.Add, pages.Delete, pages.Connect, pages.OK,
                                pages.AddressOK, pages.Bot, pages.Kick, pages.Start, pages.Go}) {
    ShowMenuWidget(button, false);
    HoldMenuButton(button, false);
  }
  // Hides the type arrows, the type picture and every settings row.
  ShowGameTypeWidgets(false);
  for (YGMenuPlayerName* slot : pages.Slots) {
    ShowMenuWidget(slot, false);
  }
  for (LumoPage* label : {pages.Connected, pages.ServersHead, pages.ServerGone, pages.Kicked,
                          pages.AddressLabel, pages.AddressText, pages.Wait, pages.Levels}) {
    ShowMenuWidget(label, false);
  }
  ShowMenuWidget(pages.AddressField, false);
  ShowServerList(false);
}

// GameType indexes GameTypes directly. Each switch is shown only when show is true and the current
// type's setting has a switch.
void YGMenuLevel::ShowGameTypeWidgets(bool show) {
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.TypeLeft, show);
  ShowMenuWidget(pages.TypeRight, show);
  ShowMenuWidget(pages.TypePicture, show);
  for (int32_t setting = 0; setting < YGGameTypeTable::kSettingCount; ++setting) {
    ShowMenuWidget(pages.SettingLabels[setting], show);
    ShowMenuWidget(pages.SettingFields[setting], show);
    ShowMenuWidget(pages.SettingDown[setting], show);
    ShowMenuWidget(pages.SettingUp[setting], show);
    ShowMenuWidget(pages.SettingSwitches[setting],
         show && GameTypes[GameType].Settings[static_cast<size_t>(setting)].HasSwitch);
  }
}

// Showing the list leaves the scroll bar as it is; hiding the list hides the bar too.
void YGMenuLevel::ShowServerList(bool show) {
  tMultiplayerWidgets& pages = Multiplayer;
  for (LumoPage* head : pages.Heads) {
    ShowMenuWidget(head, show);
  }
  ShowMenuWidget(pages.ServerList, show);
  if (!show) {
    ShowMenuWidget(pages.ServerBar, false);
  }
}

// Redraws every slot from SlotNames and Marked and clears stale clicks. Enabled decides whether
// the slots take input: the server lobby passes true and the client lobby false.
void YGMenuLevel::ShowSlots(bool enabled) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    YGMenuPlayerName* page = Multiplayer.Slots[slot];
    if (page == nullptr) {
      continue;
    }
    page->Clicked = false;
    page->SetLit(Multiplayer.Marked[slot]);
    page->ShowText(SlotNames[slot]);
    EnableMenuControl(page, enabled);
    ShowMenuWidget(page, true);
  }
}

// ---- The pages ----

// Every multiplayer page stands under the one header.
void YGMenuLevel::ShowMultiplayerHeader() {
  ShowHeader(Headers[HeaderMultiplayer], "mnmhead");
  ShowForced(Headers[HeaderMultiplayer]);
}

// The first multiplayer page: client, server and cancel, with the game types put back by
// RestoreGameTypes.
void YGMenuLevel::EnterMultiplayerStart() {
  ShowMultiplayerHeader();
  ShowMenuWidget(Multiplayer.Client, true);
  ShowMenuWidget(Multiplayer.Server, true);
  ShowMenuWidget(Multiplayer.Cancel, true);
  RestoreGameTypes();
}

// The server button stays held to mark the serving path. Start, bot and kick are shown but
// disabled until the lobby. The level list is filled from kLevelFolder and the settings are
// editable, since mode is 1.
void YGMenuLevel::EnterServerLevels() {
  ShowMultiplayerHeader();
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.Levels, true);
  ShowMenuWidget(pages.Client, true);
  ShowMenuWidget(pages.Server, true);
  HoldMenuButton(pages.Server, true);
  for (YGMenuPButton* button : {pages.Start, pages.Bot, pages.Kick}) {
    ShowMenuWidget(button, true);
    EnableMenuControl(button, false);
  }
  FillLevelList(kLevelFolder, kLevelFolder);
  ShowGameTypeSettings(1);
}

// Like EnterServerLevels, except that start is enabled and the file list is shown again instead of
// being refilled.
void YGMenuLevel::EnterServerSettings() {
  ShowMultiplayerHeader();
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.Levels, true);
  ShowMenuWidget(pages.Client, true);
  ShowMenuWidget(pages.Server, true);
  HoldMenuButton(pages.Server, true);
  for (YGMenuPButton* button : {pages.Bot, pages.Kick}) {
    ShowMenuWidget(button, true);
    EnableMenuControl(button, false);
  }
  ShowMenuWidget(pages.Start, true);
  EnableMenuControl(pages.Start, true);
  ShowMenuWidget(FileListCell, true);
  ShowGameTypeSettings(1);
}

// Opens the lobby as server. The settings become read-only (mode 0) and the kick marks are
// cleared. The server starts with a description ending in "1", in the same count format
// PublishServerInfo uses, with only slot 0 filled. The server name is set only when StartServer
// succeeds. Slot 0 then gets the local player's name, and go is enabled by UpdateGoButton.
void YGMenuLevel::EnterServerLobby() {
  ShowMultiplayerHeader();
  // Disables menu bar 1 while serving; EnterServerList enables it again.
  EnableMenuBar(1, false);
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.Client, true);
  EnableMenuControl(pages.Client, false);
  ShowMenuWidget(pages.Server, true);
  HoldMenuButton(pages.Server, true);
  for (YGMenuPButton* button : {pages.Start, pages.Bot, pages.Kick}) {
    ShowMenuWidget(button, true);
    EnableMenuControl(button, false);
  }
  ShowGameTypeSettings(0);
  for (bool& marked : pages.Marked) {
    marked = false;
  }
  ShowMenuWidget(pages.Wait, true);
  ShowMenuWidget(pages.Go, true);
  if (pages.Cancel != nullptr) {
    pages.Cancel->SetPosition(kCancelLow.Left + Layout.Left, kCancelLow.Top + Layout.Top);
  }
  ShowMenuWidget(pages.Cancel, true);
  if (Game != nullptr) {
    const std::string description = ServerDescription(SelectedLevelCharacter(), "1");
    if (Game->StartServer(description.c_str(), PlayerName)) {
      SetGameServerName(description.c_str());
    }
  }
  SetPlayerSlotName(GetSlotPlayer(0), PlayerName);
  ShowSlots(true);
  UpdateGoButton();
}

// The joining page. Connect and delete are disabled until EnterServerChosen has a selection. The
// scan button stays held while TypedAddressMode is set. The client starts before any search. A
// fresh search runs only when no typed address or search is already under way, because
// SearchServers sets TypedAddressMode.
void YGMenuLevel::EnterServerList() {
  ShowMultiplayerHeader();
  EnableMenuBar(1, true);
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.ServersHead, true);
  ShowMenuWidget(pages.Scan, true);
  HoldMenuButton(pages.Scan, TypedAddressMode);
  ShowMenuWidget(pages.Client, true);
  HoldMenuButton(pages.Client, true);
  for (YGMenuPButton* button : {pages.Connect, pages.Delete}) {
    ShowMenuWidget(button, true);
    EnableMenuControl(button, false);
  }
  ShowMenuWidget(pages.Add, true);
  EnableMenuControl(pages.Add, true);
  ShowGameTypeWidgets(false);
  RestoreGameTypes();
  ShowServerList(true);
  if (Game != nullptr) {
    Game->StartClient(PlayerName);
  }
  if (!TypedAddressMode) {
    SearchServers();
  }
}

// Connect needs a selected server that is not a typed-in address still waiting for an answer.
// Delete needs a typed-in record. For example, a typed-in record with Seen false leaves connect
// disabled and delete enabled.
void YGMenuLevel::EnterServerChosen() {
  ShowMultiplayerHeader();
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.ServersHead, true);
  ShowMenuWidget(pages.Scan, true);
  HoldMenuButton(pages.Scan, TypedAddressMode);
  ShowMenuWidget(pages.Client, true);
  HoldMenuButton(pages.Client, true);
  ShowMenuWidget(pages.Add, true);
  EnableMenuControl(pages.Add, true);
  ShowServerList(true);
  const YGServerRecord* selected =
      pages.ServerList != nullptr ? pages.ServerList->GetSelectedServer() : nullptr;
  ShowMenuWidget(pages.Connect, true);
  EnableMenuControl(pages.Connect, selected != nullptr && !(selected->TypedIn && !selected->Seen));
  ShowMenuWidget(pages.Delete, true);
  EnableMenuControl(pages.Delete, selected != nullptr && selected->TypedIn);
  ShowGameTypeWidgets(false);
  RestoreGameTypes();
}

// Enters the client lobby with read-only settings. Slots 1 and up are emptied, and slot 0 shows
// the local name until the server sends names. The slots are shown with input disabled before
// joining. The cancel button moves to kCancelLobby.
void YGMenuLevel::EnterClientLobby() {
  ShowMultiplayerHeader();
  tMultiplayerWidgets& pages = Multiplayer;
  ShowGameTypeSettings(0);
  ResetPlayerSlots();
  for (bool& marked : pages.Marked) {
    marked = false;
  }
  SetPlayerSlotName(GetSlotPlayer(0), PlayerName);
  ShowSlots(false);
  JoinSelectedServer();
  ShowMenuWidget(pages.Connected, true);
  if (pages.Cancel != nullptr) {
    pages.Cancel->SetPosition(kCancelLobby.Left + Layout.Left, kCancelLobby.Top + Layout.Top);
  }
  ShowMenuWidget(pages.Cancel, true);
}

// Shows the kicked message when Kicked is set, otherwise the server-gone message. Kicked is then
// cleared, so the next lost connection shows the server-gone message.
void YGMenuLevel::EnterConnectionEnded() {
  ShowMultiplayerHeader();
  ShowMenuWidget(Kicked ? Multiplayer.Kicked : Multiplayer.ServerGone, true);
  ShowMenuWidget(Multiplayer.OK, true);
  EnableMenuControl(Multiplayer.OK, true);
  Kicked = false;
}

// Destroys any running search command before the address page opens. The field is cleared and
// focused so typing goes straight into it.
void YGMenuLevel::EnterAddressPage() {
  ShowMultiplayerHeader();
  if (Game != nullptr && Game->SearchCommand != nullptr) {
    DestroyObject(Game->SearchCommand);
    Game->SearchCommand = nullptr;
  }
  tMultiplayerWidgets& pages = Multiplayer;
  ShowMenuWidget(pages.AddressLabel, true);
  ShowMenuWidget(pages.AddressText, true);
  if (pages.AddressField != nullptr) {
    pages.AddressField->ClearPage();
    ShowMenuWidget(pages.AddressField, true);
    pages.AddressField->Focus();
  }
  ShowMenuWidget(pages.AddressOK, true);
  EnableMenuControl(pages.AddressOK, true);
  if (pages.Cancel != nullptr) {
    pages.Cancel->SetPosition(kCancelLow.Left + Layout.Left, kCancelLow.Top + Layout.Top);
  }
  ShowMenuWidget(pages.Cancel, true);
}

// Unlike EnterConnectionEnded, this shows no header and leaves OK disabled.
void YGMenuLevel::EnterServerGone() {
  ShowMenuWidget(Multiplayer.ServerGone, true);
  ShowMenuWidget(Multiplayer.OK, true);
  EnableMenuControl(Multiplayer.OK, false);
}

// ---- The game types ----

void YGMenuLevel::RestoreGameTypes() {
  GameTypes.Restore();
}

// An invalid GameType falls back to 0 before ForceTypeRules runs. If the title graphic is not
// found, the picture keeps its old background. ClearPage and Changed make it redraw either way. A
// nonzero mode makes the controls editable.
void YGMenuLevel::ShowGameTypeSettings(int32_t mode) {
  if (!YGGameTypeTable::IsType(GameType)) {
    GameType = 0;
  }
  GameTypes.ForceTypeRules(GameType);
  if (LumoPage* picture = Multiplayer.TypePicture) {
    if (LumoGraphicNode* graphic =
            GraphicList ? GraphicList->FindGraphic(GameTypes[GameType].Title) : nullptr) {
      picture->SetBackground(graphic);
    }
    picture->ClearPage();
    picture->LumoSprite::Changed = true;
  }
  ShowSettingControls(mode != 0);
}

// Fills every settings row from the current type: label graphic, value and switch state. Arrows
// and fields follow editable.
void YGMenuLevel::ShowSettingControls(bool editable) {
  tMultiplayerWidgets& pages = Multiplayer;
  ShowGameTypeWidgets(true);
  EnableMenuControl(pages.TypeLeft, editable);
  EnableMenuControl(pages.TypeRight, editable);
  for (int32_t setting = 0; setting < YGGameTypeTable::kSettingCount; ++setting) {
    const tGameSetting& entry = GameTypes[GameType].Settings[static_cast<size_t>(setting)];
    if (LumoPage* label = pages.SettingLabels[setting]) {
      if (LumoGraphicNode* graphic =
              GraphicList ? GraphicList->FindGraphic(entry.Label) : nullptr) {
        label->SetBackground(graphic);
      }
      label->ClearPage();
    }
    if (YGMenuEdit* field = pages.SettingFields[setting]) {
      field->SetInteger(entry.Value);
      EnableMenuControl(field, editable);
    }
    EnableMenuControl(pages.SettingDown[setting], editable);
    EnableMenuControl(pages.SettingUp[setting], editable);
    // Type 0 keeps its switches off: their buttons are released and idle.
    HoldMenuButton(pages.SettingSwitches[setting], entry.HasSwitch && entry.SwitchOn);
    EnableMenuControl(pages.SettingSwitches[setting], editable && entry.HasSwitch && GameType != 0);
  }
}

// Encodes the current type's settings into the GameTypeSettings member and returns it. Each call
// overwrites that same buffer. GetGameTypeSettingsSize gives its size.
const uint8_t* YGMenuLevel::GetGameTypeSettings() const {
  GameTypes.Encode(GameType, GameTypeSettings);
  return GameTypeSettings;
}

uint32_t YGMenuLevel::GetGameTypeSettingsSize() const {
  return kGameTypeSettingsSize;
}

// A block that fails to decode changes nothing. A decoded block is shown read-only (mode 0).
void YGMenuLevel::SetGameTypeSettings(const uint8_t* block, uint32_t size) {
  if (GameTypes.Decode(GameType, block, size)) {
    ShowGameTypeSettings(0);
  }
}

// Clamps rather than wraps: stepping -1 from type 0 stays at 0, and stepping past the last type
// stays at kTypeCount - 1. The settings are then shown as editable.
void YGMenuLevel::StepGameType(int32_t step) {
  GameType = std::clamp(GameType + step, 0, YGGameTypeTable::kTypeCount - 1);
  ShowGameTypeSettings(1);
}

// A delta of 0 toggles the switch and redraws only when ToggleSwitch reports a change. Otherwise
// the base is the stored value, or the field's typed number if it has text. The sum is an int64_t,
// so it cannot overflow before SetValue. Example: stored 10, field showing 25, delta +1 gives
// SetValue(26), and the field shows whatever SetValue returns.
void YGMenuLevel::ChangeSetting(int32_t setting, int32_t delta) {
  if (!YGGameTypeTable::IsSetting(setting) || !YGGameTypeTable::IsType(GameType)) {
    return;
  }
  if (delta == 0) {
    if (GameTypes.ToggleSwitch(GameType, setting)) {
      ShowGameTypeSettings(1);
    }
    return;
  }
  int64_t current = GameTypes[GameType].Settings[static_cast<size_t>(setting)].Value;
  if (YGMenuEdit* field = Multiplayer.SettingFields[setting];
      field != nullptr && field->TextLength() > 0) {
    current = field->GetInteger();
  }
  const int32_t value = GameTypes.SetValue(GameType, setting, current + delta);
  if (YGMenuEdit* field = Multiplayer.SettingFields[setting]) {
    field->SetInteger(value);
  }
}

// Any other value goes through SetValue, and the field shows the value SetValue returns. A value
// of -1 therefore can never be stored through this method.
void YGMenuLevel::SetSettingValue(int32_t setting, int32_t value) {
  if (!YGGameTypeTable::IsSetting(setting) || !YGGameTypeTable::IsType(GameType)) {
    return;
  }
  // Escape leaves the stored value as it was: the field shows it again.
  const int32_t shown = value == -1
                            ? GameTypes[GameType].Settings[static_cast<size_t>(setting)].Value
                            : GameTypes.SetValue(GameType, setting, value);
  if (YGMenuEdit* field = Multiplayer.SettingFields[setting]) {
    field->SetInteger(shown);
  }
}

// ---- The lobby ----

void YGMenuLevel::ResetPlayerSlots() {
  // Slot 0 is kept, since it holds the local player's name, which callers set afterwards. Slots 1
  // and up lose their name, mark and light.
  for (int32_t slot = 1; slot < kSlotCount; ++slot) {
    SlotNames[slot][0] = '\0';
    Multiplayer.Marked[slot] = false;
    if (YGMenuPlayerName* page = Multiplayer.Slots[slot]) {
      page->SetLit(false);
      page->ShowText("");
    }
  }
  UpdateGoButton();
}

void YGMenuLevel::SetPlayerSlotName(int32_t player, const char* name) {
  // A player whose PlayerSlotIndex is negative is written to slot 0. snprintf cuts a long name to
  // the buffer and always ends it, and a null name becomes empty.
  const int32_t slot = std::max(PlayerSlotIndex(player), 0);
  std::snprintf(SlotNames[slot], sizeof SlotNames[slot], "%s", name != nullptr ? name : "");
  if (YGMenuPlayerName* page = Multiplayer.Slots[slot]) {
    page->ShowText(SlotNames[slot]);
  }
  UpdateGoButton();
}

const char* YGMenuLevel::GetPlayerSlotName(int32_t player) const {
  // Uses the same mapping as SetPlayerSlotName, so a negative index reads slot 0.
  return SlotNames[std::max(PlayerSlotIndex(player), 0)];
}

// Counts every non-empty name, wherever it stands. Names in slots 0, 1 and 3 give 3.
int32_t YGMenuLevel::CountOccupiedSlots() const {
  int32_t occupied = 0;
  for (const char* name : SlotNames) {
    occupied += name[0] != '\0' ? 1 : 0;
  }
  return occupied;
}

// True only when slots 0 to n-1 are filled and the rest are empty. For names in slots 0, 1 and 3,
// occupied is 3 and slot 2 is empty although 2 < 3, so the result is false. An empty lobby is also
// false.
bool YGMenuLevel::SlotsContiguous() const {
  const int32_t occupied = CountOccupiedSlots();
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if ((SlotNames[slot][0] != '\0') != (slot < occupied)) {
      return false;
    }
  }
  return occupied > 0;
}

// The logic seats the players of slots 0 .. n-1: with a gap (a client of
// slot 1 gone, one of slot 2 still there) a player would play nobody, so
// the game cannot start until the slots close up again.
void YGMenuLevel::UpdateGoButton() {
  EnableMenuControl(Multiplayer.Go, SlotsContiguous());
}

char YGMenuLevel::SelectedLevelCharacter() const {
  // A level character of '0' would hide the server from every list: the
  // levels count from 1 there.
  const int32_t number = FileListCell != nullptr ? FileListCell->GetSelectedNumber() : 0;
  // A null file list counts as number 0. Number 0 gives '1', and 40, the highest after the clamp,
  // gives '0' + 41.
  return static_cast<char>('0' + std::clamp(number, 0, 40) + 1);
}

std::string YGMenuLevel::ServerDescription(char levelCharacter, const char* last) const {
  // Without a file list or a third text, the title is empty.
  const char* title = FileListCell != nullptr ? FileListCell->GetSelectedThirdText() : nullptr;
  return FormatServerInfo(levelCharacter, title != nullptr ? title : "", GameType, last);
}

// Sends every slot's name, empty ones included, so the clients clear slots that have emptied. The
// occupied count is written as one character, '0' plus the count: three players give "3".
void YGMenuLevel::PublishServerInfo() {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    SendSlotName(GetSlotPlayer(slot), SlotNames[slot]);
  }
  const char count[2] = {static_cast<char>('0' + CountOccupiedSlots()), '\0'};
  SetGameServerName(ServerDescription(SelectedLevelCharacter(), count).c_str());
  UpdateGoButton();
}

// Opens page 18 only when a level row is selected.
void YGMenuLevel::StartServing() {
  if (FileListCell == nullptr || FileListCell->GetSelectedRow() == nullptr) {
    return;
  }
  ShowPage(18);
}

void YGMenuLevel::AddComputerPlayer() {
  if (Game == nullptr) {
    return;
  }
  // TakeFreeSlot returning 0 means no free slot, and nothing is added.
  const int32_t player = Game->TakeFreeSlot(nullptr);
  if (player == 0) {
    return;
  }
  SetPlayerSlotName(player, kBotName);
  SendSlotName(player, kBotName);
}

// Every slot's Clicked flag is cleared, and the last clicked slot wins. Only that slot stays
// marked and lit. A click on slot 0 alone changes no mark.
void YGMenuLevel::UpdateKickMarks() {
  tMultiplayerWidgets& pages = Multiplayer;
  int32_t clicked = -1;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (pages.Slots[slot] != nullptr && pages.Slots[slot]->Clicked) {
      clicked = slot;
      pages.Slots[slot]->Clicked = false;
    }
  }
  // The server's own slot cannot be kicked.
  if (clicked < 1) {
    return;
  }
  for (int32_t slot = 1; slot < kSlotCount; ++slot) {
    pages.Marked[slot] = slot == clicked;
    if (pages.Slots[slot] != nullptr) {
      pages.Slots[slot]->SetLit(pages.Marked[slot]);
    }
  }
  ShowMenuWidget(pages.Kick, true);
  EnableMenuControl(pages.Kick, true);
}

// Without a game object the player comes from GetSlotPlayer. Each kicked slot is cleared locally,
// and its empty name is sent so the clients clear it too. A running server then republishes its
// name and count.
void YGMenuLevel::KickMarkedPlayers() {
  tMultiplayerWidgets& pages = Multiplayer;
  for (int32_t slot = 1; slot < kSlotCount; ++slot) {
    if (!pages.Marked[slot]) {
      continue;
    }
    const int32_t player = Game != nullptr ? Game->KickClient(slot) : GetSlotPlayer(slot);
    SlotNames[slot][0] = '\0';
    pages.Marked[slot] = false;
    if (pages.Slots[slot] != nullptr) {
      pages.Slots[slot]->SetLit(false);
      pages.Slots[slot]->ShowText("");
    }
    SendSlotName(player, "");
  }
  EnableMenuControl(pages.Kick, false);
  if (Game != nullptr && Game->Server) {
    PublishServerInfo();
  }
}

// Copies the selected level's name and path into the game's buffers, cutting them to size.
// SavedGame is emptied so the game starts from the level file. Fails with no game or no path.
bool YGMenuLevel::GiveServedLevelToGame() {
  const char* path = GetSelectedPath();
  const char* name = GetSelectedFileName();
  if (Game == nullptr || path == nullptr || path[0] == '\0') {
    DebugPrint("(INT) No level selected, the multiplayer game is not started\n");
    return false;
  }
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", name != nullptr ? name : "");
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", path);
  Game->SavedGame[0] = '\0';
  return true;
}

// Builds the logic's input: the type's settings, then one (x / 20, y / 10) pair per seated slot
// from 0 to occupied - 1. Without a LevelLoader both stay -1, and integer division makes them 0. A
// start at (130, 75) becomes (6, 7). A cup contest adds player 3's pair last.
void YGMenuLevel::SetupMultiPlayerLogic() {
  if (Game == nullptr || Game->SinglePlayer) {
    return;
  }
  const int32_t occupied = CountOccupiedSlots();
  tCollection<int32_t> settings;
  for (const int32_t value : GameTypes.LogicSettings(GameType)) {
    settings.Append(value);
  }
  const auto appendStart = [](tCollection<int32_t>& positions, int32_t player) {
    int32_t x = -1;
    int32_t y = -1;
    if (LevelLoader != nullptr) {
      LevelLoader->GetStartPosition(player, x, y);
    }
    positions.Append(x / 20);
    positions.Append(y / 10);
  };
  tCollection<int32_t> positions;
  for (int32_t slot = 0; slot < occupied && slot < kSlotCount; ++slot) {
    appendStart(positions, GetSlotPlayer(slot));
  }
  const int32_t contest = GameTypes[GameType].Contest;
  if (contest == kCupContest) {
    appendStart(positions, kCupPlayer);
  }
  LogicSetupMultiPlayerGame(contest, occupied, &settings, &positions);
}

// ---- Joining ----

void YGMenuLevel::CancelMultiplayerPage() {
  // Page 18 stops the server and goes to page 16. Page 21 stops the client and page 23 does not,
  // but both clear TypedAddressMode and go to page 19. Any other page is ignored.
  switch (CurrentPage) {
    case 18:
      if (Game != nullptr) {
        Game->StopServer();
      }
      ShowPage(16);
      break;
    case 21:
      if (Game != nullptr) {
        Game->StopClient();
      }
      TypedAddressMode = false;
      ShowPage(19);
      break;
    case 23:
      TypedAddressMode = false;
      ShowPage(19);
      break;
    default:
      break;
  }
}

// Found servers are dropped and typed-in ones kept. Clearing PendingTypedServer makes new answers
// count as found rather than typed. Each typed-in record is marked unseen and queried again before
// the network scan. TypedAddressMode stays set, and scan stays held, until RefreshServerList ends
// the search.
void YGMenuLevel::SearchServers() {
  PruneServerList();
  PendingTypedServer = false;
  TypedAddressMode = true;
  ShowMenuWidget(Multiplayer.Scan, true);
  HoldMenuButton(Multiplayer.Scan, true);
  for (const std::unique_ptr<YGServerRecord>& record : ServerList) {
    if (record->TypedIn) {
      record->Seen = false;
      QueryServer(record->Address);
    }
  }
  if (Game != nullptr) {
    Game->ScanForServers();
  }
}

// The list's rows are removed before the records they show are freed.
void YGMenuLevel::PruneServerList() {
  if (Multiplayer.ServerList != nullptr) {
    Multiplayer.ServerList->RemoveRows();
  }
  std::erase_if(ServerList,
                [](const std::unique_ptr<YGServerRecord>& record) { return !record->TypedIn; });
}

// The game object passes the answer as void*. Only typed-in records are matched by address. A
// match is overwritten but stays typed-in and becomes seen. Any other answer is appended, with
// TypedIn and Seen both taken from PendingTypedServer.
void YGMenuLevel::UpdateServerRecord(void* record) {
  const auto* found = static_cast<const ycServerRecord*>(record);
  if (found == nullptr) {
    return;
  }
  YGServerRecord copy = YGServerRecord::Found(*found);
  for (std::unique_ptr<YGServerRecord>& known : ServerList) {
    if (known->TypedIn && std::strncmp(known->Address, copy.Address, sizeof copy.Address) == 0) {
      *known = copy;
      known->TypedIn = true;
      known->Seen = true;
      return;
    }
  }
  copy.TypedIn = PendingTypedServer;
  copy.Seen = PendingTypedServer;
  ServerList.push_back(std::make_unique<YGServerRecord>(copy));
}

// False only hides the list. True refills it from ServerList, shows it again and ends the search
// by releasing scan.
void YGMenuLevel::RefreshServerList(bool refresh) {
  tMultiplayerWidgets& pages = Multiplayer;
  ShowServerList(false);
  if (!refresh) {
    return;
  }
  if (pages.ServerList != nullptr) {
    pages.ServerList->Fill(ServerList);
  }
  ShowServerList(true);
  HoldMenuButton(pages.Scan, false);
  TypedAddressMode = false;
}

// Only typed-in records can be deleted, and any running search command is destroyed first. The
// address is copied because selected points into a record that erase_if frees. Delete and connect
// end disabled, since the list no longer has a selection.
void YGMenuLevel::DeleteSelectedServer() {
  tMultiplayerWidgets& pages = Multiplayer;
  const YGServerRecord* selected =
      pages.ServerList != nullptr ? pages.ServerList->GetSelectedServer() : nullptr;
  if (selected == nullptr || !selected->TypedIn) {
    return;
  }
  if (Game != nullptr && Game->SearchCommand != nullptr) {
    DestroyObject(Game->SearchCommand);
    Game->SearchCommand = nullptr;
  }
  const std::string address = selected->Address;
  pages.ServerList->RemoveRows();
  std::erase_if(ServerList, [&](const std::unique_ptr<YGServerRecord>& record) {
    return address == record->Address;
  });
  ShowServerList(true);
  pages.ServerList->Fill(ServerList);
  ShowMenuWidget(pages.Scan, true);
  HoldMenuButton(pages.Scan, false);
  TypedAddressMode = false;
  for (YGMenuPButton* button : {pages.Delete, pages.Connect}) {
    ShowMenuWidget(button, true);
    EnableMenuControl(button, false);
  }
}

// Opens page 21 only when a server is selected.
void YGMenuLevel::ConnectSelectedServer() {
  if (Multiplayer.ServerList != nullptr && Multiplayer.ServerList->GetSelectedServer() != nullptr) {
    ShowPage(21);
  }
}

// JoinRecord fills a network record from the selection and fails for a server that never answered.
// JoinServer gets that local record.
void YGMenuLevel::JoinSelectedServer() {
  YGServerRecord* selected =
      Multiplayer.ServerList != nullptr ? Multiplayer.ServerList->GetSelectedServer() : nullptr;
  if (selected == nullptr || Game == nullptr) {
    return;
  }
  ycServerRecord record;
  if (!selected->JoinRecord(record)) {
    DebugPrint("(INT) Server %s never answered, it cannot be joined\n", selected->Address);
    return;
  }
  // A client that stopped before (every visit of the server list stops
  // one) is leaving no longer: the end of this connection is a lost server.
  Game->Leaving = false;
  JoinServer(&record);
}

// Page 20 opens even when TakeTypedAddress rejects the text.
void YGMenuLevel::AcceptTypedAddress() {
  const char* text =
      Multiplayer.AddressField != nullptr ? Multiplayer.AddressField->Text.data() : "";
  TakeTypedAddress(text);
  ShowPage(20);
}

// The text must parse into four numbers. A new address is inserted at the front of the list. An
// address already listed as a found server stays as it is. Its answer is then appended as a
// typed-in record, because PendingTypedServer is set and only typed-in records match.
bool YGMenuLevel::TakeTypedAddress(const char* text) {
  uint8_t numbers[4] = {};
  if (!YGServerRecord::ParseAddress(text, numbers)) {
    DebugPrint("(INT) \"%s\" is no network address, no server is added\n",
               text != nullptr ? text : "");
    return false;
  }
  const YGServerRecord typed = YGServerRecord::TypedInAddress(numbers);
  TypedAddressMode = true;
  PendingTypedServer = true;
  ShowMenuWidget(Multiplayer.Scan, true);
  HoldMenuButton(Multiplayer.Scan, true);
  const bool known = std::any_of(ServerList.begin(), ServerList.end(),
                                 [&](const std::unique_ptr<YGServerRecord>& record) {
                                   return std::strcmp(record->Address, typed.Address) == 0;
                                 });
  if (!known) {
    ServerList.insert(ServerList.begin(), std::make_unique<YGServerRecord>(typed));
  }
  if (Game != nullptr) {
    Game->FindServer(typed.Address);
  }
  // Until the server answers the list shows the address alone.
  if (Multiplayer.ServerList != nullptr) {
    Multiplayer.ServerList->Fill(ServerList);
  }
  return true;
}

// ---- Per frame ----

void YGMenuLevel::CheckConnectionState() {
  // The state is read and reset at once, so each change is handled once. A lost server leaves the
  // game, stops the client and opens page 22.
  const int32_t state = ConnectionState;
  ConnectionState = ConnectionNone;
  if (state == ConnectionLeft) {
    // A ConnectionLeft state ends typed address mode.
    TypedAddressMode = false;
  } else if (state == ConnectionServerLost) {
    InGame = false;
    LeaveGame();
    if (Game != nullptr) {
      Game->StopClient();
    }
    ShowPage(22);
  }
}

void YGMenuLevel::LaunchServedGame() {
  // The go button is disabled while the slots have a gap; a request that
  // comes all the same is refused.
  if (!SlotsContiguous()) {
    DebugPrint("(INT) The lobby's slots are not slots 0 to %d, the game is not started\n",
               CountOccupiedSlots() - 1);
    return;
  }
  // Before the game starts, the server name is rewritten with ' ' as the level character and "0"
  // as the last field.
  SetGameServerName(ServerDescription(' ', "0").c_str());
  PauseMenuSound(3);
  ShowBlackScreen();
  // The black screen and paused sound come first, so a missing level returns with both still in
  // place.
  if (!GiveServedLevelToGame()) {
    return;
  }
  Game->LaunchMultiPlayerGame();
}
