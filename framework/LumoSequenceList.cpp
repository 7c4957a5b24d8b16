/*
 * Holds a sprite's animation frames as sequence nodes, together with the pulse length in frames, a
 * repeat count and an optional sound. The constructor takes a reference to the current level's
 * graphic list. Every frame builder needs that list and returns null without it; each builder
 * obtains or creates a graphic, then AppendFrameOf wraps it in a new node. The sound is kept both
 * as SoundNode and as its address in Data, held in step by SetSound, and is saved by name only.
 */
#include "framework/LumoSequenceList.h"

#include <algorithm>
#include <new>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "framework/LumoSprite.h"

namespace {

// Registers the class, and the Data, FramesPerPulse and Repeats fields, by name and property type.
LumoClassOf<LumoSequenceList> classOfLumoSequenceList(kVersion_1_4_0_0, "LumoSequenceList", "LumoList");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceList, Data, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceList, FramesPerPulse, PropertyInteger, "tCardinal");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceList, Repeats, PropertyInteger, "tInteger");

// The pulse length to fall back on: the engine's when there is one, otherwise the library default.
uint32_t EngineFramesPerPulse() {
  return Engine != nullptr ? Engine->FramesPerPulse : LumoEngine::kDefaultFramesPerPulse;
}

}  // namespace

LumoSequenceList::LumoSequenceList() : FramesPerPulse(EngineFramesPerPulse()) {
  AddKind(kSequenceListKind);
  // If the reference cannot be taken, the list keeps no graphic list and every frame builder then
  // returns null.
  if (Engine != nullptr && Engine->Level != nullptr && Engine->Level->GraphicList) {
    GraphicList = Engine->Level->GraphicList.get();
    if (AddReference(GraphicList) == nullptr) {
      GraphicList = nullptr;
    }
  }
}

LumoSequenceList::~LumoSequenceList() { RemoveKind(kSequenceListKind); }

const char* LumoSequenceList::GetClassName() const { return "LumoSequenceList"; }

LumoNode* LumoSequenceList::CreateItem() { return new (std::nothrow) LumoSequenceNode; }

// Admits only sequence nodes; GetBounds relies on this when it casts each item.
bool LumoSequenceList::DoRegisterObject(LumoObject* object) {
  if (dynamic_cast<LumoSequenceNode*>(object) == nullptr) {
    DebugPrint("LumoSequenceList::DoRegisterObject() The item is not a sequence node (Item=%p:%s, List=%p:%s)\n",
               DebugAddress(object), DebugClassName(object), DebugAddress(this), DebugClassName(this));
    return false;
  }
  return LumoList::DoRegisterObject(object);
}

void LumoSequenceList::OnAbortReferenceTo(LumoObject* other) {
  LumoList::OnAbortReferenceTo(other);
  // Compared as plain addresses because the pointers are of different types. Losing the sound also
  // clears Data, which mirrors it.
  if (other != nullptr && static_cast<const void*>(other) == static_cast<const void*>(GraphicList)) {
    GraphicList = nullptr;
  }
  if (other != nullptr && static_cast<const void*>(other) == static_cast<const void*>(SoundNode)) {
    SoundNode = nullptr;
    Data = 0;
  }
}

void LumoSequenceList::DoFree() {
  if (GraphicList != nullptr) {
    RemoveReference(GraphicList);
    GraphicList = nullptr;
  }
  // A named sound belongs to its sound list; a nameless one to this list.
  LumoSoundNode* sound = SoundNode;
  // The sound is detached first, so its reference is released before a nameless one is disposed
  // of, through the engine when there is one.
  SetSound(nullptr);
  if (sound != nullptr && sound->Name == nullptr) {
    if (Engine != nullptr) {
      Engine->DisposeObject(sound);
    } else {
      DestroyObject(sound);
    }
  }
  LumoList::DoFree();
}

// Data is the sound's address, so setting it goes through SetSound to keep references counted. The
// returned Data is 0 if the sound could not be referenced.
uintptr_t LumoSequenceList::SetData(uintptr_t value) {
  SetSound(reinterpret_cast<LumoSoundNode*>(value));
  return Data;
}

// The old sound loses its reference and receiver and is stopped. The new one is kept only if
// AddReference succeeds; otherwise the list ends up with no sound.
void LumoSequenceList::SetSound(LumoSoundNode* sound) {
  if (sound == SoundNode) {
    return;
  }
  if (LumoSoundNode* previous = SoundNode) {
    RemoveReference(previous);
    SoundNode = nullptr;
    Data = 0;
    previous->SetReceiver(nullptr);
    previous->Stop();
  }
  if (sound != nullptr && AddReference(sound) != nullptr) {
    SoundNode = sound;
    Data = reinterpret_cast<uintptr_t>(sound);
  }
}

void LumoSequenceList::DebugDumpFields() {
  LumoList::DebugDumpFields();
  DebugPrint(", FramesPerPulse=%i, Repeat=%p", static_cast<int>(FramesPerPulse),
             reinterpret_cast<const void*>(static_cast<intptr_t>(Repeats)));
}

// ---- Stored fields ----

bool LumoSequenceList::SaveData(LumoStream* stream, const LumoProperty*) {
  // Stored form: a presence flag, then a second flag that is always written false, then the
  // sound's name. A nameless sound is saved as absent, so it does not survive a save and load.
  if (SoundNode == nullptr || SoundNode->Name == nullptr) {
    return stream->WriteBool(false);
  }
  return stream->WriteBool(true) && stream->WriteBool(false) && stream->WriteCharStr(SoundNode->Name);
}

bool LumoSequenceList::LoadData(LumoStream* stream, const LumoProperty*) {
  bool present = false;
  if (!stream->ReadBool(present)) {
    return false;
  }
  if (!present) {
    return true;
  }
  // A set second flag marks a form this code cannot read, so loading fails.
  bool second = false;
  if (!stream->ReadBool(second)) {
    return false;
  }
  if (second) {
    DebugPrint("LumoSequenceList::LoadData() The stored sound is of an unknown form (List=%p)\n", DebugAddress(this));
    return false;
  }
  tCharStr name = nullptr;
  if (!stream->ReadCharStr(name)) {
    return false;
  }
  // The name is looked up among the level's loaded sounds, and it is freed on both paths before
  // the sound is attached.
  LumoSoundList* sounds = Engine != nullptr && Engine->Level != nullptr ? Engine->Level->SoundList.get() : nullptr;
  auto* sound = sounds != nullptr ? dynamic_cast<LumoSoundNode*>(sounds->GetLoaded(name)) : nullptr;
  if (sound == nullptr) {
    DebugPrint("LumoSequenceList::LoadData() The sound cannot be found (Name=%s, List=%p)\n", DebugText(name),
               DebugAddress(this));
    FreeCharStr(name);
    return false;
  }
  FreeCharStr(name);
  SetSound(sound);
  // True only if SetSound could take a reference.
  return SoundNode == sound;
}

bool LumoSequenceList::LoadFramesPerPulse(LumoStream* stream, const LumoProperty* property) {
  uint32_t frames = 0;
  if (!LoadPropertyFrom(stream, property, &frames)) {
    return false;
  }
  // Goes through the setter, so a stored 0 becomes the engine default.
  SetFramesPerPulse(frames);
  return true;
}

bool LumoSequenceList::SaveFramesPerPulse(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &FramesPerPulse);
}

bool LumoSequenceList::LoadRepeats(LumoStream* stream, const LumoProperty* property) {
  int32_t repeats = 0;
  if (!LoadPropertyFrom(stream, property, &repeats)) {
    return false;
  }
  SetRepeats(repeats);
  return true;
}

bool LumoSequenceList::SaveRepeats(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &Repeats);
}

// ---- Setters ----

uint32_t LumoSequenceList::SetFramesPerPulse(uint32_t frames) {
  // Zero means use the engine's pulse: SetFramesPerPulse(0) gives Engine->FramesPerPulse, or the
  // library default when there is no engine.
  return FramesPerPulse = frames != 0 ? frames : EngineFramesPerPulse();
}

// Any negative count is stored as -1, so -5 becomes -1.
int32_t LumoSequenceList::SetRepeats(int32_t repeats) { return Repeats = repeats < 0 ? -1 : repeats; }

// Width and height are maxima taken separately, so they may come from different frames; the result
// is 0 by 0 when no frame has a graphic.
void LumoSequenceList::GetMaximumSize(int32_t& width, int32_t& height) {
  width = 0;
  height = 0;
  VisitItems([&](LumoNode* item) {
    const auto* frame = dynamic_cast<const LumoSequenceNode*>(item);
    if (frame != nullptr && frame->Graphic() != nullptr) {
      width = std::max(width, frame->Graphic()->Width);
      height = std::max(height, frame->Graphic()->Height);
    }
    return false;
  });
}

// ---- Frame builders ----

LumoSequenceNode* LumoSequenceList::AppendFrameOf(LumoGraphicNode* graphic, int32_t left, int32_t top,
                                                  uint32_t duration, bool owned) {
  // The shared tail of every builder. owned means the graphic was made for this frame: if the node
  // cannot be made or appended, such a graphic is destroyed too, while a caller's graphic is left
  // alone. A null graphic from a builder yields null.
  if (graphic == nullptr) {
    return nullptr;
  }
  auto* frame = dynamic_cast<LumoSequenceNode*>(CreateItem());
  if (frame == nullptr || Append(frame) == nullptr) {
    if (frame != nullptr) {
      DestroyObject(frame);
    }
    if (owned) {
      DestroyObject(graphic);
    }
    return nullptr;
  }
  frame->SetGraphic(graphic);
  frame->SetOffset(left, top);
  frame->SetDuration(duration);
  return frame;
}

LumoSequenceNode* LumoSequenceList::AppendFilledFrame(int32_t width, int32_t height, const sRGB& colour,
                                                      uint32_t duration) {
  if (GraphicList == nullptr) {
    return nullptr;
  }
  return AppendFrameOf(GraphicList->GetGeneratedGraphic(width, height, colour, false), 0, 0, duration, true);
}

// Blank frames get a duration of 1.
LumoSequenceNode* LumoSequenceList::AppendBlankFrame(int32_t width, int32_t height) {
  if (GraphicList == nullptr) {
    return nullptr;
  }
  return AppendFrameOf(GraphicList->GetBlankGraphic(width, height), 0, 0, 1, true);
}

LumoSequenceNode* LumoSequenceList::AppendFrame(LumoGraphicNode* graphic, int32_t left, int32_t top,
                                                uint32_t duration) {
  if (GraphicList == nullptr) {
    return nullptr;
  }
  return AppendFrameOf(graphic, left, top, duration, false);
}

LumoSequenceNode* LumoSequenceList::AppendCanvasFrame(int32_t width, int32_t height, uint32_t duration) {
  if (GraphicList == nullptr) {
    return nullptr;
  }
  // The blank canvas graphic joins the graphic list before its frame is made; if it cannot join,
  // it is destroyed.
  auto* canvas = new (std::nothrow) LumoGraphicNode;
  if (canvas == nullptr) {
    return nullptr;
  }
  canvas->SetCanvasSize(width, height);
  if (GraphicList->Append(canvas) == nullptr) {
    DestroyObject(canvas);
    return nullptr;
  }
  return AppendFrameOf(canvas, 0, 0, duration, true);
}

LumoSequenceNode* LumoSequenceList::AppendGeneratedFrame(int32_t width, int32_t height, const sRGB& colour,
                                                         uint32_t duration) {
  if (GraphicList == nullptr) {
    return nullptr;
  }
  return AppendFrameOf(GraphicList->GetTurtleGraphic(width, height, colour, false), 0, 0, duration, true);
}

LumoSequenceNode* LumoSequenceList::AppendBlankDrawableFrame(int32_t width, int32_t height) {
  if (GraphicList == nullptr) {
    return nullptr;
  }
  return AppendFrameOf(GraphicList->GetBlankTurtleGraphic(width, height), 0, 0, 1, true);
}

// A name that yields no picture (nor alpha map, when asked for one) is
// unknown: the node the lookup made for it does not stay.
LumoSequenceNode* LumoSequenceList::AppendNamedFrameAt(const char* name, int32_t left, int32_t top,
                                                       uint32_t duration, bool alpha) {
  if (GraphicList == nullptr || name == nullptr) {
    return nullptr;
  }
  // Checked before FindGraphic, which can create a node for an unknown name; such a node is
  // destroyed only if it was new and nothing refers to it.
  const bool known = GraphicList->FindByName(name) != nullptr;
  LumoGraphicNode* graphic = GraphicList->FindGraphic(name, 0, 0, alpha);
  if (graphic != nullptr && graphic->Data == 0 && graphic->Alpha == nullptr) {
    if (!known && !graphic->HasReferrers()) {
      DestroyObject(graphic);
    }
    return nullptr;
  }
  return AppendFrameOf(graphic, left, top, duration, false);
}

LumoSequenceNode* LumoSequenceList::AppendNamedFrame(const char* name, uint32_t duration) {
  return AppendNamedFrameAt(name, 0, 0, duration, false);
}

// Once the frames are gone, a sprite showing this list is reset so it holds no node from it.
void LumoSequenceList::DoClear() {
  LumoList::DoClear();
  auto* sprite = dynamic_cast<LumoSprite*>(parent);
  if (sprite != nullptr && sprite->SequenceList == this) {
    sprite->SetSequenceNode(nullptr);
  }
}

void LumoSequenceList::GetBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  auto* sprite = dynamic_cast<LumoSprite*>(parent);
  // Without a parent sprite the rectangle is returned unchanged.
  if (sprite == nullptr) {
    return;
  }
  // Works on the edges in 64 bits, so far-off frames cannot overflow.
  bool empty = width == 0 || height == 0;
  int64_t x0 = left;
  int64_t y0 = top;
  int64_t x1 = x0 + width;
  int64_t y1 = y0 + height;
  // An incoming rectangle with zero width or height counts as empty, and the first box enclosed
  // replaces it.
  const auto enclose = [&](int64_t x, int64_t y, int64_t w, int64_t h) {
    if (empty) {
      x0 = x;
      y0 = y;
      x1 = x + w;
      y1 = y + h;
      empty = false;
      return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + w);
    y1 = std::max(y1, y + h);
  };
  // Each frame's graphic sits at the sprite position plus the frame offset plus the graphic
  // offset.
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    auto* frame = static_cast<LumoSequenceNode*>(item);
    const LumoGraphicNode* graphic = frame->Graphic();
    if (graphic == nullptr) {
      continue;
    }
    enclose(int64_t{sprite->Left} + frame->Left + graphic->Left, int64_t{sprite->Top} + frame->Top + graphic->Top,
            graphic->Width, graphic->Height);
  }
  // The sprite's own point is always included. For example, with the sprite at 10,10, one 20x30
  // frame offset by 2,3 and an empty start, the frame gives 12,13 to 32,43, and the point widens
  // this to 10,10 with width 22 and height 33.
  enclose(sprite->Left, sprite->Top, 0, 0);
  left = static_cast<int32_t>(x0);
  top = static_cast<int32_t>(y0);
  width = static_cast<int32_t>(x1 - x0);
  height = static_cast<int32_t>(y1 - y0);
}
