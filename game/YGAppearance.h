#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "game/YG2DSoundNode.h"

class LumoSoundNode;
class MoveInfo;
class ThingInfo;
class YGEmoticon;
class YGSelectionMark;
class YGShadow;
class YGThing;
class YGThingResource;

// The animated look of one thing view: a sprite of the thing layer that plays
// the frame sequences of the thing's resource, glides between cells while the
// logic moves the thing, plays the move's sound and carries the thing's body
// parts, shadow and selection mark. Every logic event that changes what the
// thing does ends here as one AnimateAction.
class YGAppearance : public LumoSprite, public YG2DSoundReceiver {
 public:
  // Bit 30 of the sprite's flag word: the sprite is a thing's appearance,
  // whose sort z is its thing's Z.
  static constexpr uint32_t kThingAppearanceFlag = 0x40000000u;
  // A unit's emoticon stands this many pixels above it.
  static constexpr int32_t kEmoticonHeight = 40;

  // The view it shows (not owned), that view's record (owned by the logic)
  // and the look (referenced in the level's resource set).
  YGAppearance(YGThing* thing, ThingInfo* info, YGThingResource* resource);
  ~YGAppearance() override;

  const char* GetClassName() const override;
  // Lets go of the colour variants it and its parts show.
  void DoClear() override;
  // Releases the resource in the level's resource set (a fault is logged
  // and ignored).
  void OnFree() override;
  // Forgets a shadow, mark or sound freed elsewhere (the layer or the sound
  // list going first at the level's end).
  void OnAbortReferenceTo(LumoObject* other) override;
  // Sets the exact position from the sprite's position, makes the body-part
  // sprites (part count - 1 of them, attached, populated, still, at (0, 0))
  // and for a unit its emoticon likewise 40 pixels up, turns input on,
  // prevents its own animation, re-attaches and marks the sprite a thing
  // appearance.
  void OnPopulate() override;
  // While the velocity is not 0 the exact position advances by it and the
  // appearance, its mark and its shadow are placed at it, truncated.
  void OnMotion() override;
  void OnStopMotion() override;
  // The current sound is forgotten when it is the one that stopped.
  void OnStopSound(YG2DSoundNode* node) override;
  using LumoSprite::OnStopSound;

  // Pointing and clicking: a figure's look (Type 1) is pointed at as a
  // whole, and so is a small street piece's (Type 6), whose thin post would
  // otherwise let a press fall through to the ground; others only over
  // their opaque pixels. Clicks on a pointed thing go to the level's
  // ClickedThing.
  bool OnMouseEnter(tInputEvent* event) override;
  bool OnMouseMove(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;
  bool OnMouseClick(tInputEvent* event) override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseDoubleClick(tInputEvent* event) override;

  // Out of every list: every body part leaves its list. In a list: the
  // shadow and the selection mark move to stand directly before the
  // appearance, and every body part is appended to that list and moved
  // before it too. The thing layer calls this whenever it re-appends the
  // appearance.
  void AttachSprites();
  // The exact position and the sprite positions of the appearance, its mark
  // and its shadow.
  void SetPlace(int32_t x, int32_t y);
  // A glide of (dx, dy) pixels over the frames from the present position.
  void StartMovement(int32_t frames, float dx, float dy);
  // The frame sequences of a move in a direction and colour (with Parts
  // every part plays its own sequence and the direction is not used).
  void SetAnimation(int32_t moveId, int32_t direction, int32_t colour);
  // A new mark (while none is set) is placed here and joins the thing
  // layer's sort; null takes the old one out of the sort. A second mark
  // while one is set is ignored.
  void SetSelectionMark(YGSelectionMark* mark);
  // Hiding stops the mark, deletes the shadow and stills every part and the
  // appearance; showing starts the mark, gives a living unit its shadow
  // when the level shows shadows, starts the parts and the appearance and
  // replays the thing's current action.
  void SetVisible(bool visible);
  // Off: the shadow leaves the layer and is disposed of; on: made as by
  // SetVisible when there is none.
  void SetShadow(bool on);
  // Starts the logic's action with the thing's animation kind and colour
  // variant (colour 0 without a thing view).
  void AnimateAction(int32_t elapsed, int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move);
  // Starts an action of the logic's move record at a cell: elapsed frames
  // (negative counts as 0), direction, the record's animation kind and the
  // colour variant. The view's AnimateAction gives the kind and colour.
  void PlayAction(int32_t elapsed, int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move,
                  int32_t kind, int32_t colour);
  // The kind under which a record times a move: 9 for a plain thing of
  // building type 0 playing moves 2-9, else the record's Gfx.
  static int32_t AnimationKind(ThingInfo& info, const MoveInfo& move);
  // Plays the sound of the move as a 2-D sound at the appearance's place;
  // a unit's fight moves (11-13) go to the level's crowd control instead.
  void PlayMoveSound(int32_t moveId);
  // Moves the current sound to (x, y); StopSound stops it.
  void PlaceSound(int32_t x, int32_t y);
  void StopSound();
  // Outside the frame box and every part's box: transparent; otherwise the
  // pixel test of the sprite that holds the point (the appearance or the
  // last part holding it), with x made even for ColorMode 2.
  bool IsTransparentAt(int32_t x, int32_t y);

  // The click flags the level's ClickedThing receives for a click, a mouse
  // down and a double click with the event's buttons and modifier bits.
  static int32_t ClickFlags(uint32_t buttons, uint32_t modifiers);
  static int32_t MouseDownFlags(uint32_t buttons, uint32_t modifiers);
  static int32_t DoubleClickFlags(uint32_t buttons, uint32_t modifiers);

  // The thing's Z: the sort z of a thing appearance.
  int32_t ThingZ() const;
  // The body-part sprites (the appearance's own body), or null.
  LumoBody* Parts() const { return Body.get(); }

  // ---- Fields ----

  YGThing* Thing = nullptr;  // not owned
  YGThingResource* Resource = nullptr;
  YGSelectionMark* SelectionMark = nullptr;  // owned by the thing view
  YGShadow* Shadow = nullptr;                // owned
  float VelocityX = 0.0f;  // pixels per frame
  float VelocityY = 0.0f;
  float ExactX = 0.0f;  // pixels
  float ExactY = 0.0f;
  uint8_t PointerOver = 0;  // the mouse pointer rests on the thing
  uint8_t PixelHover = 0;   // hovering is decided pixel by pixel
  LumoSoundNode* CurrentSound = nullptr;  // a node of the level's sound list
  YGEmoticon* Emoticon = nullptr;  // a unit's, carried by the body; referenced
  // The record of the thing (owned by the logic), read for the sort z and the
  // actions.
  ThingInfo* Info = nullptr;

 private:
  // The frame sequence caught up by the elapsed frames: node, offset and
  // repeats as the sprite's counters take them.
  void CatchUpSequence(int32_t elapsed);
  // Places the mark and the shadow with the appearance.
  void PlaceCompanions(int32_t x, int32_t y);
  // Lets a cached colour variant of the current sequence go.
  void ReleaseCachedSequence();
  // A shadow for a living unit (none for dead units and other things).
  void MakeShadow();
  void DeleteShadow(bool dispose);
  // The level's answer to a click with these flags, false when not pointed at.
  bool Clicked(int32_t flags);
};

LUMO_OBJECT_KIND(YGAppearance, kAppearanceKind);
