/*
 * Places a panel cell at its open or closed placement, resolving negative values against the
 * engine's screen size. It keeps a two-way referenced link between a panel, one parent and one
 * child. Open and Close set Opened first and then pass the change along: opening climbs to a
 * parent that is not open, and closing descends to a child that is open.
 */
#include "game/interface/YGPanel.h"

#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoSprite.h"

namespace {

int32_t PanelScreenWidth() { return Engine != nullptr ? Engine->ScreenWidth : 0; }
int32_t PanelScreenHeight() { return Engine != nullptr ? Engine->ScreenHeight : 0; }

}  // namespace

YGPanel::YGPanel() = default;

void YGPanel::OnAbortReferenceTo(LumoObject* other) {
  if (other == ParentPanel) {
    ParentPanel = nullptr;
  }
  if (other == ChildPanel) {
    ChildPanel = nullptr;
  }
  LumoCell::OnAbortReferenceTo(other);
}

void YGPanel::OnPopulate() {
  LumoCell::OnPopulate();
  if (Opened) {
    Open();
  } else {
    Close();
  }
  if (Engine != nullptr && Engine->FontList) {
    PanelFont = Engine->FontList->ConfigureFont("IFF9B", 10, 4, 2, -1);
    if (PanelFont != nullptr) {
      PanelFont->LoadFontCharacters(33, 96);
    }
  }
}

void YGPanel::SetParentPanel(YGPanel* parent) {
  if (ParentPanel != nullptr) {
    if (ParentPanel->ChildPanel == this) {
      ParentPanel->RemoveReference(this);
      ParentPanel->ChildPanel = nullptr;
    }
    RemoveReference(ParentPanel);
    ParentPanel = nullptr;
  }
  // Any old chain has been left by now; null or the panel itself ends here with no links.
  if (parent == nullptr || parent == this) {
    return;
  }
  if (AddReference(parent) != nullptr) {
    ParentPanel = parent;
  }
  // A parent holds a single child, so its previous child is dropped before this panel takes its
  // place.
  if (parent->ChildPanel != nullptr) {
    parent->RemoveReference(parent->ChildPanel);
    parent->ChildPanel = nullptr;
  }
  if (parent->AddReference(this) != nullptr) {
    parent->ChildPanel = this;
  }
}

void YGPanel::SetOpenPlacement(int32_t left, int32_t top, int32_t width, int32_t height) {
  OpenPlacement = {left, top, width, height};
}

void YGPanel::SetClosedPlacement(int32_t left, int32_t top, int32_t height, int32_t width) {
  ClosedPlacement = {left, top, width, height};
}

YGPanel::tPlacement YGPanel::Resolve(const tPlacement& placement, int32_t screenWidth, int32_t screenHeight) {
  tPlacement resolved = placement;
  // On a 640 x 480 screen, left -96 gives 640 - 96 + 1 = 545. Width -1 then uses that resolved
  // left: 640 - 545 - 1 + 1 = 95, which reaches the last column. This is why left and top resolve
  // first.
  if (resolved.Left < 0) {
    resolved.Left = screenWidth + resolved.Left + 1;
  }
  if (resolved.Top < 0) {
    resolved.Top = screenHeight + resolved.Top + 1;
  }
  if (resolved.Width < 0) {
    resolved.Width = screenWidth - resolved.Left + resolved.Width + 1;
  }
  if (resolved.Height < 0) {
    resolved.Height = screenHeight - resolved.Top + resolved.Height + 1;
  }
  return resolved;
}

void YGPanel::PlaceAt(const tPlacement& placement) {
  SetViewport(placement.Left, placement.Top, placement.Width, placement.Height);
  // The sprites keep their offsets in the panel; placing them again marks
  // them for drawing at the panel's new place.
  VisitItems([](LumoNode* item) {
    if (auto* sprite = dynamic_cast<LumoSprite*>(item)) {
      sprite->Changed = true;
    }
    return false;
  });
}

void YGPanel::Open() {
  Opened = true;
  const tPlacement placement = Resolve(OpenPlacement, PanelScreenWidth(), PanelScreenHeight());
  // A panel paused by a zero-size close starts animating again.
  if (!Animating) {
    ResumeAnimation();
  }
  PlaceAt(placement);
  if (ParentPanel != nullptr && !ParentPanel->Opened) {
    ParentPanel->Open();
  }
}

void YGPanel::Close() {
  Opened = false;
  const tPlacement placement = Resolve(ClosedPlacement, PanelScreenWidth(), PanelScreenHeight());
  // A zero width or height would show nothing, so the panel is paused where it stands instead of
  // being moved.
  if (placement.Width != 0 && placement.Height != 0) {
    PlaceAt(placement);
  } else {
    PauseAnimation();
  }
  if (ChildPanel != nullptr && ChildPanel->Opened) {
    ChildPanel->Close();
  }
}
