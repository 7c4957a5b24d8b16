#include "game/menus/YGMenuBackground.h"

#include <memory>

#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Blend.h"
#include "runtime/Blit.h"

namespace {

constexpr int32_t kEscapeKey = 27;

}  // namespace

const char* YGMenuBackground::GetClassName() const { return "YGMenuBackground"; }

void YGMenuBackground::DoFree() {
  ClearBackdrop();
  LumoSprite::DoFree();
}

void YGMenuBackground::OnPopulate() {
  LumoSprite::OnPopulate();
  SetInput(true);
  SetKeyboardInput(true);
}

bool YGMenuBackground::DoKeyDown(tInputEvent* event) {
  const bool handled = LumoSprite::DoKeyDown(event);
  // The menus allow resuming while they stand in front of a game that runs:
  // a game that ended (its statistics pages keep the in-game flag) is not
  // resumed.
  // A focused edit box takes its own Escape (clearing, then leaving).
  if (event == nullptr || event->Code != kEscapeKey || MenuLevel == nullptr || !MenuLevel->InGame ||
      !MenuLevel->GameRunning || MenuLevel->TypingFocused()) {
    return handled;
  }
  MenuLevel->ResumeGame();
  return true;
}

bool YGMenuBackground::DoKeyPress(tInputEvent* event) {
  const bool handled = LumoSprite::DoKeyPress(event);
  if (handled || event == nullptr || MenuLevel == nullptr || !MenuLevel->IdentityShown() ||
      MenuLevel->TypingFocused()) {
    return handled;
  }
  return MenuLevel->TypeIntoNameField(event);
}

void YGMenuBackground::ClearBackdrop() {
  // The frame showing the nameless backdrop frees it with the sequence.
  if (SequenceList != nullptr) {
    SequenceList->Clear();
  }
  Backdrop = nullptr;
}

void YGMenuBackground::Build(LumoGraphicNode* picture, LumoGraphicNode* menuPicture, bool inGame) {
  if (Engine == nullptr) {
    return;
  }
  const int32_t width = Engine->ScreenWidth;
  const int32_t height = Engine->ScreenHeight;
  ClearBackdrop();
  ++Builds;
  // The new graphic is ours until a frame of the sprite takes it: a build
  // that stops short frees it, and the sprite shows nothing.
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> made(new LumoGraphicNode);
  made->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, sRGB{})));
  made->Width = width;
  made->Height = height;
  GraphicHandle target = made->Graphic();
  if (target == nullptr) {
    return;
  }
  tBlitData origin;
  if (picture != nullptr && picture->Graphic() != nullptr) {
    GraphicToGraphic(picture->Graphic(), target, &origin);
    if (menuPicture != nullptr && menuPicture->Graphic() != nullptr) {
      LockedGraphic* destination = LockGraphic(target);
      LockedGraphic* source = LockGraphic(menuPicture->Graphic());
      if (destination != nullptr && source != nullptr) {
        SelectPixelAt(destination, 0, 0);
        SelectPixelAt(source, 0, 0);
        BlendPlain(destination, source, kGameBlendAlpha, width, height);
      }
      UnlockGraphic(source);
      UnlockGraphic(destination);
    }
  } else if (menuPicture != nullptr && menuPicture->Graphic() != nullptr) {
    GraphicToGraphic(menuPicture->Graphic(), target, &origin);
  }
  // The button column is shaded towards the menu colour through its mask.
  if (AlphaHandle mask = LoadAlpha(inGame ? "mnpbutti" : "mnpbuttm")) {
    const tMenuLayout layout = MenuLevel != nullptr ? MenuLevel->Layout : tMenuLayout{};
    const sRGB paper = MenuLevel != nullptr ? kMenuColours[MenuLevel->MenuColourIndex] : sRGB{};
    BlendPlateMask(target, layout.Left, layout.Top, mask, paper, kColumnWidth, kColumnHeight);
    DestroyAlpha(mask);
  }
  LumoSequenceList* sequence = SequenceList;
  if (sequence == nullptr) {
    sequence = AppendSequence(24, -1);
  }
  if (sequence == nullptr) {
    return;
  }
  auto* frame = dynamic_cast<LumoSequenceNode*>(sequence->CreateItem());
  if (frame == nullptr) {
    return;
  }
  frame->SetOffset(0, 0);
  frame->SetDuration(1);
  if (sequence->Append(frame) == nullptr) {
    DestroyObject(frame);
    return;
  }
  // The frame frees the nameless graphic with the sequence.
  Backdrop = made.release();
  frame->SetGraphic(Backdrop);
  SetSequence(sequence);
}
