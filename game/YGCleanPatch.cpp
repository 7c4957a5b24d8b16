#include "game/YGCleanPatch.h"

#include <algorithm>
#include <stdexcept>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "game/ResourceForms.h"
#include "game/YGGore.h"
#include "runtime/Blend.h"
#include "runtime/Blit.h"
#include "runtime/Graphics.h"

namespace {

// The part of a width x height block placed at (left, top) that lies inside
// a graphic of limitWidth x limitHeight; skip is how much of the block's
// left and top was cut off.
struct Cut {
  int32_t left, top, skipX, skipY, width, height;
};

Cut CutBlock(int32_t left, int32_t top, int32_t width, int32_t height, int32_t limitWidth, int32_t limitHeight) {
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(left) + width, limitWidth);
  const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(top) + height, limitHeight);
  Cut cut{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x0 - left),
          static_cast<int32_t>(y0 - top), 0, 0};
  if (x1 > x0 && y1 > y0) {
    cut.width = static_cast<int32_t>(x1 - x0);
    cut.height = static_cast<int32_t>(y1 - y0);
  }
  return cut;
}

}  // namespace

YGCleanPatch::YGCleanPatch(int32_t column, int32_t row, int32_t columns, int32_t rows, int32_t sourceA,
                           int32_t sourceB)
    : Column(column), Row(row), Columns(columns), Rows(rows), SourceA(sourceA), SourceB(sourceB) {
  try {
    const int64_t x = static_cast<int64_t>(column) * kTileWidth - kTileWidth;
    const int64_t y = static_cast<int64_t>(row) * kTileHeight - kTileHeight;
    const int64_t width = (kTileWidth + static_cast<int64_t>(columns) * (kTileWidth / 2)) * 2;
    const int64_t height = (kTileHeight + static_cast<int64_t>(rows) * (kTileHeight / 2)) * 2;
    if (x < INT32_MIN || y < INT32_MIN || width > INT32_MAX || height > INT32_MAX || x > INT32_MAX ||
        y > INT32_MAX || columns < 1 || rows < 1) {
      throw std::out_of_range("the patch's box does not fit the map's coordinates");
    }
    origin = Point(static_cast<int32_t>(x), static_cast<int32_t>(y));
    size = Point(static_cast<int32_t>(width), static_cast<int32_t>(height));
    // Every splash and every scroll step takes a patch: the graphics of
    // finished patches are kept in the list as scratch graphics and taken
    // again, so steady play makes no new graphic a frame. A graphic taken
    // again is cleared to the black of a new one: a tile's transparent
    // parts show what lies under them.
    LumoGraphicList* list = CurrentGraphicList();
    LumoGraphicNode* graphic = list != nullptr ? list->AcquireScratchGraphic(size.x, size.y) : nullptr;
    if (graphic == nullptr || graphic->Data == 0 || AddReference(graphic) == nullptr) {
      GiveBack(graphic);
      throw std::runtime_error("no graphic for the clean patch");
    }
    FillGraphic(graphic->Graphic(), sRGB{});
    Picture = graphic;
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGCleanPatch::YGCleanPatch()\n");
    throw;
  }
}

YGCleanPatch::~YGCleanPatch() { ReleaseGraphic(); }

void YGCleanPatch::OnFree() {
  try {
    ReleaseGraphic();
  } catch (...) {
    DebugPrint("(INT) Ignored exception during YGCleanPatch::OnFree()\n");
  }
  LumoBSPObject::OnFree();
}

void YGCleanPatch::ReleaseGraphic() {
  LumoGraphicNode* graphic = Picture;
  Picture = nullptr;
  if (graphic == nullptr) {
    return;
  }
  if (graphic->Lock != nullptr) {
    graphic->ReleaseLock();
  }
  RemoveReference(graphic);
  GiveBack(graphic);
}

void YGCleanPatch::GiveBack(LumoGraphicNode* graphic) {
  if (graphic == nullptr) {
    return;
  }
  if (auto* list = dynamic_cast<LumoGraphicList*>(graphic->parent)) {
    list->ReleaseScratchGraphic(graphic);
  } else {
    DestroyObject(graphic);
  }
}

void YGCleanPatch::OnAbortReferenceTo(LumoObject* other) {
  LumoBSPObject::OnAbortReferenceTo(other);
  if (other != nullptr && other == Picture) {
    Picture = nullptr;
  }
}

bool YGCleanPatch::OnContain(LumoBSPObject* other) {
  auto* decal = dynamic_cast<YGGore*>(other);
  if (decal == nullptr) {
    return false;
  }
  RenderGore(decal);
  return true;
}

void YGCleanPatch::RenderGore(YGGore* decal) {
  try {
    LumoGraphicNode* source = decal != nullptr ? decal->Graphic() : nullptr;
    if (Picture == nullptr || Picture->Data == 0 || source == nullptr || source->Data == 0) {
      return;
    }
    // Relative to the first tile, where the patch's pixel (0, 0) is.
    const int64_t left = static_cast<int64_t>(decal->X()) - static_cast<int64_t>(Column) * kTileWidth;
    const int64_t top = static_cast<int64_t>(decal->Y()) - static_cast<int64_t>(Row) * kTileHeight;
    if (left > INT32_MAX || top > INT32_MAX || left < INT32_MIN || top < INT32_MIN) {
      return;
    }
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    GetGraphicSize(source->Graphic(), sourceWidth, sourceHeight);
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(Picture->Graphic(), width, height);
    if (source->Alpha == nullptr) {
      tBlitData data;
      data.Left = static_cast<int32_t>(left);
      data.Top = static_cast<int32_t>(top);
      data.Key = source->SourceKey;
      if (data.Key.Mode == KeyNone) {
        data.Key.Mode = KeyColor;
        data.Key.Low = Engine != nullptr ? Engine->TransparentKeyColour() : sRGB{255, 0, 255};
      }
      GraphicToGraphic(source->Graphic(), Picture->Graphic(), &data);
      return;
    }
    // The blend reads and writes only inside both graphics: the block is cut
    // to the patch and the source cursor moved by what was cut off.
    const Cut cut = CutBlock(static_cast<int32_t>(left), static_cast<int32_t>(top), sourceWidth, sourceHeight, width,
                             height);
    if (cut.width < 1 || cut.height < 1) {
      return;
    }
    LockedGraphic* destination = Picture->Lock != nullptr ? Picture->Lock : Picture->CreateLock();
    const bool lockedSource = source->Lock == nullptr;
    LockedGraphic* from = lockedSource ? source->CreateLock() : source->Lock;
    if (destination != nullptr && from != nullptr) {
      SelectPixelAt(destination, cut.left, cut.top);
      SelectPixelAt(from, cut.skipX, cut.skipY);
      BlendAlpha(destination, from, source->Alpha, cut.width, cut.height);
    }
    // The splash graphic is shared by every decal of its kind and size; a
    // lock left on it would refuse its next copy.
    if (lockedSource && from != nullptr) {
      source->ReleaseLock();
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGCleanPatch::RenderGore(%p)\n", static_cast<const void*>(decal));
    throw;
  }
}
