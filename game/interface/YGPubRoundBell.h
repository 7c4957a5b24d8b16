#pragma once

#include "game/interface/YGInfoOrderButton.h"

class LumoSoundNode;

// The pub inside page's bell: a press buys a round of beer at the pub's
// beer price. It is enabled exactly while the player can pay that price.
class YGPubRoundBell : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGPubRoundBell"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // Keeps the click sound as its own, played by the press itself rather
  // than after the button's click feedback, and drops the disabled look.
  void OnPopulate() override;
  // The test runs every game frame, not only those the look animates in.
  bool IsFrameDue() override { return true; }
  // Enables or disables itself when the state changes.
  void OnSelectFrame() override;
  bool OnMouseDown(tInputEvent* event) override;

  // With a subject, the pub page and money of at least the subject's beer
  // price.
  static bool Affordable();

  LumoSoundNode* BellSound = nullptr;  // referenced
};
