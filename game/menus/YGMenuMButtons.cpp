/*
 * Each button's OnExecute first runs the press button's own execute, then, if a menu level exists,
 * calls one of its operations: show a page, step the game type, scan, delete, connect, add a
 * computer player, kick, serve or run a level action. The client, server and scan buttons act only
 * when they are not held. The skirmish button runs only the base execute. All of them go through
 * the shared MenuLevel pointer and keep no state of their own.
 */
#include "game/menus/YGMenuMButtons.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuMClientButton::GetClassName() const {
  return "YGMenuMClientButton";
}

void YGMenuMClientButton::OnExecute() {
  // The base runs before the null check, so the press button's own handling happens even when
  // there is no menu level to act on.
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  // A held button stands for the page already shown, so pressing it again does not leave or reload
  // that page.
  if (!Held) {
    // The typed-address flag is cleared before page 19 shows, the same pair of steps the OK button
    // takes.
    MenuLevel->TypedAddressMode = false;
    MenuLevel->ShowPage(19);
  }
}

const char* YGMenuMServerButton::GetClassName() const {
  return "YGMenuMServerButton";
}

void YGMenuMServerButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  if (!Held) {
    // Page 16 shows only from a button that is not held; pressing a held one does nothing beyond
    // the base execute.
    MenuLevel->ShowPage(16);
  }
}

const char* YGMenuMSkirmishButton::GetClassName() const {
  return "YGMenuMSkirmishButton";
}

void YGMenuMSkirmishButton::OnExecute() {
  // Only the base execute runs; no menu level operation is called.
  YGMenuPButton::OnExecute();
}

const char* YGMenuMCancelButton::GetClassName() const {
  return "YGMenuMCancelButton";
}

void YGMenuMCancelButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->CancelMultiplayerPage();
}

const char* YGMenuMGTLeftButton::GetClassName() const {
  return "YGMenuMGTLeftButton";
}

void YGMenuMGTLeftButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  // A step of -1, with the opposite sign from the right-hand button.
  MenuLevel->StepGameType(-1);
}

const char* YGMenuMGTRightButton::GetClassName() const {
  return "YGMenuMGTRightButton";
}

void YGMenuMGTRightButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->StepGameType(1);
}

const char* YGMenuMScanButton::GetClassName() const {
  return "YGMenuMScanButton";
}

void YGMenuMScanButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  if (!Held) {
    // Gated by Held, as the client and server buttons are; the add, delete and connect buttons
    // below act whether held or not.
    MenuLevel->SearchServers();
  }
}

const char* YGMenuMAddButton::GetClassName() const {
  return "YGMenuMAddButton";
}

void YGMenuMAddButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  // Page 23 shows unconditionally, with no Held check and no change to the typed-address flag.
  MenuLevel->ShowPage(23);
}

const char* YGMenuMDelButton::GetClassName() const {
  return "YGMenuMDelButton";
}

void YGMenuMDelButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->DeleteSelectedServer();
}

const char* YGMenuMConnectButton::GetClassName() const {
  return "YGMenuMConnectButton";
}

void YGMenuMConnectButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ConnectSelectedServer();
}

const char* YGMenuMOKButton::GetClassName() const {
  return "YGMenuMOKButton";
}

void YGMenuMOKButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->TypedAddressMode = false;
  // The same steps as an unheld client button, but here Held is not checked.
  MenuLevel->ShowPage(19);
}

const char* YGMenuMSOKButton::GetClassName() const {
  return "YGMenuMSOKButton";
}

void YGMenuMSOKButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->AcceptTypedAddress();
}

const char* YGMenuMBotButton::GetClassName() const {
  return "YGMenuMBotButton";
}

void YGMenuMBotButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->AddComputerPlayer();
}

const char* YGMenuMKickButton::GetClassName() const {
  return "YGMenuMKickButton";
}

void YGMenuMKickButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->KickMarkedPlayers();
}

const char* YGMenuMStartButton::GetClassName() const {
  return "YGMenuMStartButton";
}

void YGMenuMStartButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->StartServing();
}

const char* YGMenuMGOButton::GetClassName() const {
  return "YGMenuMGOButton";
}

void YGMenuMGOButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  // Level action 4 is passed as it stands.
  MenuLevel->RunLevelAction(4);
}
