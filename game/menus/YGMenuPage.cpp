/*
 * Fills a menu page's graphic with the part of a backdrop that lies under it, then can tint it
 * with the menu colour through an alpha mask. SetBackdrop stores the source graphic and the mask
 * name. OnStartAnimation calls UpdateBackdrop each time the page is shown. UpdateBackdrop copies
 * the backdrop at minus the page's position, then loads the mask, locks the page graphic and
 * blends the colour at MenuLevel->MenuColourIndex through it.
 */
#include "game/menus/YGMenuPage.h"

#include <cstdio>

#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuSound.h"
#include "runtime/AlphaFile.h"
#include "runtime/Blend.h"
#include "runtime/Blit.h"

const char* YGMenuPage::GetClassName() const { return "YGMenuPage"; }

void YGMenuPage::SetBackdrop(LumoGraphicNode* backdrop, const char* maskName) {
  BackdropGraphic = backdrop;
  // A null mask name is stored as empty, which UpdateBackdrop reads as no mask; a longer name is
  // cut to fit the 64-byte buffer.
  std::snprintf(MaskName, sizeof MaskName, "%s", maskName != nullptr ? maskName : "");
}

void YGMenuPage::OnStartAnimation() {
  LumoPage::OnStartAnimation();
  UpdateBackdrop();
}

void YGMenuPage::UpdateBackdrop() {
  if (MenuLevel == nullptr || Graphic == nullptr || Graphic->Graphic() == nullptr) {
    return;
  }
  LumoGraphicNode* screenBackdrop = MenuLevel->Background != nullptr ? MenuLevel->Background->Backdrop : nullptr;
  LumoGraphicNode* backdrop = BackdropGraphic != nullptr ? BackdropGraphic : screenBackdrop;
  if (backdrop == nullptr || backdrop->Graphic() == nullptr) {
    return;
  }
  GraphicHandle target = Graphic->Graphic();
  // The backdrop is placed so that the piece under the page lands on the
  // page's corner.
  tBlitData at;
  at.Left = -Left;
  at.Top = -Top;
  // A header backdrop starts at the header's place, not at the screen origin, so the offset moves
  // by that place. Example: a page at Left 200, with kHeaderLeft plus Layout.Left at 40, gives
  // at.Left -160, so backdrop x 160 lands on the page's x 0.
  if (BackdropGraphic != nullptr) {
    at.Left += kHeaderLeft + MenuLevel->Layout.Left;
    at.Top += kHeaderTop + MenuLevel->Layout.Top;
  }
  GraphicToGraphic(backdrop->Graphic(), target, &at);
  if (MaskName[0] == '\0') {
    return;
  }
  // The mask is freed after blending whether or not the graphic could be locked.
  if (AlphaHandle mask = LoadAlpha(MaskName)) {
    if (LockedGraphic* locked = LockGraphic(target)) {
      int32_t width = 0;
      int32_t height = 0;
      GetGraphicSize(target, width, height);
      SelectPixelAt(locked, 0, 0);
      BlendMask(locked, mask, ConvertRGB(kMenuColours[MenuLevel->MenuColourIndex]), width, height);
      UnlockGraphic(locked);
    }
    DestroyAlpha(mask);
  }
}

bool YGMenuPage::DoMouseDown(tInputEvent* event) {
  // A focused page skips the sound and the timer pass but still reaches LumoPage's handling.
  if (Enabled && !Focused) {
    if (MenuLevel != nullptr && MenuLevel->MenuSound != nullptr) {
      MenuLevel->MenuSound->PlayEntry(ClickSound);
    }
    if (Engine != nullptr) {
      Engine->Timer();
    }
  }
  return LumoPage::DoMouseDown(event);
}
