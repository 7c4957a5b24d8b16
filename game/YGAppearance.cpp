/*
 * Draws one game thing on its layer and keeps its companions there: the extra body parts and the
 * emoticon that OnPopulate creates, a shadow, a selection mark and the current sound.
 * OnAbortReferenceTo clears these fields when the objects they name go away. PlayAction turns a
 * logic move into a place at a cell centre, a sequence chosen from the resource by move, direction
 * and colour, and a float glide that OnMotion advances frame by frame. Colour variants taken from
 * the resource controller's cache are released before the next lookup and on DoClear. Mouse events
 * are turned into pointing and click reports to the running level.
 */
#include "game/YGAppearance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/DebugFormat.h"
#include "framework/LumoBody.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSoundList.h"
#include "game/YG2DSoundController.h"
#include "game/YGAppearancePart.h"
#include "game/YGCachedSequence.h"
#include "game/YGCellPixels.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGEmoticon.h"
#include "game/YGResourceMove.h"
#include "game/YGSelectionMark.h"
#include "game/YGShadow.h"
#include "game/YGSoundCrowdControl.h"
#include "game/YGLevel.h"
#include "game/YGResourceSet.h"
#include "game/YGThing.h"
#include "game/YGThingLayer.h"
#include "game/YGThingResource.h"
#include "game/YGYobbozerzLevel.h"
#include "framework/LumoEngine.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/MoveInfo.h"

namespace {

// A thing stands on its cell's centre.
int32_t CellCentreX(int32_t cellX) { return cellX * kCellPixelWidth + kCellPixelWidth / 2; }
// Cell 3 gives 3 cell widths plus half a width, and integer division drops the odd pixel of an odd
// width.
int32_t CellCentreY(int32_t cellY) { return cellY * kCellPixelHeight + kCellPixelHeight / 2; }

// The body parts of a sprite, first to last.
template <typename Visit>
void ForEachPart(LumoBody* body, Visit&& visit) {
  if (body == nullptr) {
    return;
  }
  body->VisitItems([&](LumoNode* part) {
    // Items of the body that are not sprites are skipped.
    if (LumoSprite* sprite = LumoBody::SpriteOf(part)) {
      visit(sprite);
    }
    return false;
  });
}

// The body parts that show the look's parts (not the emoticon, which the
// body carries too), first to last.
template <typename Visit>
void ForEachLookPart(LumoBody* body, Visit&& visit) {
  ForEachPart(body, [&](LumoSprite* sprite) {
    if (auto* part = KindCast<YGAppearancePart>(sprite)) {
      visit(part);
    }
  });
}

// The cached colour variant behind a sprite's current sequence lets go of
// its user, and the sprite shows nothing until its next sequence.
void ReleaseVariant(LumoSprite& sprite) {
  YGDynamicResourceController* controller = YGDynamicResourceController::Current();
  if (controller == nullptr || sprite.SequenceList == nullptr) {
    return;
  }
  // Only sequences that the controller holds in its cache are dereferenced. The sprite lets go of
  // the sequence first, so it never shows one whose reference it has already given up.
  if (YGCachedSequence* cached = controller->FindCachedSequence(sprite.SequenceList)) {
    sprite.SetSequence(nullptr);
    cached->Dereference();
  }
}

bool InBox(int32_t x, int32_t y, const LumoSprite& sprite) {
  // The sums are widened to 64 bits so that Left + Width cannot overflow. The right and bottom
  // edges are exclusive: with Left 10 and Width 5, x runs from 10 to 14.
  return x >= sprite.ActualLeft && y >= sprite.ActualTop && int64_t{x} < int64_t{sprite.ActualLeft} + sprite.ActualWidth &&
         int64_t{y} < int64_t{sprite.ActualTop} + sprite.ActualHeight;
}

}  // namespace

YGAppearance::YGAppearance(YGThing* thing, ThingInfo* info, YGThingResource* resource)
    : Thing(thing), Resource(resource), Info(info) {
  // The kind is what lets KindCast recognise this sprite; the destructor removes it again.
  AddKind(kAppearanceKind);
}

YGAppearance::~YGAppearance() { RemoveKind(kAppearanceKind); }

const char* YGAppearance::GetClassName() const { return "YGAppearance"; }

int32_t YGAppearance::ThingZ() const { return Info != nullptr ? Info->Z : -1; }

void YGAppearance::OnPopulate() {
  try {
    LumoSprite::OnPopulate();
    ExactX = static_cast<float>(Left);
    ExactY = static_cast<float>(Top);
    // The appearance itself is part 0, so a resource with 3 parts adds two YGAppearancePart
    // sprites, and with no resource none are added. A part that cannot be attached is destroyed
    // and the throw is logged below and rethrown.
    const int32_t partCount = Resource != nullptr ? Resource->GetPartCount() : 1;
    for (int32_t index = 1; index < partCount; ++index) {
      auto* part = new YGAppearancePart;
      if (parent != nullptr) {
        parent->Append(part);
      }
      if (Body->AttachSprite(part) == nullptr) {
        DestroyObject(part);
        throw std::runtime_error("a body part could not be attached");
      }
      part->Populate();
      part->PreventAnimation();
      part->SetPosition(0, 0);
    }
    // Only units get an emoticon; it is placed kEmoticonHeight above the appearance.
    if (Info != nullptr && Info->IsUnit()) {
      auto* emoticon = new YGEmoticon(Thing);
      if (parent != nullptr) {
        parent->Append(emoticon);
      }
      if (Body->AttachSprite(emoticon) == nullptr) {
        DestroyObject(emoticon);
        throw std::runtime_error("the emoticon could not be attached");
      }
      Keep(Emoticon, emoticon);
      emoticon->Populate();
      emoticon->PreventAnimation();
      emoticon->SetPosition(Left, Top - kEmoticonHeight);
    }
    SetInput(true);
    PreventAnimation();
    AttachSprites();
    Flags |= kThingAppearanceFlag;
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGAppearance::OnPopulate() ");
    DebugPrint("Resource = %p ", DebugAddress(Resource));
    if (Resource != nullptr) {
      DebugPrint("Name = %s\n", DebugText(Resource->Name));
    }
    throw;
  }
}

// Without a parent list the body's sprites leave whatever list they are in. Otherwise the shadow,
// the mark and every body part are brought into the appearance's list and ordered against it with
// MoveBefore; a part that sits in another list is taken out of that list first.
void YGAppearance::AttachSprites() {
  if (parent == nullptr) {
    ForEachPart(Body.get(), [](LumoSprite* part) {
      if (part->parent != nullptr) {
        part->parent->Remove(part);
      }
    });
    return;
  }
  LumoList* list = parent;
  auto moveBefore = [&](LumoSprite* sprite) {
    if (sprite != nullptr && sprite->parent == list) {
      list->MoveBefore(this, sprite);
    }
  };
  moveBefore(Shadow);
  moveBefore(SelectionMark);
  ForEachPart(Body.get(), [&](LumoSprite* part) {
    if (part->parent != nullptr && part->parent != list) {
      part->parent->Remove(part);
    }
    if (part->parent == nullptr) {
      list->Append(part);
    }
    moveBefore(part);
  });
  // The emoticon stood outside the layer when the appearance started, so
  // it missed the start; back in the layer it animates along.
  if (Emoticon != nullptr && Animating && !Emoticon->Animating && !Emoticon->AnimationPrevented) {
    Emoticon->StartAnimation();
  }
}

// The selection mark and the shadow always stand at the appearance's own position.
void YGAppearance::PlaceCompanions(int32_t x, int32_t y) {
  if (SelectionMark != nullptr) {
    SelectionMark->SetPosition(x, y);
  }
  if (Shadow != nullptr) {
    Shadow->SetPosition(x, y);
  }
}

void YGAppearance::SetPlace(int32_t x, int32_t y) {
  try {
    // The exact position is reset so that the next glide starts from the new place rather than
    // from an old fraction.
    ExactX = static_cast<float>(x);
    ExactY = static_cast<float>(y);
    SetPosition(x, y);
    PlaceCompanions(x, y);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGAppearance::SetPlace(%i,%i)\n", x, y);
    throw;
  }
}

void YGAppearance::StartMovement(int32_t frames, float dx, float dy) {
  try {
    ExactX = static_cast<float>(Left);
    ExactY = static_cast<float>(Top);
    // The glide is spread evenly over the frames: a dx of 48 over 12 frames gives 4 pixels a
    // frame. The sprite's own motion is zero; OnMotion does the stepping. Callers pass a frames
    // count above zero.
    VelocityX = dx / static_cast<float>(frames);
    VelocityY = dy / static_cast<float>(frames);
    SetMotionDuration(frames);
    SetMotion(0, 0);
    StartMotion();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGAppearance::StartMovement(%i,%f,%f)\n", frames,
               static_cast<double>(dx), static_cast<double>(dy));
    throw;
  }
}

void YGAppearance::OnMotion() {
  LumoSprite::OnMotion();
  if (VelocityX == 0.0f && VelocityY == 0.0f) {
    return;
  }
  // The fractions build up in the floats and are cut toward zero when placed: a velocity of 1.5
  // moves the sprite 1 pixel, then 3 pixels, from its start.
  ExactX += VelocityX;
  ExactY += VelocityY;
  const auto x = static_cast<int32_t>(ExactX);
  const auto y = static_cast<int32_t>(ExactY);
  SetPosition(x, y);
  PlaceCompanions(x, y);
}

void YGAppearance::OnStopMotion() {
  LumoSprite::OnStopMotion();
  // The velocities are zeroed so that later motion events that were not started by StartMovement
  // leave the position alone.
  VelocityX = 0.0f;
  VelocityY = 0.0f;
}

void YGAppearance::ReleaseCachedSequence() {
  ReleaseVariant(*this);
  ForEachLookPart(Body.get(), [](LumoSprite* part) { ReleaseVariant(*part); });
}

void YGAppearance::SetAnimation(int32_t moveId, int32_t direction, int32_t colour) {
  // Colour variants are referenced once per lookup: the one shown so far
  // (of the appearance and of each part) is let go before the next is taken.
  ReleaseCachedSequence();
  if (Resource == nullptr) {
    return;
  }
  // A resource without parts picks its sequence by move, direction and colour. A resource with
  // parts asks for index 0 for the appearance and 1, 2 and so on for the parts, and direction is
  // not used; ColorMode 2 takes colour 0 for the appearance only.
  if (!Resource->Parts) {
    if (LumoSequenceList* sequence = Resource->GetAnimation(moveId, direction, colour)) {
      SetSequence(sequence);
    }
    return;
  }
  LumoSequenceList* sequence = Resource->GetAnimation(moveId, 0, Resource->ColorMode == 2 ? 0 : colour);
  if (sequence == nullptr) {
    return;
  }
  SetSequence(sequence);
  int32_t index = 1;
  bool more = true;
  ForEachLookPart(Body.get(), [&](LumoSprite* part) {
    if (!more) {
      return;
    }
    // The first part without a sequence ends the walk. With three parts and no sequence at index
    // 2, only the first part gets a new sequence, and the others keep the empty one left by
    // ReleaseCachedSequence.
    LumoSequenceList* partSequence = Resource->GetAnimation(moveId, index++, colour);
    if (partSequence == nullptr) {
      more = false;
      return;
    }
    part->SetSequence(partSequence);
    // A part outside the layer (its thing out of view) starts when the
    // thing is shown again, with the layer around it.
    if (part->Cell() != nullptr) {
      part->ForceAnimation();
    }
  });
}

int32_t YGAppearance::AnimationKind(ThingInfo& info, const MoveInfo& move) {
  // A thing that is neither unit, vehicle nor building uses kind 9 for move codes 2 to 9; every
  // other case uses the thing's Gfx.
  if (!info.IsUnit() && !info.IsVehicle() && info.BuildingType == 0 && move.code >= 2 && move.code <= 9) {
    return 9;
  }
  return info.Gfx;
}

void YGAppearance::PlayAction(int32_t elapsed, int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move,
                              int32_t kind, int32_t colour) {
  try {
    if (move == nullptr || Info == nullptr) {
      return;
    }
    // Only the low byte of the move time counts as its frame count. Zero frames shows move 0
    // standing on the cell centre.
    const int32_t frames = move->GetMoveTime(kind, Info->Ori) & 0xFF;
    const YGResourceMove* look = Resource != nullptr ? Resource->GetMove(move->code) : nullptr;
    const bool movement = look != nullptr && look->Movement;
    float dx = static_cast<float>(move->GetDeltaX(direction) * kCellPixelWidth);
    float dy = static_cast<float>(move->GetDeltaY(direction) * kCellPixelHeight);
    // The target cell's centre is where a move without a glide, or one just starting, stands.
    SetPlace(CellCentreX(cellX), CellCentreY(cellY));
    if (frames == 0) {
      SetAnimation(0, direction, colour);
      return;
    }
    SetAnimation(move->code, direction, colour);
    // A negative elapsed counts as 0, and a full cycle is dropped: with 12 frames, an elapsed of
    // 27 becomes 3.
    elapsed = std::max(elapsed, 0) % frames;
    if (elapsed == 0) {
      StartMovement(frames, movement ? dx : 0.0f, movement ? dy : 0.0f);
      return;
    }
    if (!movement) {
      StartMovement(frames - elapsed, 0.0f, 0.0f);
    } else if (dx != 0.0f || dy != 0.0f) {
      // The thing left its origin cell `elapsed` frames ago: it is placed as
      // far along the glide as it would be by now, and glides the rest.
      const int32_t facing = WrapDirection(direction - move->turn);
      const int32_t originX = cellX - move->GetDeltaX(facing);
      const int32_t originY = cellY - move->GetDeltaY(facing);
      const float doneX = static_cast<float>(elapsed) * dx / static_cast<float>(frames);
      const float doneY = static_cast<float>(elapsed) * dy / static_cast<float>(frames);
      SetPlace(static_cast<int32_t>(static_cast<float>(CellCentreX(originX)) + doneX),
               static_cast<int32_t>(static_cast<float>(CellCentreY(originY)) + doneY));
      dx -= doneX;
      dy -= doneY;
      StartMovement(frames - elapsed, dx, dy);
    }
    CatchUpSequence(elapsed);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGAppearance(%p)::AnimateAction(%i,%i,%i,%i,%p)\n",
               DebugAddress(this), elapsed, cellX, cellY, direction, static_cast<const void*>(move));
    if (move != nullptr) {
      DebugPrint("    Action %d\n", move->code);
    }
    throw;
  }
}

// Starting at the current sequence node, it walks forward by elapsed frames. An endless sequence
// (repeats -1) wraps to the first node; a count of 2 or more wraps and drops by one; below 2 the
// walk ends with no node. With nodes of 4 and 4 frames and 5 elapsed, it stops 1 frame into the
// second node and sets a counter of 3.
void YGAppearance::CatchUpSequence(int32_t elapsed) {
  if (SequenceList == nullptr) {
    return;
  }
  auto* node = SequenceNode;
  int32_t repeats = SequenceCounter;
  int32_t offset = 0;
  while (elapsed > 0 && node != nullptr) {
    const auto duration = static_cast<int32_t>(node->Duration);
    if (elapsed < duration) {
      offset = elapsed;
      elapsed = 0;
      break;
    }
    elapsed -= duration;
    node = dynamic_cast<LumoSequenceNode*>(node->next);
    if (node != nullptr) {
      continue;
    }
    if (repeats == -1) {
      node = dynamic_cast<LumoSequenceNode*>(SequenceList->first);
    } else if (repeats < 2) {
      break;
    } else {
      node = dynamic_cast<LumoSequenceNode*>(SequenceList->first);
      --repeats;
    }
  }
  SetSequenceNode(node);
  // The sprite counts a frame's duration down: a frame caught up `offset`
  // frames into it has its duration less the offset left. A sequence that
  // ran out ends on the next frame.
  SetSequenceCounters(repeats, node != nullptr ? static_cast<int32_t>(node->Duration) - offset : 1);
}

void YGAppearance::PlayMoveSound(int32_t moveId) {
  LumoSoundNode* sound = Resource != nullptr ? Resource->GetMoveSound(moveId) : nullptr;
  if (sound == nullptr) {
    return;
  }
  // A looping sound that is already playing from the same source, or is a copy of that source,
  // goes on without a restart. Any other current sound is stopped before the checks below, even
  // those that then play nothing.
  if (CurrentSound != nullptr) {
    auto* current2D = dynamic_cast<YG2DSoundNode*>(CurrentSound);
    const bool sameSound = CurrentSound == sound || (current2D != nullptr && current2D->Source == sound);
    if (sameSound && CurrentSound->Repeats == -1 && CurrentSound->IsPlaying()) {
      return;
    }
    StopSound();
  }
  if (Resource->Type == 1 && moveId == 16) {
    return;
  }
  const bool unit = Info != nullptr && Info->IsUnit();
  if (unit && moveId == 20) {
    return;
  }
  // Moves 11 to 13 of a unit are handed to the crowd control and never become the current sound.
  if (unit && moveId >= 11 && moveId <= 13 && SoundCrowdControl != nullptr) {
    // Fight moves sound through the crowd the unit fights in.
    SoundCrowdControl->AddFighter(Thing, moveId);
    return;
  }
  if (sound->IsPlaying()) {
    // A level's sound list is its positional sound controller, whose copies
    // know their source and go once they end; the plain list's copy would
    // stay in the list for as long as the level runs, one more voice each
    // time a busy sound is asked for again.
    auto* controller = dynamic_cast<YG2DSoundController*>(SoundList);
    auto* positional = dynamic_cast<YG2DSoundNode*>(sound);
    LumoSoundNode* copy = controller != nullptr && positional != nullptr ? controller->DuplicateSound(positional)
                          : SoundList != nullptr                         ? SoundList->DuplicateSound(sound)
                                                                         : nullptr;
    if (copy == nullptr) {
      return;
    }
    // The copy loops as often as its source does.
    copy->SetRepeats(sound->Repeats);
    sound = copy;
  }
  // A unit's move 29 plays without being kept as the current sound, so StopSound and later moves
  // leave it running.
  if (!unit || moveId != 29) {
    Keep(CurrentSound, sound);
  }
  // Positional sounds start at the appearance's top-left corner and report back to it when they
  // end.
  if (auto* positional = dynamic_cast<YG2DSoundNode*>(sound)) {
    positional->PlayAt(Left, Top, 1.0f, this);
  } else {
    sound->Play(this);
  }
}

void YGAppearance::PlaceSound(int32_t x, int32_t y) {
  // Only a positional current sound can follow the thing.
  if (auto* positional = dynamic_cast<YG2DSoundNode*>(CurrentSound)) {
    positional->SetPosition2D(x, y);
  }
}

void YGAppearance::StopSound() {
  if (LumoSoundNode* sound = CurrentSound) {
    sound->Stop();
    // A node that was not playing tells no one it stopped.
    Keep(CurrentSound, static_cast<LumoSoundNode*>(nullptr));
  }
}

void YGAppearance::OnStopSound(YG2DSoundNode* node) {
  // A node that ended after it was replaced is not the current sound, and is ignored.
  if (node != nullptr && node == CurrentSound) {
    Keep(CurrentSound, static_cast<LumoSoundNode*>(nullptr));
  }
}

bool YGAppearance::IsTransparentAt(int32_t x, int32_t y) {
  // The last look part in body order whose box holds the point decides, otherwise the appearance
  // itself does; a point outside every box is transparent.
  LumoSprite* holder = InBox(x, y, *this) ? this : nullptr;
  ForEachLookPart(Body.get(), [&](LumoSprite* part) {
    if (InBox(x, y, *part)) {
      holder = part;
    }
  });
  if (holder == nullptr) {
    return true;
  }
  if (Resource != nullptr && Resource->ColorMode == 2) {
    // Dithered looks hold every other pixel: the even column decides.
    x &= ~1;
  }
  return holder->LumoSprite::IsTransparentAt(x, y);
}

namespace {

// Any code with bit 2 set counts as button 2; every other code counts as button 1.
int32_t ButtonOf(uint32_t button) { return (button & 2u) != 0 ? 2 : 1; }

}  // namespace

int32_t YGAppearance::ClickFlags(uint32_t button, uint32_t modifiers) {
  // Button 2 with modifiers 4 gives 2 + 8 = 10; bit 32 of the modifiers is passed through
  // unchanged.
  return static_cast<int32_t>((ButtonOf(button) + (modifiers & 12u) * 2) | (modifiers & 32u));
}

int32_t YGAppearance::MouseDownFlags(uint32_t button, uint32_t modifiers) {
  // Button 1 with no modifiers gives 1 | 4 = 5, so a press never yields the same value as a click.
  return static_cast<int32_t>(ButtonOf(button) | ((modifiers & 12u) | 2u) * 2 | (modifiers & 32u));
}

int32_t YGAppearance::DoubleClickFlags(uint32_t button, uint32_t modifiers) {
  // Button 1 with no modifiers gives 1 | 64 = 65.
  return static_cast<int32_t>(ButtonOf(button) | ((modifiers & 12u) | 32u) * 2 | (modifiers & 32u));
}

void YGAppearance::OnAbortReferenceTo(LumoObject* other) {
  // Each companion field is cleared when the object it names goes away, so it is never used after
  // that.
  LumoSprite::OnAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  if (other == Shadow) {
    Shadow = nullptr;
  }
  if (other == SelectionMark) {
    SelectionMark = nullptr;
  }
  if (other == CurrentSound) {
    CurrentSound = nullptr;
  }
  if (other == Emoticon) {
    Emoticon = nullptr;
  }
}

void YGAppearance::DoClear() {
  // The sprite and its parts are about to show nothing (as when the
  // appearance is freed): the colour variants they show lose a user, as at
  // an animation change. A thing view that goes would otherwise keep its
  // last ones in use for as long as the level runs, out of the store's
  // reach.
  ReleaseCachedSequence();
  LumoSprite::DoClear();
}

void YGAppearance::OnFree() {
  // The shadow is destroyed at once rather than handed to the engine. Any throw from releasing the
  // resource is logged and swallowed, so the base OnFree still runs.
  DeleteShadow(false);
  Keep(SelectionMark, static_cast<YGSelectionMark*>(nullptr));
  Keep(CurrentSound, static_cast<LumoSoundNode*>(nullptr));
  Keep(Emoticon, static_cast<YGEmoticon*>(nullptr));
  try {
    if (Resource != nullptr && LevelResourceSet != nullptr) {
      LevelResourceSet->ReleaseResource(Resource);
    }
  } catch (...) {
    DebugPrint("(INT) Ignored exception during YGAppearance::OnFree()\n");
  }
  LumoSprite::OnFree();
}

// A new mark is ignored while another is set, and then it is neither placed nor stored. Null takes
// the current mark out of the sorted layer and clears the field.
void YGAppearance::SetSelectionMark(YGSelectionMark* mark) {
  try {
    if (mark != nullptr) {
      if (SelectionMark != nullptr) {
        return;
      }
      mark->SetPosition(Left, Top);
      if (ThingLayer != nullptr) {
        ThingLayer->AddSorted(mark);
      }
    } else if (SelectionMark != nullptr && ThingLayer != nullptr) {
      ThingLayer->RemoveSorted(SelectionMark);
    }
    Keep(SelectionMark, mark);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGAppearance::SetSelectionMark(%p)\n", DebugAddress(mark));
    throw;
  }
}

void YGAppearance::MakeShadow() {
  // A shadow is made only for a live unit without status bit 21, and only when it has none yet.
  if (Shadow != nullptr || Info == nullptr || !Info->IsUnit() || Info->Hp <= 0.0f ||
      (Info->Status & (1u << 21)) != 0) {
    return;
  }
  auto* shadow = new YGShadow(1);
  Keep(Shadow, shadow);
  if (ThingLayer != nullptr) {
    ThingLayer->Append(shadow);
    ThingLayer->AddSorted(shadow);
  }
  shadow->Populate();
  shadow->SetPosition(Left, Top);
  shadow->StartAnimation();
}

// The field is cleared before anything else. Dispose hands the shadow to the engine after stopping
// its animation; without dispose, or with no engine, the shadow leaves its list and is destroyed
// at once.
void YGAppearance::DeleteShadow(bool dispose) {
  YGShadow* shadow = Shadow;
  if (shadow == nullptr) {
    return;
  }
  Keep(Shadow, static_cast<YGShadow*>(nullptr));
  if (ThingLayer != nullptr) {
    ThingLayer->RemoveSorted(shadow);
  }
  if (dispose && Engine != nullptr) {
    shadow->StopAnimation();
    Engine->DisposeObject(shadow);
    return;
  }
  if (shadow->parent != nullptr) {
    shadow->parent->Remove(shadow);
  }
  DestroyObject(shadow);
}

void YGAppearance::SetShadow(bool on) {
  if (!on) {
    DeleteShadow(true);
  } else {
    MakeShadow();
  }
}

void YGAppearance::SetVisible(bool visible) {
  try {
    if (!visible) {
      if (SelectionMark != nullptr) {
        SelectionMark->StopAnimation();
      }
      DeleteShadow(false);
      ForEachPart(Body.get(), [](LumoSprite* part) { part->PreventAnimation(); });
      PreventAnimation();
      // Its input area goes with it, and the mouse's leave with the area:
      // the pointer no longer rests on it. Kept, the mark would make it the
      // thing pointed at whenever another is left, its name following the
      // pointer over the ground.
      PointerOver = 0;
      PixelHover = 0;
      return;
    }
    if (SelectionMark != nullptr) {
      SelectionMark->StartAnimation();
    }
    // Showing again makes a shadow only when the running level has shadows turned on.
    YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
    if (level != nullptr && level->GetShadows()) {
      MakeShadow();
    }
    if (SequenceList != nullptr) {
      ForEachPart(Body.get(), [](LumoSprite* part) { part->ForceAnimation(); });
      ForceAnimation();
    }
    if (Info != nullptr) {
      // The thing's current move is played again with its Time as the elapsed frames, so glide,
      // place and sequence match the logic after the time spent hidden.
      AnimateAction(Info->Time, Info->X, Info->Y, Info->Ori, Info->Move);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGAppearance::SetVisible(%i)\n", visible ? 1 : 0);
    throw;
  }
}

void YGAppearance::AnimateAction(int32_t elapsed, int32_t cellX, int32_t cellY, int32_t direction,
                                 const MoveInfo* move) {
  if (move == nullptr || Info == nullptr) {
    return;
  }
  // A thing missing gives colour 0.
  PlayAction(elapsed, cellX, cellY, direction, move, AnimationKind(*Info, *move),
             Thing != nullptr ? Thing->GetColorIndex() : 0);
}

bool YGAppearance::OnMouseEnter(tInputEvent* event) {
  LumoSprite::OnMouseEnter(event);
  // Resources pointed by their box report the thing as pointed as soon as the mouse enters. Others
  // only start pixel hovering, and OnMouseMove decides by transparency.
  if (Resource != nullptr && Resource->PointedByBox()) {
    PointerOver = 1;
    if (YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
      level->PointThing(Thing, 1);
    }
  } else {
    PixelHover = 1;
    PointerOver = 0;
  }
  return false;
}

bool YGAppearance::OnMouseMove(tInputEvent* event) {
  LumoSprite::OnMouseMove(event);
  if (PixelHover == 0 || event == nullptr) {
    return false;
  }
  const bool transparent = IsTransparentAt(ScreenToCellX(event->X), ScreenToCellY(event->Y));
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  // The level hears only the changes: crossing onto opaque pixels reports 1 once, and crossing
  // back to transparent ones reports 0 once.
  if (!transparent && PointerOver == 0) {
    PointerOver = 1;
    if (level != nullptr) {
      level->PointThing(Thing, 1);
    }
  } else if (transparent && PointerOver == 1) {
    PointerOver = 0;
    if (level != nullptr) {
      level->PointThing(Thing, 0);
    }
  }
  return false;
}

bool YGAppearance::OnMouseLeave(tInputEvent* event) {
  LumoSprite::OnMouseLeave(event);
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  if (Resource != nullptr && Resource->PointedByBox()) {
    PointerOver = 0;
    if (level != nullptr) {
      level->PointThing(Thing, 0);
    }
    return false;
  }
  PixelHover = 0;
  // A pixel-hovered thing that was never reported as pointed sends no leave report.
  if (PointerOver != 0 && level != nullptr) {
    level->PointThing(Thing, 0);
  }
  PointerOver = 0;
  return false;
}

bool YGAppearance::Clicked(int32_t flags) {
  // Only a thing currently pointed at passes the click on; the level decides whether it was taken.
  if (PointerOver == 0) {
    return false;
  }
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  return level != nullptr && level->ClickedThing(Thing, static_cast<uint32_t>(flags));
}

bool YGAppearance::OnMouseClick(tInputEvent* event) {
  LumoSprite::OnMouseClick(event);
  return event != nullptr && Clicked(ClickFlags(static_cast<uint32_t>(event->Code), event->Flags));
}

bool YGAppearance::OnMouseDown(tInputEvent* event) {
  LumoSprite::OnMouseDown(event);
  return event != nullptr && Clicked(MouseDownFlags(static_cast<uint32_t>(event->Code), event->Flags));
}

bool YGAppearance::OnMouseDoubleClick(tInputEvent* event) {
  LumoSprite::OnMouseDoubleClick(event);
  return event != nullptr && Clicked(DoubleClickFlags(static_cast<uint32_t>(event->Code), event->Flags));
}
