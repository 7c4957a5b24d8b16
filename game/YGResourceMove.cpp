/*
 * Keeps a move's frame sequences as a flat grid in the LumoObjects collection (items, count), with
 * entry (s, c) at slot s x Colors + c. A load reads the registered fields, then OnLoadFrom checks
 * the grid, feeds the loader gauge, sets the sound's repeats and widens five-colour moves to
 * eight. GetSequence makes non-zero colours on demand from colour 0 through CopySequence, stores
 * each one in the grid with SetSequence and registers it with the dynamic resource controller.
 * SaveCount and SaveMaskColor leave those variants out, so only stored entries are written. Colour
 * masks live in the private masks vector and are tied to frames by writing the mask's position + 1
 * into the frame's ID, which SaveCount writes as 0.
 */
#include "game/YGResourceMove.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/PlayerColourTable.h"
#include "game/ResourceForms.h"
#include "game/YGCachedSequence.h"
#include "game/YGColorMask.h"
#include "game/YGDynamicResourceController.h"
#include "runtime/Blit.h"

namespace {

// Registers the class as a child of LumoObjects; each line after it declares a stored field that
// is read and written through the matching Load and Save methods.
LumoClassOf<YGResourceMove> classOfYGResourceMove(kVersion_1_5_1_6, "YGResourceMove", "LumoObjects");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, Sound, PropertyPointer, "tPointer");
// MaskColor is declared before Sequences and Colors, which matches the stream order LoadMaskColor
// relies on: the counts are not yet known when the masks are read.
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, MaskColor, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, MoveID, PropertyShort, "tWord");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, Sequences, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, Colors, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, Repeats, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, Movement, PropertyBool, "tBool");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceMove, Bytes, PropertyInteger, "tInteger");

// The colours stored moves had before the grid widened to eight.
constexpr int32_t kOldColourCount = 5;
// The width that WidenToEightColours gives a five-colour grid; colours 5 to 7 of each row get no
// entry there.
constexpr int32_t kWideColourCount = 8;

// Adds in 64 bits and clamps to the int32 range, so Bytes saturates instead of wrapping:
// 2147483000 + 1000 gives 2147483647. Deletions pass a negative delta.
int32_t ResourceMoveAddClamped(int32_t value, int64_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + delta,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Counts start at 0 and the grid is empty; a loaded move gets its counts and entries from the
// stream.
YGResourceMove::YGResourceMove() { AddKind(kResourceMoveKind); }

YGResourceMove::~YGResourceMove() { RemoveKind(kResourceMoveKind); }

YGResourceMove::YGResourceMove(uint16_t moveId, int32_t sequences, int32_t colours, int32_t repeats, bool movement)
    : MoveID(moveId), Sequences(sequences), Colors(colours), Repeats(repeats), Movement(movement) {
  AddKind(kResourceMoveKind);
  // SetCount is only called for a non-empty grid, so 0 sequences or 0 colours leave the collection
  // empty. With both counts within 0..256 the product is at most 65536 and fits an int32: 8
  // sequences x 8 colours gives 64 null slots.
  if (!CheckResourceAxis("YGResourceMove", "Sequences", sequences) ||
      !CheckResourceAxis("YGResourceMove", "Colors", colours) ||
      (sequences * colours > 0 && !SetCount(sequences * colours))) {
    // Reached both for a count out of range and for a failed SetCount; the throw keeps a wrongly
    // sized move from being returned.
    DebugPrint("(RES) Unhandled exception during YGResourceMove::YGResourceMove(%i,%i,%i)\n", moveId, sequences,
               colours);
    throw std::invalid_argument("YGResourceMove: sequence or colour count out of range");
  }
}

const char* YGResourceMove::GetClassName() const { return "YGResourceMove"; }

// The sound is dropped through SetSound so that its RemoveReference matches the AddReference that
// took it. Any exception is logged with the counts and then passed on.
void YGResourceMove::DoDeactivate() {
  try {
    masks.clear();
    SetSound(nullptr);
    LumoObjects::DoDeactivate();
  } catch (...) {
    DebugPrint("(RES) Unhandled exception in YGResourceMove::DoDeactivate() :\n");
    DebugPrint("Sequences %d Colors %d\n", Sequences, Colors);
    throw;
  }
}

bool YGResourceMove::DoRegisterObject(LumoObject* object) {
  // Anything that is not a sequence list is refused with a log line; returning false is what fails
  // the load of a move with a foreign entry.
  if (dynamic_cast<LumoSequenceList*>(object) == nullptr) {
    DebugPrint("(RES) YGResourceMove::DoRegisterObject() Entry %p:%s of move %u is not a LumoSequenceList\n",
               DebugAddress(object), DebugClassName(object), MoveID);
    return false;
  }
  return LumoObjects::DoRegisterObject(object);
}

void YGResourceMove::OnAbortReferenceTo(LumoObject* other) {
  LumoObjects::OnAbortReferenceTo(other);
  // Only the sound is tracked here; the base handles the references it keeps itself. Clearing the
  // pointer means a later SetSound will not call RemoveReference on an object that is already
  // gone.
  if (other != nullptr && other == Sound) {
    Sound = nullptr;
  }
}

bool YGResourceMove::OnLoadFrom(LumoStream* stream) {
  if (!LumoObjects::OnLoadFrom(stream)) {
    return false;
  }
  // Every index below is s x Colors + c: the grid must be exactly as large
  // as its counts say before anything reads it.
  if (!CheckResourceAxis("YGResourceMove", "Sequences", Sequences) ||
      !CheckResourceAxis("YGResourceMove", "Colors", Colors) ||
      !CheckResourceSlots("YGResourceMove", *this, static_cast<int64_t>(Sequences) * Colors)) {
    DebugPrint("(RES) YGResourceMove::LoadFrom() Move %u refused\n", MoveID);
    return false;
  }
  // Bytes, the stored measure of the sequences, moves the loader gauge on by this move's share.
  AdvanceLoaderGauge(Bytes);
  if (Sound != nullptr) {
    // A Repeats of -2 plays the sound once, so the sound gets 1; any other value is passed on
    // unchanged, for example 3 stays 3.
    Sound->SetRepeats(Repeats == -2 ? 1 : Repeats);
  }
  // Widening runs only after the checks, so it always starts from a grid of exactly Sequences x 5
  // entries.
  if (Colors == kOldColourCount) {
    WidenToEightColours();
  }
  return true;
}

void YGResourceMove::WidenToEightColours() {
  // The old entries are set aside and their slots nulled before the resize, so during SetCount
  // each entry is held only in old.
  std::vector<LumoObject*> old(items, items + count);
  std::fill(items, items + count, nullptr);
  // On either early return Colors stays 5 and the grid is back as it was loaded.
  if (Sequences == 0 || !SetCount(Sequences * kWideColourCount)) {
    // Nothing can be lost here: an empty grid, or no memory for the wider
    // one (the entries go back where they were).
    std::copy(old.begin(), old.end(), items);
    return;
  }
  for (int32_t sequence = 0; sequence < Sequences; ++sequence) {
    for (int32_t colour = 0; colour < kOldColourCount; ++colour) {
      // Each entry keeps its row and colour, and only its stride changes. For example, sequence 2
      // colour 3 moves from 2 x 5 + 3 = 13 to 2 x 8 + 3 = 19.
      items[sequence * kWideColourCount + colour] = old[sequence * kOldColourCount + colour];
    }
  }
  // Colors changes only once the new layout is in place, so GetStoredSequence never applies the
  // new stride to the old layout.
  Colors = kWideColourCount;
}

bool YGResourceMove::IsStoredEntry(int32_t slot) const {
  // A null or non-list slot is never stored. With no controller every list counts as stored,
  // because nothing can have made a variant.
  auto* list = KindCast<LumoSequenceList>(At(slot));
  if (list == nullptr) {
    return false;
  }
  YGDynamicResourceController* controller = YGDynamicResourceController::Current();
  // A list that the controller has cached was made on demand by GetSequence and is left out of
  // saves.
  return controller == nullptr || controller->FindCachedSequence(list) == nullptr;
}

bool YGResourceMove::SaveCount(LumoStream* stream, const LumoProperty* property) {
  // Variants are hidden from the collection's writer, and the frames' mask
  // positions (a detail of this move in memory) are written as 0; both are
  // put back even when the writer throws.
  struct Hidden {
    YGResourceMove* move;
    std::vector<std::pair<int32_t, LumoObject*>> entries;
    std::vector<std::pair<LumoNode*, uint32_t>> frameIds;
    // Runs when SaveCount returns or unwinds. It puts each hidden variant back in its slot and
    // each frame's mask position back in its ID, so the move in memory is unchanged by the save.
    ~Hidden() {
      for (const auto& [slot, entry] : entries) {
        move->items[slot] = entry;
      }
      for (const auto& [frame, id] : frameIds) {
        frame->ID = id;
      }
    }
  } hidden{this, {}, {}};
  // Null slots are skipped. Variants are nulled and remembered. Stored entries keep their place,
  // but their frames' mask positions are remembered and zeroed.
  for (int32_t slot = 0; slot < count; ++slot) {
    if (items[slot] == nullptr) {
      continue;
    }
    if (!IsStoredEntry(slot)) {
      hidden.entries.emplace_back(slot, items[slot]);
      items[slot] = nullptr;
      continue;
    }
    static_cast<LumoSequenceList*>(items[slot])->VisitItems([&](LumoNode* frame) {
      // An ID of 0 means the frame has no mask, so there is nothing to hide or restore.
      if (frame->ID != 0) {
        hidden.frameIds.emplace_back(frame, frame->ID);
        frame->ID = 0;
      }
      // Returning false lets the visit go on to the next frame; a true return would stop it.
      return false;
    });
  }
  // The base writer sees variant slots as null and frame IDs as 0, because the hidden values are
  // only put back when hidden is destroyed after this call.
  return LumoObjects::SaveCount(stream, property);
}

// ---- Stored fields ----

bool YGResourceMove::SaveSound(LumoStream* stream, const LumoProperty*) {
  // Only the name is written; LoadSound finds the sound again by that name. No sound writes a null
  // string.
  return stream != nullptr && stream->WriteCharStr(Sound != nullptr ? Sound->Name : nullptr);
}

bool YGResourceMove::LoadSound(LumoStream* stream, const LumoProperty*) {
  tCharStr name = nullptr;
  if (stream == nullptr || !stream->ReadCharStr(name)) {
    return false;
  }
  // The old sound is dropped before the lookup, so a failed lookup leaves the move with no sound
  // rather than the previous one.
  SetSound(nullptr);
  // A null or empty name means no sound.
  if (name != nullptr && name[0] != '\0') {
    LumoSoundNode* sound = nullptr;
    // The names in the current sound list are searched first; failing that, the list is asked for
    // a loaded sound of that name.
    if (LumoSoundList* sounds = CurrentSoundList()) {
      sound = dynamic_cast<LumoSoundNode*>(sounds->FindByName(name));
      if (sound == nullptr) {
        sound = dynamic_cast<LumoSoundNode*>(sounds->GetLoaded(name));
      }
    }
    // A missing sound is logged but does not fail the load: the method still returns true and the
    // move plays nothing.
    if (sound == nullptr) {
      DebugPrint("(RES) YGResourceMove::LoadSound() Sound %s not found; the move plays none\n", name);
    }
    SetSound(sound);
  }
  // The name is freed on both paths once it has been read.
  FreeCharStr(name);
  return true;
}

bool YGResourceMove::SaveMaskColor(LumoStream* stream, const LumoProperty*) {
  // The flag is written even when false, so the reader always knows whether mask records follow.
  if (stream == nullptr || !stream->WriteBool(MaskColor)) {
    return false;
  }
  if (!MaskColor) {
    return true;
  }
  // One mask per frame of every stored entry, in collection order; a frame
  // without one gets an empty mask, so the reader stays in step.
  std::unique_ptr<YGColorMask, tObjectDestroyer> empty(new YGColorMask);
  for (int32_t slot = 0; slot < count; ++slot) {
    // IsStoredEntry is false for null slots and for variants, so the records follow only the
    // frames the collection writer kept.
    if (!IsStoredEntry(slot)) {
      continue;
    }
    const bool failed = static_cast<LumoSequenceList*>(items[slot])->VisitItems([&](LumoNode* item) {
      YGColorMask* mask = GetMask(dynamic_cast<LumoSequenceNode*>(item));
      // A failed save returns true, which stops the visit and makes VisitItems report the failure.
      return !(mask != nullptr ? mask : empty.get())->SaveObject(stream, 0);
    });
    if (failed) {
      return false;
    }
  }
  return true;
}

bool YGResourceMove::LoadMaskColor(LumoStream* stream, const LumoProperty*) {
  if (stream == nullptr || !stream->ReadBool(MaskColor)) {
    return false;
  }
  // Masks from before are dropped whatever the flag says.
  masks.clear();
  if (!MaskColor) {
    return true;
  }
  // The counts come later in the stream, so the masks follow the entries
  // the stream held: the frames of colour 0 wherever a file stores only
  // colour 0, as the game's files do.
  for (int32_t slot = 0; slot < count; ++slot) {
    // Every list present at this point receives masks; there are no variants yet, because none are
    // made during a load.
    auto* list = dynamic_cast<LumoSequenceList*>(items[slot]);
    if (list == nullptr) {
      continue;
    }
    const bool failed = list->VisitItems([&](LumoNode* item) {
      auto* frame = dynamic_cast<LumoSequenceNode*>(item);
      // One record is read for each frame, in the same order SaveMaskColor wrote them.
      LumoObject* object = LoadObject(stream, nullptr);
      auto* mask = dynamic_cast<YGColorMask*>(object);
      // A record of another class, or a frame that is not a sequence node, is logged. The object
      // read is destroyed, and returning true stops the visit and fails the load.
      if (mask == nullptr || frame == nullptr) {
        DebugPrint("(RES) YGResourceMove::LoadMaskColor() Frame %p of move %u has no colour mask but %p:%s\n",
                   DebugAddress(frame), MoveID, DebugAddress(object), DebugClassName(object));
        if (object != nullptr) {
          DestroyObject(object);
        }
        return true;
      }
      // The move takes ownership of the mask, and the frame's ID becomes the mask's position + 1.
      SetMask(frame, mask);
      return false;
    });
    if (failed) {
      return false;
    }
  }
  return true;
}

LUMO_GENERIC_FIELD(YGResourceMove, MoveID)
LUMO_GENERIC_FIELD(YGResourceMove, Sequences)
LUMO_GENERIC_FIELD(YGResourceMove, Colors)
LUMO_GENERIC_FIELD(YGResourceMove, Repeats)
LUMO_GENERIC_FIELD(YGResourceMove, Movement)
LUMO_GENERIC_FIELD(YGResourceMove, Bytes)

// ---- Sound and masks ----

void YGResourceMove::SetSound(LumoSoundNode* sound) {
  if (sound == Sound) {
    return;
  }
  if (Sound != nullptr) {
    RemoveReference(Sound);
    Sound = nullptr;
  }
  if (sound != nullptr && AddReference(sound) != nullptr) {
    Sound = sound;
  }
}

YGColorMask* YGResourceMove::GetMask(const LumoSequenceNode* frame) const {
  // ID 0 means no mask, and an ID of k selects masks[k - 1]: ID 3 gives the third mask. An ID
  // larger than the vector gives null instead of reading past its end.
  if (frame == nullptr || frame->ID == 0 || frame->ID > masks.size()) {
    return nullptr;
  }
  return masks[frame->ID - 1].get();
}

void YGResourceMove::SetMask(LumoSequenceNode* frame, YGColorMask* mask) {
  // Without a frame nothing could reach the mask, so it is destroyed at once.
  if (frame == nullptr) {
    DestroyObject(mask);
    return;
  }
  if (frame->ID != 0 && frame->ID <= masks.size() && masks[frame->ID - 1] != nullptr &&
      masks[frame->ID - 1].get() != mask) {
    // When the frame already refers to a different held mask, reset destroys the old mask and
    // keeps the ID.
    masks[frame->ID - 1].reset(mask);
    return;
  }
  // A frame without a mask gets the new one at the end, and its ID becomes the vector's size: the
  // first mask gives ID 1.
  masks.emplace_back(mask);
  frame->ID = static_cast<uint32_t>(masks.size());
}

// ---- The grid ----

LumoSequenceList* YGResourceMove::GetStoredSequence(int32_t sequence, int32_t colour) const {
  // Checking both indices against the counts keeps s x Colors + c inside the grid. With Colors 8,
  // (2, 3) reads slot 19.
  if (sequence < 0 || sequence >= Sequences || colour < 0 || colour >= Colors) {
    return nullptr;
  }
  return KindCast<LumoSequenceList>(At(sequence * Colors + colour));
}

LumoSequenceList* YGResourceMove::GetSequence(int32_t sequence, int32_t colour) {
  if (sequence < 0 || sequence >= Sequences) {
    return nullptr;
  }
  // A colour that is negative, beyond Colors or beyond the player colour table falls back to
  // colour 0. For example, colour 9 in an eight-colour move gives colour 0.
  if (colour < 0 || colour >= Colors || colour >= kPlayerColourCount) {
    colour = 0;
  }
  // Colour 0 is always the stored entry and never goes through the controller.
  if (colour == 0) {
    return GetStoredSequence(sequence, 0);
  }
  try {
    YGDynamicResourceController* controller = YGDynamicResourceController::Current();
    // An entry already in the grid is returned. It gets a reference only if the controller has it
    // cached, that is, only if it is a variant.
    if (LumoSequenceList* existing = GetStoredSequence(sequence, colour)) {
      if (YGCachedSequence* cached = controller != nullptr ? controller->FindCachedSequence(existing) : nullptr) {
        cached->Reference();
      }
      return existing;
    }
    // Without a colour 0 entry there is nothing to make a variant from.
    LumoSequenceList* base = GetStoredSequence(sequence, 0);
    if (base == nullptr) {
      return nullptr;
    }
    // Without a controller no variant is made or stored, and the caller gets colour 0 itself.
    if (controller == nullptr) {
      DebugPrint("(RES) YGResourceMove::GetSequence(%i,%i) No resource controller makes colour variants; colour 0 "
                 "is shown\n",
                 sequence, colour);
      return base;
    }
    LumoSequenceList* made = nullptr;
    // MaskColor chooses recolouring through each frame's mask, in the colour the player table
    // gives for this colour index; otherwise the copy is dithered see-through.
    if (MaskColor) {
      sRGB maskColour;
      GetPlayerMaskColour(colour, maskColour);
      made = ColorSequence(base, maskColour);
    } else {
      made = TranslucateSequence(base);
    }
    if (made == nullptr) {
      return nullptr;
    }
    // Once stored, the variant is owned by the grid. If the grid refuses it, it is destroyed here
    // so it is not lost.
    if (!SetSequence(sequence, colour, made)) {
      DestroyObject(made);
      return nullptr;
    }
    // The new variant is cached and referenced once for this caller, matching the single reference
    // an existing variant gets above.
    controller->CreateCachedSequence(made, this, sequence, colour)->Reference();
    return made;
  } catch (...) {
    // Any exception is logged and the caller gets null.
    DebugPrint("(RES) Unhandled exception during YGResourceMove::GetSequence(%i,%i)\n", sequence, colour);
    return nullptr;
  }
}

LumoSequenceList* YGResourceMove::GetDirectionalSequence(int32_t direction, int32_t colour) {
  // With 8 sequences, direction 5 gives sequence 5. With 4 sequences it gives 5 / 2 = 2. A
  // direction beyond the rows is left for GetSequence to refuse.
  if (Sequences == 8) {
    return GetSequence(direction, colour);
  }
  if (Sequences == 4) {
    return GetSequence(direction / 2, colour);
  }
  return GetSequence(0, colour);
}

void YGResourceMove::DeleteEntry(int32_t index) {
  LumoObject* entry = At(index);
  if (entry == nullptr) {
    return;
  }
  // Bytes loses the entry's share, clamped at the int32 range, before the entry is destroyed.
  Bytes = ResourceMoveAddClamped(Bytes, -SequenceBytes(dynamic_cast<LumoSequenceList*>(entry)));
  // The slot is nulled before DestroyObject, so the grid never points at a destroyed list.
  items[index] = nullptr;
  DestroyObject(entry);
}

bool YGResourceMove::SetSequence(int32_t sequence, int32_t colour, LumoSequenceList* list) {
  // The sequence is checked against kMaxResourceAxis instead of Sequences, so that a store can
  // grow the grid; a colour must already lie inside Colors.
  if (colour < 0 || colour >= Colors || sequence < 0 || sequence >= kMaxResourceAxis) {
    DebugPrint("(RES) YGResourceMove::SetSequence(%i,%i,%p) refused: move %u has %d colours, at most %d sequences\n",
               sequence, colour, static_cast<const void*>(list), MoveID, Colors, kMaxResourceAxis);
    return false;
  }
  try {
    if (list == nullptr) {
      if (sequence >= Sequences) {
        // A row beyond the grid has nothing to remove.
        return true;
      }
      // Removing a row: the rows after it move down one, each entry keeping
      // its colour, so Sequences x Colors stays the entry count.
      for (int32_t slot = sequence * Colors; slot < (sequence + 1) * Colors; ++slot) {
        // The entries are destroyed, and their share taken off Bytes, before DeleteAt closes the
        // gap. With Colors 8, removing row 1 deletes slots 8..15, and the old row 2 then sits at
        // slots 8..15.
        DeleteEntry(slot);
      }
      DeleteAt(sequence * Colors, Colors);
      --Sequences;
      if (YGDynamicResourceController* controller = YGDynamicResourceController::Current()) {
        // The controller is told which row went.
        controller->RowRemoved(this, sequence);
      }
      return true;
    }
    if (sequence >= Sequences) {
      // Growing adds whole rows. With Sequences 2 and Colors 8, storing at (4, c) calls
      // SetCount(40) and sets Sequences to 5; rows 2 and 3 get no entries here.
      if (!SetCount((sequence + 1) * Colors)) {
        return false;
      }
      Sequences = sequence + 1;
    }
    const int32_t index = sequence * Colors + colour;
    // Storing the list that is already there returns early; otherwise DeleteEntry would destroy
    // the very list being stored.
    if (items[index] == list) {
      return true;
    }
    DeleteEntry(index);
    // Bytes swaps the old entry's share, removed by DeleteEntry, for the new one.
    Bytes = ResourceMoveAddClamped(Bytes, SequenceBytes(list));
    items[index] = list;
    return true;
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGResourceMove::SetSequence(%i,%i,%p)\n", sequence, colour,
               static_cast<const void*>(list));
    return false;
  }
}

void YGResourceMove::ResetSequence(int32_t sequence, int32_t colour) {
  try {
    // Only an entry inside the grid is deleted. The row and the counts stay, and the slot is left
    // null.
    if (GetStoredSequence(sequence, colour) != nullptr) {
      DeleteEntry(sequence * Colors + colour);
    }
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGResourceMove::ResetSequence(%i,%i)\n", sequence, colour);
    // The exception is logged with its indices and passed on.
    throw;
  }
}

// ---- Variants ----

template <typename Paint>
LumoSequenceList* YGResourceMove::CopySequence(LumoSequenceList* base, const char* emptyLine, Paint&& paint) {
  YGDynamicResourceController* controller = YGDynamicResourceController::Current();
  // Without a controller no graphics can be made, so no copy is made.
  if (base == nullptr || controller == nullptr) {
    return nullptr;
  }
  // The copy is owned by the unique_ptr until release, so an exception thrown part way destroys
  // it.
  std::unique_ptr<LumoSequenceList, tObjectDestroyer> copy(new LumoSequenceList);
  // A nameless sound belongs to the list holding it; only a named one is
  // shared.
  if (base->SoundNode != nullptr && base->SoundNode->Name != nullptr) {
    copy->SetSound(base->SoundNode);
  }
  // Repeats and frames per pulse are carried over, so the copy plays like its base.
  copy->SetRepeats(base->Repeats);
  copy->SetFramesPerPulse(base->FramesPerPulse);
  base->VisitItems([&](LumoNode* item) {
    auto* frame = dynamic_cast<LumoSequenceNode*>(item);
    // A frame that is not a sequence node is skipped. So is a frame with a graphic of zero size
    // (after a log line) or one the controller cannot make a graphic for. The copy can therefore
    // have fewer frames than its base.
    if (frame == nullptr) {
      return false;
    }
    LumoGraphicNode* graphic = frame->Graphic();
    int32_t width = 0;
    int32_t height = 0;
    if (graphic != nullptr && graphic->Data != 0) {
      GetGraphicSize(graphic->Graphic(), width, height);
    }
    if (width <= 0 || height <= 0) {
      DebugPrint(emptyLine, DebugText(graphic != nullptr ? graphic->Name : nullptr));
      return false;
    }
    LumoGraphicNode* made = controller->CreateGraphic(width, height);
    if (made == nullptr) {
      return false;
    }
    // The origin and SourceKey come from the base graphic, and its pixels are copied over the
    // whole width x height before paint changes them.
    made->SetOrigin(graphic->Left, graphic->Top);
    made->SourceKey = graphic->SourceKey;
    tCopyData area;
    area.Width = width;
    area.Height = height;
    PartialGraphicToGraphic(graphic->Graphic(), made->Graphic(), &area, nullptr, true);
    paint(*frame, *made);
    auto* copied = static_cast<LumoSequenceNode*>(copy->CreateItem());
    copied->SetGraphic(made);
    // The offset and duration come from the base frame, so the copy's frames stay in step with the
    // base.
    copied->SetOffset(frame->Left, frame->Top);
    copied->SetDuration(frame->Duration);
    copy->Append(copied);
    return false;
  });
  return copy.release();
}

LumoSequenceList* YGResourceMove::ColorSequence(LumoSequenceList* base, const sRGB& maskColour) {
  try {
    return CopySequence(base, "Graphic %s has no pixels to color\n",
                        [&](const LumoSequenceNode& frame, LumoGraphicNode& made) {
                          // A frame without a mask keeps its copied pixels unchanged.
                          if (YGColorMask* mask = GetMask(&frame)) {
                            mask->Apply(maskColour, made.Graphic());
                          }
                        });
  } catch (...) {
    // Any exception yields null, which GetSequence passes on.
    DebugPrint("Unhandled exception during ColorSequence(...)\n");
    return nullptr;
  }
}

LumoSequenceList* YGResourceMove::TranslucateSequence(LumoSequenceList* base) {
  try {
    // The colour written into the chosen pixels of each copy.
    const uint32_t seeThrough = GetColor(255, 0, 255);
    return CopySequence(base, "Graphic %s has no pixels to translucate\n",
                        [&](const LumoSequenceNode& frame, LumoGraphicNode& made) {
                          LockedGraphic* locked = LockGraphic(made.Graphic());
                          if (locked == nullptr) {
                            // If the graphic cannot be locked, the frame keeps its plain copy.
                            return;
                          }
                          // One pixel in four, in a pattern fixed to the
                          // thing's point so it holds still while the
                          // frames change.
                          const int64_t originX = static_cast<int64_t>(frame.Left) + made.Left;
                          const int64_t originY = static_cast<int64_t>(frame.Top) + made.Top;
                          const int32_t width = locked->Description.Width;
                          const int32_t height = locked->Description.Height;
                          for (int32_t y = 0; y < height; ++y) {
                            const int64_t pointY = originY + y;
                            for (int32_t x = 0; x < width; ++x) {
                              const int64_t pointX = originX + x;
                              // A pixel is marked when pointX is odd and pointX / 2 + pointY is
                              // even. For pointY 0, pointX 1 gives 0 + 0 = 0 and is marked, while
                              // pointX 3 gives 1 and is not. For pointY 1, pointX 3 gives 2 and is
                              // marked. Each row marks every fourth column, and the pattern shifts
                              // two columns each row.
                              if ((pointX & 1) != 0 && (((pointX >> 1) + pointY) & 1) == 0) {
                                SetPixelColorAt(locked, x, y, seeThrough);
                              }
                            }
                          }
                          // Unlocking happens on every path that locked the graphic.
                          UnlockGraphic(locked);
                        });
  } catch (...) {
    DebugPrint("Unhandled exception during TranslucateSequence(...)\n");
    return nullptr;
  }
}
