/*
 * Builds the panel holding the minimap. It adopts the global MiniMap and adds the view frame, the
 * money page and two tip markers, keeping references to all of these except the minimap. Open and
 * Close switch the view frame's animation on or off and move the message window back to sit on the
 * panel's top edge. UpdateViewFrame maps the main view's scroll and size onto the minimap through
 * its Scale. ShowMarkers and HideMarkers place the markers or stop their animation.
 */
#include "game/interface/YGMiniMapPanel.h"

#include <cmath>
#include <cstdio>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGMiniMap.h"
#include "game/interface/YGMinimapPointer.h"
#include "game/interface/YGPanelBack.h"

YGMiniMapPanel* MiniMapPanel = nullptr;

namespace {

// A point of a tip that is missing.
constexpr int32_t kNoPoint = -1;

// Values outside the int32 range, or NaN, become 0 instead of converting undefined.
int32_t Truncated(double value) {
  if (!(std::fabs(value) < 2147483647.0)) {
    return 0;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

YGMiniMapPanel::YGMiniMapPanel(YGPanel* parent) {
  SetParentPanel(parent);
  SetOpenPlacement(0, -116, 110, 116);
  SetClosedPlacement(0, -15, 15, 110);
  Opened = true;
}

YGMiniMapPanel::~YGMiniMapPanel() {
  if (MiniMapPanel == this) {
    MiniMapPanel = nullptr;
  }
}

void YGMiniMapPanel::OnAbortReferenceTo(LumoObject* other) {
  if (other == ViewFrame) {
    ViewFrame = nullptr;
  }
  if (other == MoneyPage) {
    MoneyPage = nullptr;
  }
  for (LumoSprite*& marker : Markers) {
    if (other == marker) {
      marker = nullptr;
    }
  }
  YGPanel::OnAbortReferenceTo(other);
}

// Each marker cycles through four frames, "mmtr0" to "mmtr3". It starts with animation prevented
// and is shown only when ShowMarkers forces it.
LumoSprite* YGMiniMapPanel::MakeMarker() {
  auto* marker = new LumoSprite;
  Append(marker);
  if (LumoSequenceList* sequence = marker->AppendSequence(24, -1)) {
    char name[16] = "";
    for (int32_t frame = 0; frame < 4; ++frame) {
      std::snprintf(name, sizeof name, "mmtr%d", frame);
      AppendInterfaceFrame(sequence, name, 0, 0, 1);
    }
    marker->SetSequence(sequence);
  }
  marker->PreventAnimation();
  AddReference(marker);
  return marker;
}

void YGMiniMapPanel::OnPopulate() {
  auto addBack = [this](const char* name, int32_t left) {
    auto* back = new YGPanelBack(this, name);
    Append(back);
    back->Populate();
    back->SetPosition(left, 0);
  };
  addBack("IFBL", 0);
  addBack("IFBR", 55);
  YGPanel::OnPopulate();
  if (MiniMap != nullptr) {
    // The minimap is taken from any earlier parent before it is appended here. It is then centred
    // in a kMapSide square, offset by 7 and 15.
    if (MiniMap->parent != nullptr) {
      MiniMap->parent->Remove(MiniMap);
    }
    Append(MiniMap);
    MiniMap->SetPosition((kMapSide - MiniMap->MapWidth) / 2 + 7, (kMapSide - MiniMap->MapHeight) / 2 + 15);
    MiniMap->SetInput(true);
  }
  ViewFrame = new YGMinimapPointer;
  Append(ViewFrame);
  ViewFrame->Populate();
  AddReference(ViewFrame);
  MoneyPage = new LumoPage;
  Append(MoneyPage);
  MoneyPage->Define(10, 4, 90, 7, YGMiniMap::kKeyColour, PanelFont, true);
  if (MoneyPage->Graphic != nullptr) {
    MoneyPage->Graphic->SetSourceKey(YGMiniMap::kKeyColour);
  }
  AddReference(MoneyPage);
  // The money page starts at "$0".
  SetMoney(0);
  Markers[0] = MakeMarker();
  Markers[1] = MakeMarker();
}

void YGMiniMapPanel::Open() {
  YGPanel::Open();
  if (ViewFrame != nullptr) {
    ViewFrame->ForceAnimation();
  }
  SitMessageWindowOnTop();
}

void YGMiniMapPanel::Close() {
  YGPanel::Close();
  if (ViewFrame != nullptr) {
    ViewFrame->PreventAnimation();
  }
  SitMessageWindowOnTop();
}

void YGMiniMapPanel::SitMessageWindowOnTop() {
  if (MessageWindow != nullptr) {
    // The message window's bottom edge is placed on the panel's top.
    MessageWindow->MoveTo(0, Top - MessageWindow->Height);
  }
}

void YGMiniMapPanel::UpdateViewFrame(const LumoCell* view) {
  if (view == nullptr || ViewFrame == nullptr || MiniMap == nullptr) {
    return;
  }
  // The frame goes right and down as the view scrolls into the level: the
  // view's scroll position in pixels, turned into logic cells (20 x 10) and
  // then into minimap pixels.
  const double scrollX = static_cast<double>(view->OffsetX);
  const double scrollY = static_cast<double>(view->OffsetY);
  const double scale = MiniMap->Scale;
  // The factors 0.05 and 0.1 divide by 20 and 10. For example, OffsetX 400 at Scale 0.5 gives 400
  // × 0.5 × 0.05 = 10 pixels right of the minimap's left.
  ViewFrame->SetFrame(MiniMap->Left + Truncated(scrollX * scale * 0.05),
                      MiniMap->Top + Truncated(scrollY * scale * 0.1), Truncated(view->Width * scale * 0.05),
                      Truncated(view->Height * scale * 0.1));
}

void YGMiniMapPanel::SetMoney(int32_t amount) {
  if (MoneyPage == nullptr) {
    return;
  }
  MoneyPage->ClearPage();
  char text[16] = "";
  // The longest amount, "$-2147483648", takes 12 bytes and fits the buffer.
  std::snprintf(text, sizeof text, "$%d", amount);
  MoneyPage->WriteFormatted("%s", text);
  MoneyText = text;
}

void YGMiniMapPanel::ShowMarkers(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t points[2][2] = {{x1, y1}, {x2, y2}};
  for (int32_t index = 0; index < 2; ++index) {
    LumoSprite* marker = Markers[index];
    const int32_t x = points[index][0];
    const int32_t y = points[index][1];
    // A point with kNoPoint in either coordinate leaves its marker as it was. Any other point
    // moves the marker to 2 pixels left of and 4 pixels below that point, and shows it.
    if (marker == nullptr || x == kNoPoint || y == kNoPoint) {
      continue;
    }
    marker->SetPosition(x - 2, y + 4);
    marker->ForceAnimation();
  }
}

void YGMiniMapPanel::HideMarkers() {
  for (LumoSprite* marker : Markers) {
    if (marker != nullptr) {
      marker->PreventAnimation();
    }
  }
}
