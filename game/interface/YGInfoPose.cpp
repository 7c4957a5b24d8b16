/*
 * Shows the unit page's large unit picture. OnPopulate loads the 22 poses as items of the sprite,
 * under the names PoseName gives, and must run before SetThing, which indexes Poses. SetThing maps
 * a thing to an entry through PoseOf. When the thing has a nonzero colour index with a mask
 * colour, SetThing shows a copy from PaintedPose with the shirt recoloured. Only one painted copy
 * is kept, keyed by entry and colour, so alternating between things of different colours paints a
 * new copy each time.
 */
#include "game/interface/YGInfoPose.h"

#include <cstdio>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/PlayerColourTable.h"
#include "game/YGColorMask.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"

// Entries 10-17 put a letter after "ifup10" and entries 18-20 after "ifup11", so entry 12 gives
// "ifup10c" and entry 19 gives "ifup11b". Entry 21 is "ifup12", and the rest are two-digit
// numbers, so entry 5 gives "ifup05".
void YGInfoPose::PoseName(int32_t entry, char (&name)[16]) {
  if (entry >= kFirstLeaderPose && entry < kFirstLeaderPose + kLeaderPoses) {
    std::snprintf(name, sizeof name, "ifup10%c", static_cast<char>('a' + entry - kFirstLeaderPose));
  } else if (entry >= kFirstChickPose && entry < kFirstChickPose + kChickPoses) {
    std::snprintf(name, sizeof name, "ifup11%c", static_cast<char>('a' + entry - kFirstChickPose));
  } else if (entry == kYobbozerPose) {
    std::snprintf(name, sizeof name, "ifup12");
  } else {
    std::snprintf(name, sizeof name, "ifup%02d", static_cast<int>(entry));
  }
}

void YGInfoPose::OnPopulate() {
  LumoSprite::OnPopulate();
  char name[16] = "";
  for (int32_t entry = 0; entry < kPoses; ++entry) {
    PoseName(entry, name);
    Poses[entry] = AppendInterfaceLook(*this, name, 0, 0, -1);
  }
}

// Leaders map to 10 plus their leader number, chicks to 18 plus their weapon level, and type 12 to
// entry 21. Other types from 0 to 9 are their own entry, and anything else gives -1. Leader 3
// gives 13, while leader 9 or a negative number gives -1.
int32_t YGInfoPose::PoseOf(const YGThing* thing) {
  const int32_t type = YGInfoPanel::UnitTypeOf(thing);
  if (type == YGInfoPanel::kLeader) {
    // Leader numbers count the player's leaders without bound; only the
    // first eight have a pose of their own.
    const int32_t number = thing->LeaderNumber;
    return number >= 0 && number < kLeaderPoses ? kFirstLeaderPose + number : -1;
  }
  if (type == YGInfoPanel::kChick) {
    // A level outside the chick's three shows the first, as the portrait does.
    const int32_t level = YGInfoPanel::WeaponLevelOfRecord(*thing->Info);
    return kFirstChickPose + (level >= 0 && level < kChickPoses ? level : 0);
  }
  if (type == 12) {
    return kYobbozerPose;
  }
  return type >= 0 && type < kFirstLeaderPose ? type : -1;
}

// A -1 entry clears the sequence and hides the sprite. The plain pose is the fallback: it stays
// shown when the colour index is 0, when no mask colour is found, or when PaintedPose returns
// null.
void YGInfoPose::SetThing(const YGThing* thing) {
  Entry = PoseOf(thing);
  if (Entry < 0) {
    SetSequence(nullptr);
    YGInfoFiller::ShowSprite(this, false);
    return;
  }
  LumoSequenceList* shown = Poses[Entry];
  sRGB colour{};
  // Colour 0 is the picture as drawn, as on the map.
  if (const int32_t variant = thing->GetColorIndex(); variant != 0 && GetPlayerMaskColour(variant, colour)) {
    if (LumoSequenceList* painted = PaintedPose(Entry, colour)) {
      shown = painted;
    }
  }
  if (SequenceList != shown) {
    SetSequence(shown);
  }
  YGInfoFiller::ShowSprite(this, true);
}

// Returns the cached copy when both entry and colour match. Otherwise it copies the pose's first
// frame into a new sequence, marks the shirt pixels in a black mask, and lets YGColorMask paint
// them. A null link or a zero size on the way gives null, and a failed copy destroys the half-made
// sequence first.
LumoSequenceList* YGInfoPose::PaintedPose(int32_t entry, const sRGB& colour) {
  if (Painted != nullptr && PaintedEntry == entry && PaintedColour.Red == colour.Red &&
      PaintedColour.Green == colour.Green && PaintedColour.Blue == colour.Blue) {
    return Painted;
  }
  const LumoSequenceList* pose = Poses[entry];
  const auto* frame = pose != nullptr ? static_cast<const LumoSequenceNode*>(pose->first) : nullptr;
  LumoGraphicNode* source = frame != nullptr ? frame->Graphic() : nullptr;
  int32_t width = 0;
  int32_t height = 0;
  if (source != nullptr && source->Data != 0) {
    GetGraphicSize(source->Graphic(), width, height);
  }
  if (width <= 0 || height <= 0) {
    return nullptr;
  }
  LumoSequenceList* made = AppendSequence(kInterfaceFramesPerPulse, -1);
  constexpr sRGB kKey{255, 0, 255};
  // The frame is filled with kKey, and the same colour becomes the source key below, so pixels the
  // copy leaves untouched keep the key colour.
  LumoSequenceNode* copy = made != nullptr ? made->AppendFilledFrame(width, height, kKey, 1) : nullptr;
  LumoGraphicNode* graphic = copy != nullptr ? copy->Graphic() : nullptr;
  if (graphic == nullptr || !graphic->CopyPart(source, 0, 0, 0, 0, width, height)) {
    DestroyObject(made);
    return nullptr;
  }
  graphic->SetOrigin(source->Left, source->Top);
  graphic->SetSourceKey(kKey);
  copy->SetOffset(frame->Left, frame->Top);
  // The shirt's pixels as a mask, painted as the map paints a unit's.
  GraphicHandle mask = CreateGraphic(width, height, sRGB{0, 0, 0});
  LockedGraphic* pixels = LockGraphic(graphic->Graphic());
  LockedGraphic* masked = mask != nullptr ? LockGraphic(mask) : nullptr;
  if (pixels != nullptr && masked != nullptr) {
    const uint32_t light = ConvertRGB(kShirtLight);
    const uint32_t shade = ConvertRGB(kShirtShade);
    const uint32_t on = ConvertRGB(sRGB{255, 255, 255});
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t pixel = GetPixelColorAt(pixels, x, y);
        // Only exact matches of the two converted shirt colours turn white in the mask; every
        // other pixel stays black.
        if (pixel == light || pixel == shade) {
          SetPixelColorAt(masked, x, y, on);
        }
      }
    }
  }
  if (masked != nullptr) {
    UnlockGraphic(masked);
  }
  if (pixels != nullptr) {
    UnlockGraphic(pixels);
  }
  if (mask != nullptr) {
    YGColorMask(mask).Apply(colour, graphic->Graphic());
    DestroyGraphic(mask);
  }
  // The old painting goes once the new one is in its place.
  LumoSequenceList* old = Painted;
  Painted = made;
  PaintedEntry = entry;
  PaintedColour = colour;
  // Moving the sprite onto the new list before destroying the old one keeps it from pointing at a
  // destroyed sequence.
  if (SequenceList == old && old != nullptr) {
    SetSequence(made);
  }
  if (old != nullptr) {
    DestroyObject(old);
  }
  return made;
}
