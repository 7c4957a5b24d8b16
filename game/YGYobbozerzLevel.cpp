/*
 * Builds and runs the game screen of a level. OnPopulate makes a desktop, the tile, thing and
 * projectile layers, three sprites, the gore tree, the effects and the sound controllers, and
 * publishes them through program-wide pointers that belong to the level named by PartsOwner. Each
 * frame steps the sound, the building overlaps and the effects, then scrolls every layer, the view
 * and the listener by the same clamped amount. Thing views are kept by id with a reference each.
 * Gore decals live in a pixel tree, and any change to it redraws the ground tiles under the
 * changed box. OnFree and DoClear free the sound controllers and effects before the things and
 * layers they use.
 */
#include "game/YGYobbozerzLevel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSprite.h"
#include "framework/ProgramRandom.h"
#include "game/YG2DSoundController.h"
#include "game/YGBuilding.h"
#include "game/YGCleanPatch.h"
#include "game/YGDesktop.h"
#include "game/YGGore.h"
#include "game/YGGoreMap.h"
#include "game/YGSavedGore.h"
#include "game/YGChantController.h"
#include "game/YGEffect.h"
#include "game/YGEffects.h"
#include "game/YGEmoticon.h"
#include "game/YGFightCrowd.h"
#include "game/YGProjectile.h"
#include "game/YGSoundCrowdControl.h"
#include "game/YGSpeechController.h"
#include "game/YGThing.h"
#include "logic/core/GroundMap.h"
#include "logic/core/ThingInfo.h"
#include "game/YGLevel.h"
#include "game/YGProjectileLayer.h"
#include "game/YGSelector.h"
#include "game/YGThingLayer.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileLayer.h"
#include "game/YGView.h"
#include "runtime/Background.h"
#include "runtime/Blit.h"
#include "runtime/Display.h"
#include "runtime/Graphics.h"

// Program-wide parts, set by OnPopulate and cleared only by ForgetParts of the level that set
// them.
YGDesktop* Desktop = nullptr;
YGTileLayer* TileLayer = nullptr;
YGThingLayer* ThingLayer = nullptr;
YGProjectileLayer* ProjectileLayer = nullptr;
LumoSprite* SelectorSprite = nullptr;
LumoSprite* FirstInterfaceSprite = nullptr;
LumoSprite* SecondInterfaceSprite = nullptr;
// Copied from the engine at populate; 0 when there is no engine or no level owns the parts.
int32_t GameScreenWidth = 0;
int32_t GameScreenHeight = 0;

namespace {

// CompareOverlap divides by this, so positions fewer than 95 apart compare equal: 100 against 10
// gives 90 / 95 = 0, while 200 against 10 gives 190 / 95 = 2.
constexpr uint32_t kOverlapBucket = 95;

// Where the view's corner may go on one axis: from 0 to extent - screen.
// On an axis where the world is smaller than the screen there is no room,
// and the corner stays at 0 (a negative corner would show, and read, the
// world before its first pixel).
int32_t ClampCorner(int64_t corner, int32_t screen, int32_t extent) {
  // With a world 1000 wide and a screen 640 wide the corner runs from 0 to 360; with a world 500
  // wide the limit is max(-140, 0) = 0.
  const int64_t limit = std::max<int64_t>(static_cast<int64_t>(extent) - screen, 0);
  return static_cast<int32_t>(std::clamp<int64_t>(corner, 0, limit));
}

// The level whose parts the program-wide pointers name.
const YGYobbozerzLevel* PartsOwner = nullptr;

}  // namespace

// The overlap list keeps its entries in the order CompareOverlap gives.
YGYobbozerzLevel::YGYobbozerzLevel() : OverlapList(nullptr, &YGYobbozerzLevel::CompareOverlap) {}

YGYobbozerzLevel::~YGYobbozerzLevel() {
  // This clears the program-wide pointers only while this level owns them or no level does, so
  // freeing an older level leaves a newer level's parts alone.
  ForgetParts();
}

// ---- Life ----

void YGYobbozerzLevel::DoClear() {
  // The background stops before anything else is torn down.
  StopBackground();
  // The items go next (when the level is emptied, and first thing when it
  // is freed): the effects and the sound controllers end while the thing
  // layer and the views they use are still there.
  FreeSoundControllers();
  // The effects are released after the controllers and before the base class empties the level's
  // items.
  Effects.reset();
  LumoLevel::DoClear();
}

// Speeds below 50 run from 4000 ms at 0 down to 2040 ms at 49. Speeds 50 to 55 give 2000 ms. Above
// 55 the duration falls by 32 a step, 1968 ms at 56 and 560 ms at 100. From 118 on (3760 - 3776 =
// -16) it is held at 1 ms.
uint32_t YGYobbozerzLevel::PulseDurationForSpeed(int32_t speed) {
  if (speed < 50) {
    return static_cast<uint32_t>((100 - static_cast<int64_t>(speed)) * 40);
  }
  if (speed > 55) {
    const int64_t duration = 3760 - 32 * static_cast<int64_t>(speed);
    return duration > 0 ? static_cast<uint32_t>(duration) : 1;
  }
  return 2000;
}

// Both keys are read as int32 values, and the difference is taken in 64 bits so that extreme keys
// cannot overflow before the bucket division.
int YGYobbozerzLevel::CompareOverlap(const void* first, const void* second) {
  const int64_t difference =
      static_cast<int64_t>(*static_cast<const int32_t*>(first)) - *static_cast<const int32_t*>(second);
  return static_cast<int>(difference / static_cast<int64_t>(kOverlapBucket));
}

// Reads the speed hook afresh, so a speed changed in a pause takes effect on populate and on
// continue.
void YGYobbozerzLevel::ApplyGameSpeed() {
  if (Engine != nullptr) {
    Engine->SetPulseDuration(PulseDurationForSpeed(GetGameSpeed()));
  }
}

// Both sizes are 0 without a loader, which gives a world and a gore tree of 0 by 0 pixels.
void YGYobbozerzLevel::MapSizeInCells(int32_t& width, int32_t& height) {
  width = LevelLoader != nullptr ? LevelLoader->GetMapWidth() : 0;
  height = LevelLoader != nullptr ? LevelLoader->GetMapHeight() : 0;
}

// The loader's graphic list is answered when it has one; otherwise the base class makes the list.
LumoGraphicList* YGYobbozerzLevel::CreateGraphicList() {
  if (LevelLoader != nullptr && LevelLoader->GraphicList) {
    return LevelLoader->GraphicList.get();
  }
  return LumoLevel::CreateGraphicList();
}

LumoSoundList* YGYobbozerzLevel::CreateSoundList() {
  if (LevelLoader != nullptr && LevelLoader->SoundList) {
    return LevelLoader->SoundList.get();
  }
  return LumoLevel::CreateSoundList();
}

// The base class populates first, then the speed applies. ForgetParts clears pointers left by this
// level, and this level then takes ownership even if another level held it.
void YGYobbozerzLevel::OnPopulate() {
  LumoLevel::OnPopulate();
  ApplyGameSpeed();
  ForgetParts();
  PartsOwner = this;
  GameScreenWidth = Engine != nullptr ? Engine->ScreenWidth : 0;
  GameScreenHeight = Engine != nullptr ? Engine->ScreenHeight : 0;

  Desktop = new YGDesktop;
  Append(Desktop);
  Desktop->Populate();

  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  MapSizeInCells(mapWidth, mapHeight);
  // The world is the map in pixels, capped at the int32 maximum so a huge map cannot wrap to a
  // negative size.
  const int32_t worldWidth = static_cast<int32_t>(std::min<int64_t>(
      static_cast<int64_t>(mapWidth) * kCellsToPixels, std::numeric_limits<int32_t>::max()));
  const int32_t worldHeight = static_cast<int32_t>(std::min<int64_t>(
      static_cast<int64_t>(mapHeight) * kCellsToPixels, std::numeric_limits<int32_t>::max()));
  // Each layer is appended and populated before its virtual size is set.
  auto addLayer = [&](YGLayer* layer) {
    Append(layer);
    layer->Populate();
    layer->SetVirtualSize(worldWidth, worldHeight);
  };
  TileLayer = new YGTileLayer(0, 0, GameScreenWidth, GameScreenHeight);
  addLayer(TileLayer);
  ThingLayer = new YGThingLayer(0, 0, GameScreenWidth, GameScreenHeight);
  addLayer(ThingLayer);
  ProjectileLayer = new YGProjectileLayer(0, 0, GameScreenWidth, GameScreenHeight);
  addLayer(ProjectileLayer);
  if (LevelLoader != nullptr) {
    // The tile map comes only from a loader; without one the tile layer has no map.
    TileLayer->SetTileMap(LevelLoader->MapWidth, LevelLoader->MapHeight, LevelLoader->Map.get());
  }

  // The selector and interface sprites hang on the desktop, above the three layers.
  SelectorSprite = new LumoSprite;
  Desktop->Append(SelectorSprite);
  FirstInterfaceSprite = new LumoSprite;
  Desktop->Append(FirstInterfaceSprite);
  SecondInterfaceSprite = new LumoSprite;
  Desktop->Append(SecondInterfaceSprite);
  // A player who switched gore off before the game gets none.
  if (GetGore()) {
    CreateGoreTree();
  }

  // The layers start at the world's corner; the sounds are heard from the
  // centre of the screen from the first frame on, not from the corner.
  if (YG2DSoundController* controller = ::SoundController) {
    // The listener starts at the screen's centre in world pixels. Because the layers start at
    // corner 0, this is also the world position of the screen centre.
    controller->SetEffectsScale(GetEffectsScale());
    controller->SetListener(GameScreenWidth / 2, GameScreenHeight / 2);
  }

  // The icon and projectile tables are built here and freed in DoFree.
  YGEmoticon::LoadIcons();
  YGProjectile::CreateTables();
  // The effects draw into the thing layer. They are made last but one because they need that
  // layer.
  Effects.reset(new YGEffects(ThingLayer, static_cast<int32_t>(kFramesPerPulse)));
  // The controllers come after the desktop because CreateSoundControllers does nothing without
  // one.
  CreateSoundControllers();
}

// The counters and flags are zeroed first. Then the sound controllers go, then the thing views,
// gore, overlap lists and effects, and finally the pointers, before the base class frees the rest.
void YGYobbozerzLevel::OnFree() {
  WorldWidth = 0;
  WorldHeight = 0;
  LevelFlags = 0;
  TappedScrollKeys = 0;
  Selector = nullptr;
  FrameNumber = 0;
  Money = 0;
  FreeSoundControllers();
  FreeThings();
  DestroyGoreTree();
  OverlapWatchList.reset();
  OverlapList.Clear();
  Effects.reset();
  ForgetParts();
  LumoLevel::OnFree();
}

// The static icon and projectile tables are freed only after the base class has freed the level's
// items, so no item outlives them.
void YGYobbozerzLevel::DoFree() {
  LumoLevel::DoFree();
  YGEmoticon::FreeIcons();
  YGProjectile::FreeTables();
}

void YGYobbozerzLevel::CreateSoundControllers() {
  // Freeing first means a second call replaces the three controllers instead of adding a second
  // set.
  FreeSoundControllers();
  if (Desktop == nullptr) {
    return;
  }
  // The lambda uses the program-wide Desktop, which is non-null at this point because of the check
  // above.
  auto add = [](LumoSprite* controller) {
    Desktop->Append(controller);
    controller->Populate();
    controller->StartAnimation();
  };
  SpeechController = new YGSpeechController;
  add(SpeechController);
  SoundCrowdControl = new YGSoundCrowdControl;
  add(SoundCrowdControl);
  ChantController = new YGChantController;
  add(ChantController);
}

// The controllers are destroyed in the reverse of their creation order.
void YGYobbozerzLevel::FreeSoundControllers() {
  // Each clears its program-wide pointer as it goes.
  for (LumoSprite* controller : {static_cast<LumoSprite*>(ChantController),
                                 static_cast<LumoSprite*>(SoundCrowdControl),
                                 static_cast<LumoSprite*>(SpeechController)}) {
    if (controller != nullptr) {
      DestroyObject(controller);
    }
  }
  // The fight loop sound is dropped together with the controllers that play it.
  FightLoopSound = nullptr;
}

// Const because it only touches program-wide state. It returns without change when another level
// owns the parts.
void YGYobbozerzLevel::ForgetParts() const {
  if (PartsOwner != nullptr && PartsOwner != this) {
    return;
  }
  PartsOwner = nullptr;
  // GoreMap is cleared only when it points at this level's tree, so another map set elsewhere
  // stays.
  if (GoreMap == GoreTree.get()) {
    GoreMap = nullptr;
  }
  Desktop = nullptr;
  TileLayer = nullptr;
  ThingLayer = nullptr;
  ProjectileLayer = nullptr;
  SelectorSprite = nullptr;
  FirstInterfaceSprite = nullptr;
  SecondInterfaceSprite = nullptr;
  GameScreenWidth = 0;
  GameScreenHeight = 0;
}

// ---- The frame ----

void YGYobbozerzLevel::OnSelectFrame() {
  LumoLevel::OnSelectFrame();
  // The frame counter stops at the uint32 maximum instead of wrapping to 0, with a one-time error
  // at that frame.
  if (FrameNumber == std::numeric_limits<uint32_t>::max()) {
    ErrorPrint("(INT) Game took more than %i seconds, you were too slow.", 0);
  } else {
    ++FrameNumber;
  }
  YG2DSoundController* controller = ::SoundController;
  if (controller != nullptr) {
    controller->Step();
  }
  // Building highlights are worked out before the effects step and before any scroll.
  WatchOverlaps();
  // The effects draw in layer coordinates: scrolling does not touch them.
  if (Effects) {
    Effects->Step();
  }

  // Two pixels per unit of scroll speed: the default speed of 4 moves 8 pixels a frame.
  const int64_t step = 2 * static_cast<int64_t>(GetScrollSpeed());
  constexpr uint8_t kEdges = kScrollLeftEdge | kScrollRightEdge | kScrollUpEdge | kScrollDownEdge;
  // A tapped key counts for this one frame only: it is merged with the held flags and then
  // cleared.
  const uint8_t held = static_cast<uint8_t>(LevelFlags | TappedScrollKeys);
  TappedScrollKeys = 0;
  // While EdgeScrollHeld is set, the mouse edges do not scroll and only the keys do.
  const uint8_t flags = EdgeScrollHeld ? static_cast<uint8_t>(held & ~kEdges) : held;
  int64_t dx = 0;
  int64_t dy = 0;
  // Opposite directions cancel: up and down held together give dy 0.
  if ((flags & (kScrollUpKey | kScrollUpEdge)) != 0) {
    dy -= step;
  }
  if ((flags & (kScrollDownKey | kScrollDownEdge)) != 0) {
    dy += step;
  }
  if ((flags & (kScrollLeftKey | kScrollLeftEdge)) != 0) {
    dx -= step;
  }
  if ((flags & (kScrollRightKey | kScrollRightEdge)) != 0) {
    dx += step;
  }
  if ((dx == 0 && dy == 0) || TileLayer == nullptr) {
    return;
  }
  const int32_t left = TileLayer->OffsetX;
  const int32_t top = TileLayer->OffsetY;
  // The move is clamped so the corner stays in the world. At left 10 with dx -8 the move is -8; at
  // left 3 it is -3, stopping the corner at 0.
  const int32_t moveX = ClampCorner(left + dx, GameScreenWidth, TileLayer->VirtualWidth) - left;
  const int32_t moveY = ClampCorner(top + dy, GameScreenHeight, TileLayer->VirtualHeight) - top;
  // At an edge the move is 0, so nothing is scrolled and OnViewMoved is not called.
  if (moveX == 0 && moveY == 0) {
    return;
  }
  if (controller != nullptr) {
    // The listener moves by the same clamped amount, so it stays at the screen's centre.
    controller->SetListener(controller->ListenerX + moveX, controller->ListenerY + moveY);
  }
  TileLayer->ScrollBy(moveX, moveY);
  if (ThingLayer != nullptr) {
    ThingLayer->ScrollBy(moveX, moveY);
  }
  if (ProjectileLayer != nullptr) {
    ProjectileLayer->ScrollBy(moveX, moveY);
  }
  if (View != nullptr) {
    View->Scroll(moveX, moveY);
  }
  OnViewMoved(moveX, moveY);
}

// Clearing the flags stops a key or edge held at pause time from scrolling after continue.
void YGYobbozerzLevel::OnPause() {
  LumoLevel::OnPause();
  if (YG2DSoundController* controller = ::SoundController) {
    controller->PauseAll();
  }
  LevelFlags = 0;
  TappedScrollKeys = 0;
}

// Continue picks up option changes made during the pause: the effects scale, gore on or off, and
// the game speed.
void YGYobbozerzLevel::OnContinue() {
  LumoLevel::OnContinue();
  if (YG2DSoundController* controller = ::SoundController) {
    controller->ResumeAll();
    controller->SetEffectsScale(GetEffectsScale());
  }
  const bool gore = GetGore();
  if (!gore && GoreTree) {
    DestroyGoreTree();
    // Once the gore tree is gone, the ground is redrawn to wipe the decals already painted on it.
    if (TileLayer != nullptr && TileLayer->TileGraphic != nullptr) {
      TileLayer->TileGraphic->Redraw();
    }
  } else if (gore && !GoreTree) {
    CreateGoreTree();
  }
  ApplyGameSpeed();
}

// ---- Hooks ----

void YGYobbozerzLevel::OnViewMoved(int32_t, int32_t) {}

// Only bits 0 to 7 fit the 8-bit flags; any other bit is ignored.
void YGYobbozerzLevel::SetLevelFlag(int32_t bit) {
  if (bit >= 0 && bit < 8) {
    LevelFlags = static_cast<uint8_t>(LevelFlags | (1u << bit));
  }
}

void YGYobbozerzLevel::ClearLevelFlag(int32_t bit) {
  if (bit >= 0 && bit < 8) {
    LevelFlags = static_cast<uint8_t>(LevelFlags & ~(1u << bit));
  }
}

// Centres the screen on (x, y) in world pixels within the world. With x 1000 and a screen 640
// wide, the corner is 680 before clamping.
void YGYobbozerzLevel::ScrollTo(int32_t x, int32_t y) {
  if (TileLayer == nullptr) {
    return;
  }
  const int32_t left = ClampCorner(static_cast<int64_t>(x) - GameScreenWidth / 2, GameScreenWidth,
                                   TileLayer->VirtualWidth);
  const int32_t top = ClampCorner(static_cast<int64_t>(y) - GameScreenHeight / 2, GameScreenHeight,
                                  TileLayer->VirtualHeight);
  if (YG2DSoundController* controller = ::SoundController) {
    // The listener is set to the clamped centre, not to the asked point, so sounds match what is
    // shown.
    controller->SetListener(left + GameScreenWidth / 2, top + GameScreenHeight / 2);
  }
  if (View != nullptr) {
    View->SetPosition(left, top);
  }
  TileLayer->ScrollTo(left, top);
  if (ThingLayer != nullptr) {
    ThingLayer->ScrollTo(left, top);
  }
  if (ProjectileLayer != nullptr) {
    ProjectileLayer->ScrollTo(left, top);
  }
}

// The hooks answer neutral defaults. Nothing is clicked and no key is taken. Gore and shadows are
// on. Scroll speed 4 gives 8 pixels a frame, and game speed 52 gives a 2000 ms pulse.
bool YGYobbozerzLevel::ClickedPosition(int32_t, int32_t, uint32_t) { return false; }
bool YGYobbozerzLevel::ClickedThing(YGViewThing*, uint32_t) { return false; }
void YGYobbozerzLevel::PointThing(YGViewThing*, uint32_t) {}
void YGYobbozerzLevel::SelectArea(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
bool YGYobbozerzLevel::OnGameKey(int32_t, uint32_t, bool) { return false; }
void YGYobbozerzLevel::SetMoney(int32_t amount) { Money = amount; }
void YGYobbozerzLevel::ShowFrags(int32_t) {}
bool YGYobbozerzLevel::GetShadows() { return true; }
bool YGYobbozerzLevel::GetGore() { return true; }
double YGYobbozerzLevel::GetEffectsScale() { return 1.0; }
int32_t YGYobbozerzLevel::GetScrollSpeed() { return 4; }
int32_t YGYobbozerzLevel::GetGameSpeed() { return 52; }
void YGYobbozerzLevel::SetServerDown(bool) {}

// ---- Operations ----

std::unique_ptr<LumoGraphicNode, tObjectDestroyer> YGYobbozerzLevel::TakeSnapshot() {
  // The node is owned by the unique_ptr, so any early return destroys it.
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> snapshot(new LumoGraphicNode);
  GraphicHandle graphic = CreateGraphic(GameScreenWidth, GameScreenHeight, sRGB{});
  // Without a graphic the snapshot answers null.
  if (graphic == nullptr) {
    DebugPrint("(INT) YGYobbozerzLevel::TakeSnapshot() could not make a graphic of %ix%i\n", GameScreenWidth,
               GameScreenHeight);
    return nullptr;
  }
  snapshot->SetData(reinterpret_cast<uintptr_t>(graphic));
  const tBlitData whole{};
  // The background is copied first, then the layers are drawn from back to front: tiles, things,
  // projectiles.
  GraphicToGraphic(GetBackground(), graphic, &whole);
  for (YGLayer* layer : {static_cast<YGLayer*>(TileLayer), static_cast<YGLayer*>(ThingLayer),
                         static_cast<YGLayer*>(ProjectileLayer)}) {
    if (layer != nullptr) {
      layer->DrawInto(snapshot.get());
    }
  }
  return snapshot;
}

void YGYobbozerzLevel::SetWorldSize(int32_t width, int32_t height) {
  WorldWidth = width;
  WorldHeight = height;
  if (TileLayer == nullptr) {
    return;
  }
  // Any earlier selector is destroyed, so each call leaves exactly one selector covering the new
  // world size.
  if (Selector != nullptr) {
    DestroyObject(Selector);
    Selector = nullptr;
  }
  Selector = new YGSelector;
  TileLayer->Append(Selector);
  Selector->Define(0, 0, width, height, sRGB{255, 255, 255});
  Selector->EnableSelection();
}

// ---- Thing views ----

YGYobbozerzLevel* YGYobbozerzLevel::Running() { return const_cast<YGYobbozerzLevel*>(PartsOwner); }

// Views without info are refused, and so are views with a negative id. The vector grows so the id
// indexes it directly, and any gap is filled with nulls.
void YGYobbozerzLevel::AddThing(YGThing* view) {
  if (view == nullptr || view->Info == nullptr) {
    return;
  }
  const int32_t id = view->Info->Tid;
  if (id < 0) {
    DebugPrint("(INT) Thing view %p has the negative id %i\n", static_cast<const void*>(view), id);
    return;
  }
  if (static_cast<size_t>(id) >= Things.size()) {
    Things.resize(static_cast<size_t>(id) + 1, nullptr);
  }
  // A different view already under the id is released and destroyed before the new one takes its
  // slot.
  if (YGThing* old = Things[static_cast<size_t>(id)]; old != nullptr && old != view) {
    DebugPrint("(INT) Replaced thing %i\n", id);
    Things[static_cast<size_t>(id)] = nullptr;
    RemoveReference(old);
    DestroyObject(static_cast<LumoObject*>(old));
  }
  // Adding the same view twice does nothing the second time, so it takes only one reference.
  if (Things[static_cast<size_t>(id)] == view) {
    return;
  }
  Things[static_cast<size_t>(id)] = view;
  // The reference makes OnAbortReferenceTo null the slot if the view is freed elsewhere.
  AddReference(view);
  if (view->Visible != 0) {
    // The view shows the thing, and so puts its appearance into the layer,
    // once it overlaps the viewport: an appearance off screen would only
    // lengthen the layer's sort every frame.
    if (::View != nullptr) {
      ::View->InsertThing(view);
    } else if (ThingLayer != nullptr) {
      ThingLayer->AddVisible(view);
    }
  }
  // Only types 2 and 4 get a building watched for overlaps, and only while a view exists.
  const int32_t type = view->Info->BuildingType;
  if ((type == 2 || type == 4) && ::View != nullptr) {
    auto* building = new YGBuilding(view);
    ::View->Relocate(building);
    if (!OverlapWatchList) {
      OverlapWatchList.reset(new tDataList);
    }
    auto* node = new tDataNode;
    node->data = reinterpret_cast<uintptr_t>(building);
    OverlapWatchList->Append(node);
    // The reference lets OnAbortReferenceTo take the building off the watch list when it is freed.
    AddReference(building);
  }
}

YGThing* YGYobbozerzLevel::GetThing(int32_t id) const {
  // Leader and driver ids come from the logic's records; a negative one
  // names no thing.
  if (id < 0 || static_cast<size_t>(id) >= Things.size()) {
    return nullptr;
  }
  return Things[static_cast<size_t>(id)];
}

// Distances are squared in 64 bits, so no root is needed and no overflow can occur. Ties keep the
// view with the lower id. With no views the answer is null.
YGThing* YGYobbozerzLevel::FindNearestThing(int32_t cellX, int32_t cellY) const {
  YGThing* nearest = nullptr;
  int64_t best = 0;
  for (YGThing* view : Things) {
    if (view == nullptr || view->Info == nullptr) {
      continue;
    }
    const int64_t dx = int64_t{view->Info->X} - cellX;
    const int64_t dy = int64_t{view->Info->Y} - cellY;
    const int64_t distance = dx * dx + dy * dy;
    if (nearest == nullptr || distance < best) {
      nearest = view;
      best = distance;
    }
  }
  return nearest;
}

// The tree covers the map in pixels, capped like the world size. GoreMap points at it until
// DestroyGoreTree or ForgetParts.
void YGYobbozerzLevel::CreateGoreTree() {
  DestroyGoreTree();
  GoreTree.reset(new YGGoreMap);
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  MapSizeInCells(mapWidth, mapHeight);
  GoreTree->SetSize(static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(mapWidth) * kCellsToPixels,
                                                           std::numeric_limits<int32_t>::max())),
                    static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(mapHeight) * kCellsToPixels,
                                                           std::numeric_limits<int32_t>::max())));
  GoreMap = GoreTree.get();
}

void YGYobbozerzLevel::DestroyGoreTree() {
  if (GoreMap == GoreTree.get()) {
    GoreMap = nullptr;
  }
  GoreTree.reset();
}

namespace {

// Division rounding down, for pixels left of or above the map.
int64_t FloorDivide(int64_t value, int64_t divisor) {
  // C++ division truncates toward zero, so negative values are lowered by one. With a divisor of
  // 20, -1 gives -1, -20 gives -1 and -21 gives -2.
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

void YGYobbozerzLevel::AddGore(int32_t cellX, int32_t cellY, int32_t kind, float amount) {
  // The negated test also refuses a NaN amount.
  if (!(amount > 0.0f) || !GoreTree) {
    return;
  }
  const int32_t offsetX = ProgramRandom().Range(-10, 10);
  const int32_t offsetY = ProgramRandom().Range(-5, 5);
  // The decal lands at the cell's middle plus a random offset. Cell (3, 4) gives x from 60 to 80
  // and y from 40 to 50. The result is clamped to half the int32 range so later box arithmetic
  // stays in range.
  const auto x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{cellX} * 20 + 10 + offsetX, INT32_MIN / 2,
                                                          INT32_MAX / 2));
  const auto y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{cellY} * 10 + 5 + offsetY, INT32_MIN / 2,
                                                          INT32_MAX / 2));
  const auto type = static_cast<int16_t>(std::clamp<int32_t>(kind, INT16_MIN, INT16_MAX));
  std::unique_ptr<YGGore, tObjectDestroyer> decal;
  try {
    // A decal that merges stays with the unique_ptr and is destroyed on return.
    decal.reset(new YGGore(FrameNumber, x, y, type, amount));
  } catch (...) {
    // The decal's constructor logged it; a splash the set lacks is dropped.
    return;
  }
  if (decal->Width() <= 0 || decal->Height() <= 0) {
    // An empty graphic in the set: such a decal shows nothing and no later
    // splash can land on it to grow it, so keeping it would only fill the
    // tree, one for every hurt.
    return;
  }
  YGGoreMap* tree = GoreTree.get();
  // A decal that lands on older ones makes them bigger instead; it only
  // tells which ground to draw again.
  std::vector<LumoBSPObject<2, int32_t>*> grown;
  // The grown decals are relocated in the tree, since their boxes changed.
  const bool merged = tree->NotifyOverlapped(decal.get(), grown);
  tree->RelocateGrown(grown);
  const int64_t left = decal->X();
  const int64_t top = decal->Y();
  // The redraw box is inclusive. A width of 40 at left 60 ends at 99, and a width of 0 counts as
  // 1.
  const int64_t right = left + std::max(decal->Width(), 1) - 1;
  const int64_t bottom = top + std::max(decal->Height(), 1) - 1;
  if (!merged) {
    tree->Insert(decal.release());
  }
  RedrawGore(left, top, right, bottom);
}

namespace {

// The gore kind of a damaged building's debris, as the logic reports it.
constexpr int16_t kDebrisGore = 2;

// The cells the logic drops a damaged building's debris on: its footprint
// for its facing, one row lower, or the cell below it without a footprint.
std::vector<std::pair<int32_t, int32_t>> DebrisCells(const ThingInfo& building) {
  // The row is added in unsigned arithmetic, so the largest row wraps instead of overflowing.
  const auto below = [](int32_t x, int32_t y) {
    return std::pair{x, static_cast<int32_t>(static_cast<uint32_t>(y) + 1u)};
  };
  std::vector<std::pair<int32_t, int32_t>> cells;
  if (building.Ground == nullptr) {
    cells.push_back(below(building.X, building.Y));
    return cells;
  }
  int32_t dx = 0;
  int32_t dy = 0;
  // The footprint points are read in order until GetPoint answers false.
  for (int32_t point = 0; building.Ground->GetPoint(building.GetFacing(), point, dx, dy); ++point) {
    cells.push_back(below(static_cast<int32_t>(static_cast<uint32_t>(building.X) + static_cast<uint32_t>(dx)),
                          static_cast<int32_t>(static_cast<uint32_t>(building.Y) + static_cast<uint32_t>(dy))));
  }
  return cells;
}

// A query's subject over one cell's pixels: it gathers the debris decals
// whose middles lie on the cell (a splash lands within the cell around its
// middle), for the caller to take away once the query is over.
class tDebrisSweep : public LumoBSPObject<2, int32_t> {
 public:
  tDebrisSweep(int32_t cellX, int32_t cellY, std::vector<YGGore*>& found) : Found(found) {
    origin = Point(PixelOf(cellX, kCellWidth), PixelOf(cellY, kCellHeight));
    size = Point(kCellWidth, kCellHeight);
  }
  // Collects matching decals and answers false for each one.
  bool OnOverlap(LumoBSPObject* other) override {
    auto* decal = dynamic_cast<YGGore*>(other);
    if (decal == nullptr || decal->Type != kDebrisGore) {
      return false;
    }
    const int64_t middleX = int64_t{decal->X()} + decal->Width() / 2;
    const int64_t middleY = int64_t{decal->Y()} + decal->Height() / 2;
    // The cell's bounds are inclusive at both ends, so a middle on a shared edge matches two
    // cells. The find keeps each decal in the list only once.
    if (middleX >= origin.x && middleX <= int64_t{origin.x} + size.x && middleY >= origin.y &&
        middleY <= int64_t{origin.y} + size.y &&
        std::find(Found.begin(), Found.end(), decal) == Found.end()) {
      Found.push_back(decal);
    }
    return false;
  }

 private:
  static constexpr int32_t kCellWidth = 20;  // pixels
  static constexpr int32_t kCellHeight = 10;
  // A cell's first pixel, held where the cell's pixels fit in 32 bits: the
  // cell comes from the logic's record.
  static int32_t PixelOf(int32_t cell, int32_t extent) {
    // The origin is capped at INT32_MAX - extent, so origin plus size still fits in int32.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{cell} * extent, INT32_MIN, INT32_MAX - extent));
  }
  std::vector<YGGore*>& Found;
};

}  // namespace

// Decals are gathered over all the debris cells first. They are destroyed only once every query is
// done, so the tree does not change during a query.
void YGYobbozerzLevel::ClearDebrisOf(const ThingInfo& building) {
  if (!GoreTree) {
    return;
  }
  std::vector<YGGore*> found;
  for (const auto& [cellX, cellY] : DebrisCells(building)) {
    std::unique_ptr<tDebrisSweep, tObjectDestroyer> sweep(new tDebrisSweep(cellX, cellY, found));
    GoreTree->QueryOverlapping(sweep.get());
  }
  if (found.empty()) {
    return;
  }
  // The union box of all the destroyed decals is built with the same inclusive ends as in AddGore,
  // and the ground under it is redrawn once.
  int64_t left = INT64_MAX;
  int64_t top = INT64_MAX;
  int64_t right = INT64_MIN;
  int64_t bottom = INT64_MIN;
  for (YGGore* decal : found) {
    left = std::min<int64_t>(left, decal->X());
    top = std::min<int64_t>(top, decal->Y());
    right = std::max<int64_t>(right, int64_t{decal->X()} + std::max(decal->Width(), 1) - 1);
    bottom = std::max<int64_t>(bottom, int64_t{decal->Y()} + std::max(decal->Height(), 1) - 1);
    DestroyObject(decal);
  }
  RedrawGore(left, top, right, bottom);
}

void YGYobbozerzLevel::RestoreGore(const std::vector<saved_gore::Decal>& decals) {
  if (!GoreTree || decals.empty()) {
    return;
  }
  YGTileGraphic* ground = TileLayer != nullptr ? TileLayer->TileGraphic : nullptr;
  // When Restore answers true, every visible tile is refreshed, since restored decals can lie
  // anywhere.
  if (saved_gore::Restore(*GoreTree, decals) && ground != nullptr) {
    ground->RefreshTiles(ground->TileLeft, ground->TileTop, ground->Columns, ground->Rows);
  }
}

void YGYobbozerzLevel::RedrawGore(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  YGGoreMap* tree = GoreTree.get();
  if (tree == nullptr) {
    return;
  }
  YGTileGraphic* ground = TileLayer != nullptr ? TileLayer->TileGraphic : nullptr;
  // The tiles under the box, cut to the map: a splash by the edge (a
  // logic larger than its tile map) redraws only the tiles there are, and
  // one wholly off the map has no ground to redraw.
  int64_t firstColumn = FloorDivide(left, kCellsToPixels);
  int64_t firstRow = FloorDivide(top, kCellsToPixels);
  int64_t lastColumn = FloorDivide(right, kCellsToPixels);
  int64_t lastRow = FloorDivide(bottom, kCellsToPixels);
  if (ground != nullptr) {
    firstColumn = std::max<int64_t>(firstColumn, 0);
    firstRow = std::max<int64_t>(firstRow, 0);
    lastColumn = std::min<int64_t>(lastColumn, int64_t{ground->MapWidth} - 1);
    lastRow = std::min<int64_t>(lastRow, int64_t{ground->MapHeight} - 1);
    // A box wholly off the map leaves an empty range and no redraw.
    if (lastColumn < firstColumn || lastRow < firstRow) {
      return;
    }
  }
  const auto column = static_cast<int32_t>(firstColumn);
  const auto row = static_cast<int32_t>(firstRow);
  const auto columns = static_cast<int32_t>(lastColumn - firstColumn + 1);
  const auto rows = static_cast<int32_t>(lastRow - firstRow + 1);
  YGCleanPatch* patch = nullptr;
  try {
    // Without a tile graphic there is no patch, so the message below is printed.
    patch = ground != nullptr ? ground->GetCleanPatch(column, row, columns, rows, 0, 0) : nullptr;
  } catch (...) {
    patch = nullptr;  // logged by the tile graphic; reported below
  }
  if (patch == nullptr) {
    DebugPrint("(INT) Couldn't create cleanpatch (%i,%i)-[%i,%i]\n", column, row, columns, rows);
    return;
  }
  // The decals inside the patch are drawn onto it, then the patch goes back to the ground.
  tree->QueryContained(patch);
  tree->DropPatch(patch);
  ground->RestoreCleanPatch(patch);
}

void YGYobbozerzLevel::ScrollToThing(const YGThing* view) {
  if (view == nullptr || view->Info == nullptr) {
    return;
  }
  // Scrolls to the thing's cell middle, 20 by 10 pixels a cell: cell (3, 4) centres on (70, 45).
  ScrollTo(view->Info->X * 20 + 10, view->Info->Y * 10 + 5);
}

void YGYobbozerzLevel::WatchOverlaps() {
  if (!OverlapWatchList || ::View == nullptr) {
    return;
  }
  for (tNode* node = OverlapWatchList->first; node != nullptr; node = node->next) {
    auto* building = reinterpret_cast<YGBuilding*>(static_cast<tDataNode*>(node)->data);
    if (building == nullptr || building->BuildingView == nullptr) {
      continue;
    }
    // The whole tree is asked: a unit whose box straddles a split of the
    // tree sits in a node above the building's own.
    const bool hidden = ::View->QueryOverlapping(building);
    building->BuildingView->SetHighlight(hidden);
  }
}

void YGYobbozerzLevel::AddProjectile(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind) {
  // Kinds outside the projectile table's rows are refused before anything is made.
  if (kind < 0 || kind >= YGProjectile::kRows) {
    DebugPrint("(INT) Projectile of unknown kind %i refused\n", kind);
    return;
  }
  if (ProjectileLayer == nullptr) {
    return;
  }
  // Values outside the int32 range are clamped before conversion.
  const auto pixels = [](double value) {
    return static_cast<int32_t>(std::clamp(value, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
  };
  auto* projectile = new YGProjectile(kind);
  ProjectileLayer->Append(projectile);
  projectile->SetPosition(pixels(x0 * 20.0 + 10), pixels(y0 * 10.0 + 5));
  projectile->Populate();
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  // A frame per cell of straight distance; the flight is capped anyway.
  const double distance = std::min(std::sqrt(dx * dx + dy * dy), 1000.0);
  projectile->Launch(static_cast<int32_t>(distance), pixels(dx * 20), pixels(dy * 10));
}

void YGYobbozerzLevel::AddEffect(int32_t cellX, int32_t cellY, float, int32_t kind) {
  if (!Effects) {
    return;
  }
  // The amount is ignored. The effect starts at the cell's middle.
  YGEffect* effect = Effects->CreateEffect(kind, cellX * 20 + 10, cellY * 10 + 5);
  if (effect != nullptr && ThingLayer != nullptr) {
    ThingLayer->AddEffect(effect);
  }
}

void YGYobbozerzLevel::FreeThings() {
  std::vector<YGThing*> views;
  // Swapping empties Things before any view is destroyed, so an abort callback from a destroy does
  // not change the vector being walked.
  views.swap(Things);
  for (YGThing* view : views) {
    if (view != nullptr) {
      RemoveReference(view);
      DestroyObject(static_cast<LumoObject*>(view));
    }
  }
}

void YGYobbozerzLevel::OnAbortReferenceTo(LumoObject* other) {
  LumoLevel::OnAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  // Every slot holding the freed object is nulled, with no early stop.
  for (YGThing*& view : Things) {
    if (view == other) {
      view = nullptr;
    }
  }
  if (!OverlapWatchList) {
    return;
  }
  tNode* node = OverlapWatchList->first;
  while (node != nullptr) {
    // The next node is saved first, because the current one may be removed and deleted.
    tNode* next = node->next;
    const auto* building = reinterpret_cast<const YGBuilding*>(static_cast<tDataNode*>(node)->data);
    if (static_cast<const LumoObject*>(building) == other) {
      OverlapWatchList->Remove(node);
      delete node;
    }
    node = next;
  }
}
