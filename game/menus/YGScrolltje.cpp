#include "game/menus/YGScrolltje.h"

#include "framework/LumoGraphicNode.h"
#include "game/menus/YGScrolltjePage.h"

namespace {

constexpr sRGB kMagentaKey{255, 0, 255};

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
  LumoCell::DoForceAnimation();
  ShowPage(TextPage.get(), true);
  ShowPage(PicturePage.get(), true);
}

void YGScrolltje::DoPreventAnimation() {
  ShowPage(TextPage.get(), false);
  ShowPage(PicturePage.get(), false);
  LumoCell::DoPreventAnimation();
}

void YGScrolltje::Build(LumoFontNode* font, LumoGraphicNode* picture) {
  SetVirtualSize(kVirtualWidth, kVirtualHeight);
  TextPage.reset(new YGScrolltjePage);
  TextPage->SetPosition(20, 0);
  TextPage->ActualWidth = 335;
  TextPage->ActualHeight = 1000;
  TextPage->CreateCanvas(335, 1000, kMagentaKey);
  TextPage->SetFont(font);
  for (int line = 0; line < 20; ++line) {
    TextPage->NewLine();
  }
  for (const char* text : kCreditsLines) {
    TextPage->PrintText(text);
    TextPage->NewLine();
  }
  TextPage->PreventAnimation();
  Picture = picture;
  PicturePage.reset(new LumoPage);
  PicturePage->SetPosition(0, 0);
  PicturePage->SetGraphic(picture);
  PicturePage->PreventAnimation();
}
