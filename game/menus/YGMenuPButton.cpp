/*
 * Builds a button's four looks (normal, hot, pressed and disabled) from a named face graphic and
 * the backdrop under it. Define records the names and backdrop and invalidates the cached faces;
 * each animation start then runs UpdateFaces, which rebuilds only when the backdrop or its build
 * count has changed. Each face is painted pixel by pixel: magenta in the face lets the backdrop
 * through, and an optional alpha mask caption is blended in the centre. ShowLooks maps the faces
 * onto the button's looks according to Held. Mouse handling plays a hover sound on the first move
 * over an opaque pixel and a click sound unless the button is held.
 */
#include "game/menus/YGMenuPButton.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuSound.h"
#include "runtime/AlphaFile.h"
#include "runtime/Blend.h"
#include "runtime/Blit.h"
#include "runtime/Drawing.h"

namespace {

// Pure magenta in a face marks where the backdrop shows through; OpaqueAt uses the same test for
// hits.
constexpr uint32_t kMagentaRed = 255;
constexpr uint32_t kMagentaGreen = 0;
constexpr uint32_t kMagentaBlue = 255;

bool IsMagenta(uint32_t pixel) {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  GetRGB(pixel, red, green, blue);
  // The comparison is made on channels read by GetRGB, not on raw pixel values.
  return red == kMagentaRed && green == kMagentaGreen && blue == kMagentaBlue;
}

sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

// The first accent is the menu's main colour, the second its menu colour.
sRGB FirstAccent() { return MenuLevel != nullptr ? MenuLevel->OldInk : Rgb(0, 0, 0); }
// Without a menu level the accents are black and white, so pressed faces keep their colours: white
// maps to white and black to black.
sRGB SecondAccent() { return MenuLevel != nullptr ? MenuLevel->OldPaper : Rgb(255, 255, 255); }

// One 0..255 channel blended: alpha of the colour over the pixel.
uint32_t BlendChannel(uint32_t pixel, uint32_t colour, uint32_t alpha) {
  // For example, pixel 200 under colour 100 at alpha 51 gives (200 x 204 + 100 x 51) / 255 = 45900
  // / 255 = 180. Alpha 0 keeps the pixel and alpha 255 gives the colour; the division rounds down.
  return (pixel * (255 - alpha) + colour * alpha) / 255;
}

// The colour drawn at alpha over the pixel.
uint32_t BlendPixel(uint32_t pixel, uint32_t colour, uint32_t alpha) {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  GetRGB(pixel, red, green, blue);
  uint32_t colourRed = 0;
  uint32_t colourGreen = 0;
  uint32_t colourBlue = 0;
  GetRGB(colour, colourRed, colourGreen, colourBlue);
  return GetColor(BlendChannel(red, colourRed, alpha), BlendChannel(green, colourGreen, alpha),
                  BlendChannel(blue, colourBlue, alpha));
}

// The named mask, cut to the face where it is larger: a caption narrower
// than its button is blended in the middle of each face.
AlphaHandle CentredMask(const char* name, int32_t width, int32_t height) {
  AlphaHandle mask = LoadAlpha(name);
  int32_t maskWidth = 0;
  int32_t maskHeight = 0;
  GetAlphaSize(mask, maskWidth, maskHeight);
  // A mask that fits the face both ways is returned as loaded, without being cut.
  if (mask == nullptr || (maskWidth <= width && maskHeight <= height)) {
    return mask;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight));
  const bool extracted = ExtractAlpha(mask, bytes.data());
  // The loaded mask is freed once its bytes are copied; if the copy fails, null is returned and no
  // caption is drawn.
  DestroyAlpha(mask);
  if (!extracted) {
    return nullptr;
  }
  const int32_t cutWidth = std::min(maskWidth, width);
  const int32_t cutHeight = std::min(maskHeight, height);
  // For example, a 100 x 20 mask on an 80 x 24 face is cut to 80 x 20, starting at left (100 - 80)
  // / 2 = 10 and top 0.
  const int32_t left = (maskWidth - cutWidth) / 2;
  const int32_t top = (maskHeight - cutHeight) / 2;
  const uint8_t* first = bytes.data() + static_cast<size_t>(top) * static_cast<size_t>(maskWidth) + left;
  // The row stride passed is the uncut maskWidth, so each cut row is read maskWidth bytes after
  // the previous one.
  return CreateAlpha(cutWidth, cutHeight, first, maskWidth, AlphaKindBytes, kAlphaOriginTopDown);
}

}  // namespace

const char* YGMenuPButton::GetClassName() const { return "YGMenuPButton"; }

void YGMenuPButton::Define(const char* faceName, const char* maskName, LumoGraphicNode* backdrop,
                           bool disabledFace) {
  SetInput(true);
  SetMouseInput(true);
  // The copy is truncated to the array size. A null name becomes empty, which UpdateFaces treats
  // as no face and the mask loop as no caption.
  std::snprintf(FaceName, sizeof FaceName, "%s", faceName != nullptr ? faceName : "");
  std::snprintf(MaskName, sizeof MaskName, "%s", maskName != nullptr ? maskName : "");
  BackdropGraphic = backdrop;
  DisabledFace = disabledFace;
  // Faces made before were made for what was defined then.
  FacesMadeFrom = nullptr;
}

void YGMenuPButton::OnStartAnimation() {
  LumoButton::OnStartAnimation();
  // Faces are requested at every animation start; UpdateFaces returns early when nothing it
  // depends on has changed.
  UpdateFaces();
}

void YGMenuPButton::DropFaces() {
  // The looks are detached before their sequences are destroyed, so the button never holds a look
  // that has been freed.
  SetNormalLook(nullptr);
  SetHotLook(nullptr);
  SetPressedLook(nullptr);
  SetDisabledLook(nullptr);
  for (LumoSequenceList*& look : Faces) {
    if (look != nullptr) {
      DestroyObject(look);
      look = nullptr;
    }
  }
}

// A one-frame look over a new nameless graphic, which its frame frees.
LumoSequenceList* YGMenuPButton::FaceLook(int32_t width, int32_t height, LumoGraphicNode*& made) {
  // The graphic is handed back through made, so UpdateFaces can lock and paint it after the look
  // holds it.
  made = new LumoGraphicNode;
  made->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, sRGB{})));
  made->Width = width;
  made->Height = height;
  LumoSequenceList* look = AppendSequence(kLookFramesPerPulse, -1);
  // If no sequence can be appended, the graphic is destroyed and both results are null, so that
  // face is skipped by every later loop.
  if (look == nullptr) {
    DestroyObject(made);
    made = nullptr;
    return nullptr;
  }
  auto* frame = static_cast<LumoSequenceNode*>(look->CreateItem());
  frame->SetGraphic(made);
  frame->SetDuration(1);
  look->Append(frame);
  return look;
}

void YGMenuPButton::UpdateFaces() {
  // With no face name or no menu level, whatever faces exist are kept.
  if (FaceName[0] == '\0' || MenuLevel == nullptr) {
    return;
  }
  LumoGraphicNode* screenBackdrop = MenuLevel->Background != nullptr ? MenuLevel->Background->Backdrop : nullptr;
  LumoGraphicNode* backdrop = BackdropGraphic != nullptr ? BackdropGraphic : screenBackdrop;
  // A rebuilt screen backdrop is a new one even at the old one's address;
  // a header graphic is drawn again in place.
  uint32_t build = MenuLevel->HeaderBuilds;
  // The build counter comes from the header builds when a backdrop graphic was given, otherwise
  // from the screen background's builds, or 0 when there is no background.
  if (BackdropGraphic == nullptr) {
    build = MenuLevel->Background != nullptr ? MenuLevel->Background->Builds : 0;
  }
  // Cached faces are kept only when the same non-null backdrop and build count made them and a
  // normal face exists; a null backdrop always rebuilds.
  if (backdrop != nullptr && backdrop == FacesMadeFrom && build == FacesMadeFromBuild && Faces[FaceNormal] != nullptr) {
    return;
  }
  Face = MenuLevel->GraphicList ? MenuLevel->GraphicList->FindGraphic(FaceName) : nullptr;
  // A face graphic that is not found returns before DropFaces, so the old faces stay in place.
  if (Face == nullptr || Face->Graphic() == nullptr) {
    return;
  }
  DropFaces();
  // The source is recorded before painting; if the normal look fails to build, its absence forces
  // a rebuild next time.
  FacesMadeFrom = backdrop;
  FacesMadeFromBuild = build;
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(Face->Graphic(), width, height);
  LumoGraphicNode* graphics[kFaceCount] = {};
  for (int32_t face = 0; face < kFaceCount; ++face) {
    // Without DisabledFace, that slot stays null and ShowLooks sets no disabled look.
    if (face == FaceDisabled && !DisabledFace) {
      continue;
    }
    Faces[face] = FaceLook(width, height, graphics[face]);
  }
  // Where the faces come from on the backdrop.
  int32_t backdropLeft = Left;
  int32_t backdropTop = Top;
  if (BackdropGraphic != nullptr) {
    // Over a header graphic, the button's screen place is moved into the header's own coordinates
    // by removing the header offset and the layout corner; the screen backdrop is read at screen
    // coordinates.
    backdropLeft -= kHeaderLeft + MenuLevel->Layout.Left;
    backdropTop -= kHeaderTop + MenuLevel->Layout.Top;
  }
  const uint32_t white = ConvertRGB(Rgb(255, 255, 255));
  const uint32_t black = ConvertRGB(Rgb(0, 0, 0));
  const sRGB first = FirstAccent();
  const sRGB second = SecondAccent();
  // Hot faces blend toward the first accent over a header and toward the second accent over the
  // screen backdrop.
  const sRGB hotColour = BackdropGraphic != nullptr ? first : second;
  LockedGraphic* faceLock = LockGraphic(Face->Graphic());
  LockedGraphic* backLock = backdrop != nullptr && backdrop->Graphic() != nullptr ? LockGraphic(backdrop->Graphic())
                                                                                   : nullptr;
  LockedGraphic* locks[kFaceCount] = {};
  for (int32_t face = 0; face < kFaceCount; ++face) {
    if (graphics[face] != nullptr && graphics[face]->Graphic() != nullptr) {
      locks[face] = LockGraphic(graphics[face]->Graphic());
    }
  }
  int32_t backWidth = 0;
  int32_t backHeight = 0;
  if (backdrop != nullptr && backdrop->Graphic() != nullptr) {
    GetGraphicSize(backdrop->Graphic(), backWidth, backHeight);
  }
  if (faceLock != nullptr) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t facePixel = GetPixelColorAt(faceLock, x, y);
        const int32_t bx = backdropLeft + x;
        const int32_t by = backdropTop + y;
        const bool onBackdrop = backLock != nullptr && bx >= 0 && by >= 0 && bx < backWidth && by < backHeight;
        // Face pixels that fall outside the backdrop, or any pixel when there is no backdrop, read
        // as black.
        const uint32_t backPixel = onBackdrop ? GetPixelColorAt(backLock, bx, by) : black;
        const bool magenta = IsMagenta(facePixel);
        if (locks[FaceNormal] != nullptr) {
          // When NormalShowsFace is false, the normal face is the backdrop alone.
          SetPixelColorAt(locks[FaceNormal], x, y, NormalShowsFace && !magenta ? facePixel : backPixel);
        }
        // Pressed: white becomes the second accent, black the first.
        uint32_t pressed = facePixel;
        // The match is exact after conversion, so near-white and near-black pixels keep their
        // colour.
        if (facePixel == white) {
          pressed = ConvertRGB(second);
        } else if (facePixel == black) {
          pressed = ConvertRGB(first);
        }
        uint32_t hot = magenta ? facePixel : BlendPixel(facePixel, ConvertRGB(hotColour), kHotAlpha);
        // The test is made on the pressed pixel: magenta passes the swap unchanged, and a swapped
        // accent that converts to magenta also shows the backdrop in both the pressed and hot
        // faces.
        if (IsMagenta(pressed)) {
          pressed = backPixel;
          hot = backPixel;
        }
        if (locks[FacePressed] != nullptr) {
          SetPixelColorAt(locks[FacePressed], x, y, pressed);
        }
        if (locks[FaceHot] != nullptr) {
          SetPixelColorAt(locks[FaceHot], x, y, hot);
        }
        if (locks[FaceDisabled] != nullptr) {
          // Black becomes the second accent; the rest stays. The face shows
          // at the disabled alpha over the backdrop, blended here as the
          // other faces are made (a nameless graphic of no list cannot be
          // drawn blended), so magenta leaves the backdrop.
          const uint32_t disabled = facePixel == black ? ConvertRGB(second) : facePixel;
          // The face is drawn at kDisabledAlphaFactor over the backdrop pixel, with the backdrop
          // as the base colour.
          SetPixelColorAt(locks[FaceDisabled], x, y,
                          magenta ? backPixel : BlendPixel(backPixel, disabled, kDisabledAlphaFactor));
        }
      }
    }
  }
  if (MaskName[0] != '\0') {
    if (AlphaHandle mask = CentredMask(MaskName, width, height)) {
      int32_t maskWidth = 0;
      int32_t maskHeight = 0;
      GetAlphaSize(mask, maskWidth, maskHeight);
      // At rest the caption lies on the page's plate and is written as
      // the plate's words are.
      const uint32_t paper = ConvertRGB(second);
      const uint32_t onPlate = ConvertRGB(MenuInkOnPlate(second));
      for (int32_t face = 0; face < kFaceCount; ++face) {
        // The normal face is skipped on the screen backdrop, so a button there shows its caption
        // only when hot, pressed or disabled; over a header it is written in the plate's ink.
        if (locks[face] == nullptr || (face == FaceNormal && BackdropGraphic == nullptr)) {
          continue;
        }
        // The cut mask never exceeds the face, so the offsets are never negative; an 80 x 20 mask
        // on an 80 x 24 face starts at (0, 2).
        SelectPixelAt(locks[face], (width - maskWidth) / 2, (height - maskHeight) / 2);
        BlendMask(locks[face], mask, face == FaceNormal ? onPlate : paper, maskWidth, maskHeight);
      }
      DestroyAlpha(mask);
    }
  }
  // Only what was locked is unlocked: a face or backdrop that is missing
  // has no lock.
  const auto unlock = [](LockedGraphic* lock) {
    if (lock != nullptr) {
      UnlockGraphic(lock);
    }
  };
  for (LockedGraphic* lock : locks) {
    unlock(lock);
  }
  unlock(backLock);
  unlock(faceLock);
  // The looks are assigned after every lock is released, and UpdateLookAtCursor picks the one for
  // the cursor's current position.
  ShowLooks();
  UpdateLookAtCursor();
}

void YGMenuPButton::ShowLooks() {
  SetPressedLook(Faces[FacePressed]);
  SetDisabledLook(Faces[FaceDisabled]);
  // A held button shows the pressed face as both its normal and hot look, so hovering changes
  // nothing.
  if (Held) {
    SetNormalLook(Faces[FacePressed]);
    SetHotLook(Faces[FacePressed]);
  } else {
    SetNormalLook(Faces[FaceNormal]);
    SetHotLook(Faces[FaceHot]);
  }
}

void YGMenuPButton::Hold() {
  Held = true;
  ShowLooks();
  // The looks are swapped at once, so the held look shows without waiting for the next rebuild.
  UpdateLookAtCursor();
}

void YGMenuPButton::Release() {
  Held = false;
  ShowLooks();
  UpdateLookAtCursor();
}

bool YGMenuPButton::OpaqueAt(int32_t x, int32_t y) {
  if (Face == nullptr || Face->Graphic() == nullptr) {
    return false;
  }
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(Face->Graphic(), width, height);
  // x and y share the button's coordinates; with Left at 100, a point at x = 105 is face column 5.
  const int32_t faceX = x - Left;
  const int32_t faceY = y - Top;
  if (faceX < 0 || faceY < 0 || faceX >= width || faceY >= height) {
    return false;
  }
  return !IsMagenta(GetGraphicPixel(Face->Graphic(), faceX, faceY));
}

bool YGMenuPButton::DoMouseMove(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseMove(event);
  // The base handles the move first; a disabled button, or a missing event, plays nothing.
  if (!Enabled || event == nullptr) {
    return handled;
  }
  // The hover sound plays once per entry: Inside is set on the first move over an opaque pixel and
  // cleared only by DoMouseLeave, so moves over magenta corners do not count.
  if (!Inside && OpaqueAt(event->X, event->Y)) {
    Inside = true;
    if (MenuLevel != nullptr && MenuLevel->MenuSound != nullptr) {
      MenuLevel->MenuSound->PlayEntry(HoverSound);
    }
  }
  return handled;
}

bool YGMenuPButton::DoMouseLeave(tInputEvent* event) {
  Inside = false;
  return LumoButton::DoMouseLeave(event);
}

bool YGMenuPButton::DoMouseDown(tInputEvent* event) {
  if (!Enabled) {
    // A disabled button gets the base handling only, with no sound.
    return LumoButton::DoMouseDown(event);
  }
  // A held button stands for the page shown: it plays no click.
  if (!Held && MenuLevel != nullptr && MenuLevel->MenuSound != nullptr) {
    MenuLevel->MenuSound->PlayEntry(ClickSound);
  }
  return LumoButton::DoMouseDown(event);
}
