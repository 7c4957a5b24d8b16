/*
 * Fills the shared icon widgets of the selection page family for one page's list. CreateWidgets
 * makes the caption, the select-all button, 16 portrait icons and 9 group icons once and keeps
 * them in statics; ForgetWidgets only nulls those pointers. Update takes ListedThings, which is
 * the subject's inside list or the selection. It either hands a single thing to the unit page,
 * lays out portrait icons while the list fits IconLimit, or sorts units by their Gfx code into
 * group icons beyond it. The icon and group paths enable the select-all button only while some
 * listed thing still counts.
 */
#include "game/interface/YGInfoSelection.h"

#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoIcon.h"
#include "game/interface/YGInfoMultiIcon.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelectAll.h"
#include "game/interface/YGInfoUnitDetails.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitTypes.h"

LumoPage* YGInfoSelection::GroupCaption = nullptr;
YGInfoSelectAll* YGInfoSelection::SelectAll = nullptr;
YGInfoIcon* YGInfoSelection::Icons[kIcons] = {};
YGInfoMultiIcon* YGInfoSelection::GroupIcons[kGroupIcons] = {};

namespace {

constexpr int32_t kIconLeft = 8;
constexpr int32_t kIconStep = 39;
constexpr int32_t kIconTops[2] = {21, 66};
constexpr int32_t kGroupLeft = 9;
constexpr int32_t kGroupStep = 31;
constexpr int32_t kGroupTop = 16;
constexpr int32_t kCaptionLeft = 70;
constexpr int32_t kCaptionTop = 79;
// Units marked out of play, as if dead.
constexpr uint32_t kOutOfPlayBit = 1u << 21;

// A unit whose Owner is 0 belongs to no player and is left out.
bool OwnedUnit(const ThingInfo& info) { return info.IsUnit() && info.Owner != 0; }

// Zero or negative hit points, or status bit 21 set, both count as not in play.
bool LiveInPlay(const ThingInfo& info) { return info.Hp > 0.0f && (info.Status & kOutOfPlayBit) == 0; }

}  // namespace

// The widgets come first, then the selection page's settings; each outside page writes the three
// settings again in its own Create.
void YGInfoSelection::Create() {
  CreateWidgets();
  IconLimit = kIcons;
  InsideFlag = false;
  SingleUnitFlag = true;
}

void YGInfoSelection::CreateWidgets() {
  // Without the panel there is nothing to add items to. A non-null SelectAll means another page of
  // the family has already made the widgets.
  if (Panel == nullptr || SelectAll != nullptr) {
    return;
  }
  GroupCaption = new LumoPage;
  AddItem(GroupCaption);
  GroupCaption->DefineWithGraphic(kCaptionLeft, kCaptionTop, "IFSMULTI", Font9W(), true);
  GroupCaption->PreventAnimation();
  SelectAll = new YGInfoSelectAll;
  SelectAll->Create();
  for (int32_t index = 0; index < kIcons; ++index) {
    auto* icon = new YGInfoIcon;
    AddItem(icon);
    icon->Populate();
    // Two rows of eight: index 9 gives left 8 + 39 x 1 = 47 and top 66.
    icon->SetPosition(kIconLeft + kIconStep * (index % kIconsPerRow), kIconTops[index / kIconsPerRow]);
    icon->PreventAnimation();
    Icons[index] = icon;
  }
  for (int32_t index = 0; index < kGroupIcons; ++index) {
    // Each group icon is bound to one unit type code, in kGroupCodes order; ShowGroups matches
    // units to it by Gfx.
    auto* group = new YGInfoMultiIcon(kGroupCodes[index]);
    AddItem(group);
    group->Populate();
    group->PreventAnimation();
    GroupIcons[index] = group;
  }
}

// Only the pointers are cleared. The next CreateWidgets then makes a fresh set.
void YGInfoSelection::ForgetWidgets() {
  GroupCaption = nullptr;
  SelectAll = nullptr;
  for (YGInfoIcon*& icon : Icons) {
    icon = nullptr;
  }
  for (YGInfoMultiIcon*& icon : GroupIcons) {
    icon = nullptr;
  }
}

std::vector<YGThing*> YGInfoSelection::ListedThings() const {
  return InsideFlag ? YGInfoPanel::InsideList(Subject) : YGInfoPanel::SelectionList();
}

bool YGInfoSelection::TakesIcon(const YGThing& thing) {
  if (thing.Info == nullptr) {
    return false;
  }
  const ThingInfo& info = *thing.Info;
  // Supporters follow a gang without being one of its units.
  return OwnedUnit(info) && info.Gfx != UnitType::kSupporter && LiveInPlay(info);
}

void YGInfoSelection::Update() {
  const std::vector<YGThing*> list = ListedThings();
  // A list of exactly IconLimit things still gets icons; one more thing switches to groups.
  if (static_cast<int32_t>(list.size()) <= IconLimit) {
    // With the single-unit setting, one thing goes to the unit page. This page then lays out no
    // icons and does not show the select-all sprite, though the button is enabled.
    if (SingleUnitFlag && list.size() == 1) {
      auto* unitPage = Panel != nullptr ? dynamic_cast<YGInfoUnitDetails*>(Panel->Page(YGInfoPanel::kUnitPage))
                                        : nullptr;
      if (unitPage != nullptr) {
        unitPage->Subject = list.front();
        unitPage->Update();
      }
      if (SelectAll != nullptr) {
        SelectAll->Enable();
      }
      return;
    }
    ShowIcons(list);
  } else {
    ShowGroups(list);
  }
  ShowSprite(SelectAll, true);
}

void YGInfoSelection::ShowIcons(const std::vector<YGThing*>& list) {
  // Starts at the list size and loses one only for each unowned unit; non-units and dead owned
  // units still count.
  auto remaining = static_cast<int32_t>(list.size());
  int32_t next = 0;
  for (YGThing* thing : list) {
    if (thing->Info != nullptr && thing->Info->IsUnit() && thing->Info->Owner == 0) {
      --remaining;
    }
    // A thing takes the next icon only while icons are left, if TakesIcon accepts it and, on the
    // selection page, it is still selected. Skipped things use up no slot.
    if (next >= IconLimit || next >= kIcons || !TakesIcon(*thing) || !(InsideFlag || thing->IsSelected())) {
      continue;
    }
    YGInfoIcon* icon = Icons[next++];
    if (icon == nullptr) {
      continue;
    }
    icon->SetThing(thing);
    icon->Emphasis = InsideFlag;
    ShowSprite(icon, true);
  }
  if (SelectAll != nullptr) {
    if (remaining > 0) {
      SelectAll->Enable();
    } else {
      SelectAll->Disable();
    }
  }
}

void YGInfoSelection::ShowGroups(const std::vector<YGThing*>& list) {
  // Every group is emptied and hidden first, so groups left from an earlier list do not show.
  for (YGInfoMultiIcon* group : GroupIcons) {
    if (group != nullptr) {
      group->ClearThings();
      ShowSprite(group, false);
      // Groups that stay hidden keep this mode; the ones shown get InsideFlag below.
      group->Mode = !SingleUnitFlag;
    }
  }
  auto remaining = static_cast<int32_t>(list.size());
  for (YGThing* thing : list) {
    if (thing->Info == nullptr) {
      continue;
    }
    const ThingInfo& info = *thing->Info;
    if (!info.IsUnit()) {
      continue;
    }
    // Unowned, dead or marked-out units leave the count, while non-units are skipped without
    // leaving it. Unlike TakesIcon, there is no supporter test here.
    if (info.Owner == 0 || !LiveInPlay(info)) {
      --remaining;
      continue;
    }
    // A unit whose Gfx matches no code stays counted but appears in no group.
    for (YGInfoMultiIcon* group : GroupIcons) {
      if (group != nullptr && group->Code == info.Gfx) {
        group->AddThing(thing);
        break;
      }
    }
  }
  // Non-empty groups are packed left to right in kGroupCodes order: the third group shown sits at
  // 9 + 2 x 31 = 71.
  int32_t left = kGroupLeft;
  for (YGInfoMultiIcon* group : GroupIcons) {
    if (group == nullptr || group->Things.empty()) {
      continue;
    }
    group->SetPosition(left, kGroupTop);
    left += kGroupStep;
    group->Mode = InsideFlag;
    ShowSprite(group, true);
  }
  if (SingleUnitFlag) {
    ShowSprite(GroupCaption, true);
  }
  if (SelectAll != nullptr) {
    if (remaining > 0) {
      SelectAll->Enable();
    } else {
      SelectAll->Disable();
    }
  }
}
