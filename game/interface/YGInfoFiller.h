#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/Graphics.h"

class LumoFontNode;
class LumoPage;
class LumoSequenceList;
class LumoSprite;
class YGInfoPanel;
class YGThing;

// One page of the info panel: a plain object (not a framework object) that
// lays out sprites, texts and buttons of the panel for its subject. Every
// page class has this class once, as a shared virtual base, so a page that
// joins several page families still has one subject.
//
// The filler itself is the empty page: its Create makes what every page
// shares, the four info fonts (texts always in capitals) and the three
// title sprites.
//
// A subject is a view of the running level; views live as long as the
// level (none is removed while it runs), and the pages live no longer than
// the panel, which the level frees first.
class YGInfoFiller {
 public:
  // Title sprites: left, middle, right.
  static constexpr int32_t kTitleSprites = 3;

  YGInfoFiller();
  virtual ~YGInfoFiller();
  YGInfoFiller(const YGInfoFiller&) = delete;
  YGInfoFiller& operator=(const YGInfoFiller&) = delete;

  // ---- Hooks, in slot order ----

  // Builds the page's sprites and buttons, hidden. The empty page makes the
  // shared fonts and title sprites.
  virtual void Create();
  // Lays the page out for its subject and shows what applies.
  virtual void Update() {}
  // The per-frame follow-up of values that change.
  virtual void Refresh() {}
  // Whether the page shows a building from inside; the panel turns such a
  // page back to the outside page when the building stops being intact.
  virtual bool IsInsidePage() const { return false; }

  // ---- Operations ----

  // Appends a sprite to the info panel (the panel owns it from then on); a
  // sprite without a panel is destroyed, and false says it is gone.
  static bool AddItem(LumoSprite* item);
  // A plain sprite of the panel at (left, top), hidden.
  static LumoSprite* AddPlainSprite(int32_t left, int32_t top);
  // Appends a part to the info panel, attached to the owner's body at
  // (dx, dy) from the owner so that it moves with it; hidden. False (the
  // part destroyed) when it cannot be attached.
  static bool AttachItem(LumoSprite& owner, LumoSprite* part, int32_t dx, int32_t dy);
  // A text page of the info panel at (left, top) of that size on the
  // colour, in the font; hidden. With an owner it is attached to the owner
  // at (left, top) from it and referenced by it. Null when it cannot be
  // made.
  static LumoPage* AddPage(int32_t left, int32_t top, int32_t width, int32_t height, const sRGB& colour,
                           LumoFontNode* font);
  static LumoPage* AttachPage(LumoSprite& owner, int32_t dx, int32_t dy, int32_t width, int32_t height,
                              const sRGB& colour, LumoFontNode* font);
  // Shows or hides a sprite of a page; nothing when it already is so.
  static void ShowSprite(LumoSprite* sprite, bool show);
  // Shows the named graphic in a title sprite; none hides the sprite.
  static void SetTitleLeft(const char* name);
  static void SetTitleMid(const char* name);
  static void SetTitleRight(const char* name);
  // The shared fonts; null before the empty page's Create.
  static LumoFontNode* Font9O() { return Shared.Fonts[0]; }
  static LumoFontNode* Font9W() { return Shared.Fonts[1]; }
  static LumoFontNode* Font7W() { return Shared.Fonts[2]; }
  static LumoFontNode* Font7O() { return Shared.Fonts[3]; }
  // Drops every class-wide pointer (the panel calls it when it goes).
  static void ForgetShared();

  // ---- Fields ----

  YGThing* Subject = nullptr;  // the level's view, or null
  // The panel every filler draws into; set when the first filler is made.
  static YGInfoPanel* Panel;

 private:
  struct tShared {
    LumoFontNode* Fonts[4] = {nullptr, nullptr, nullptr, nullptr};  // the font list's
    LumoSprite* Titles[kTitleSprites] = {nullptr, nullptr, nullptr};  // items of the panel
    // The sequences of each title sprite by graphic name (the sprite's items).
    std::map<std::string, LumoSequenceList*> TitleLooks[kTitleSprites];
  };
  static tShared Shared;
  static void SetTitle(int32_t index, const char* name);
};
