#pragma once

#include "game/interface/YGInfoOrderButton.h"

// The back button of the inside pages: shows the subject building from
// outside again, when the training script lets it.
class YGInfoBackButton : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGInfoBackButton"; }
  void OnExecute() override;
};
