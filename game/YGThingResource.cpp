/*
 * Registers YGThingResource and its eight fields with the object system, and implements it as a
 * collection of moves indexed by move id. A type preset fills in the colour mode, the parts flag
 * and the number of empty move slots. AddMove stores each move at its MoveID. GetAnimation looks
 * up a move's sequence, taking a missing part sequence from move 0. SetSequence keeps the frame
 * box current, either by growing it over the new list or by rebuilding it from every stored frame
 * through VisitStoredFrames.
 */
#include "game/YGThingResource.h"

#include <algorithm>
#include <limits>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGResourceMove.h"

namespace {

// Each field is registered under the stream tag of its kind; the field macros further down pair
// each one with its load and save handlers.
LumoClassOf<YGThingResource> classOfYGThingResource(kVersion_1_5_1_6, "YGThingResource", "LumoObjects");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, Name, PropertyCharStr, "tCharStr");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, MinX, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, MinY, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, MaxX, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, MaxY, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, Type, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, ColorMode, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGThingResource, Parts, PropertyBool, "tBool");

// What a type fixes at construction: the colour mode, whether sequences are body parts, and how
// many empty move slots to reserve (0 reserves none).
struct Preset {
  int32_t colorMode;
  bool parts;
  int32_t moveSlots;
};

// For example, type 5 gives colour mode 2, parts on and 8 slots. Types 0 and 4, and any type not
// listed, get colour mode 0, no parts and no slots.
Preset PresetOf(int32_t type) {
  switch (type) {
    case 0:
    case 4:
      return {0, false, 0};
    case 1:
      return {1, false, 32};
    case 2:
      return {0, false, 32};
    case 3:
    case 8:
      return {0, false, 21};
    case 5:
      return {2, true, 8};
    case 6:
      return {0, false, 1};
    case 7:
      return {2, true, 1};
    case 9:
      return {4, true, 1};
    default:
      return {0, false, 0};
  }
}

}  // namespace

YGThingResource::YGThingResource() = default;

YGThingResource::YGThingResource(const char* name, int32_t type) : Type(type) {
  SetCharStr(Name, name);
  const Preset preset = PresetOf(type);
  ColorMode = preset.colorMode;
  Parts = preset.parts;
  // Without reserved slots the collection starts empty, and AddMove grows it as moves arrive.
  if (preset.moveSlots > 0) {
    SetCount(preset.moveSlots);
  }
}

YGThingResource::~YGThingResource() { FreeCharStr(Name); }

const char* YGThingResource::GetClassName() const { return "YGThingResource"; }

bool YGThingResource::DoRegisterObject(LumoObject* object) {
  // Any entry that is not a move is logged with the resource's name and refused, so every stored
  // entry can be cast to a move.
  if (dynamic_cast<YGResourceMove*>(object) == nullptr) {
    DebugPrint("(RES) YGThingResource::DoRegisterObject() Entry %p:%s of resource %s is not a YGResourceMove\n",
               DebugAddress(object), DebugClassName(object), DebugText(Name));
    return false;
  }
  return LumoObjects::DoRegisterObject(object);
}

void YGThingResource::DoFree() {
  FreeCharStr(Name);
  LumoObjects::DoFree();
}

LUMO_GENERIC_FIELD(YGThingResource, Name)
LUMO_GENERIC_FIELD(YGThingResource, MinX)
LUMO_GENERIC_FIELD(YGThingResource, MinY)
LUMO_GENERIC_FIELD(YGThingResource, MaxX)
LUMO_GENERIC_FIELD(YGThingResource, MaxY)
LUMO_GENERIC_FIELD(YGThingResource, Type)
LUMO_GENERIC_FIELD(YGThingResource, ColorMode)
LUMO_GENERIC_FIELD(YGThingResource, Parts)

bool YGThingResource::AddMove(YGResourceMove* move) {
  if (move == nullptr) {
    return false;
  }
  try {
    // The slot is the move's own id, so a move added with MoveID 5 to a collection of 3 entries
    // grows it to 6.
    const int32_t index = move->MoveID;
    if (index >= count && !SetCount(index + 1)) {
      return false;
    }
    LumoObject* old = items[index];
    // Adding the same move again changes nothing; in particular it is not destroyed as a replaced
    // move.
    if (old == move) {
      return true;
    }
    if (old != nullptr) {
      DebugPrint("(INT) Replaced move resource %i\n", index);
      // The slot is cleared before the old move is destroyed, so the collection never holds a
      // freed pointer.
      items[index] = nullptr;
      DestroyObject(old);
    }
    items[index] = move;
    return true;
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGThingResource::AddMove(%p)\n", static_cast<const void*>(move));
    return false;
  }
}

YGResourceMove* YGThingResource::GetMove(int32_t moveId) const { return KindCast<YGResourceMove>(At(moveId)); }

LumoSoundNode* YGThingResource::GetMoveSound(int32_t moveId) const {
  YGResourceMove* move = GetMove(moveId);
  return move != nullptr ? move->Sound : nullptr;
}

int32_t YGThingResource::GetPartCount() const {
  if (!Parts) {
    return 1;
  }
  YGResourceMove* first = GetMove(0);
  return first != nullptr ? first->Sequences : 0;
}

LumoSequenceList* YGThingResource::GetAnimation(int32_t moveId, int32_t index, int32_t colour) {
  try {
    YGResourceMove* move = GetMove(moveId);
    if (move == nullptr) {
      return nullptr;
    }
    // Without Parts the index picks a direction and is passed through to the move's directional
    // lookup.
    if (!Parts) {
      return move->GetDirectionalSequence(index, colour);
    }
    if (LumoSequenceList* sequence = move->GetSequence(index, colour)) {
      return sequence;
    }
    // A part the move lacks falls back to move 0. For example, if move 3 has no sequence for part
    // 2 in that colour, move 0's part-2 sequence is returned.
    YGResourceMove* first = GetMove(0);
    return first != nullptr ? first->GetSequence(index, colour) : nullptr;
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGThingResource::GetAnimation(%i,%i,%i)\n", moveId, index, colour);
    return nullptr;
  }
}

bool YGThingResource::SetSequence(int32_t moveId, int32_t sequence, int32_t colour, LumoSequenceList* list) {
  YGResourceMove* move = GetMove(moveId);
  if (move == nullptr) {
    DebugPrint("(RES) YGThingResource::SetSequence(%i,%i,%i,%p) Resource %s has no such move\n", moveId, sequence,
               colour, static_cast<const void*>(list), DebugText(Name));
    return false;
  }
  // A list put where there was none can only grow the box: only its own
  // frames are measured, so filling a resource list by list stays linear.
  const bool adding = list != nullptr && move->GetStoredSequence(sequence, colour) == nullptr;
  if (!move->SetSequence(sequence, colour, list)) {
    return false;
  }
  // A new list can only widen the box. Replacing or removing a list may shrink it, so the box is
  // rebuilt from every stored frame.
  if (adding) {
    ExtendBox(*list);
  } else {
    RecomputeBox();
  }
  return true;
}

void YGThingResource::VisitStoredFrames(const tFrameVisit& visit) const {
  // Null moves and empty (sequence, colour) slots are skipped, and only items that are sequence
  // frames reach visit.
  for (int32_t moveId = 0; moveId < count; ++moveId) {
    YGResourceMove* move = GetMove(moveId);
    if (move == nullptr) {
      continue;
    }
    for (int32_t sequence = 0; sequence < move->Sequences; ++sequence) {
      for (int32_t colour = 0; colour < move->Colors; ++colour) {
        LumoSequenceList* list = move->GetStoredSequence(sequence, colour);
        if (list == nullptr) {
          continue;
        }
        list->VisitItems([&](LumoNode* item) {
          if (auto* frame = dynamic_cast<LumoSequenceNode*>(item)) {
            visit(*frame, sequence, colour, moveId);
          }
          return false;
        });
      }
    }
  }
}

void YGThingResource::KeyUnkeyedFrames() {
  VisitStoredFrames([](LumoSequenceNode& frame, int32_t, int32_t, int32_t) {
    LumoGraphicNode* graphic = frame.Graphic();
    if (graphic != nullptr && graphic->SourceKey.Mode == KeyNone) {
      graphic->SetTransparent();
    }
  });
}

void YGThingResource::RecomputeBox() {
  // The box starts inverted (min at the largest int, max at the smallest), so the first frame sets
  // it outright. A resource without any frame that has a graphic keeps MinX greater than MaxX.
  MinX = kEmptyMin;
  MinY = kEmptyMin;
  MaxX = kEmptyMax;
  MaxY = kEmptyMax;
  VisitStoredFrames([&](LumoSequenceNode& frame, int32_t, int32_t, int32_t) { ExtendBox(frame); });
}

void YGThingResource::ExtendBox(LumoSequenceList& list) {
  list.VisitItems([&](LumoNode* item) {
    if (auto* frame = dynamic_cast<LumoSequenceNode*>(item)) {
      ExtendBox(*frame);
    }
    return false;
  });
}

// Clamping keeps the order of values, so growing the clamped box frame by
// frame gives the box of the whole set clamped.
void YGThingResource::ExtendBox(LumoSequenceNode& frame) {
  LumoGraphicNode* graphic = frame.Graphic();
  if (graphic == nullptr) {
    return;
  }
  // The offsets are added in 64 bits, so frame offset plus graphic offset plus size cannot
  // overflow before clamping. For example, a Left of 2,000,000,000 plus 500,000,000 clamps to
  // 2,147,483,647.
  const int64_t left = static_cast<int64_t>(frame.Left) + graphic->Left;
  const int64_t top = static_cast<int64_t>(frame.Top) + graphic->Top;
  MinX = std::min(MinX, ClampToInt32(left));
  MinY = std::min(MinY, ClampToInt32(top));
  MaxX = std::max(MaxX, ClampToInt32(left + graphic->Width));
  MaxY = std::max(MaxY, ClampToInt32(top + graphic->Height));
}
