#include "game/OrderRefusals.h"


#include "base/DebugFormat.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGYobbozerzLevel.h"
#include "game/ThingCommandTables.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/OrderKinds.h"

namespace {

// The watch of the order being taken, innermost first.
OrderRefusals* watching = nullptr;

// What the player calls the orders he gives.
const char* OrderWord(int32_t action) {
  switch (action) {
    case OrderKind::kHold:
      return "Hold";
    case OrderKind::kGoto:
      return "Go";
    case OrderKind::kGotoThing:
      return "Follow";
    case OrderKind::kAttack:
      return "Attack";
    case OrderKind::kShoot:
      return "Shoot";
    case OrderKind::kThrow:
      return "Throw bricks";
    case OrderKind::kMolotov:
    case OrderKind::kPositionedMolotov:
      return "Throw a molotov";
    case OrderKind::kPickUp:
      return "Pick up";
    case OrderKind::kEnter:
      return "Go in";
    case OrderKind::kLoot:
      return "Loot";
    case OrderKind::kGetMoney:
      return "Get money";
    case OrderKind::kLeave:
      return "Come out";
    case OrderKind::kChant:
      return "Chant";
    case OrderKind::kBaricade:
      return "Barricade";
    case OrderKind::kGetDope:
      return "Get dope";
    case OrderKind::kBurgle:
      return "Burgle";
    case OrderKind::kBomb:
      return "Bomb";
    case OrderKind::kBerserk:
      return "Berserk";
    case OrderKind::kFlirt:
      return "Flirt";
    case OrderKind::kHijack:
      return "Hijack";
    case OrderKind::kRave:
      return "Rave";
    default:
      return "Order";
  }
}

// Why a loot of the building cannot be carried out, or null.
const char* WhyNoLoot(tLootAccess access, int32_t units) {
  switch (access) {
    case tLootAccess::kShut:
      return "the doors are shut, break them open first";
    case tLootAccess::kBank:
      return "a bank is burgled, not looted";
    case tLootAccess::kWrecked:
      return "it is wrecked, nothing is left in it";
    case tLootAccess::kOwnPub:
      return "it is your own pub";
    case tLootAccess::kClosed:
      return units == 1 ? "your lad cannot get in" : "your lads cannot get in";
    default:
      return nullptr;
  }
}

// The word of the package's target thing: the second word of a payload
// that names a thing.
int32_t TargetOf(const COrderPackage& package) {
  constexpr int32_t kTargetOffset = 4;
  if (package.Kind != OrderKind::kLoot || package.Data == nullptr || package.Length < kTargetOffset + 4) {
    return 0;
  }
  const uint8_t* bytes = package.Data.get() + kTargetOffset;
  return static_cast<int32_t>(uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                              (uint32_t{bytes[3]} << 24));
}

}  // namespace

OrderRefusals::OrderRefusals(const COrderPackage& package) : Outer(watching), Target(TargetOf(package)) {
  watching = this;
}

OrderRefusals::~OrderRefusals() { watching = Outer; }

void OrderRefusals::Note(int32_t action) {
  if (watching == nullptr) {
    return;
  }
  if (watching->Units == 0) {
    watching->Action = action;
  }
  ++watching->Units;
}

bool OrderRefusals::Taking() { return watching != nullptr; }

std::string OrderRefusals::Warning(int32_t action, int32_t units, const YGThing* target) {
  std::string text = std::string(OrderWord(action)) + " refused";
  const char* why = action == OrderKind::kLoot && target != nullptr && target->Info != nullptr
                        ? WhyNoLoot(YGPopupMenu::LootAccessOf(*target), units)
                        : nullptr;
  if (why != nullptr) {
    text += std::string(": ") + why;
  }
  return text + ".";
}

void OrderRefusals::Tell() {
  if (Units == 0) {
    return;
  }
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  const YGThing* target = level != nullptr && Target != 0 ? level->GetThing(Target) : nullptr;
  const std::string text = Warning(Action, Units, target);
  DebugPrint("(INT) %s (%d units)\n", text.c_str(), static_cast<int>(Units));
  Units = 0;
  if (MessageWindow != nullptr) {
    // The same order refused again: its line stands anew rather than twice.
    if (LumoPage* shown = MessageWindow->FindMessage(text)) {
      MessageWindow->RemoveMessage(shown);
    }
    MessageWindow->AddMessage(text.c_str(), static_cast<int32_t>(YGTutorial::ReadingFrames(text)));
  }
  PlayInterfaceSound(kSoundName);
}
