#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/tCollection.h"
#include "base/tList.h"
#include "framework/LumoLevel.h"

class LumoGraphicNode;
class LumoSprite;
class YG2DSoundController;
class YGDesktop;
class ThingInfo;
class YGGoreMap;
namespace saved_gore {
struct Decal;
}
class YGEffects;
class YGProjectileLayer;
class YGSelector;
class YGThingLayer;
class YGTileLayer;
class YGBuilding;
class YGThing;
class YGViewThing;

// The base of the running game's level: the desktop with its scroll
// strips, the tile, thing and projectile layers, the ground selector and
// the frame number. Once a frame it moves the view by the scroll flags and
// keeps the positional sound's listener, the layers and the view in step.
// What the player set in the menus (speeds, shadows, gore, effects volume)
// it asks of virtual operations that the game level answers.
class YGYobbozerzLevel : public LumoLevel {
 public:
  // Level flag bits: scroll left, right, up, down asked for by the pointer
  // at a screen edge (0-3) and by the arrow keys (4-7).
  static constexpr uint8_t kScrollLeftEdge = 1u << 0;
  static constexpr uint8_t kScrollRightEdge = 1u << 1;
  static constexpr uint8_t kScrollUpEdge = 1u << 2;
  static constexpr uint8_t kScrollDownEdge = 1u << 3;
  static constexpr uint8_t kScrollLeftKey = 1u << 4;
  static constexpr uint8_t kScrollRightKey = 1u << 5;
  static constexpr uint8_t kScrollUpKey = 1u << 6;
  static constexpr uint8_t kScrollDownKey = 1u << 7;
  static constexpr int32_t kCellsToPixels = 40;  // a map cell is 40 pixels of layer
  static constexpr uint32_t kFramesPerPulse = 24;

  YGYobbozerzLevel();
  // Forgets the program-wide pointers that still name this level's parts.
  ~YGYobbozerzLevel() override;

  const char* GetClassName() const override { return "YGYobbozerzLevel"; }
  // Stops the background, ends the effects and the sound controllers, then
  // the base.
  void DoClear() override;
  // The pulse from the game speed, the desktop, the three layers sized to
  // the loader's map, the interface sprites; the positional sound's
  // effects scale.
  void OnPopulate() override;
  // The frame number, the sound controller's step, then scrolling by the
  // level flags.
  void OnSelectFrame() override;
  // The level loader's lists, which stay the loader's: closing this level
  // in any mode leaves them alone. Without a loader, lists of its own.
  LumoGraphicList* CreateGraphicList() override;
  LumoSoundList* CreateSoundList() override;
  // Clears the world size, flags, selector, frame number and money, and
  // frees the overlap lists, the sound controllers and the effects.
  void OnFree() override;
  // After the layers have gone with the level's items, the emoticon icons
  // and the projectile tables their sprites showed are freed.
  void DoFree() override;
  // The base, then the sound controller's sounds pause and the flags clear.
  void OnPause() override;
  // The base, then the sounds resume with the effects scale of now, and the
  // pulse follows the game speed again.
  void OnContinue() override;
  // A thing view or building freed elsewhere (with the view's tree) leaves
  // the table and the overlap watch.
  void OnAbortReferenceTo(LumoObject* other) override;

  // ---- Hooks, in slot order ----

  // The view moved by (dx, dy); empty here.
  virtual void OnViewMoved(int32_t dx, int32_t dy);
  // Set and clear one level flag bit (0-7); other codes do nothing.
  virtual void SetLevelFlag(int32_t bit);
  virtual void ClearLevelFlag(int32_t bit);
  // Centres the view on the level pixel, kept inside the tile layer.
  virtual void ScrollTo(int32_t x, int32_t y);
  // The game level's answers to the player's clicks; nothing here.
  virtual bool ClickedPosition(int32_t cellX, int32_t cellY, uint32_t flags);
  virtual bool ClickedThing(YGViewThing* thing, uint32_t flags);
  virtual void PointThing(YGViewThing* thing, uint32_t flags);
  virtual void SelectArea(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t flags);
  // False here.
  virtual bool OnGameKey(int32_t key, uint32_t modifiers, bool down);
  // Stores the amount here.
  virtual void SetMoney(int32_t amount);
  virtual void ShowFrags(int32_t frags);
  // The menu settings, which the game level answers from the profile.
  // Here: shadows and gore on, full effects volume, scroll speed 4 and game
  // speed 52 (12 frames a second).
  virtual bool GetShadows();
  virtual bool GetGore();
  virtual double GetEffectsScale();
  virtual int32_t GetScrollSpeed();
  virtual int32_t GetGameSpeed();
  virtual void SetServerDown(bool down);

  // ---- Operations ----

  // The level whose parts the program-wide pointers name, or null.
  static YGYobbozerzLevel* Running();

  // Stores the view at its thing id (the table grows to id + 1); a view
  // already there is replaced (logged) and deleted. A placed view joins the
  // view, and the thing layer once it shows on screen (at once when there is
  // no view); a building of type 2 or 4 gets an overlap box
  // in the view, watched every frame. A negative id is refused (logged).
  void AddThing(YGThing* view);
  // The view of a thing id; null for a negative id and beyond the table.
  YGThing* GetThing(int32_t id) const;
  // The view nearest to a cell (squared cell distance, the lowest id on a
  // tie); null when there is none.
  YGThing* FindNearestThing(int32_t cellX, int32_t cellY) const;
  // Centres the view on the thing's cell.
  void ScrollToThing(const YGThing* view);
  // A gore decal of the kind near the cell's pixel centre (a random offset
  // of up to 10 pixels across and 5 down), stamped with the frame number
  // and merged into the decals it lands on; the ground under it is drawn
  // again with its gore. Nothing without a gore tree or for an amount not
  // above 0 (NaN included).
  void AddGore(int32_t cellX, int32_t cellY, int32_t kind, float amount);
  // A building mended whole again: the debris its damage dropped (decals of
  // the debris kind whose middles lie on the cells the logic drops it on)
  // goes, and the ground there is drawn again with the gore that stays.
  void ClearDebrisOf(const ThingInfo& building);
  // The decals of a saved game put back on the ground (none while gore is
  // switched off), and the ground in view drawn again with them.
  void RestoreGore(const std::vector<saved_gore::Decal>& decals);
  // Every watched building highlights its view while it overlaps a
  // player's unit or vehicle standing behind it.
  void WatchOverlaps();
  // A projectile of a kind (0-8) in the projectile layer, from the centre
  // of one cell towards another, flying a frame per cell of distance (a
  // projectile on its own cell lies still). Another kind is refused
  // (logged).
  void AddProjectile(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind);
  // The effect of a code at the centre of a cell, its particles sorted in
  // the thing layer; an unknown code adds nothing.
  void AddEffect(int32_t cellX, int32_t cellY, float amount, int32_t kind);

  // A picture of the screen: the render buffer as the background, with the
  // tile, thing and projectile layers drawn into it. The caller owns it.
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> TakeSnapshot();
  // Stores the world size (pixels) and makes the ground selector of that
  // size in the tile layer.
  void SetWorldSize(int32_t width, int32_t height);

  // The length of a pulse of 24 frames at a game speed: slower below 50,
  // faster above 55, 2000 ms between (milliseconds).
  static uint32_t PulseDurationForSpeed(int32_t speed);
  // The overlap list's order: values within 94 of each other are equal.
  static int CompareOverlap(const void* first, const void* second);

  // ---- Fields ----

  int32_t WorldWidth = 0;  // pixels
  int32_t WorldHeight = 0;
  uint8_t LevelFlags = 0;
  // The arrow keys' scroll bits (4-7) pressed since the last scroll step: a
  // key let go within the frame it went down in still scrolls one step.
  uint8_t TappedScrollKeys = 0;
  // The pointer's scroll bits (0-3) wait while set: the running game holds
  // them while the command button holds a pop-up.
  bool EdgeScrollHeld = false;
  YGSelector* Selector = nullptr;  // an item of the tile layer
  uint32_t FrameNumber = 0;
  int32_t Money = 0;
  // One node per building the level watches for overlapping units.
  std::unique_ptr<tDataList, tObjectDestroyer> OverlapWatchList;
  tCollection<int32_t> OverlapList;
  // The thing views by thing id (owned; null where there is none).
  std::vector<YGThing*> Things;
  // The gore decals of the level; none while gore is switched off.
  std::unique_ptr<YGGoreMap, tObjectDestroyer> GoreTree;
  // The effects in the thing layer, made when the level is populated.
  std::unique_ptr<YGEffects, tObjectDestroyer> Effects;

 private:
  // Sets the pulse from the game speed.
  void ApplyGameSpeed();
  // Clears the program-wide pointers when they name this level's parts
  // (or nothing).
  void ForgetParts() const;
  // Deletes every thing view of the table.
  void FreeThings();
  // Draws the ground under a box of map pixels (both ends included) again,
  // cut to the map, with every decal inside it.
  void RedrawGore(int64_t left, int64_t top, int64_t right, int64_t bottom);
  // A gore tree over the world (made program-wide), or none.
  void CreateGoreTree();
  void DestroyGoreTree();
  // The speech, crowd and chant controllers: sprites of the desktop, named
  // program-wide while the level lives.
  void CreateSoundControllers();
  void FreeSoundControllers();
  // The map's size in cells, as the level loader read it.
  static void MapSizeInCells(int32_t& width, int32_t& height);
};

// The running level's parts, set when it is populated and cleared when it
// is freed.
extern YGDesktop* Desktop;
extern YGTileLayer* TileLayer;
extern YGThingLayer* ThingLayer;
extern YGProjectileLayer* ProjectileLayer;
extern LumoSprite* SelectorSprite;
extern LumoSprite* FirstInterfaceSprite;
extern LumoSprite* SecondInterfaceSprite;
extern int32_t GameScreenWidth;
extern int32_t GameScreenHeight;
