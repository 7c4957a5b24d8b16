#include "game/OrderRefusals.h"

#include <set>
#include <utility>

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
#include "logic/core/ThingInfo.h"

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

// Why the lads cannot go into the thing, or null.
const char* WhyNoEntry(const ThingInfo& info) {
  constexpr int32_t kUnderRepair = 3;  // a building's state
  return info.IsBuilding() && info.MoveNumber == kUnderRepair ? "it is under repair" : nullptr;
}

// The little-endian word of the payload at the offset, 0 past its end.
int32_t WordOf(const COrderPackage& package, int32_t offset) {
  if (package.Data == nullptr || package.Length < offset + 4) {
    return 0;
  }
  const uint8_t* bytes = package.Data.get() + offset;
  return static_cast<int32_t>(uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                              (uint32_t{bytes[3]} << 24));
}

// An order as its refusals name it: the action and the step's first
// parameter, which a unit order's payload holds behind the player.
using OrderKey = std::pair<int32_t, int32_t>;

// The orders answered: the first answer of a lad to an order stands for
// it, and the lads who give it up after (the shop their mates wrecked, or
// shut to them as it was to the first) say nothing more.
std::set<OrderKey>& Answered() {
  static std::set<OrderKey> answered;
  return answered;
}

// The orders told given up.
std::set<OrderKey>& GivenUpOrders() {
  static std::set<OrderKey> givenUp;
  return givenUp;
}

}  // namespace

OrderRefusals::OrderRefusals(const COrderPackage& package) : Outer(watching) {
  watching = this;
  constexpr int32_t kPlayerOffset = 0;
  constexpr int32_t kTargetOffset = 4;
  const int32_t player = WordOf(package, kPlayerOffset);
  if (player != 0 && player == LoadedLocalPlayer()) {
    Answered().erase(OrderKey{package.Kind, WordOf(package, kTargetOffset)});
    GivenUpOrders().erase(OrderKey{package.Kind, WordOf(package, kTargetOffset)});
  }
}

OrderRefusals::~OrderRefusals() { watching = Outer; }

void OrderRefusals::Heard(int32_t action, int32_t target) {
  if (watching != nullptr) {
    if (watching->Units == 0) {
      watching->Action = action;
      watching->Target = target;
    }
    ++watching->Units;
    return;
  }
  if (Answered().insert(OrderKey{action, target}).second) {
    Say(action, 1, target);
  }
}

void OrderRefusals::TakenUp(int32_t action, int32_t target) { Answered().insert(OrderKey{action, target}); }

bool OrderRefusals::Taking() { return watching != nullptr; }

void OrderRefusals::GivenUp(int32_t action, int32_t target) {
  if (GivenUpOrders().insert(OrderKey{action, target}).second) {
    Say(action, 1, target);
  }
}

void OrderRefusals::Forget() {
  Answered().clear();
  GivenUpOrders().clear();
}

std::string OrderRefusals::Warning(int32_t action, int32_t units, const YGThing* target) {
  std::string text = std::string(OrderWord(action)) + " refused";
  const char* why = nullptr;
  if (target != nullptr && target->Info != nullptr) {
    if (action == OrderKind::kLoot) {
      why = WhyNoLoot(YGPopupMenu::LootAccessOf(*target), units);
    } else if (action == OrderKind::kEnter) {
      why = WhyNoEntry(*target->Info);
    }
  }
  if (why != nullptr) {
    text += std::string(": ") + why;
  }
  return text + ".";
}

void OrderRefusals::Tell() {
  if (Units == 0) {
    return;
  }
  // The lads who give the order up later, when it comes to start, are the
  // same order refused.
  Answered().insert(OrderKey{Action, Target});
  Say(Action, Units, Target);
  Units = 0;
}

void OrderRefusals::Say(int32_t action, int32_t units, int32_t target) {
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  // Only a loot's and an entry's first parameter is a thing whose state says
  // why (a walk's is a cell).
  const bool aimsAtAThing = action == OrderKind::kLoot || action == OrderKind::kEnter;
  const YGThing* thing = level != nullptr && aimsAtAThing && target != 0 ? level->GetThing(target) : nullptr;
  const std::string text = Warning(action, units, thing);
  DebugPrint("(INT) %s (%d units)\n", text.c_str(), static_cast<int>(units));
  Tell(text);
}

void OrderRefusals::Tell(const std::string& line) {
  if (MessageWindow != nullptr) {
    // The same order refused again: its line stands anew rather than twice.
    if (LumoPage* shown = MessageWindow->FindMessage(line)) {
      MessageWindow->RemoveMessage(shown);
    }
    MessageWindow->AddMessage(line.c_str(), static_cast<int32_t>(YGTutorial::ReadingFrames(line)));
  }
  PlayInterfaceSound(kSoundName);
}
