#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoGraphicNode;

// The menus' backdrop: a screen-sized picture made from the paused game's
// picture (when there is one) over the menu picture, with the button
// column shaded through its alpha mask.
class YGMenuBackground : public LumoSprite {
 public:
  static constexpr int32_t kColumnWidth = 311;
  static constexpr int32_t kColumnHeight = 480;
  static constexpr uint32_t kGameBlendAlpha = 192;

  const char* GetClassName() const override;
  void DoFree() override;
  // Takes keys, below every other widget of the menus.
  void OnPopulate() override;
  // Escape goes back to a game that still runs behind the menus.
  bool DoKeyDown(tInputEvent* event) override;
  // A character no widget took, typed on the identity page while neither
  // name box has the keyboard (an Escape let the name box go, say), goes to
  // the player's name box, which takes the focus with it.
  bool DoKeyPress(tInputEvent* event) override;

  // Builds the backdrop from picture (may be none) and the menu picture;
  // the column mask is "mnpbutti" in game, "mnpbuttm" otherwise.
  void Build(LumoGraphicNode* picture, LumoGraphicNode* menuPicture, bool inGame);
  // Frees the built graphic; the sprite shows nothing until rebuilt.
  void ClearBackdrop();

  // The built backdrop, freed by the frame showing it; null when cleared.
  LumoGraphicNode* Backdrop = nullptr;
  // Counts the builds: a new backdrop may take the freed one's address, so
  // what was made from the old one knows it by this count.
  uint32_t Builds = 0;
};
