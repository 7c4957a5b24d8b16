/*
 * Draws the level's minimap from three graphics the sprite owns: a copy of the ground, a layer of
 * things keyed in kKeyColour, and the composed picture that the sprite's only sequence shows.
 * SetBackground copies the ground, takes its size, rebuilds the layers and derives Scale from the
 * world's size. DrawThing and EraseThing go through Plot, which locks the thing layer on first use
 * and writes pixels straight into it. The next OnSelectFrame releases the lock and composes.
 * Clicks are turned by ViewPointAt into view pixels, then into an order or a scroll of the running
 * level.
 */
#include "game/interface/YGMiniMap.h"

#include <cmath>
#include <cstring>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "game/PlayerColourTable.h"
#include "game/YGCellPixels.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/GroundMap.h"

YGMiniMap* MiniMap = nullptr;

namespace {

// Flags of a click's button state: the order button.
constexpr uint32_t kOrderButton = 2;
// The flags an order click hands to the level: the order button and a
// click of the minimap rather than of the map.
constexpr uint32_t kMinimapOrderFlags = 258;
}  // namespace

// No ground exists yet, so the picture built here is black under an empty thing layer.
YGMiniMap::YGMiniMap(int32_t width, int32_t height) : MapWidth(width), MapHeight(height) {
  try {
    MakeLayers();
  } catch (...) {
    // The failure is logged with the requested size and then passed on.
    DebugPrint("(INT) Unhandled exception during YGMiniMap::YGMiniMap(%i,%i)\n", width, height);
    throw;
  }
}

YGMiniMap::~YGMiniMap() {
  if (MiniMap == this) {
    MiniMap = nullptr;
  }
  // The lock is released before the thing layer it belongs to is dropped.
  ReleaseThingLock();
  DropGraphic(GroundGraphic);
  DropGraphic(ThingGraphic);
  DropGraphic(ComposedGraphic);
}

// A size of zero or below, or a failed graphic, answers null. The node carries the graphic handle
// as its data. If the reference fails, the node is destroyed and null is answered.
LumoGraphicNode* YGMiniMap::MakeGraphic(int32_t width, int32_t height, const sRGB& colour) {
  if (width <= 0 || height <= 0) {
    return nullptr;
  }
  GraphicHandle handle = CreateGraphic(width, height, colour);
  if (handle == nullptr) {
    return nullptr;
  }
  auto* node = new LumoGraphicNode;
  node->SetData(reinterpret_cast<uintptr_t>(handle));
  if (AddReference(node) == nullptr) {
    DestroyObject(node);
    return nullptr;
  }
  return node;
}

void YGMiniMap::DropGraphic(LumoGraphicNode*& graphic) {
  // The member is cleared before the reference is removed, so the owner never reaches a dropped
  // graphic through it.
  LumoGraphicNode* dropped = graphic;
  graphic = nullptr;
  if (dropped == nullptr) {
    return;
  }
  RemoveReference(dropped);
  DestroyObject(dropped);
}

void YGMiniMap::OnAbortReferenceTo(LumoObject* other) {
  if (other == GroundGraphic) {
    GroundGraphic = nullptr;
  }
  if (other == ThingGraphic) {
    // The lock belongs to the thing layer, so it is forgotten along with it.
    ThingLock = nullptr;
    ThingGraphic = nullptr;
  }
  if (other == ComposedGraphic) {
    ComposedGraphic = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGMiniMap::MakeLayers() {
  // The lock belongs to the old thing layer, so it is released before that layer is replaced.
  ReleaseThingLock();
  DropGraphic(ThingGraphic);
  ThingGraphic = MakeGraphic(MapWidth, MapHeight, kKeyColour);
  if (ThingGraphic != nullptr) {
    ThingGraphic->SetSourceKey(kKeyColour);
  }
  // The old picture is kept until the sprite's frame has been rebuilt on the new one, and only
  // then dropped.
  LumoGraphicNode* oldComposed = ComposedGraphic;
  ComposedGraphic = MakeGraphic(MapWidth, MapHeight, sRGB{0, 0, 0});
  Compose();
  // The sprite's frame shows the new picture.
  if (SequenceList != nullptr && oldComposed != ComposedGraphic) {
    OnPopulate();
  }
  DropGraphic(oldComposed);
}

void YGMiniMap::OnPopulate() {
  try {
    LumoSprite::OnPopulate();
    // Every sequence list item is destroyed, so the sprite ends with only the single sequence
    // appended below.
    VisitItemsBackwards([this](LumoNode* item) {
      if (dynamic_cast<LumoSequenceList*>(item) != nullptr) {
        DestroyObject(item);
      }
      return false;
    });
    if (ComposedGraphic == nullptr) {
      return;
    }
    LumoSequenceList* sequence = AppendSequence(24, -1);
    if (sequence != nullptr) {
      // The sequence has a single frame, which is the composed picture at the origin.
      sequence->AppendFrame(ComposedGraphic, 0, 0, 1);
      SetSequence(sequence);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGMiniMap::OnPopulate()\n");
    throw;
  }
}

void YGMiniMap::SetBackground(LumoGraphicNode* ground, int32_t worldWidth, int32_t worldHeight) {
  // The world's size comes from the level file: the scale divides by it.
  if (worldWidth <= 0 || worldHeight <= 0) {
    DebugPrint("(INT) YGMiniMap::SetBackground: refused a world of %i x %i\n", worldWidth, worldHeight);
    return;
  }
  ReleaseThingLock();
  DropGraphic(GroundGraphic);
  // A ground without data leaves no ground graphic. The map size is then unchanged and the picture
  // composes black.
  if (ground != nullptr && ground->Data != 0) {
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(ground->Graphic(), width, height);
    GroundGraphic = MakeGraphic(width, height, sRGB{0, 0, 0});
    if (GroundGraphic != nullptr) {
      GroundGraphic->Copy(ground, 0, 0);
    }
    MapWidth = width;
    MapHeight = height;
  }
  WorldWidth = worldWidth;
  WorldHeight = worldHeight;
  MakeLayers();
  Dirty = true;
  // The longer world side fixes the scale. For example, a world of 200 x 100 with a map of 100 x
  // 50 compares widths and gives 100 / 200 = 0.5 pixels per unit.
  Scale = worldWidth <= worldHeight ? static_cast<double>(MapHeight) / worldHeight
                                    : static_cast<double>(MapWidth) / worldWidth;
}

void YGMiniMap::ReleaseThingLock() {
  if (ThingLock != nullptr && ThingGraphic != nullptr) {
    ThingGraphic->ReleaseLock();
  }
  ThingLock = nullptr;
}

void YGMiniMap::Plot(int32_t x, int32_t y, int32_t orientation, const GroundMap* ground, uint32_t pixel) {
  if (ThingGraphic == nullptr) {
    return;
  }
  // The first plot after a release takes the lock and derives bytes per pixel from the bit depth:
  // 16 bits give 2, 24 give 3 and 32 give 4.
  if (ThingLock == nullptr) {
    ThingLock = ThingGraphic->CreateLock();
    if (ThingLock == nullptr) {
      return;
    }
    ++LockCount;
    uint32_t red = 0, green = 0, blue = 0, alpha = 0, bits = 0, origin = 0, pitch = 0;
    GetPixelFormat(ThingLock, red, green, blue, alpha, bits, origin, pitch);
    LockedBytesPerPixel = (bits + 7) / 8;
  }
  // Points are clipped to the smaller of the map size and the locked surface's size, so writes
  // stay inside both.
  const int32_t width = std::min(MapWidth, ThingLock->Description.Width);
  const int32_t height = std::min(MapHeight, ThingLock->Description.Height);
  const auto put = [&](int32_t worldX, int32_t worldY) {
    // World units are scaled and truncated. For example, x = 7 at Scale 0.5 gives pixel 3.
    const double px = std::trunc(worldX * Scale);
    const double py = std::trunc(worldY * Scale);
    if (px < 0 || py < 0 || px >= width || py >= height) {
      return;
    }
    uint8_t* address = ThingLock->Description.Memory + static_cast<ptrdiff_t>(py) * ThingLock->Description.Pitch +
                       static_cast<ptrdiff_t>(px) * LockedBytesPerPixel;
    // The first LockedBytesPerPixel bytes of the pixel value, in memory order, are written, and
    // never more than its 4 bytes.
    std::memcpy(address, &pixel, std::min<uint32_t>(LockedBytesPerPixel, sizeof pixel));
  };
  if (ground == nullptr) {
    put(x, y);
  } else {
    int32_t dx = 0;
    int32_t dy = 0;
    // With a footprint, each of its points for the orientation is plotted at offsets from (x, y)
    // until GetPoint answers false.
    for (int32_t index = 0; ground->GetPoint(orientation, index, dx, dy); ++index) {
      put(x + dx, y + dy);
    }
  }
  // Dirty makes the next frame release the lock and compose.
  Dirty = true;
}

void YGMiniMap::DrawThing(int32_t x, int32_t y, int32_t orientation, const GroundMap* ground, int32_t colour) {
  try {
    // Owners reach 9, the table holds eight colours, and 0 is no colour.
    if (colour <= 0 || colour >= kPlayerColourCount) {
      return;
    }
    const uint32_t* published = PublishedPlayerColours();
    // The published colour table is used when it exists; otherwise the base colour is converted
    // here.
    const uint32_t pixel = published != nullptr ? published[colour] : ConvertRGB(kBasePlayerColours[colour]);
    Plot(x, y, orientation, ground, pixel);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGMiniMap::DrawThing(%i,%i,%i,%p,%ld)\n", x, y, orientation,
               static_cast<const void*>(ground), static_cast<long>(colour));
    throw;
  }
}

void YGMiniMap::EraseThing(int32_t x, int32_t y, int32_t orientation, const GroundMap* ground) {
  try {
    // Key-coloured pixels are skipped when the layer is copied onto the ground, so the ground
    // shows through again.
    Plot(x, y, orientation, ground, ConvertRGB(kKeyColour));
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGMiniMap::EraseThing(%i,%i,%i,%p)\n", x, y, orientation,
               static_cast<const void*>(ground));
    throw;
  }
}

void YGMiniMap::Compose() {
  if (ComposedGraphic == nullptr) {
    return;
  }
  // Without a ground, the picture starts black.
  if (GroundGraphic == nullptr) {
    ComposedGraphic->Fill(sRGB{0, 0, 0});
  } else {
    ComposedGraphic->Copy(GroundGraphic, 0, 0);
  }
  if (ThingGraphic != nullptr) {
    // The thing layer is copied over the ground, and its key colour lets the ground show through.
    ComposedGraphic->Copy(ThingGraphic, 0, 0);
  }
  ++ComposeCount;
  Changed = true;
}

void YGMiniMap::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  // While animation is prevented, Dirty stays set, so the composition waits for a frame that is
  // allowed to animate.
  if (!Dirty || AnimationPrevented) {
    return;
  }
  // The thing layer must be unlocked before it can be copied into the picture.
  ReleaseThingLock();
  Compose();
  Dirty = false;
}

void YGMiniMap::OnFree() {
  try {
    // A failed release is only logged, so the graphics are still dropped.
    ReleaseThingLock();
  } catch (...) {
    DebugPrint("(INT) Ignored exception during YGMiniMap::OnFree()\n");
  }
  // The graphics go before the references are dropped, which would forget
  // them.
  DropGraphic(GroundGraphic);
  DropGraphic(ThingGraphic);
  DropGraphic(ComposedGraphic);
  LumoSprite::OnFree();
}

bool YGMiniMap::ViewPointAt(int32_t screenX, int32_t screenY, int32_t& viewX, int32_t& viewY) const {
  // A picture 0 pixels high gives a scale of 0.
  if (!(Scale > 0.0)) {
    return false;
  }
  const LumoCell* panel = Cell();
  const int64_t panelLeft = panel != nullptr ? panel->Left : 0;
  const int64_t panelTop = panel != nullptr ? panel->Top : 0;
  const int64_t offsetX = panel != nullptr ? panel->OffsetX : 0;
  const int64_t offsetY = panel != nullptr ? panel->OffsetY : 0;
  // The point is made relative to the minimap inside its scrolled panel, divided by Scale into
  // world units, and multiplied into view pixels. For example, a point 10 pixels in at Scale 0.5
  // is world unit 20, which is 20 × kCellPixelWidth pixels.
  const double x = static_cast<double>(screenX - panelLeft - Left - offsetX) * kCellPixelWidth / Scale;
  const double y = static_cast<double>(screenY - panelTop - Top - offsetY) * kCellPixelHeight / Scale;
  // Values outside the int32 range, or NaN, refuse the point rather than convert undefined.
  if (!(std::fabs(x) < 2147483647.0) || !(std::fabs(y) < 2147483647.0)) {
    return false;
  }
  viewX = static_cast<int32_t>(x);
  viewY = static_cast<int32_t>(y);
  return true;
}

void YGMiniMap::ClickAt(int32_t screenX, int32_t screenY, uint32_t buttons) {
  int32_t viewX = 0;
  int32_t viewY = 0;
  YGGameLevel* level = RunningGameLevel();
  if (level == nullptr || !ViewPointAt(screenX, screenY, viewX, viewY)) {
    return;
  }
  if ((buttons & kOrderButton) != 0) {
    // Orders take cells, so the view pixels are divided back by the cell size.
    level->ClickedPosition(viewX / kCellPixelWidth, viewY / kCellPixelHeight, kMinimapOrderFlags);
  } else {
    // Scrolling takes view pixels directly.
    level->ScrollTo(viewX, viewY);
  }
}

bool YGMiniMap::OnMouseDown(tInputEvent* event) {
  if (event == nullptr) {
    return false;
  }
  try {
    // The right button becomes the order button (2); any other click is 1, which scrolls.
    ClickAt(event->X, event->Y, (event->Flags & InputRightFlag) != 0 ? kOrderButton : 1u);
  } catch (...) {
    DebugPrint("(INT) Unhandeld exception during OnMouseDown(%i,%i,%i)\n", event->X, event->Y,
               static_cast<int>(event->Flags));
    throw;
  }
  return true;
}
