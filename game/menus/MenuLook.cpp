/*
 * Colours the menus' plates, rows and words, and wraps engine calls for their pages and widgets.
 * Plate work runs through MenuBrightness: MenuPlateShade lightens a colour for the plate,
 * MenuInkOnPlate darkens it to a brightness of at most 80 for ink, and BlendPlateMask lays the
 * plate and then the ink through two masks. MenuAccentColour picks the menu level's colour and
 * turns it into ink. The widget helpers do nothing when given null.
 */
#include "game/menus/MenuLook.h"

#include <vector>

#include "framework/LumoAnimator.h"
#include "framework/LumoControl.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGMenuTables.h"
#include "runtime/Blend.h"
#include "runtime/Drawing.h"

namespace {

// The brightest ink on a plate.
constexpr int32_t kPlateInkBrightness = 80;

}  // namespace

int32_t MenuBrightness(const sRGB& colour) {
  // The weights add up to 1000, so white gives 255 and black 0; pure red gives 255 * 299 / 1000 =
  // 76.
  return (299 * colour.Red + 587 * colour.Green + 114 * colour.Blue) / 1000;
}

sRGB MenuPlateShade(const sRGB& colour) {
  // Each channel moves three quarters of the way to 255 in int arithmetic: 0 becomes 191, 100
  // becomes 100 + 155 * 3 / 4 = 216.
  const auto towardsWhite = [](uint8_t value) { return static_cast<uint8_t>(value + (255 - value) * 3 / 4); };
  return sRGB{towardsWhite(colour.Blue), towardsWhite(colour.Green), towardsWhite(colour.Red)};
}

sRGB MenuInkOnPlate(const sRGB& colour) {
  const int32_t brightness = MenuBrightness(colour);
  // A colour at brightness 80 or below is already dark enough to be ink and comes back unchanged.
  if (brightness <= kPlateInkBrightness) {
    return colour;
  }
  // Every channel is scaled by 80 / brightness, so the channel ratios (the hue) stay the same and
  // the brightness drops to about 80; white (brightness 255) becomes 255 * 80 / 255 = 80 on each
  // channel.
  const auto darken = [brightness](uint8_t value) {
    return static_cast<uint8_t>(value * kPlateInkBrightness / brightness);
  };
  return sRGB{darken(colour.Blue), darken(colour.Green), darken(colour.Red)};
}

void BlendPlateMask(GraphicHandle target, int32_t left, int32_t top, AlphaHandle mask, const sRGB& colour,
                    int32_t width, int32_t height) {
  int32_t maskWidth = 0;
  int32_t maskHeight = 0;
  GetAlphaSize(mask, maskWidth, maskHeight);
  if (maskWidth < 1 || maskHeight < 1) {
    return;
  }
  // One byte per mask pixel, the size ExtractAlpha is given to fill.
  std::vector<uint8_t> words(static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight));
  if (!ExtractAlpha(mask, words.data())) {
    return;
  }
  // Only fully opaque pixels are kept for the ink pass, so semi-transparent edges get only the
  // plate shade.
  for (uint8_t& level : words) {
    level = level == 255 ? 255 : 0;
  }
  AlphaHandle wordMask =
      CreateAlpha(maskWidth, maskHeight, words.data(), maskWidth, AlphaKindBytes, kAlphaOriginTopDown);
  // If the lock fails nothing is drawn, yet the word mask is still destroyed below.
  if (LockedGraphic* locked = LockGraphic(target)) {
    SelectPixelAt(locked, left, top);
    BlendMask(locked, mask, ConvertRGB(MenuPlateShade(colour)), width, height);
    if (wordMask != nullptr) {
      // The ink pass starts again from (left, top) so it falls on the same pixels as the plate.
      SelectPixelAt(locked, left, top);
      BlendMask(locked, wordMask, ConvertRGB(MenuInkOnPlate(colour)), width, height);
    }
    UnlockGraphic(locked);
  }
  DestroyAlpha(wordMask);
}

sRGB MenuAccentColour() {
  // A missing menu level or an index outside the colour table falls back to
  // kMenuColourBeforeProfile.
  const int32_t index = MenuLevel != nullptr ? MenuLevel->MenuColourIndex : kMenuColourBeforeProfile;
  return MenuInkOnPlate(kMenuColours[index >= 0 && index < kMenuColourCount ? index : kMenuColourBeforeProfile]);
}

LumoFontNode* MenuListFont() {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  // The cast gives null when the node of that name is not a font.
  return dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName("MFF7Z"));
}

void RecolourPage(LumoPage* page, const sRGB& oldInk, const sRGB& newInk, const sRGB& oldPaper,
                  const sRGB& newPaper) {
  if (page == nullptr || page->Graphic == nullptr) {
    return;
  }
  page->Graphic->ReplaceInkAndPaper(0, 0, page->Graphic->Width, page->Graphic->Height, oldInk, newInk, oldPaper,
                                    newPaper);
  page->LumoSprite::Changed = true;
}

void ShowRowInAccent(LumoPage* row, bool accent) {
  const sRGB colour = MenuAccentColour();
  if (accent) {
    // Paper stays black in both directions; only the ink swaps between black and the accent
    // colour.
    RecolourPage(row, kMenuBlack, colour, kMenuBlack, kMenuBlack);
  } else {
    RecolourPage(row, colour, kMenuBlack, kMenuBlack, kMenuBlack);
  }
}

void PlayMenuSoundEntry(int32_t entry) {
  if (MenuLevel != nullptr && MenuLevel->MenuSound != nullptr) {
    MenuLevel->MenuSound->PlayEntry(entry);
  }
}

void RunMenuTimerPass() {
  if (Engine != nullptr) {
    Engine->Timer();
  }
}

void ShowMenuWidget(LumoAnimator* widget, bool show) {
  if (widget == nullptr) {
    return;
  }
  if (show) {
    widget->ForceAnimation();
  } else {
    widget->PreventAnimation();
  }
}

void EnableMenuControl(LumoControl* control, bool enabled) {
  if (control == nullptr) {
    return;
  }
  if (enabled) {
    control->Enable();
  } else {
    control->Disable();
  }
}

void HoldMenuButton(YGMenuPButton* button, bool held) {
  if (button == nullptr) {
    return;
  }
  if (held) {
    button->Hold();
  } else {
    button->Release();
  }
}

void SeeThroughMenuPage(LumoPage* page) {
  if (page != nullptr && page->Graphic != nullptr) {
    page->Graphic->SetSourceKey(kMenuMagenta);
  }
}

namespace {

// The picture of that name in the level's list, or null when it cannot
// be had (the node made for a missing name does not stay).
LumoGraphicNode* FindMenuPicture(LumoGraphicList* graphics, const char* name) {
  if (graphics == nullptr || name == nullptr || name[0] == '\0') {
    return nullptr;
  }
  // Checked before FindGraphic, which can make a node for a name not yet in the list.
  const bool known = graphics->FindByName(name) != nullptr;
  LumoGraphicNode* picture = graphics->FindGraphic(name);
  // Data 0 means no picture was had; the node is destroyed only when this call made it and nothing
  // refers to it.
  if (picture != nullptr && picture->Data == 0) {
    if (!known && !picture->HasReferrers()) {
      DestroyObject(picture);
    }
    return nullptr;
  }
  return picture;
}

}  // namespace

void ShowMenuPicture(LumoPage* label, LumoGraphicList* graphics, const char* name) {
  if (label == nullptr || label->Graphic == nullptr) {
    return;
  }
  LumoGraphicNode* picture = FindMenuPicture(graphics, name);
  label->SetBackground(picture);
  // The magenta fill lets the area the picture does not cover show through.
  label->Graphic->Fill(kMenuMagenta);
  if (picture != nullptr) {
    label->Graphic->Copy(picture, 0, 0);
  }
  label->Changed = true;
}

void DefineMenuInputArea(LumoPage* page, int32_t left, int32_t top, int32_t width, int32_t height,
                         const sRGB& transparent) {
  page->Define(left, top, width, height, transparent, nullptr, false);
  if (page->Graphic != nullptr) {
    page->Graphic->SetTransparent();
  }
  // With the transparency check off, the see-through page still takes the mouse on every pixel.
  page->SetTransparencyCheck(false);
  page->SetInput(true);
  page->SetMouseInput(true);
  page->Enable();
}
