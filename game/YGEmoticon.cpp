/*
 * The emotion and state icons are shared, file-scope sequence lists: LoadIcons fills them and
 * FreeIcons frees them. Each emoticon sprite references its thing view, starts on the empty icon,
 * and chooses once a frame. A state icon comes first, and otherwise per-emotion counters, drained
 * by the squared urges, start an emotion icon that plays once and gives way to the empty one.
 * LoadIcons must run before sprites populate, or they get a null empty icon.
 */
#include "game/YGEmoticon.h"

#include <cstdio>
#include <memory>

#include "base/DebugFormat.h"
#include "base/LumoFileStream.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGThing.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "runtime/Compound.h"

namespace {

// Indexed by the StatusIcon enum, so the file order must match it.
constexpr const char* kStatusIconFiles[YGEmoticon::kStatusIcons] = {"ArrestedIcn.lmq", "CopArrestIcn.lmq",
                                                                     "CupIcn.lmq", "LoveIcn.lmq", "MoneyIcn.lmq"};
// Graphic kinds of the police: they arrest, they are not arrested.
constexpr int32_t kPoliceGfx = 5;
constexpr int32_t kRiotSquadGfx = 6;
// The last move of a unit lying dazed.
constexpr int32_t kDazedMove = 18;

// Null until LoadIcons and after FreeIcons; a slot whose file failed stays null.
LumoSequenceList* EmotionIcons[YGEmoticon::kEmotions] = {};
LumoSequenceList* StatusIcons[YGEmoticon::kStatusIcons] = {};
LumoSequenceList* Empty = nullptr;

using FileStreamPointer = std::unique_ptr<LumoFileStream, tObjectDestroyer>;

// The icons' pictures are drawn over the level round their shapes: their
// outside is the engine's transparent colour, as every picture shown over
// the level has it.
void KeyFrames(LumoSequenceList* icon) {
  for (LumoNode* node = icon->first; node != nullptr; node = node->next) {
    auto* frame = dynamic_cast<LumoSequenceNode*>(node);
    if (frame != nullptr && frame->Graphic() != nullptr) {
      frame->Graphic()->SetTransparent();
    }
  }
}

// Taken by reference so the slot becomes null, and a second FreeIcons finds nothing to free.
void Release(LumoSequenceList*& icon) {
  if (icon != nullptr) {
    DestroyObject(icon);
    icon = nullptr;
  }
}

}  // namespace

// ---- The shared icons ----

LumoSequenceList* YGEmoticon::ReadIconFile(const char* name) {
  CompoundHandle compound = GetCompound();
  uint32_t offset = 0;
  uint32_t size = 0;
  // Only whether the entry exists matters here; the offset and size found are not used further.
  if (compound == nullptr || name == nullptr || LookupCompound(compound, name, offset, size) == nullptr) {
    return nullptr;
  }
  FileStreamPointer stream(new (std::nothrow) LumoFileStream);
  if (!stream || stream->OpenCompoundEntry(compound) != compound) {
    DebugPrint("(INT) Couldn't open icon file %s\n", name);
    return nullptr;
  }
  // Held by a destroying pointer so every failure below frees the loaded object. It is released
  // only once it proves to be a sequence list.
  std::unique_ptr<LumoObject, tObjectDestroyer> loaded(LoadObject(stream.get(), nullptr));
  stream->Close();
  if (!loaded) {
    DebugPrint("(INT) Couldn't read icon file %s\n", name);
    return nullptr;
  }
  auto* icon = dynamic_cast<LumoSequenceList*>(loaded.get());
  if (icon == nullptr) {
    DebugPrint("(INT) Icon file %s holds a %s, not a sequence list\n", name, DebugClassName(loaded.get()));
    return nullptr;
  }
  loaded.release();
  return icon;
}

void YGEmoticon::LoadIcons() {
  // Freeing first keeps a reload from leaking, and leaves null any slot whose file now fails.
  FreeIcons();
  for (int32_t emotion = 0; emotion < kEmotions; ++emotion) {
    char name[32];
    // "Emo00.lmq" to "Emo07.lmq".
    std::snprintf(name, sizeof name, "Emo%02d.lmq", static_cast<int>(emotion));
    LumoSequenceList* icon = ReadIconFile(name);
    if (icon == nullptr) {
      continue;
    }
    KeyFrames(icon);
    // An empty last frame: the icon has played once through when it shows.
    auto* blank = static_cast<LumoSequenceNode*>(icon->CreateItem());
    if (blank == nullptr) {
      // An icon that cannot get its blank last frame is dropped, since OnSelectFrame ends an
      // emotion on that frame.
      DestroyObject(icon);
      continue;
    }
    blank->SetDuration(1);
    icon->Append(blank);
    EmotionIcons[emotion] = icon;
  }
  for (int32_t index = 0; index < kStatusIcons; ++index) {
    if (LumoSequenceList* icon = ReadIconFile(kStatusIconFiles[index])) {
      KeyFrames(icon);
      icon->SetRepeats(-1);
      StatusIcons[index] = icon;
    }
  }
  // The empty icon has no frames and repeats for ever.
  Empty = new LumoSequenceList;
  Empty->SetFramesPerPulse(kFramesPerPulse);
  Empty->SetRepeats(-1);
}

void YGEmoticon::FreeIcons() {
  for (LumoSequenceList*& icon : EmotionIcons) {
    Release(icon);
  }
  for (LumoSequenceList*& icon : StatusIcons) {
    Release(icon);
  }
  Release(Empty);
}

LumoSequenceList* YGEmoticon::EmotionIcon(int32_t emotion) {
  // Out-of-range numbers answer null instead of reading past the arrays.
  return emotion >= 0 && emotion < kEmotions ? EmotionIcons[emotion] : nullptr;
}

LumoSequenceList* YGEmoticon::StatusIconList(int32_t icon) {
  return icon >= 0 && icon < kStatusIcons ? StatusIcons[icon] : nullptr;
}

LumoSequenceList* YGEmoticon::EmptyIcon() { return Empty; }

// ---- The sprite ----

YGEmoticon::YGEmoticon(YGThing* thing) { Keep(Thing, thing); }

const char* YGEmoticon::GetClassName() const { return "YGEmoticon"; }

void YGEmoticon::OnAbortReferenceTo(LumoObject* other) {
  LumoSprite::OnAbortReferenceTo(other);
  // With the thing forgotten, OnSelectFrame finds no record and does nothing.
  if (other != nullptr && other == Thing) {
    Thing = nullptr;
  }
}

void YGEmoticon::OnPopulate() {
  LumoSprite::OnPopulate();
  SetSequence(Empty);
}

void YGEmoticon::Show(LumoSequenceList* icon) {
  // The list is set only when it changes, so a state icon chosen every frame is not set again.
  if (icon != nullptr && SequenceList != icon) {
    SetSequence(icon);
  }
}

LumoSequenceList* YGEmoticon::StatusIconFor(const ThingInfo& info) {
  // A state whose icon was not loaded shows nothing of its own.
  const uint32_t status = info.Status;
  // Checked in the order cup, money, arrested, love. A state whose icon is missing falls through
  // to the next one.
  if ((status & kCupBit) != 0 && StatusIcons[kCupIcon] != nullptr) {
    return StatusIcons[kCupIcon];
  }
  if ((status & kMoneyBit) != 0 && StatusIcons[kMoneyIcon] != nullptr) {
    return StatusIcons[kMoneyIcon];
  }
  if ((status & kArrestedBit) != 0) {
    // Police units (graphic kinds 5 and 6) show the cop-arrest icon when arrested.
    const bool police = info.Gfx == kPoliceGfx || info.Gfx == kRiotSquadGfx;
    if (LumoSequenceList* icon = StatusIcons[police ? kCopArrestIcon : kArrestedIcon]) {
      return icon;
    }
  }
  if ((status & kLoveBit) != 0 && StatusIcons[kLoveIcon] != nullptr) {
    return StatusIcons[kLoveIcon];
  }
  return nullptr;
}

float YGEmoticon::Urge(int32_t emotion, ThingInfo& info, int32_t lastMoveId) {
  const UnitInfo* unit = info.AsUnitInfo();
  float urge = 0.0f;
  switch (emotion) {
    case 0: {
      const float hurt = 1.0f - info.Hp;
      // Only from half hurt on: Hp 0.3 gives 0.7, while Hp 0.6 gives 0.
      urge = hurt >= 0.5f ? hurt : 0.0f;
      break;
    }
    case 1:
      // Dazed only while the unit's last move is the lying-dazed one, stronger the lower its Cons.
      if (lastMoveId == kDazedMove) {
        urge = unit != nullptr ? 1.25f - unit->Cons : 1.25f;
      }
      break;
    // Above half only: fear 0.8 gives 0.3, while fear below 0.5 ends at 0.
    case 2: urge = (unit != nullptr ? unit->Fear : 0.0f) - 0.5f; break;
    case 3: urge = (unit != nullptr ? unit->Anger : 0.0f) - 0.5f; break;
    case 4: urge = unit != nullptr ? unit->Dope : 0.0f; break;
    case 5: urge = unit != nullptr ? unit->Beer : 0.0f; break;
    case 7:
      if (unit != nullptr) {
        const float tired = 1.0f - unit->Stamina;
        // Only when nearly spent: stamina 0.1 gives tired 0.9 and an urge of 0.45.
        urge = tired >= 0.75f ? tired * 0.5f : 0.0f;
      }
      break;
    default: break;
  }
  return urge > 0.0f ? urge : 0.0f;
}

void YGEmoticon::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  ThingInfo* info = Thing != nullptr ? Thing->Info : nullptr;
  if (info == nullptr) {
    return;
  }
  const bool unit = info->IsUnit();
  // A dead or gone unit's icon stops and shows nothing more.
  if (unit && (info->Hp <= 0.0f || (info->Status & kGoneBit) != 0)) {
    PreventAnimation();
    return;
  }
  if (unit) {
    if (LumoSequenceList* icon = StatusIconFor(*info)) {
      Show(icon);
      StatusShown = 1;
      return;
    }
  }
  // Urges count only while the empty icon shows or a state has just ended. While an emotion plays,
  // every counter waits.
  if (SequenceList == Empty || StatusShown != 0) {
    if (StatusShown != 0) {
      StatusShown = 0;
      SetSequence(Empty);
    }
    for (int32_t emotion = 0; emotion < kEmotions; ++emotion) {
      if (EmotionIcons[emotion] == nullptr) {
        continue;
      }
      const float urge = Urge(emotion, *info, Thing->LastMoveId);
      // Urge 0.5 takes 0.25 a frame, so a counter of 15 runs out on the 61st frame. An urge of 0
      // never drains it.
      Counters[emotion] -= urge * urge;
      if (Counters[emotion] < 0.0f) {
        // Several emotions can run out in one frame; the highest-numbered one is shown, but each
        // of their counters restarts.
        Show(EmotionIcons[emotion]);
        Counters[emotion] = kCounterStart;
      }
    }
    return;
  }
  // An emotion plays once through: on its empty last frame the empty icon
  // comes back.
  if (SequenceList != nullptr && SequenceNode != nullptr && SequenceNode == SequenceList->last) {
    SetSequence(Empty);
  }
}
