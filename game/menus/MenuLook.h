#pragma once

#include <cstdint>

#include "runtime/Alpha.h"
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

// The menus' plates and what is written on them. A plate takes the menu
// colour far towards white; words, rims and lit rows on it take a colour
// darkened, its hue kept, to a brightness black stands apart from and the
// plate far above, so every colour a player picks reads on every plate.
// Brightness of a colour as the eye weighs it, 0..255.
int32_t MenuBrightness(const sRGB& colour);
sRGB MenuPlateShade(const sRGB& colour);
sRGB MenuInkOnPlate(const sRGB& colour);
// Blends a mask of a plate with its words into the target from (left,
// top), width x height of it as BlendMask takes them: the plate's shade of
// the colour through the whole mask, then the colour as ink on the plate
// through its opaque part (words and rims).
void BlendPlateMask(GraphicHandle target, int32_t left, int32_t top, AlphaHandle mask, const sRGB& colour,
                    int32_t width, int32_t height);

// The menu colour of the menu level (white before there is one), as ink on
// the menu's plates.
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
