/*
 * Draws a unit's portrait with attached parts: a health meter, a weapon-level text and arrest, cup
 * and flirt marks. OnPopulate makes the parts and holds references to them, and OnAbortReferenceTo
 * clears the pointer to any part that goes away. SetThing picks the thing and writes its level,
 * but only when the thing or the level changed. Each frame, OnSelectFrame sets the meter step, the
 * portrait variant and the marks from the thing's info. Clicks are forwarded to the game level or
 * turned into selection orders by unit type.
 */
#include "game/interface/YGInfoIcon.h"

#include <cmath>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelection.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Input.h"
#include "runtime/Keyboard.h"

namespace {

// The level text page is filled with this colour, and the same colour is then set as its source
// key, so only the digits show.
constexpr sRGB kKeyColour{255, 0, 255};
constexpr int32_t kTextSide = 10;

// The fill step of a meter for a fraction: tenths, truncated, 0 to 10.
int32_t MeterStep(float fraction) {
  const float tenths = fraction * 10.0f;
  // The negated test also catches NaN and negative values. For 0.47, tenths is 4.7 and the step is
  // 4; for 1.0 or 1.3 the step is 10.
  if (!(tenths > 0.0f)) {
    return 0;
  }
  return tenths >= 10.0f ? 10 : static_cast<int32_t>(tenths);
}

LumoFontNode* LevelFont() {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  // The level font is configured again on each call, with codes 33 to 95 loaded.
  LumoFontNode* font = Engine->FontList->ConfigureFont("IGFF8ZW", 9, 3, 1, -1);
  if (font != nullptr) {
    font->LoadFontCharacters(33, 95);
  }
  return font;
}

}  // namespace

void YGInfoIcon::OnAbortReferenceTo(LumoObject* other) {
  // The icon holds references to its parts, so when one is destroyed its pointer is nulled here
  // and nothing later uses it.
  for (LumoSprite** part : {&HealthMeter, &ArrestMark, &CupMark, &FlirtMark}) {
    if (other == *part) {
      *part = nullptr;
    }
  }
  if (other == LevelText) {
    LevelText = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

LumoSprite* YGInfoIcon::MakeMark(const char* name, int32_t dx, int32_t dy) {
  auto* mark = new LumoSprite;
  // Null is returned when the mark can't be attached, in which case AttachItem has already
  // destroyed it, or when it can't be referenced.
  if (!YGInfoFiller::AttachItem(*this, mark, dx, dy) || AddReference(mark) == nullptr) {
    return nullptr;
  }
  LumoSequenceList* look = AppendInterfaceLook(*mark, name, 0, 0, -1);
  if (look != nullptr && look->first != nullptr) {
    // Only the graphic of the look's first sequence node has alpha turned off.
    if (LumoGraphicNode* graphic = static_cast<LumoSequenceNode*>(look->first)->Graphic()) {
      graphic->DisableAlpha();
    }
  }
  mark->SetSequence(look);
  return mark;
}

void YGInfoIcon::OnPopulate() {
  LumoSprite::OnPopulate();
  SetInput(true);
  auto* meter = new LumoSprite;
  // The meter gets no look here; OnSelectFrame picks its sequence on every frame.
  if (YGInfoFiller::AttachItem(*this, meter, kMeterLeft, 0) && AddReference(meter) != nullptr) {
    HealthMeter = meter;
  }
  ArrestMark = MakeMark("siarrest", 0, 0);
  LevelText = YGInfoFiller::AttachPage(*this, 0, 0, kTextSide, kTextSide, kKeyColour, LevelFont());
  if (LevelText != nullptr && LevelText->Graphic != nullptr) {
    LevelText->Graphic->SetSourceKey(kKeyColour);
  }
  CupMark = MakeMark("sicup", kCupLeft, kCupTop);
  FlirtMark = MakeMark("siflirt", 0, kFlirtTop);
}

void YGInfoIcon::SetThing(YGThing* thing) {
  if (thing == nullptr) {
    Thing = nullptr;
    ShownLevel = -1;
    YGInfoFiller::ShowSprite(this, false);
    return;
  }
  const int32_t level = YGInfoPanel::WeaponLevelOf(thing);
  // Nothing is redrawn when neither the thing nor its weapon level has changed.
  if (thing == Thing && level == ShownLevel) {
    return;
  }
  Thing = thing;
  ShownLevel = level;
  if (LevelText != nullptr) {
    LevelText->ClearPage();
    // The caret x is 3 for level 1 and 2 for any other level. Chicks and level 0 leave the text
    // empty.
    LevelText->SetCaretX(level == 1 ? 3 : 2);
    if (YGInfoPanel::UnitTypeOf(thing) != YGInfoPanel::kChick && level != 0) {
      LevelText->WriteFormatted("%d", static_cast<int>(level));
    }
  }
  YGInfoPanel* panel = InfoPanel;
  SetSequence(panel != nullptr ? panel->GetPortrait(thing, 0) : nullptr);
  // When the icon is showing, the new portrait is started at once.
  if (Animating) {
    StartAnimation();
  }
}

void YGInfoIcon::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  YGInfoPanel* panel = InfoPanel;
  if (Thing == nullptr || Thing->Info == nullptr || panel == nullptr) {
    return;
  }
  const ThingInfo& info = *Thing->Info;
  if (HealthMeter != nullptr) {
    YGInfoFiller::ShowSprite(HealthMeter, true);
    // Hp is read as a fraction; Hp 0.47 selects meter step 4.
    LumoSequenceList* step = panel->GetVerticalMeter(MeterStep(info.Hp));
    if (HealthMeter->SequenceList != step) {
      HealthMeter->SetSequence(step);
    }
  }
  YGInfoFiller::ShowSprite(LevelText, true);
  // The emphasised portrait, variant 1, appears only when the thing is selected and Emphasis is
  // set.
  LumoSequenceList* portrait = panel->GetPortrait(Thing, Thing->IsSelected() && Emphasis ? 1 : 0);
  if (portrait != SequenceList) {
    SetSequence(portrait);
  }
  const bool unit = info.IsUnit();
  // Marks are shown only for units; any other thing shows all three marks hidden.
  ArrestShown = unit && (info.Status & kArrestedBit) != 0;
  CupShown = unit && (info.Status & kCupBit) != 0;
  FlirtShown = unit && (info.Status & kFlirtBit) != 0;
  YGInfoFiller::ShowSprite(ArrestMark, ArrestShown);
  YGInfoFiller::ShowSprite(CupMark, CupShown);
  YGInfoFiller::ShowSprite(FlirtMark, FlirtShown);
}

uint32_t YGInfoIcon::ClickFlags(uint32_t eventFlags) {
  // Multiplying by two moves the Shift and Control bits up one place. Alt is kept, bit 0 is always
  // set, and every other flag is dropped.
  return ((eventFlags & (InputShift | InputControl)) * 2) | (eventFlags & InputAlt) | 1u;
}

bool YGInfoIcon::OnMouseClick(tInputEvent* event) {
  if (event == nullptr) {
    return true;
  }
  InterfaceGuarded(
      [&] {
        DebugPrint("(INT) Unhandled exception during YGInfoIcon::OnMouseClick(%u) (Thing=%p)\n", event->Flags,
                   static_cast<const void*>(Thing));
      },
      [&] { Clicked(event->Flags); });
  return true;
}

void YGInfoIcon::Clicked(uint32_t eventFlags) {
  if (Thing == nullptr) {
    return;
  }
  // A left click takes precedence over a right click, and it reaches the level only when that
  // level is a YGGameLevel.
  if ((eventFlags & InputLeftFlag) != 0) {
    if (auto* level = dynamic_cast<YGGameLevel*>(GameLevel)) {
      level->ClickedThing(Thing, ClickFlags(eventFlags));
    }
    return;
  }
  if ((eventFlags & InputRightFlag) != 0) {
    SelectByType(eventFlags);
  }
}

void YGInfoIcon::SelectByType(uint32_t eventFlags) {
  YGInfoPanel* panel = InfoPanel;
  // The things of the current selection page are used when it is one; otherwise the whole
  // selection is used.
  const auto* page = panel != nullptr ? dynamic_cast<const YGInfoSelection*>(panel->GetCurrentPage()) : nullptr;
  const std::vector<YGThing*> listed = page != nullptr ? page->ListedThings() : YGInfoPanel::SelectionList();
  const int32_t type = YGInfoPanel::UnitTypeOf(Thing);
  std::vector<YGThing*> sameType;
  for (YGThing* thing : listed) {
    if (YGInfoPanel::UnitTypeOf(thing) == type) {
      sameType.push_back(thing);
    }
  }
  // Control removes the selected things of this type, Shift adds the unselected ones, and a plain
  // right click makes the selection exactly this type.
  if ((eventFlags & InputControl) != 0) {
    for (YGThing* thing : sameType) {
      if (thing->IsSelected()) {
        YGInfoOrderButton::SendSelection(thing, YGInfoOrderButton::kRemove);
      }
    }
  } else if ((eventFlags & InputShift) != 0) {
    for (YGThing* thing : sameType) {
      if (!thing->IsSelected()) {
        YGInfoOrderButton::SendSelection(thing, YGInfoOrderButton::kAdd);
      }
    }
  } else {
    YGInfoOrderButton::SelectUnits(sameType, YGInfoOrderButton::kReplace);
  }
}
