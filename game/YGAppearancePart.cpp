/*
 * Tags each part with its object kind while it lives, and stops a populated part animating on its
 * own.
 */
#include "game/YGAppearancePart.h"

YGAppearancePart::YGAppearancePart() { AddKind(kAppearancePartKind); }

YGAppearancePart::~YGAppearancePart() { RemoveKind(kAppearancePartKind); }

const char* YGAppearancePart::GetClassName() const { return "YGAppearancePart"; }

void YGAppearancePart::OnPopulate() {
  LumoSprite::OnPopulate();
  PreventAnimation();
}
