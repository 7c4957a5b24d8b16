/*
 * Keeps one live notice in a file-static pointer, so that static Post calls from anywhere reach
 * it. Post logs the text, stores it and tries to show it over the menu level's current page.
 * ShowOver draws only when text waits and the page is one of three listed pages. OnPageShown drops
 * the text when the running-game page shows, and a click clears it and hides the notice. Draw
 * clears the page, frames it, raises the text to capitals and prints wrapped lines until the next
 * line would cross the bottom lead.
 */
#include "game/menus/YGMenuNotice.h"

#include <cctype>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "game/interface/YGMessageWindow.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/DebugLog.h"
#include "runtime/Drawing.h"

namespace {

// Set to the most recently constructed notice; the destructor clears it only while it still points
// at itself, so destroying an older notice leaves a newer one in place.
YGMenuNotice* currentNotice = nullptr;

// The frame's width in pixels, the text's margin inside it and the space
// above its first line and below its last (four lines fit).
constexpr int32_t kNoticeFrame = 2;
constexpr int32_t kNoticeMargin = 8;
constexpr int32_t kNoticeLead = 4;
// The in-game messages' font: capitals, figures and signs.
constexpr const char* kNoticeFont = "MLFnt";

// Null when the engine or its font list is missing, or when the found item is not a font node;
// Draw then prints only the frame.
LumoFontNode* NoticeFont() {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  return dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName(kNoticeFont));
}

}  // namespace

YGMenuNotice::YGMenuNotice() { currentNotice = this; }

YGMenuNotice::~YGMenuNotice() {
  if (currentNotice == this) {
    currentNotice = nullptr;
  }
}

const char* YGMenuNotice::GetClassName() const { return "YGMenuNotice"; }

YGMenuNotice* YGMenuNotice::Current() { return currentNotice; }

void YGMenuNotice::Post(const std::string& text) {
  // The text is logged before the null check, so text posted while there is no notice still
  // reaches the log.
  DebugPrint("(INT) Notice for the player: %s\n", text.c_str());
  YGMenuNotice* notice = currentNotice;
  if (notice == nullptr) {
    return;
  }
  notice->text_ = text;
  // Without a menu level the text only waits until OnPageShown next runs ShowOver.
  if (MenuLevel != nullptr) {
    notice->ShowOver(MenuLevel->CurrentPage);
  }
}

void YGMenuNotice::TellGameRefused(bool fromSave) {
  Post(fromSave ? "This saved game could not be loaded: its file is damaged. Nothing of it was played."
                : "This level could not be started: its file is damaged or missing.");
}

void YGMenuNotice::Build(int32_t left, int32_t top) {
  // kLeft and kTop are offsets on the menu picture, so with its corner at (0, 0) the notice sits
  // at (260, 422).
  Define(left + kLeft, top + kTop, kWidth, kHeight, kMenuBlack, NoticeFont(), true);
  SetInput(true);
  SetMouseInput(true);
  Enable();
  // The notice starts out as Hide leaves it, and only ShowOver forces it to animate.
  PreventAnimation();
}

void YGMenuNotice::OnPageShown(int32_t page) {
  if (page == kRunningGamePage) {
    // The text is cleared before ShowOver, which then returns early on the empty text, so a
    // started game takes the notice away for good.
    text_.clear();
  }
  ShowOver(page);
}

void YGMenuNotice::ShowOver(int32_t page) {
  // Text posted over any other page keeps waiting, and shown_ is left as it was.
  if (text_.empty() || (page != kMainMenuPage && page != kLoadPage && page != kIdentityPage)) {
    return;
  }
  shown_ = true;
  Draw();
  ForceAnimation();
}

void YGMenuNotice::Hide() {
  shown_ = false;
  PreventAnimation();
}

bool YGMenuNotice::DoMouseDown(tInputEvent* event) {
  LumoPage::DoMouseDown(event);
  text_.clear();
  Hide();
  // The click is consumed whatever the base returned.
  return true;
}

void YGMenuNotice::Draw() {
  ClearPage();
  // Without a graphic only the clear happens, and Changed is not set.
  if (Graphic == nullptr) {
    return;
  }
  // The frame in the menu colour, the text inside it.
  const int32_t width = Graphic->Width;
  const int32_t height = Graphic->Height;
  if (LockedGraphic* locked = Graphic->CreateLock()) {
    const uint32_t pixel = ConvertRGB(MenuAccentColour());
    // Four bands, each kNoticeFrame (2) pixels thick: top, bottom, left and right.
    FillRectangle(locked, 0, 0, width, kNoticeFrame, pixel);
    FillRectangle(locked, 0, height - kNoticeFrame, width, kNoticeFrame, pixel);
    FillRectangle(locked, 0, 0, kNoticeFrame, height, pixel);
    FillRectangle(locked, width - kNoticeFrame, 0, kNoticeFrame, height, pixel);
    Graphic->ReleaseLock();
  }
  // The text is raised on a copy, so Text() still returns the text as posted.
  std::string capitals = text_;
  for (char& character : capitals) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  if (Font != nullptr) {
    // Wrapped as the in-game messages are, inside the margins.
    int32_t top = kNoticeFrame + kNoticeLead;
    // Lines wrap to the width less both margins; for a graphic kWidth wide that is 342 - 16 = 326
    // pixels.
    for (const std::string& line : YGMessageWindow::WrapText(capitals.c_str(), Font, width - 2 * kNoticeMargin)) {
      // Lines start at 2 + 4 = 6 and must end by 56 - 2 - 4 = 50. With a LineHeight of 10, lines
      // fall at 6, 17, 28 and 39, and the next line at 50 is dropped.
      if (top + Font->LineHeight > height - kNoticeFrame - kNoticeLead) {
        break;
      }
      SetCaretX(kNoticeMargin);
      SetCaretY(top);
      PrintText(line.c_str());
      top += Font->LineHeight + 1;
    }
  }
  // Marks the sprite changed so the redrawn graphic replaces the old one on screen.
  LumoSprite::Changed = true;
}
