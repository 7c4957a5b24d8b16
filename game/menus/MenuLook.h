#pragma once

#include <cstdint>

#include "runtime/Graphics.h"

class LumoAnimator;
class LumoControl;
class LumoFontNode;
class LumoGraphicList;
class LumoPage;
class YGMenuPButton;

// What the menus' lists and edit boxes share: the accent colour they switch
// to, the font they write in, and their sounds.

constexpr sRGB kMenuBlack{0, 0, 0};
constexpr sRGB kMenuMagenta{255, 0, 255};

// The menu colour of the menu level (white before there is one).
sRGB MenuAccentColour();
// The menus' list font ("MFF7Z"), null when the engine has none.
LumoFontNode* MenuListFont();
// Recolours the whole of the page's graphic: old ink to new ink, else old
// paper to new paper.
void RecolourPage(LumoPage* page, const sRGB& oldInk, const sRGB& newInk, const sRGB& oldPaper,
                  const sRGB& newPaper);
// A row drawn black turns to the accent colour, or back.
void ShowRowInAccent(LumoPage* row, bool accent);
// Plays a menu sound entry (0: none).
void PlayMenuSoundEntry(int32_t entry);
// One engine timer pass at once, so a pressed look shows before the action.
void RunMenuTimerPass();
// A page's widgets are shown by forcing their animation and hidden by
// preventing it; enabled or disabled; held down or released. A widget that
// was never made (null) is left alone.
void ShowMenuWidget(LumoAnimator* widget, bool show);
void EnableMenuControl(LumoControl* control, bool enabled);
void HoldMenuButton(YGMenuPButton* button, bool held);
// The menus' pictures see through magenta, as the buttons do.
void SeeThroughMenuPage(LumoPage* page);
// The label shows the named picture of the list from its top-left corner,
// see-through elsewhere; a picture that cannot be had leaves it empty.
void ShowMenuPicture(LumoPage* label, LumoGraphicList* graphics, const char* name);
// Makes the page an invisible input area over what the page's picture
// already shows: see-through in the given key colour, yet taking the mouse
// on every one of its pixels, enabled.
void DefineMenuInputArea(LumoPage* page, int32_t left, int32_t top, int32_t width, int32_t height,
                         const sRGB& transparent);
