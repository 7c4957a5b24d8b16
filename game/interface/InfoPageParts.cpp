/*
 * Builds the info panel's small parts: pictures as plain sprites of the panel, each with one
 * interface look, and texts as pages of the panel rewritten in full on each Show. Every part
 * starts hidden. Showing and hiding force or prevent the item's animation, and whether an item
 * shows is read back from its Animating flag. The lookups at the end return 0 or null wherever the
 * panel, the thing or its logic info is missing.
 */
#include "game/interface/InfoPageParts.h"

#include <cstdarg>
#include <cstdio>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSprite.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"

namespace {

// The texts' see-through background, so they draw over the panel's frame.
constexpr sRGB kTextKey{255, 0, 255};

}  // namespace

LumoSprite* AddInfoPicture(const char* name, int32_t left, int32_t top) {
  LumoSprite* sprite = YGInfoFiller::AddPlainSprite(left, top);
  if (sprite == nullptr) {
    return nullptr;
  }
  if (name != nullptr) {
    if (LumoSequenceList* look = AppendInterfaceLook(*sprite, name, 0, 0, -1)) {
      sprite->SetSequence(look);
    }
  }
  // The picture starts hidden even when its look was found; a page reveals it with ShowItem once
  // it applies.
  sprite->PreventAnimation();
  return sprite;
}

void ShowItem(LumoSprite* item, bool shown) {
  if (item == nullptr) {
    return;
  }
  if (shown) {
    item->ForceAnimation();
  } else {
    item->PreventAnimation();
  }
}

void tInfoText::Create(int32_t left, int32_t top, int32_t width, int32_t height, LumoFontNode* font) {
  Page = new LumoPage;
  YGInfoFiller::AddItem(Page);
  // The page is filled with the key colour, and the same colour is set as the graphic's source
  // key, so only the written text is drawn.
  Page->Define(left, top, width, height, kTextKey, font, true);
  if (Page->Graphic != nullptr) {
    Page->Graphic->SetSourceKey(kTextKey);
  }
  // Create always ends hidden and empty; nothing shows until Show is called.
  Hide();
}

void tInfoText::Show(const std::string& shownText) {
  text = shownText;
  if (Page == nullptr) {
    return;
  }
  Page->ClearPage();
  Page->WriteFormatted("%s", text.c_str());
  Page->ForceAnimation();
}

void tInfoText::Hide() {
  text.clear();
  if (Page != nullptr) {
    Page->PreventAnimation();
  }
}

bool tInfoText::Shown() const { return Page != nullptr && Page->Animating; }

std::string InfoFormat(const char* format, ...) {
  char buffer[256] = "";
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf writes at most 255 characters plus the terminator, so longer results are cut.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

bool ItemShown(const LumoSprite* item) { return item != nullptr && item->Animating; }

int32_t InfoThingId(const YGThing* thing) {
  return thing != nullptr && thing->Info != nullptr ? thing->Info->Tid : 0;
}

YGThing* InfoSubject() { return InfoPanel != nullptr ? InfoPanel->GetSubject() : nullptr; }

int32_t AppearanceStateOf(const YGThing& thing) {
  if (thing.Info == nullptr || !thing.Info->IsBuilding()) {
    return 0;
  }
  // For a building, its current MoveNumber is returned as the appearance state.
  return thing.Info->MoveNumber;
}
