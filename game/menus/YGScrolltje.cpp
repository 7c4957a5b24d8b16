/*
 * Builds and runs the credits scroller: a picture page and a text page, both items of this cell,
 * with the text page appended second. Build makes them both hidden. DoForceAnimation and
 * DoPreventAnimation show and hide the pages together with the cell. OnAbortReferenceTo clears
 * either pointer when its page is destroyed, so later calls skip it.
 */
#include "game/menus/YGScrolltje.h"

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "game/menus/YGScrolltjePage.h"

namespace {

// The text page's key colour. Made transparent, it lets the picture show through the spaces
// between the letters.
constexpr sRGB kScrolltjeMagentaKey{255, 0, 255};

// The front end's own credits: a title, the team, and a verse.
constexpr const char* kCreditsLines[] = {
    "YOBBOZERS",
    "",
    "",
    "MADE BY",
    "THE YOBBOZERS TEAM",
    "GAME DESIGN AND CODE",
    "ENGINE AND TOOLS",
    "PICTURES AND FACES",
    "SOUNDS AND MUSIC",
    "LEVELS AND SEASONS",
    "TESTING AND PATIENCE",
    "",
    "",
    "",
    "",
    "",
    "\"THE BALL IS ROUND,",
    "THE PITCH IS GREEN,",
    "THE FANS ARE LOUD",
    "AND RARELY CLEAN.",
    "",
    "WE SING, WE SHOUT,",
    "WE NEVER LEAVE,",
    "TILL THE LAST WHISTLE\"",
};

// A page may not be built yet, or may have been cleared by OnAbortReferenceTo, so null is skipped.
void ShowPage(LumoAnimator* page, bool show) {
  if (page == nullptr) {
    return;
  }
  if (show) {
    page->ForceAnimation();
  } else {
    page->PreventAnimation();
  }
}

}  // namespace

YGScrolltje::YGScrolltje() = default;

YGScrolltje::~YGScrolltje() = default;

const char* YGScrolltje::GetClassName() const { return "YGScrolltje"; }

void YGScrolltje::DoForceAnimation() {
  // The cell is shown before its pages, and hidden after them, so the two methods mirror each
  // other.
  LumoCell::DoForceAnimation();
  ShowPage(TextPage, true);
  ShowPage(PicturePage, true);
}

void YGScrolltje::DoPreventAnimation() {
  ShowPage(TextPage, false);
  ShowPage(PicturePage, false);
  LumoCell::DoPreventAnimation();
}

void YGScrolltje::OnAbortReferenceTo(LumoObject* other) {
  if (other == TextPage) {
    TextPage = nullptr;
  }
  if (other == PicturePage) {
    PicturePage = nullptr;
  }
  LumoCell::OnAbortReferenceTo(other);
}

void YGScrolltje::Build(LumoFontNode* font, LumoGraphicNode* picture) {
  SetVirtualSize(kVirtualWidth, kVirtualHeight);
  // Building again first drops the reference to each old page and destroys it, so only one pair of
  // pages exists.
  for (LumoPage* old : {static_cast<LumoPage*>(TextPage), PicturePage}) {
    if (old != nullptr) {
      RemoveReference(old);
      DestroyObject(old);
    }
  }
  Picture = picture;
  PicturePage = new LumoPage;
  Append(PicturePage);
  AddReference(PicturePage);
  PicturePage->SetPosition(0, 0);
  if (picture != nullptr) {
    // A one-frame sequence holds the picture at the page's corner.
    if (LumoSequenceList* sequence = PicturePage->AppendSequence(0, -1)) {
      sequence->AppendFrame(picture, 0, 0, 1);
    }
    // The page takes the picture's size. Without a picture it keeps whatever size it had.
    PicturePage->ActualWidth = picture->Width;
    PicturePage->ActualHeight = picture->Height;
  }
  PicturePage->PreventAnimation();

  TextPage = new YGScrolltjePage;
  Append(TextPage);
  AddReference(TextPage);
  // The page is 335 wide and 1000 tall, placed 20 pixels in. It holds the text and climbs over the
  // picture.
  TextPage->Define(20, 0, 335, 1000, kScrolltjeMagentaKey, font, true);
  if (TextPage->Graphic != nullptr) {
    TextPage->Graphic->SetTransparent();
  }
  // Outside an engine there is no canvas: the page still has its size.
  TextPage->ActualWidth = 335;
  TextPage->ActualHeight = 1000;
  // Twenty blank lines come before the credits, so the first credit line starts twenty lines down
  // the page.
  for (int line = 0; line < 20; ++line) {
    TextPage->NewLine();
  }
  for (const char* text : kCreditsLines) {
    TextPage->PrintText(text);
    TextPage->NewLine();
  }
  TextPage->PreventAnimation();
}
