#pragma once

#include "framework/LumoSprite.h"

// One extra body part of a thing's appearance, attached to the appearance's
// body and drawn just beneath it. It stays still until the appearance gives
// it a sequence and starts it.
class YGAppearancePart : public LumoSprite {
 public:
  YGAppearancePart();
  ~YGAppearancePart() override;

  const char* GetClassName() const override;
  void OnPopulate() override;
};

LUMO_OBJECT_KIND(YGAppearancePart, kAppearancePartKind);
