#include "game/interface/YGPopupMenu.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/CommandOrders.h"
#include "game/ThingCommandTables.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGPopupIcon.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Input.h"
#include "runtime/Keyboard.h"

YGPopupMenu* CommandPopup = nullptr;

namespace {

struct tIconNames {
  int32_t code;
  const char* plain;
  const char* lit;
};

constexpr tIconNames kIconNames[] = {
    {2, "move", "movelght"}, {3, "att", "attlght"},   {4, "brck", "brcklght"},  {5, "loot", "lootlght"},
    {6, "loot", "lootlght"}, {7, "sht", "shtlght"},   {8, "chnt", "chntlght"},  {9, "dope", "dopelght"},
    {10, "flrt", "flrtlght"}, {11, "bomb", "bomblght"}, {12, "mltv", "mltvlght"}, {13, "hjck", "hjcklght"},
    {14, "cln", "clnlght"},  {15, "cln", "clnlght"},  {16, "brgl", "brgllght"}, {17, "gbbr", "gbbrlght"},
    {18, "bsrk", "bsrklght"}, {19, "entr", "entrlght"}, {20, "exit", "exitlght"}, {21, "grp", "grplght"},
    {22, "rnvr", "rnvrlght"}, {23, "turr", "turrlght"}};

struct tOffset {
  int32_t x;
  int32_t y;
};

// Slot 0 is the pop-up's own place; the others ring it.
constexpr tOffset kSlotOffsets[YGPopupMenu::kSlotCount] = {{0, 0},   {0, -32}, {32, -16}, {32, 16},
                                                           {-32, 16}, {-32, -16}, {0, 32}};

// Directions 0 to 7, clockwise from up.
constexpr tOffset kArrowOffsets[YGPopupMenu::kArrowCount] = {{0, -32}, {22, -22}, {32, 0},  {22, 22},
                                                             {0, 32},  {-22, 22}, {-32, 0}, {-22, -22}};

struct tSlot {
  int32_t code;
  int32_t slot;
};

constexpr tSlot kMapSlots[] = {{11, 4}, {12, 2}};
constexpr tSlot kOwnUnitSlots[] = {{8, 2}, {9, 1}, {17, 5}, {18, 4}, {21, 0}};
constexpr tSlot kOtherUnitSlots[] = {{3, 4}, {4, 5}, {7, 1}, {9, 1}, {10, 3}, {12, 2}, {21, 0}, {22, 6}};
constexpr tSlot kVehicleSlots[] = {{3, 4}, {4, 5}, {7, 1}, {12, 2}, {13, 3}, {19, 6}, {20, 0}};
constexpr tSlot kObjectSlots[] = {{3, 4}, {4, 5}, {7, 1}, {12, 2}, {15, 0}, {23, 5}};
// A building's leave has no slot of its own: it lies under the press point
// as the default or takes a slot left free.
constexpr tSlot kBuildingSlots[] = {{3, 4}, {4, 5}, {5, 3}, {6, 3}, {12, 1}, {16, 2}, {19, 6}, {20, 0}, {22, 4}};

template <size_t Size>
int32_t Lookup(const tSlot (&table)[Size], int32_t code) {
  for (const tSlot& entry : table) {
    if (entry.code == code) {
      return entry.slot;
    }
  }
  return -1;
}

}  // namespace

tLootAccess YGPopupMenu::LootAccessOf(const YGThing& thing) {
  std::vector<const ThingInfo*> occupants;
  for (const LumoNode* node = thing.Occupants ? thing.Occupants->first : nullptr; node != nullptr;
       node = node->next) {
    const auto* occupant = reinterpret_cast<const YGThing*>(node->Data);
    if (occupant != nullptr && occupant->Info != nullptr) {
      occupants.push_back(occupant->Info);
    }
  }
  ThingCommandFacts facts;
  facts.localPlayer = LoadedLocalPlayer();
  facts.resource = thing.Resource;
  facts.lastMoveId = thing.LastMoveId;
  facts.occupants = occupants;
  return ThingLootAccess(*thing.Info, facts);
}

namespace {

// The commands that hurt the thing they are aimed at.
bool HurtsItsTarget(int32_t code) {
  switch (code) {
    case CommandAttack:
    case CommandThrowBrick:
    case CommandShoot:
    case CommandBomb:
    case CommandMolotov:
    case CommandAttackOnce:  // run down
      return true;
    default:
      return false;
  }
}

// A unit, vehicle or building of the local player's own side. Obstacles
// and barricades are left out: clearing one's own out of the way is a
// thing a player does.
bool OfOwnSide(const ThingInfo& info) {
  return info.Owner != 0 && info.Owner == LoadedLocalPlayer() &&
         (info.IsUnit() || info.IsVehicle() || info.IsBuilding());
}

}  // namespace

// ---- The show command ----

YGCommandShowPopup::YGCommandShowPopup(YGPopupMenu* popup) {
  if (popup != nullptr && AddReference(popup) != nullptr) {
    Popup = popup;
  }
}

void YGCommandShowPopup::OnAbortReferenceTo(LumoObject* other) {
  if (other == Popup) {
    Popup = nullptr;
  }
  LumoCommandNode::OnAbortReferenceTo(other);
}

void YGCommandShowPopup::DoUserCommand() {
  if (Popup != nullptr) {
    Popup->EndFold();
  }
}

// ---- The pop-up ----

YGPopupMenu::YGPopupMenu() = default;

YGPopupMenu::~YGPopupMenu() {
  if (CommandPopup == this) {
    CommandPopup = nullptr;
  }
}

void YGPopupMenu::OnAbortReferenceTo(LumoObject* other) {
  if (other != nullptr) {
    for (YGPopupIcon*& icon : Icons) {
      if (other == icon) {
        icon = nullptr;
      }
    }
    for (YGPushPopupArrow*& arrow : Arrows) {
      if (other == arrow) {
        arrow = nullptr;
      }
    }
    if (other == ShowCommand) {
      ShowCommand = nullptr;
    }
    if (other == Target) {
      Target = nullptr;
    }
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGPopupMenu::OnPopulate() {
  LumoSprite::OnPopulate();
  // A see-through point of its own keeps the pop-up animating, so it takes
  // the button's release wherever the pointer is.
  if (LumoSequenceList* sequence = AppendSequence(kInterfaceFramesPerPulse, -1)) {
    if (LumoSequenceNode* frame = sequence->AppendFilledFrame(1, 1, sRGB{255, 0, 255}, 1)) {
      if (frame->Graphic() != nullptr) {
        frame->Graphic()->SetSourceKey(sRGB{255, 0, 255});
      }
    }
    SetSequence(sequence);
  }
  SetInput(true);
  LumoCell* cell = Cell();
  const auto attach = [&](YGPopupPart* part) {
    if (cell != nullptr) {
      cell->Append(part);
    }
    if (Body->AttachSprite(part) == nullptr || AddReference(part) == nullptr) {
      DestroyObject(part);
      return false;
    }
    part->Populate();
    part->SetPosition(Left, Top);
    return true;
  };
  for (const tIconNames& names : kIconNames) {
    auto* icon = new YGPopupIcon(names.code, names.plain, names.lit);
    if (attach(icon)) {
      Icons[names.code] = icon;
    }
  }
  for (int32_t direction = 0; direction < kArrowCount; ++direction) {
    auto* arrow = new YGPushPopupArrow(direction);
    if (attach(arrow)) {
      Arrows[direction] = arrow;
    }
  }
  Folding = true;
  FoldAgain = false;
}

int32_t YGPopupMenu::SlotOf(int32_t kind, int32_t code) {
  switch (kind) {
    case kMapPosition:
      return Lookup(kMapSlots, code);
    case kOwnSelectedUnit:
      return Lookup(kOwnUnitSlots, code);
    case kOtherUnit:
      return Lookup(kOtherUnitSlots, code);
    case kVehicle:
      return Lookup(kVehicleSlots, code);
    case kObject:
      return Lookup(kObjectSlots, code);
    case kBuilding:
      return Lookup(kBuildingSlots, code);
    default:
      return -1;
  }
}

int32_t YGPopupMenu::KindOf(const YGThing* target) {
  if (target == nullptr || target->Info == nullptr) {
    return kMapPosition;
  }
  const ThingInfo& info = *target->Info;
  if (info.IsUnit()) {
    const int32_t local = LoadedLocalPlayer();
    return info.Owner == local && target->IsSelected() ? kOwnSelectedUnit : kOtherUnit;
  }
  if (info.IsVehicle()) {
    return kVehicle;
  }
  return target->GetBuildingType() == 0 ? kObject : kBuilding;
}

bool YGPopupMenu::SelectionCanPerform(int32_t code) { return SelectionCanPerformOn(code, nullptr); }

namespace {

bool LevelHolds(const YGGameLevel& level, const YGThing& thing) {
  const int32_t id = thing.Info->Tid;
  return id >= 0 && static_cast<size_t>(id) < level.Things.size() && level.Things[static_cast<size_t>(id)] == &thing;
}

}  // namespace

bool YGPopupMenu::SelectionCanPerformOn(int32_t code, const YGThing* target) {
  const YGGameLevel* level = RunningGameLevel();
  if (level == nullptr) {
    return false;
  }
  // Only a selected thing can answer, so only the selected views are asked
  // (the answer is whether any can, whatever the order of asking); each
  // counts when the level holds it, under its id.
  for (const YGThing* thing : YGThing::SelectedViews()) {
    if (thing->Info == nullptr || !thing->CanPerformCommand(code) || !LevelHolds(*level, *thing)) {
      continue;
    }
    // From inside a thing a unit loots it or leaves it, and aims nothing
    // else at it; it leaves nothing else.
    const bool inside = target != nullptr && thing->Container == target;
    if (code == kLeaveCode ? inside || target == nullptr
                           : !inside || code == kLootCode || code == kRobCode) {
      return true;
    }
  }
  return false;
}

bool YGPopupMenu::CanGive(int32_t code, const YGThing* target) {
  if (target != nullptr && (target->Info == nullptr || !target->CanBeTargetOf(code))) {
    return false;
  }
  // The thing's tables let the lads hit, stone, shoot or burn any unit,
  // their own leader too, and their own car or pub; the logic carries it
  // out. No player asks his lads to turn on their own side, so it is not
  // offered.
  if (target != nullptr && HurtsItsTarget(code) && OfOwnSide(*target->Info)) {
    return false;
  }
  if (!SelectionCanPerformOn(code, target)) {
    return false;
  }
  // The logic drops a loot order on a building that lets the looters take
  // nothing.
  const bool loot = code == kLootCode || code == kRobCode;
  return !loot || target == nullptr || LootAccessOf(*target) == tLootAccess::kOpen;
}

int32_t YGPopupMenu::DefaultOf(const YGThing* target) {
  if (target == nullptr || target->Info == nullptr) {
    return 0;
  }
  const int32_t own = target->GetPointerShape();
  // Selecting one's own unit needs nothing of the selection.
  if (own == kSelectCode || (own != 0 && CanGive(own, target))) {
    return own;
  }
  // Units inside a building it cannot be given on walk out of it.
  if (target->Info->IsBuilding() && CanGive(kLeaveCode, target)) {
    return kLeaveCode;
  }
  // A building the selection can neither enter nor loot as it stands is
  // broken open only where a loot can follow (a pub, not a police station).
  const bool lootable = own != kEnterCode || target->CanBeTargetOf(kLootCode);
  if ((own == kLootCode || own == kBurgleCode || own == kEnterCode) && lootable) {
    if (CanGive(kLootCode, target)) {
      return kLootCode;
    }
    if (LootAccessOf(*target) == tLootAccess::kShut && CanGive(kAttackCode, target)) {
      return kAttackCode;
    }
  }
  return 0;
}

void YGPopupMenu::SetTarget(YGThing* target) {
  if (target == Target) {
    return;
  }
  if (Target != nullptr) {
    RemoveReference(Target);
    Target = nullptr;
  }
  if (target != nullptr && AddReference(target) != nullptr) {
    Target = target;
  }
}

void YGPopupMenu::Open(YGThing* target, int32_t x, int32_t y) {
  InterfaceGuarded(
      [&] {
        DebugPrint("(INT) Unhandled exception during YGPopupMenu::Open(%p,%i,%i)\n", static_cast<const void*>(target), x, y);
      },
      [&] { OpenFor(target, x, y); });
}

void YGPopupMenu::OpenFor(YGThing* target, int32_t x, int32_t y) {
  if (ShowCommand != nullptr) {
    return;
  }
  SetTarget(target);
  TargetX = x;
  TargetY = y;
  ShiftX = 0;
  ShiftY = 0;
  PointerMoved = false;
  Spent = false;
  // A thing that can be pushed shows the arrows, when some selected thing
  // can push; otherwise its commands show as icons.
  const bool push = Target != nullptr && Target->CanBeTargetOf(kBarricadeCode) && SelectionCanPerform(kBarricadeCode);
  Close();
  if (push) {
    LayOutArrows();
  } else if (!LayOutIcons()) {
    FoldAgain = true;
    return;
  }
  FoldAgain = false;
  KeepInsideScreen();
  YGGameLevel* level = RunningGameLevel();
  if (level == nullptr || !level->CommandList) {
    return;
  }
  auto* command = new YGCommandShowPopup(this);
  if (level->CommandList->InsertAtFrame(level->FrameCounter + kUnfoldFrames, command) == nullptr) {
    DestroyObject(command);
    return;
  }
  if (AddReference(command) != nullptr) {
    ShowCommand = command;
  }
  HoldPointerWhileShown();
}

void YGPopupMenu::HoldPointerWhileShown() {
  if (IsOpen() || Unfolded()) {
    PointerHold.Take();
  } else {
    PointerHold.Release();
  }
}

void YGPopupMenu::LayOutArrows() {
  for (YGPopupIcon* icon : Icons) {
    if (icon != nullptr) {
      icon->Hidden = true;
    }
  }
  for (int32_t direction = 0; direction < kArrowCount; ++direction) {
    if (YGPushPopupArrow* arrow = Arrows[direction]) {
      arrow->Hidden = false;
      arrow->SetPosition(Left + kArrowOffsets[direction].x, Top + kArrowOffsets[direction].y);
    }
  }
}

bool YGPopupMenu::LayOutIcons() {
  for (YGPushPopupArrow* arrow : Arrows) {
    if (arrow != nullptr) {
      arrow->Hidden = true;
    }
  }
  const int32_t kind = KindOf(Target);
  const int32_t defaultCode = DefaultOf(Target);
  YGPopupIcon* placed = nullptr;
  YGPopupIcon* inSlot[kSlotCount] = {};
  for (YGPopupIcon* icon : Icons) {
    if (icon == nullptr) {
      continue;
    }
    const int32_t code = icon->CommandCode;
    const int32_t slot = SlotOf(kind, code);
    icon->Hidden = slot < 0 || !CanGive(code, Target);
    if (icon->Hidden) {
      continue;
    }
    // The default lies at the pop-up's own place, under the press point,
    // and takes no slot of the ring.
    if (code == defaultCode) {
      icon->SetPosition(Left, Top);
      placed = icon;
      continue;
    }
    // Of two commands in one slot the later, higher code shows.
    if (inSlot[slot] != nullptr) {
      inSlot[slot]->Hidden = true;
    }
    inSlot[slot] = icon;
  }
  // A release where the button went down gives the default, which the
  // pointer showed, or nothing: a command of slot 0 that is not the
  // default takes the first slot of the ring left free.
  if (YGPopupIcon* first = inSlot[0]) {
    inSlot[0] = nullptr;
    first->Hidden = true;
    for (int32_t slot = 1; slot < kSlotCount; ++slot) {
      if (inSlot[slot] == nullptr) {
        inSlot[slot] = first;
        first->Hidden = false;
        break;
      }
    }
  }
  for (int32_t slot = 1; slot < kSlotCount; ++slot) {
    if (YGPopupIcon* icon = inSlot[slot]) {
      icon->SetPosition(Left + kSlotOffsets[slot].x, Top + kSlotOffsets[slot].y);
      placed = icon;
    }
  }
  return placed != nullptr;
}

// A pop-up opened near the window's edge would unfold parts past it, where
// they cannot be seen or released on: the whole pop-up moves in by the least
// that brings every part it shows inside the screen. A pop-up larger than
// the screen keeps its left and top edges in sight. The pointer follows when
// the parts unfold (MovePointerAlong).
void YGPopupMenu::KeepInsideScreen() {
  if (Engine == nullptr || Engine->ScreenWidth <= 0 || Engine->ScreenHeight <= 0) {
    return;
  }
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  const auto enclose = [&](YGPopupPart* part) {
    if (part != nullptr && !part->Hidden) {
      part->GetBounds(left, top, width, height, false, false);
    }
  };
  for (YGPopupIcon* icon : Icons) {
    enclose(icon);
  }
  for (YGPushPopupArrow* arrow : Arrows) {
    enclose(arrow);
  }
  if (width <= 0 || height <= 0) {
    return;
  }
  const auto inward = [](int64_t start, int64_t length, int64_t screen) -> int32_t {
    if (start + length > screen) {
      return static_cast<int32_t>(std::max(screen - start - length, -start));
    }
    return static_cast<int32_t>(std::max<int64_t>(-start, 0));
  };
  const int32_t dx = inward(CellToScreenX(left), width, Engine->ScreenWidth);
  const int32_t dy = inward(CellToScreenY(top), height, Engine->ScreenHeight);
  if (dx != 0 || dy != 0) {
    // The parts are attached to the pop-up and move with it.
    MoveBy(dx, dy);
  }
  ShiftX = dx;
  ShiftY = dy;
}

// Moved alone, the pop-up would put under the pointer a part that lay clear
// of it, and a release where the button went down would give a command the
// player never chose. The pointer moves by the pop-up's shift from wherever
// it stands now, so every part keeps its place from it. Only now, as the
// parts show: a click let go before the unfolding goes to the thing that was
// clicked, where the pointer still is.
void YGPopupMenu::MovePointerAlong() {
  PointerMoved = false;
  if ((ShiftX == 0 && ShiftY == 0) || Engine == nullptr || Engine->ScreenWidth <= 0 ||
      Engine->ScreenHeight <= 0) {
    return;
  }
  int32_t x = -1;
  int32_t y = -1;
  Engine->QueryCursorPosition(x, y);
  // A pointer off the window (or none) stays where it is.
  if (x < 0 || y < 0 || x >= Engine->ScreenWidth || y >= Engine->ScreenHeight) {
    return;
  }
  const int32_t toX = std::clamp(x + ShiftX, 0, Engine->ScreenWidth - 1);
  const int32_t toY = std::clamp(y + ShiftY, 0, Engine->ScreenHeight - 1);
  Engine->SetCursorPosition(toX, toY);
  PointerMoved = true;
  PointerFromX = x;
  PointerFromY = y;
  PointerToX = toX;
  PointerToY = toY;
}

// The release's own point, but for one case: the pointer was moved along,
// the platform did not move it (the release comes at the very point it was
// moved from) and the game has not seen it anywhere since. The player's
// hand did not move: the release counts where the pop-up put the pointer.
void YGPopupMenu::ReleasePoint(const tInputEvent& event, int32_t& x, int32_t& y) const {
  x = event.X;
  y = event.Y;
  if (!PointerMoved || Engine == nullptr || x != PointerFromX || y != PointerFromY) {
    return;
  }
  int32_t knownX = -1;
  int32_t knownY = -1;
  Engine->QueryCursorPosition(knownX, knownY);
  if (knownX == PointerToX && knownY == PointerToY) {
    x = PointerToX;
    y = PointerToY;
  }
}

void YGPopupMenu::Close() {
  if (Folding) {
    FoldAgain = true;
    return;
  }
  Folding = true;
  for (YGPopupIcon* icon : Icons) {
    if (icon != nullptr) {
      icon->SetInvisible(true);
    }
  }
  for (YGPushPopupArrow* arrow : Arrows) {
    if (arrow != nullptr) {
      arrow->SetInvisible(true);
    }
  }
  HoldPointerWhileShown();
}

void YGPopupMenu::EndFold() {
  // Folded again during the fold: the view moved (a release would have
  // dropped this command), and the button is still down.
  if (FoldAgain) {
    Spent = true;
    return;
  }
  Folding = false;
  for (YGPopupIcon* icon : Icons) {
    if (icon != nullptr && !icon->Hidden) {
      icon->SetInvisible(false);
    }
  }
  for (YGPushPopupArrow* arrow : Arrows) {
    if (arrow != nullptr && !arrow->Hidden) {
      arrow->SetInvisible(false);
    }
  }
  MovePointerAlong();
}

void YGPopupMenu::DropShowCommand() {
  YGCommandShowPopup* command = ShowCommand;
  if (command == nullptr) {
    return;
  }
  ShowCommand = nullptr;
  RemoveReference(command);
  if (command->parent != nullptr) {
    command->parent->Remove(command);
  }
  DestroyObject(command);
}

void YGPopupMenu::Withdraw() {
  if (Unfolded()) {
    Spent = true;
  }
  Close();
}

void YGPopupMenu::ReleaseTargetAndClose() {
  DropShowCommand();
  SetTarget(nullptr);
  Close();
  HoldPointerWhileShown();
}

bool YGPopupMenu::OnMouseUp(tInputEvent* event) {
  if (event == nullptr || event->Code != InputRightButton) {
    return false;
  }
  return InterfaceGuarded(
      [&] {
        DebugPrint("(INT) Unhandled exception during YGPopupMenu::OnMouseUp(%i,%i,%u)\n", event->X, event->Y,
                   event->Flags);
      },
      [&] { return ReleasedAt(*event); });
}

bool YGPopupMenu::ReleasedAt(const tInputEvent& event) {
  const bool wasOpen = IsOpen() || Unfolded();
  // The release of a held pop-up, shown or spent, is the pop-up's: the
  // click that follows it on the map gives nothing. A quick click, let go
  // before the unfolding, goes on to the map.
  const bool ownRelease = Unfolded() || Spent;
  Spent = false;
  int32_t screenX = 0;
  int32_t screenY = 0;
  ReleasePoint(event, screenX, screenY);
  PointerMoved = false;
  const int32_t x = ScreenToCellX(screenX);
  const int32_t y = ScreenToCellY(screenY);
  // The order flags: queued with Shift, run with Control.
  const bool queued = (event.Flags & InputShift) != 0;
  const bool fast = (event.Flags & InputControl) != 0;
  YGGameLevel* level = RunningGameLevel();
  bool issued = false;
  for (YGPopupIcon* icon : Icons) {
    if (icon != nullptr && icon->Hits(x, y)) {
      if (level != nullptr) {
        level->IssueCommand(icon->CommandCode, Target, TargetX, TargetY, queued, fast, 0);
      }
      issued = true;
      break;
    }
  }
  for (int32_t direction = 0; !issued && direction < kArrowCount; ++direction) {
    YGPushPopupArrow* arrow = Arrows[direction];
    if (arrow != nullptr && arrow->Hits(x, y)) {
      if (level != nullptr) {
        level->IssueCommand(kBarricadeCode, Target, TargetX, TargetY, queued, fast, direction);
      }
      issued = true;
    }
  }
  if (ownRelease && level != nullptr) {
    level->ClicksBlocked = true;
  }
  DropShowCommand();
  Close();
  HoldPointerWhileShown();
  return wasOpen;
}
