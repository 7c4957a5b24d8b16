#include "game/YGAppearancePart.h"

const char* YGAppearancePart::GetClassName() const { return "YGAppearancePart"; }

void YGAppearancePart::OnPopulate() {
  LumoSprite::OnPopulate();
  PreventAnimation();
}
