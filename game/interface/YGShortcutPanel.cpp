/*
 * Builds and lays out the leader shortcut bar. OnPopulate makes the end and start pieces and adds
 * a YGShortcut for each local-player leader among the running level's things. Each button sits at
 * x = 3 + 31 × index and widens the open placement by 31. The end piece goes just past the last
 * button while open and to 0 when closed. OnAbortReferenceTo drops the pieces and removes vanished
 * buttons from Buttons. The ShortcutPanel global is cleared by the destructor only when it points
 * at this panel.
 */
#include "game/interface/YGShortcutPanel.h"

#include "base/DebugFormat.h"
#include "framework/LumoSprite.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGShortcut.h"
#include "logic/core/ThingInfo.h"

YGShortcutPanel* ShortcutPanel = nullptr;

YGShortcutPanel::YGShortcutPanel() {
  SetOpenPlacement(0, 0, kOpenWidth, kHeight);
  SetClosedPlacement(0, 0, kHeight, kClosedWidth);
  // The bar starts open.
  Opened = true;
}

YGShortcutPanel::~YGShortcutPanel() {
  if (ShortcutPanel == this) {
    ShortcutPanel = nullptr;
  }
}

void YGShortcutPanel::OnAbortReferenceTo(LumoObject* other) {
  if (other == StartPiece) {
    StartPiece = nullptr;
  }
  if (other == EndPiece) {
    EndPiece = nullptr;
  }
  // A button going away leaves the list, so ButtonAt and ButtonCount no longer see it.
  if (Buttons && other != nullptr) {
    const int32_t index = Buttons->IndexOf(other);
    if (index >= 0) {
      Buttons->DeleteAt(index);
    }
  }
  YGPanel::OnAbortReferenceTo(other);
}

bool YGShortcutPanel::IsLocalLeader(const YGThing* thing) {
  // False without a level loader, even for a leader.
  return thing != nullptr && thing->Info != nullptr && thing->Info->IsLeader() && LevelLoader != nullptr &&
         thing->Info->Owner == LevelLoader->LocalPlayer;
}

void YGShortcutPanel::OnPopulate() {
  YGPanel::OnPopulate();
  // Made before any leader is added, since AppendButton returns null without it.
  Buttons.reset(new LumoObjects(false));
  auto* end = new YGShortCutEnd(this);
  Append(end);
  end->Populate();
  end->StartAnimation();
  if (AddReference(end) != nullptr) {
    EndPiece = end;
  }
  auto* start = new LumoSprite;
  Append(start);
  start->SetSequence(AppendInterfaceLook(*start, "barstart", 0, 0, -1));
  start->StartAnimation();
  if (AddReference(start) != nullptr) {
    StartPiece = start;
  }
  // With no leaders the end piece sits where the first button would.
  PlaceEndPiece(kFirstButtonLeft);
  if (const YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
    for (YGThing* thing : level->Things) {
      if (IsLocalLeader(thing)) {
        AddLeader(thing);
      }
    }
  }
}

YGShortcut* YGShortcutPanel::ButtonAt(int32_t index) const {
  return Buttons ? static_cast<YGShortcut*>(Buttons->At(index)) : nullptr;
}

YGShortcut* YGShortcutPanel::AddLeader(YGThing* thing) {
  return InterfaceGuarded(
      [&] { DebugPrint("(INT) Unhandled exception during YGShortcutPanel::AddLeader(%p)\n", static_cast<const void*>(thing)); },
      [&] { return AppendButton(thing); });
}

YGShortcut* YGShortcutPanel::AppendButton(YGThing* thing) {
  if (thing == nullptr || !Buttons) {
    return nullptr;
  }
  // A leader that already has a button gets none, and null is returned.
  for (int32_t index = 0; index < ButtonCount(); ++index) {
    if (ButtonAt(index) != nullptr && ButtonAt(index)->Leader == thing) {
      return nullptr;
    }
  }
  const int32_t present = ButtonCount();
  auto* button = new YGShortcut(thing);
  Append(button);
  button->Populate();
  button->StartAnimation();
  // The third button (present 2) goes to 2 × 31 + 3 = 65, and the end piece to 96.
  button->SetPosition(present * kButtonWidth + kFirstButtonLeft, 0);
  // The open width becomes 14 + 31 per button: two buttons give 76.
  OpenPlacement.Width += kButtonWidth;
  Buttons->Append(button);
  AddReference(button);
  PlaceEndPiece(present * kButtonWidth + kFirstButtonLeft + kButtonWidth);
  // Opening again applies the new width at once while the bar is open.
  if (Opened) {
    Open();
  }
  return button;
}

void YGShortcutPanel::PlaceEndPiece(int32_t left) {
  if (EndPiece == nullptr) {
    return;
  }
  EndPiece->SetPosition(left, 0);
  // Moved only when it is not already the last item, so repeated placing does not reorder.
  if (EndPiece->parent == this && last != EndPiece) {
    EndPiece->MoveToBack();
  }
}

void YGShortcutPanel::Open() {
  YGPanel::Open();
  // The same formula AppendButton uses, so opening puts the end piece just past the last button.
  PlaceEndPiece(ButtonCount() * kButtonWidth + kFirstButtonLeft);
}

void YGShortcutPanel::Close() {
  YGPanel::Close();
  PlaceEndPiece(0);
}
