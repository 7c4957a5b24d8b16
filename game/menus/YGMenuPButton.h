#pragma once

#include <cstdint>

#include "framework/LumoButton.h"

class LumoGraphicNode;

// The menus' press button: its four faces are made from one face graphic,
// the backdrop under it and the menu's two accent colours, so the button
// follows the player's colours. Magenta face pixels are see-through: the
// pointer is only "inside" over an opaque one. Sounds are menu sound
// entries.
class YGMenuPButton : public LumoButton {
 public:
  static constexpr uint32_t kHotAlpha = 150;
  static constexpr uint8_t kDisabledAlphaFactor = 102;
  enum tFace : int32_t { FaceNormal = 0, FacePressed, FaceHot, FaceDisabled, kFaceCount };

  const char* GetClassName() const override;

  // Input on; the face graphic's name, an alpha mask's name (none: no
  // mask), the backdrop graphic it lies on (none: the menus' screen
  // backdrop) and whether it has a disabled face.
  void Define(const char* faceName, const char* maskName, LumoGraphicNode* backdrop, bool disabledFace);
  // Remakes the faces from the current backdrop; nothing without a face
  // name or when the backdrop is the one they were made from. A mask of
  // another size than the face is blended in its middle.
  void UpdateFaces();
  // The pressed face becomes the normal and hot look too.
  void Hold();
  void Release();

  void OnStartAnimation() override;
  bool DoMouseMove(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;

  // Whether the face is opaque at the screen point.
  bool OpaqueAt(int32_t x, int32_t y);

  char FaceName[64] = "";
  char MaskName[64] = "";
  LumoGraphicNode* BackdropGraphic = nullptr;  // not owned
  bool DisabledFace = false;
  // The normal face shows the face graphic itself (its magenta the
  // backdrop): for a button whose backdrop does not carry its words.
  bool NormalShowsFace = false;
  LumoGraphicNode* Face = nullptr;         // the level's graphic list's
  LumoGraphicNode* FacesMadeFrom = nullptr;  // the backdrop of the last faces
  uint32_t FacesMadeFromBuild = 0;           // and the screen backdrop's build count then
  LumoSequenceList* Faces[kFaceCount] = {};  // items of the button
  bool Held = false;
  int32_t ClickSound = 0;  // menu sound entries, 0 none
  int32_t HoverSound = 0;
  bool Inside = false;

 private:
  void DropFaces();
  LumoSequenceList* FaceLook(int32_t width, int32_t height, LumoGraphicNode*& made);
  void ShowLooks();
};
