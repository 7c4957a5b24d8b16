/*
 * Holds the state that all info pages share and the helpers they use to place things on the panel.
 * The static Panel is taken from InfoPanel when the first filler is made. The static Shared holds
 * the four fonts, the three title sprites and, for each title, its looks by name. The empty page's
 * Create fills the fonts and titles. The Add and Attach helpers put sprites and text pages on the
 * panel, which owns them, and destroy an item when there is no panel to take it. ForgetShared
 * clears all of this when the panel goes.
 */
#include "game/interface/YGInfoFiller.h"

#include "base/LumoObject.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSprite.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"

// Set once, by the first filler constructed, and cleared only by ForgetShared.
YGInfoPanel* YGInfoFiller::Panel = nullptr;
YGInfoFiller::tShared YGInfoFiller::Shared;

namespace {

struct tInfoFont {
  const char* name;
  int32_t lineHeight;
  int32_t spaceWidth;
  int32_t spacing;
};

// In the order of the shared font slots.
constexpr tInfoFont kInfoFonts[] = {
    {"IFF9O", 9, 4, 1},
    {"IFF9W", 9, 3, 1},
    {"IFF7W", 7, 3, 1},
    {"IFF7O", 7, 3, 1},
};

// The left, middle and right title sprites all sit at top 14, at lefts 7, 108 and 221 in that
// order.
constexpr int32_t kTitleTop = 14;
constexpr int32_t kTitleLefts[YGInfoFiller::kTitleSprites] = {7, 108, 221};

// The fonts carry capitals only: the small letters take their glyphs.
void ShareCapitals(LumoFontNode& font) {
  // Each small letter copies its capital's glyph. For 'c', 99 − 97 + 65 = 67 gives 'C'.
  for (uint8_t code = 'a'; code <= 'z'; ++code) {
    font.SetGlyph(code, font.Glyph(static_cast<uint8_t>(code - 'a' + 'A')));
  }
}

}  // namespace

YGInfoFiller::YGInfoFiller() {
  // Later fillers keep the panel taken by the first one, even if InfoPanel has changed since.
  if (Panel == nullptr) {
    Panel = InfoPanel;
  }
}

YGInfoFiller::~YGInfoFiller() = default;

void YGInfoFiller::Create() {
  // Without an engine or a font list no font is made, and the font accessors answer null.
  if (Engine != nullptr && Engine->FontList) {
    for (int32_t index = 0; index < 4; ++index) {
      const tInfoFont& spec = kInfoFonts[index];
      LumoFontNode* font = Engine->FontList->ConfigureFont(spec.name, spec.lineHeight, spec.spaceWidth,
                                                           spec.spacing, -1);
      if (font != nullptr) {
        // Codes 33 to 96 cover the capitals (65 to 90) but not the small letters (97 to 122);
        // ShareCapitals fills those.
        font->LoadFontCharacters(33, 96);
        ShareCapitals(*font);
      }
      // A font that failed to configure is stored as null as well, so the slot always reflects the
      // latest Create.
      Shared.Fonts[index] = font;
    }
  }
  for (int32_t index = 0; index < kTitleSprites; ++index) {
    // Without a panel AddPlainSprite answers null, so a title slot can be null; SetTitle checks
    // for that.
    Shared.Titles[index] = AddPlainSprite(kTitleLefts[index], kTitleTop);
  }
}

bool YGInfoFiller::AddItem(LumoSprite* item) {
  if (item == nullptr) {
    return false;
  }
  // The item is destroyed here so nothing leaks; after a false answer the caller must not touch
  // it.
  if (Panel == nullptr) {
    DestroyObject(item);
    return false;
  }
  Panel->Append(item);
  return true;
}

LumoSprite* YGInfoFiller::AddPlainSprite(int32_t left, int32_t top) {
  if (Panel == nullptr) {
    return nullptr;
  }
  auto* sprite = new LumoSprite;
  // AddItem can't fail at this point, because Panel was checked just above and the sprite is not
  // null.
  AddItem(sprite);
  sprite->Populate();
  sprite->SetPosition(left, top);
  sprite->PreventAnimation();
  return sprite;
}

bool YGInfoFiller::AttachItem(LumoSprite& owner, LumoSprite* part, int32_t dx, int32_t dy) {
  if (part == nullptr) {
    return false;
  }
  if (Panel == nullptr) {
    DestroyObject(part);
    return false;
  }
  // The part joins the panel before it is attached, so if the attach fails, DestroyObject removes
  // a part the panel already holds.
  AddItem(part);
  if (!owner.Body || owner.Body->AttachSprite(part) == nullptr) {
    DestroyObject(part);
    return false;
  }
  part->Populate();
  // The position is absolute: an owner at (100, 40) with dx 30 and dy 0 puts the part at (130,
  // 40).
  part->SetPosition(owner.Left + dx, owner.Top + dy);
  part->PreventAnimation();
  return true;
}

LumoPage* YGInfoFiller::AddPage(int32_t left, int32_t top, int32_t width, int32_t height, const sRGB& colour,
                                LumoFontNode* font) {
  if (Panel == nullptr) {
    return nullptr;
  }
  auto* page = new LumoPage;
  AddItem(page);
  page->Define(left, top, width, height, colour, font, true);
  page->PreventAnimation();
  return page;
}

LumoPage* YGInfoFiller::AttachPage(LumoSprite& owner, int32_t dx, int32_t dy, int32_t width, int32_t height,
                                   const sRGB& colour, LumoFontNode* font) {
  // AddPage places the page at the owner's position plus the offset. The attach and the reference
  // must both succeed; otherwise the page is destroyed and null is returned.
  LumoPage* page = AddPage(owner.Left + dx, owner.Top + dy, width, height, colour, font);
  if (page == nullptr) {
    return nullptr;
  }
  if (!owner.Body || owner.Body->AttachSprite(page) == nullptr || owner.AddReference(page) == nullptr) {
    DestroyObject(page);
    return nullptr;
  }
  return page;
}

void YGInfoFiller::ShowSprite(LumoSprite* sprite, bool show) {
  if (sprite == nullptr) {
    return;
  }
  // Showing forces animation only on a hidden or stalled sprite, and hiding only prevents a sprite
  // that isn't already prevented, so repeated calls have no effect.
  if (show && (sprite->AnimationPrevented || !sprite->Animating)) {
    sprite->ForceAnimation();
  } else if (!show && !sprite->AnimationPrevented) {
    sprite->PreventAnimation();
  }
}

void YGInfoFiller::SetTitle(int32_t index, const char* name) {
  // The index is not checked; only the three wrappers below call this, with 0, 1 and 2.
  LumoSprite* title = Shared.Titles[index];
  if (title == nullptr) {
    return;
  }
  if (name == nullptr) {
    title->PreventAnimation();
    return;
  }
  // Each title keeps the looks it was given: pages lay themselves out every
  // frame, and a name shown before is shown again from its own sequence.
  LumoSequenceList*& look = Shared.TitleLooks[index][name];
  if (look == nullptr) {
    look = AppendInterfaceLook(*title, name, 0, 0, -1);
  }
  // The sequence is set only when it differs, so a title laid out every frame does not restart its
  // look.
  if (title->SequenceList != look) {
    title->SetSequence(look);
  }
  title->ForceAnimation();
}

void YGInfoFiller::SetTitleLeft(const char* name) { SetTitle(0, name); }
void YGInfoFiller::SetTitleMid(const char* name) { SetTitle(1, name); }
void YGInfoFiller::SetTitleRight(const char* name) { SetTitle(2, name); }

void YGInfoFiller::ForgetShared() {
  // Assigning a fresh tShared nulls the fonts and titles and empties the maps; none of them is
  // destroyed here.
  Shared = tShared{};
  Panel = nullptr;
}
