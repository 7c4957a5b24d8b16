// The menu level's identity page (page 11): the profiles, the player's and
// the team's names, the shirt and team badges and the menu colours; and
// the side colours that the shirt gives a single-player game.

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "game/PlayerColourTable.h"
#include "game/YGGame.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGIconPage.h"
#include "game/menus/YGIdentityTables.h"
#include "game/menus/YGMenuIDColorButton.h"
#include "game/menus/YGMenuIDConfirmButton.h"
#include "game/menus/YGMenuIDCreateButton.h"
#include "game/menus/YGMenuIDEdit.h"
#include "game/menus/YGMenuIDIconButton.h"
#include "game/menus/YGMenuIDRemoveButton.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace {

// Where the page's widgets lie (before the layout offset).
constexpr int32_t kCreateLeft = 274;
constexpr int32_t kCreateTop = 62;
constexpr int32_t kRemoveLeft = 504;
constexpr int32_t kRemoveTop = 62;
constexpr int32_t kFieldLeft = 327;
constexpr int32_t kPlayerFieldTop = 185;
constexpr int32_t kTeamFieldTop = 207;
constexpr int32_t kFieldWidth = 210;
constexpr int32_t kFieldHeight = 13;
constexpr int32_t kMainColourLeft = 295;
constexpr int32_t kMenuColourLeft = 556;
constexpr int32_t kColourUpTop = 243;
constexpr int32_t kColourDownTop = 259;
constexpr int32_t kShirtLeftLeft = 342;
constexpr int32_t kShirtRightLeft = 402;
constexpr int32_t kTeamLeftLeft = 446;
constexpr int32_t kTeamRightLeft = 506;
constexpr int32_t kBadgeButtonTop = 335;
constexpr int32_t kShirtPageLeft = 330;
constexpr int32_t kTeamPageLeft = 432;
constexpr int32_t kBadgePageTop = 232;
constexpr int32_t kConfirmLeft = 328;
constexpr int32_t kConfirmTop = 365;

constexpr int32_t kHighestTeamProbed = 99;
constexpr const char* kLogosFolderName = "Logos";
constexpr const char* kNoTeamPicture = "dteam";

// The colour arrows: main up and down, menu up and down (colour selector
// 0..3), with the scroll bars' arrow faces.
struct tArrowRecord {
  int32_t Left;
  int32_t Top;
  int32_t Step;
  const char* Face;
  const char* Mask;
};
constexpr tArrowRecord kColourArrows[4] = {
    {kMainColourLeft, kColourUpTop, -1, "mnmbtscrupC", "mnmbtscrup"},
    {kMainColourLeft, kColourDownTop, 1, "mnmbtscrdoC", "mnmbtscrdo"},
    {kMenuColourLeft, kColourUpTop, -1, "mnmbtscrupC", "mnmbtscrup"},
    {kMenuColourLeft, kColourDownTop, 1, "mnmbtscrdoC", "mnmbtscrdo"},
};
// The badge arrows: shirt left and right, team left and right (selector
// 0..3).
constexpr tArrowRecord kBadgeArrows[4] = {
    {kShirtLeftLeft, kBadgeButtonTop, -1, "mnbscrl", nullptr},
    {kShirtRightLeft, kBadgeButtonTop, 1, "mnbscrr", nullptr},
    {kTeamLeftLeft, kBadgeButtonTop, -1, "mnbscrl", nullptr},
    {kTeamRightLeft, kBadgeButtonTop, 1, "mnbscrr", nullptr},
};
enum tBadgeArrow : int32_t { ShirtLeft = 0, ShirtRight, TeamLeft, TeamRight };

// A page button on its face (and mask or caption), cut from the page's
// header, clicking with entry 12 and no hover sound; hidden.
void DefineButton(YGMenuPButton* button, int32_t left, int32_t top, const char* face, const char* mask,
                  LumoGraphicNode* header, bool disabledFace) {
  button->ClickSound = kMenuClickSound;
  button->HoverSound = 0;
  button->SetPosition(left, top);
  button->LumoButton::Define(left, top, true, face, nullptr, nullptr, nullptr, nullptr, nullptr);
  button->Define(face, mask, header, disabledFace);
  button->PreventAnimation();
}

// While alive, the run-time's graphic folder is the logos folder (the
// start-up folder's "Logos"); the folder it was is put back on every path.
// Without a graphic folder to go back to nothing is switched.
class LogosFolder {
 public:
  LogosFolder() {
    char program[kMaxPathSize] = "";
    if (!GetFolderName(FolderGraphic, Saved) || !GetFolderName(FolderProgram, program) ||
        !AppendToPath(program, kLogosFolderName, Path)) {
      DebugPrint("(INT) The logos folder cannot be used: no team badges\n");
      return;
    }
    Switched = SetFolderName(FolderGraphic, Path);
    if (!Switched) {
      DebugPrint("(INT) The graphic folder cannot be switched to %s\n", Path);
    }
  }
  ~LogosFolder() {
    if (Switched) {
      SetFolderName(FolderGraphic, Saved);
    }
  }
  LogosFolder(const LogosFolder&) = delete;
  LogosFolder& operator=(const LogosFolder&) = delete;

  bool Switched = false;
  char Path[kMaxPathSize] = "";

 private:
  char Saved[kMaxPathSize] = "";
};

std::string FieldText(const YGMenuIDEdit* field) { return field != nullptr ? std::string(field->Text.data()) : ""; }

}  // namespace

// ---- Building ----

void YGMenuLevel::BuildIdentityPage() {
  const int32_t left = Layout.Left;
  const int32_t top = Layout.Top;
  // The page's buttons lie on its header: their faces and captions are cut
  // from it, so they show on the page's plate.
  LumoGraphicNode* header = HeaderGraphic(HeaderIdentity);
  Identity.Create = new YGMenuIDCreateButton;
  RootCell->Append(Identity.Create);
  DefineButton(Identity.Create, kCreateLeft + left, kCreateTop + top, "mnidcre", "mnidcreC", header, false);
  Identity.Remove = new YGMenuIDRemoveButton;
  RootCell->Append(Identity.Remove);
  DefineButton(Identity.Remove, kRemoveLeft + left, kRemoveTop + top, "mnidrem", "mnidremC", header, true);

  YGMenuIDEdit** fields[2] = {&Identity.PlayerField, &Identity.TeamField};
  const int32_t fieldTops[2] = {kPlayerFieldTop, kTeamFieldTop};
  for (int32_t index = 0; index < 2; ++index) {
    auto* field = new YGMenuIDEdit;
    RootCell->Append(field);
    field->Build(kFieldLeft + left, fieldTops[index] + top, kFieldWidth, kFieldHeight, 0,
                 YGMenuIDEdit::kNameLength);
    *fields[index] = field;
  }
  Identity.PlayerField->DefaultName = YGProfileList::kDefaultPlayerName;

  for (int32_t index = 0; index < 4; ++index) {
    const tArrowRecord& record = kColourArrows[index];
    auto* button = new YGMenuIDColorButton;
    RootCell->Append(button);
    DefineButton(button, record.Left + left, record.Top + top, record.Face, record.Mask, header, false);
    // An arrow this small shows its face at rest too: its head in the menu
    // colour on its own box, whatever the plate's colour under it.
    button->NormalShowsFace = true;
    button->Setting = index;
    button->Step = record.Step;
    Identity.Colours[index] = button;
  }
  for (int32_t index = 0; index < 4; ++index) {
    const tArrowRecord& record = kBadgeArrows[index];
    auto* button = new YGMenuIDIconButton;
    RootCell->Append(button);
    DefineButton(button, record.Left + left, record.Top + top, record.Face, record.Mask, header, true);
    button->Setting = index;
    button->Step = record.Step;
    Identity.Badges[index] = button;
  }
  Identity.Confirm = new YGMenuIDConfirmButton;
  RootCell->Append(Identity.Confirm);
  DefineButton(Identity.Confirm, kConfirmLeft + left, kConfirmTop + top, "mnidbtconf", "mnidbtconfC", header, true);
  Identity.Confirm->Disable();

  // The badges of the profile loaded, hidden: the team's is the player's
  // own picture from the start.
  ShowBadges(ShirtIndex, TeamIndex, false);
  ShowMenuWidget(Identity.ShirtPage, false);
  ShowMenuWidget(Identity.TeamPage, false);
}

// ---- The page ----

void YGMenuLevel::EnterIdentity() {
  ShowIdentity();
  EnableMenuBar(1, false);
}

void YGMenuLevel::ShowIdentity() {
  IdentityOnScreen = true;
  ShowHeader(Headers[HeaderIdentity], "mnid");
  ShowForced(Headers[HeaderIdentity]);
  if (MenuBar[BarIdentify] != nullptr) {
    MenuBar[BarIdentify]->Hold();
  }
  ShowMenuWidget(Identity.Create, true);
  ShowMenuWidget(Identity.Remove, true);
  // The boxes first: making or selecting a profile in the list fills and
  // focuses them.
  ShowMenuWidget(Identity.PlayerField, true);
  ShowMenuWidget(Identity.TeamField, true);
  for (YGMenuIDColorButton* button : Identity.Colours) {
    ShowMenuWidget(button, true);
  }
  for (YGMenuIDIconButton* button : Identity.Badges) {
    ShowMenuWidget(button, true);
  }
  ShowMenuWidget(Identity.Confirm, true);
  ShowMenuWidget(ProfileList, true);
  EnableIdentityButtons();
}

void YGMenuLevel::HideIdentityPage() {
  IdentityOnScreen = false;
  ShowMenuWidget(Identity.Create, false);
  ShowMenuWidget(Identity.Remove, false);
  ShowMenuWidget(Identity.PlayerField, false);
  ShowMenuWidget(Identity.TeamField, false);
  for (YGMenuIDColorButton* button : Identity.Colours) {
    ShowMenuWidget(button, false);
  }
  for (YGMenuIDIconButton* button : Identity.Badges) {
    ShowMenuWidget(button, false);
  }
  ShowMenuWidget(Identity.Confirm, false);
  ShowMenuWidget(Identity.ShirtPage, false);
  ShowMenuWidget(Identity.TeamPage, false);
  ShowMenuWidget(ProfileList, false);
}

void YGMenuLevel::EnableIdentityButtons() {
  const bool current = ProfileList != nullptr && ProfileList->IndexOfCurrent() >= 0;
  EnableMenuControl(Identity.Remove, current);
  EnableMenuControl(Identity.Confirm, current);
  if (current && Identity.Confirm != nullptr && IdentityOnScreen) {
    Identity.Confirm->ForceAnimation();
  }
  // A badge that cannot be shown is stepped past from the one asked for.
  const int32_t team = TeamIndex == -1 ? SteppedTeam : TeamIndex;
  EnableMenuControl(Identity.Badges[ShirtLeft], ShirtIndex >= 1);
  EnableMenuControl(Identity.Badges[ShirtRight], ShirtIndex < kShirtCount - 1);
  EnableMenuControl(Identity.Badges[TeamLeft], team >= 1);
  EnableMenuControl(Identity.Badges[TeamRight], team < TeamMaximum);
}

void YGMenuLevel::FocusNameField(bool team) {
  YGMenuIDEdit* field = team ? Identity.TeamField : Identity.PlayerField;
  if (field != nullptr && field->Animating) {
    field->Focus();
  }
}

bool YGMenuLevel::TypeIntoNameField(tInputEvent* event) {
  YGMenuIDEdit* field = Identity.PlayerField;
  if (event == nullptr || field == nullptr || !field->Animating || !field->Enabled ||
      !field->AcceptsCharacter(static_cast<uint8_t>(event->Code))) {
    return false;
  }
  FocusNameField(false);
  return field->Focused && field->KeyPress(event);
}

void YGMenuLevel::ShowProfileNames(const YGProfileData* profile) {
  if (Identity.PlayerField != nullptr) {
    Identity.PlayerField->SetText(profile != nullptr ? profile->PlayerName : nullptr);
  }
  if (Identity.TeamField != nullptr) {
    Identity.TeamField->SetText(profile != nullptr ? profile->TeamName : nullptr);
  }
}

void YGMenuLevel::ApplyNames() {
  if (ProfileList == nullptr) {
    return;
  }
  // Copies: applying the names may show the page, and the boxes, again.
  const std::string name = FieldText(Identity.PlayerField);
  const std::string team = FieldText(Identity.TeamField);
  ProfileList->RenameCurrent(name.c_str(), team.c_str());
}

// ---- Badges ----

int32_t YGMenuLevel::ProbeTeamMaximum() {
  if (TeamsProbed) {
    return TeamMaximum;
  }
  TeamsProbed = true;
  TeamMaximum = -1;
  LogosFolder logos;
  if (!logos.Switched) {
    return TeamMaximum;
  }
  // The first bitmap found counting down is the highest team.
  for (int32_t team = kHighestTeamProbed; team >= 0; --team) {
    char file[32] = "";
    std::snprintf(file, sizeof file, "Team%02d.bmp", static_cast<int>(team));
    char name[kMaxPathSize] = "";
    char found[kMaxPathSize] = "";
    if (AppendToPath(logos.Path, file, name) && ValidateFileName(-1, true, name, found)) {
      TeamMaximum = team;
      break;
    }
  }
  return TeamMaximum;
}

void YGMenuLevel::ShowBadges(int32_t shirt, int32_t team, bool rename) {
  ProbeTeamMaximum();
  shirt = std::clamp(shirt, 0, kShirtCount - 1);
  team = std::min(std::max(team, 0), TeamMaximum);
  SteppedTeam = team;
  const auto remake = [this](YGIconPage*& field, int32_t left, const char* name) {
    if (field != nullptr && Engine != nullptr) {
      YGIconPage* old = field;
      SetIdentityPage(field, nullptr);
      Engine->DisposeObject(old);
    }
    auto* page = new YGIconPage;
    RootCell->Append(page);
    page->DefineIcon(left + Layout.Left, kBadgePageTop + Layout.Top, name);
    SetIdentityPage(field, page);
  };
  char name[32] = "";
  std::snprintf(name, sizeof name, "mnshirt%02d", static_cast<int>(shirt));
  remake(Identity.ShirtPage, kShirtPageLeft, name);
  if (team != -1) {
    LogosFolder logos;
    std::snprintf(name, sizeof name, "team%02d", static_cast<int>(team));
    remake(Identity.TeamPage, kTeamPageLeft, logos.Switched ? name : nullptr);
    if (Identity.TeamPage == nullptr || !Identity.TeamPage->HasIconSize()) {
      team = -1;
    }
  }
  if (team == -1) {
    remake(Identity.TeamPage, kTeamPageLeft, kNoTeamPicture);
  }
  ShowMenuWidget(Identity.ShirtPage, true);
  ShowMenuWidget(Identity.TeamPage, true);
  SetOwnPicture(Identity.TeamPage != nullptr ? Identity.TeamPage->Graphic : nullptr);
  ShirtIndex = shirt;
  TeamIndex = team;

  // A new badge names the team after it; a profile shown keeps its name.
  if (team < kTeamNameCount && team != LastTeamIndex) {
    LastTeamIndex = team;
    YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
    if (rename) {
      if (Identity.TeamField != nullptr) {
        Identity.TeamField->SetText(nullptr);
      }
      if (profile != nullptr) {
        profile->SetTeamName(team >= 0 ? kTeamNames[team] : kNoBadgeTeamName);
      }
      ShowProfileNames(profile);
    }
  }
  EnableIdentityButtons();
}

void YGMenuLevel::StepBadge(int32_t selector, int32_t step) {
  int32_t shirt = ShirtIndex;
  int32_t team = TeamIndex;
  if (selector >= 2) {
    team = (team == -1 ? SteppedTeam : team) + step;
  } else {
    shirt += step;
  }
  ShowBadges(shirt, team, true);
  // A badge that cannot be shown is kept as the one asked for, so the
  // profile shows it (as none) again rather than another team's.
  if (ProfileList != nullptr) {
    ProfileList->SetIcons(ShirtIndex, TeamIndex == -1 ? SteppedTeam : TeamIndex);
  }
}

void YGMenuLevel::SetIdentityPage(YGIconPage*& field, YGIconPage* page) {
  if (field == page) {
    return;
  }
  if (field != nullptr) {
    RemoveReference(field);
  }
  field = nullptr;
  if (page != nullptr && AddReference(page) != nullptr) {
    field = page;
  }
}

void YGMenuLevel::SetOwnPicture(LumoGraphicNode* picture) {
  if (OwnPicture == picture) {
    return;
  }
  if (OwnPicture != nullptr) {
    RemoveReference(OwnPicture);
  }
  OwnPicture = nullptr;
  if (picture != nullptr && AddReference(picture) != nullptr) {
    OwnPicture = picture;
  }
}

// ---- Profiles ----

void YGMenuLevel::RemoveProfile() {
  const int32_t index = ProfileList != nullptr ? ProfileList->IndexOfCurrent() : -1;
  // Without a current profile there is nothing to remove: renumbering from
  // no index would hand every profile's saves to another.
  if (index < 0) {
    DebugPrint("(INT) No current profile: nothing is removed\n");
    EnableIdentityButtons();
    return;
  }
  const bool lastOne = ProfileList->Profiles && ProfileList->Profiles->Count == 1;
  if (Identity.Remove != nullptr) {
    Identity.Remove->Hold();
  }
  ProfileList->RemoveAt(index);
  // "Profiles" is written before any save moves, with a note that lets the
  // next start finish the saves after a kill (see FinishProfileRemoval).
  if (ProfileList->CommitRemoval(index)) {
    DeleteProfileSaves(index);
    MoveSavesDown(index + 1);
    ProfileList->EndRemoval();
    FinishMovedSaves();
  }
  if (Identity.Remove != nullptr) {
    Identity.Remove->Release();
  }
  ProfileList->UnselectRows();
  ProfileList->PreventAnimation();
  ProfileList->ForceAnimation();
  if (!lastOne) {
    FocusNameField(false);
  }
  EnableIdentityButtons();
}

// ---- Side colours ----

void YGMenuLevel::UpdatePlayerColours() {
  for (int32_t index = 0; index < kPlayerColourCount; ++index) {
    const sRGB& colour = kBasePlayerColours[index];
    PlayerColours[index] = GetColor(colour.Red, colour.Green, colour.Blue);
  }
  if (Game == nullptr || !Game->SinglePlayer) {
    return;
  }
  const int32_t group = ShirtGroup(ShirtIndex);
  const int32_t level = std::clamp(GameMode, 0, kShirtGroupLevels - 1);
  const sRGB& own = kBasePlayerColours[kShirtGroupColours[group]];
  const sRGB& opponent = kBasePlayerColours[kOpponentColours[group][level]];
  PlayerColours[1] = GetColor(own.Red, own.Green, own.Blue);
  PlayerColours[2] = GetColor(opponent.Red, opponent.Green, opponent.Blue);
}
