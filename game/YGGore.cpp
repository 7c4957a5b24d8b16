/*
 * Builds gore decals, finds their splash graphic in the gore set, and merges a new decal into one
 * it lands on. The constructor and Restore both fill the box and look up the graphic through
 * LookUp. OnLoadFrom does the lookup again once the stream has filled Type and GoreSize, because
 * the graphic pointer is never stored. OnOverlappedBy calls Grow, which may swap the graphic and
 * resize the box about its centre, then widens the incoming decal's box with Widen so that it
 * covers the grown one.
 */
#include "game/YGGore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "base/LumoClass.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGLevel.h"

namespace {

// Registers the class and its stored fields for the stream; X, Y, Width and Height go through
// LoadX to SaveHeight below, which read and write the BSP box.
LumoClassOf<YGGore> classOfYGGore(kVersion_1_4_0_0, "YGGore", "LumoObject");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, X, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, Y, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, Width, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, Height, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, Age, PropertyInteger, "tCardinal");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, GoreSize, PropertySingle, "tSingle");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGGore, Type, PropertyShort, "tShortInt");

// One axis of the merge: the new box [start, start + extent] widened to
// reach over the old one's [oldStart, oldStart + oldExtent].
void Widen(int32_t& start, int32_t& extent, int32_t oldStart, int32_t oldExtent) {
  // Computed in 64 bits so an old box near INT32_MAX does not overflow. For example, old [10, 30]
  // and new start 15, extent 5 (end 20): the end check makes the extent 15, then the start check
  // moves start to 10 and adds 5, giving [10, 30].
  const int64_t oldEnd = static_cast<int64_t>(oldStart) + oldExtent;
  int64_t newStart = start;
  int64_t newExtent = extent;
  if (oldEnd > newStart + newExtent) {
    newExtent = oldEnd - newStart;
  }
  if (oldStart < newStart) {
    newExtent += newStart - oldStart;
    newStart = oldStart;
  }
  // newStart is always one of the two 32-bit starts, so this cast keeps its value; only the extent
  // can pass INT32_MAX, and it is clamped.
  start = static_cast<int32_t>(newStart);
  extent = static_cast<int32_t>(std::clamp<int64_t>(newExtent, 0, INT32_MAX));
}

}  // namespace

YGGore::YGGore(uint32_t age, int32_t x, int32_t y, int16_t type, float size) : Age(age), GoreSize(size), Type(type) {
  try {
    // A missing gore set and a missing type both come back as null and end in the throw below.
    Picture = LookUp(type, size);
    if (Picture == nullptr) {
      throw std::runtime_error("the gore set has no graphic for this decal");
    }
    const int32_t width = Picture->Width;
    const int32_t height = Picture->Height;
    // Centres the box on (x, y): x 50 with a 32-wide graphic gives origin 34.
    origin = Point(x - width / 2, y - height / 2);
    this->size = Point(width, height);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGGore::YGGore(%ld,%i,%i,%i,%f)\n", static_cast<long>(age), x, y,
               static_cast<int32_t>(type), static_cast<double>(size));
    // Rethrows after logging, so the caller still sees the failure and gets no half-built decal.
    throw;
  }
}

YGGore* YGGore::Restore(uint32_t age, int32_t x, int32_t y, int32_t width, int32_t height, int16_t type,
                        float goreSize) {
  LumoGraphicNode* graphic = LookUp(type, goreSize);
  // Unlike the constructor, x and y are taken as the stored origin, not as a centre. A graphic of
  // another size than the saved box is refused rather than resized.
  if (graphic == nullptr || graphic->Width != width || graphic->Height != height) {
    return nullptr;
  }
  auto* decal = new YGGore;
  decal->Age = age;
  decal->GoreSize = goreSize;
  decal->Type = type;
  decal->origin = Point(x, y);
  decal->size = Point(width, height);
  decal->Picture = graphic;
  return decal;
}

LumoGraphicNode* YGGore::LookUp(int16_t type, float size) {
  return GoreResourceSet != nullptr ? GoreResourceSet->GetGore(type, size) : nullptr;
}

bool YGGore::OnLoadFrom(LumoStream* stream) {
  // The base load fills the stored fields first; only after it are Type and GoreSize there to pick
  // the graphic with.
  if (!LumoBSPObject::OnLoadFrom(stream)) {
    return false;
  }
  if (GoreResourceSet == nullptr) {
    DebugPrint("(INT) YGGore::OnLoadFrom() No gore set for decal %p\n", static_cast<const void*>(this));
    return false;
  }
  Picture = LookUp(Type, GoreSize);
  if (Picture == nullptr) {
    DebugPrint("(INT) YGGore::OnLoadFrom() No gore graphic of type %i and size %f\n", static_cast<int32_t>(Type),
               static_cast<double>(GoreSize));
    return false;
  }
  return true;
}

void YGGore::SetAge(uint32_t age) { Age = age; }
void YGGore::SetGoreSize(float size) { GoreSize = size; }
void YGGore::SetType(int16_t type) { Type = type; }

bool YGGore::Grow(float amount) {
  // Clamped only from above. GoreSize is stored even when the answer below is false.
  float grown = GoreSize + amount;
  if (grown > 1.0f) {
    grown = 1.0f;
  }
  SetGoreSize(grown);
  LumoGraphicNode* graphic = LookUp(Type, GoreSize);
  // The same graphic means the box keeps its size. A missing graphic leaves the old Picture and
  // box in place.
  if (graphic == Picture || graphic == nullptr) {
    return false;
  }
  // The centre stays put: origin.x 100, old width 32 and new width 48 give 100 + 16 - 24 = 92, and
  // both boxes centre on 116.
  const int32_t oldWidth = size.x;
  const int32_t oldHeight = size.y;
  const int32_t width = graphic->Width;
  const int32_t height = graphic->Height;
  // In 64 bits: a stored decal may sit at the edge of the coordinate range.
  origin = Point(ClampToInt32(int64_t{origin.x} + oldWidth / 2 - width / 2),
                 ClampToInt32(int64_t{origin.y} + oldHeight / 2 - height / 2));
  size = Point(width, height);
  Picture = graphic;
  return true;
}

bool YGGore::OnOverlappedBy(LumoBSPObject* other) {
  // Only another decal merges; other object kinds get false and this decal leaves them as they
  // are.
  auto* decal = dynamic_cast<YGGore*>(other);
  if (decal == nullptr) {
    return false;
  }
  // A bigger box may no longer fit this decal's node; the level moves it
  // once the query is over (YGGoreMap::RelocateGrown).
  Grow(decal->GoreSize);
  SetAge(decal->Age);
  // Widen runs after Grow so the union covers this decal's grown box, not its old one.
  int32_t x = decal->origin.x;
  int32_t width = decal->size.x;
  Widen(x, width, origin.x, size.x);
  int32_t y = decal->origin.y;
  int32_t height = decal->size.y;
  Widen(y, height, origin.y, size.y);
  // Only the incoming decal's box changes here; this decal keeps the box Grow gave it.
  decal->origin = Point(x, y);
  decal->size = Point(width, height);
  return true;
}

bool YGGore::LoadX(LumoStream* stream, const LumoProperty* property) {
  // X and Y are the box's top-left origin, not the centre the constructor was given.
  return LoadPropertyFrom(stream, property, &origin.x);
}
bool YGGore::SaveX(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &origin.x);
}
bool YGGore::LoadY(LumoStream* stream, const LumoProperty* property) {
  return LoadPropertyFrom(stream, property, &origin.y);
}
bool YGGore::SaveY(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &origin.y);
}
bool YGGore::LoadWidth(LumoStream* stream, const LumoProperty* property) {
  return LoadPropertyFrom(stream, property, &size.x);
}
bool YGGore::SaveWidth(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &size.x);
}
bool YGGore::LoadHeight(LumoStream* stream, const LumoProperty* property) {
  return LoadPropertyFrom(stream, property, &size.y);
}
bool YGGore::SaveHeight(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &size.y);
}
LUMO_GENERIC_FIELD(YGGore, Age)
LUMO_GENERIC_FIELD(YGGore, GoreSize)
LUMO_GENERIC_FIELD(YGGore, Type)
