/*
 * Registers the crew's recorded fields with the Lumo class tables and implements the crew's
 * behaviour. UpdateFrom folds the units of a crew assignment into one predicted state: it sums the
 * values of the crew units and averages most of them by their count, then takes the sector,
 * destinations and objective from the assignment. The crew owns its proposition through
 * SetProposition and TakeProposition, which keep the proposition's Holder pointing back at the
 * crew; OnFree drops both the route and the proposition. UpdateFrom, CanReach, SetSector and
 * GetDebugText read the current controller, which may be absent.
 */
#include "bot/YBCrew.h"

#include <cstdio>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "bot/BotSupport.h"
#include "bot/YBCriminal.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/UnitInfo.h"

namespace {

LumoClassOf<YBCrew> classOfYBCrew(kVersion_1_6_0_6, "YBCrew", "LumoObject");
// Each record gives a field, its stream property kind and the type name written with it.
#define YB_CREW_RECORD(Field, code, typeName) \
  LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBCrew, Field, code, typeName)
YB_CREW_RECORD(Player, PropertyInteger, "tInteger");
YB_CREW_RECORD(X, PropertyShort, "tShortInt");
YB_CREW_RECORD(Y, PropertyShort, "tShortInt");
YB_CREW_RECORD(ID, PropertyInteger, "tCardinal");
YB_CREW_RECORD(Health, PropertySingle, "tSingle");
YB_CREW_RECORD(Consciousness, PropertySingle, "tSingle");
YB_CREW_RECORD(Stamina, PropertySingle, "tSingle");
YB_CREW_RECORD(Intoxication, PropertySingle, "tSingle");
YB_CREW_RECORD(Dope, PropertySingle, "tSingle");
YB_CREW_RECORD(Anger, PropertySingle, "tSingle");
YB_CREW_RECORD(Fear, PropertySingle, "tSingle");
YB_CREW_RECORD(Damage, PropertySingle, "tSingle");
YB_CREW_RECORD(Speed, PropertySingle, "tSingle");
YB_CREW_RECORD(Loyalty, PropertySingle, "tSingle");
YB_CREW_RECORD(Support, PropertySingle, "tSingle");
YB_CREW_RECORD(Crime, PropertySingle, "tSingle");
YB_CREW_RECORD(Specials, PropertyInteger, "tCardinal");
YB_CREW_RECORD(Sector, PropertyShort, "tShortInt");
YB_CREW_RECORD(Destination, PropertyShort, "tShortInt");
YB_CREW_RECORD(FinalDestination, PropertyShort, "tShortInt");
YB_CREW_RECORD(Flags, PropertyInteger, "tCardinal");
YB_CREW_RECORD(SystemFlags, PropertyInteger, "tCardinal");
#undef YB_CREW_RECORD

// The walking speed of each unit type 0-13, in cells per frame; type 14
// does not walk.
constexpr float kTypeSpeeds[15] = {1 / 8.0f,  1 / 8.5f, 1 / 9.0f, 1 / 8.0f,  1 / 9.5f, 1 / 10.5f, 1 / 8.5f, 1 / 8.5f,
                                   1 / 8.0f,  1 / 9.0f, 1 / 8.5f, 1 / 11.0f, 1 / 8.5f, 1 / 8.0f,  0.0f};

// Police, riot squads and the types 10 and 12 fight at weapon level 0.
bool FightsUnarmed(int32_t type) { return type == 5 || type == 6 || type == 10 || type == 12; }

}  // namespace

// One per recorded field, matching the Load and Save methods that YB_CREW_PROPERTY declares for
// it.
LUMO_GENERIC_FIELD(YBCrew, Player)
LUMO_GENERIC_FIELD(YBCrew, X)
LUMO_GENERIC_FIELD(YBCrew, Y)
LUMO_GENERIC_FIELD(YBCrew, ID)
LUMO_GENERIC_FIELD(YBCrew, Health)
LUMO_GENERIC_FIELD(YBCrew, Consciousness)
LUMO_GENERIC_FIELD(YBCrew, Stamina)
LUMO_GENERIC_FIELD(YBCrew, Intoxication)
LUMO_GENERIC_FIELD(YBCrew, Dope)
LUMO_GENERIC_FIELD(YBCrew, Anger)
LUMO_GENERIC_FIELD(YBCrew, Fear)
LUMO_GENERIC_FIELD(YBCrew, Damage)
LUMO_GENERIC_FIELD(YBCrew, Speed)
LUMO_GENERIC_FIELD(YBCrew, Loyalty)
LUMO_GENERIC_FIELD(YBCrew, Support)
LUMO_GENERIC_FIELD(YBCrew, Crime)
LUMO_GENERIC_FIELD(YBCrew, Specials)
LUMO_GENERIC_FIELD(YBCrew, Sector)
LUMO_GENERIC_FIELD(YBCrew, Destination)
LUMO_GENERIC_FIELD(YBCrew, FinalDestination)
LUMO_GENERIC_FIELD(YBCrew, Flags)
LUMO_GENERIC_FIELD(YBCrew, SystemFlags)

YBCrew::YBCrew(const YBCrew& other)
    : LumoObject(),
      Player(other.Player),
      ID(other.ID),
      Sector(other.Sector),
      Destination(other.Destination),
      FinalDestination(other.FinalDestination),
      X(other.X),
      Y(other.Y),
      Objective(other.Objective),
      Health(other.Health),
      Consciousness(other.Consciousness),
      Stamina(other.Stamina),
      Damage(other.Damage),
      Anger(other.Anger),
      Fear(other.Fear),
      Intoxication(other.Intoxication),
      Dope(other.Dope),
      Speed(other.Speed),
      Support(other.Support),
      Loyalty(other.Loyalty),
      Specials(other.Specials),
      Flags(other.Flags),
      Crime(other.Crime),
      SystemFlags(other.SystemFlags),
      Situation(other.Situation) {
  // Counts the copy as made, as the default constructor does, so the made and freed counts stay
  // paired.
  ++made_;
}

void YBCrew::OnFree() {
  // The two releases are guarded one by one, so a throw while dropping the route still lets the
  // proposition be destroyed; exceptions are only logged.
  try {
    ClearRoute();
  } catch (...) {
    DebugPrint("Unhandled exception in YBCrew::OnFree() (Path)\n");
  }
  try {
    SetProposition(nullptr);
  } catch (...) {
    DebugPrint("Unhandled exception in YBCrew::OnFree() (Proposition)\n");
  }
}

void YBCrew::SetProposition(YBProposition* proposition) {
  // Setting the held proposition again returns here, so it is not destroyed under the crew.
  if (proposition == Proposition) {
    return;
  }
  YBProposition* old = Proposition;
  Proposition = proposition;
  // The new proposition is linked before the old one is unlinked and destroyed; passing nullptr
  // just destroys the current one.
  if (proposition != nullptr) {
    proposition->Holder = this;
  }
  if (old != nullptr) {
    old->Holder = nullptr;
  }
  DestroyObject(old);
}

YBProposition* YBCrew::TakeProposition() {
  YBProposition* taken = Proposition;
  Proposition = nullptr;
  // Unlinks Holder so the returned proposition no longer points at this crew.
  if (taken != nullptr) {
    taken->Holder = nullptr;
  }
  return taken;
}

void YBCrew::SetRoute(const std::vector<YBSector*>& route) { Route = YBCrewRoute::Of(route.begin(), route.end()); }

void YBCrew::UpdateFrom(const YBCrewAssignment* assignment) {
  // Every total is reset first, since the loop only adds to them.
  Health = Consciousness = Stamina = Damage = Anger = Fear = Intoxication = Dope = Speed = Support = Loyalty = 0.0f;
  Specials = 0;
  Crime = 0.0f;
  // Player stays -1 when no crew unit is counted.
  Player = -1;
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  int64_t sumX = 0;
  int64_t sumY = 0;
  int32_t counted = 0;
  int32_t supporters = 0;
  for (int32_t index = 0; index < assignment->count; ++index) {
    YBUnit* unit = assignment->GetUnit(index);
    const UnitInfo* info = unit->GetUnitInfo();
    const int32_t type = unit->Info->Gfx;
    // Such units add a fixed 0.1 to Speed but are not counted, and Speed is later divided by the
    // counted units only. For example, two type 5 units and one such unit give (0.1 + 2/10.5) / 2
    // ≈ 0.145.
    if (type >= kFirstNonCrewType || info == nullptr) {
      Speed += 0.1f;
      continue;
    }
    // Takes the controller's place for the unit when there is a controller, else the unit's own
    // coordinates.
    const auto [x, y] = controller != nullptr ? controller->GetPlace(unit) : std::pair{unit->GetX(), unit->GetY()};
    sumX += x;
    sumY += y;
    // The first counted unit sets the owner; a later unit with a different owner is only logged,
    // and the first owner stays.
    if (counted == 0) {
      Player = info->Owner;
    } else if (info->Owner != Player) {
      DebugPrint("(BOT)Warning: group of mixed owner is not supported\n");
    }
    Health += info->Hp;
    Consciousness += info->Cons;
    Stamina += info->Stamina;
    Anger += info->Anger;
    Fear += info->Fear;
    Dope += info->Dope;
    Intoxication += info->Beer;
    // One bit per unit type; a negative type sets bit 0.
    Specials |= 1u << static_cast<uint32_t>(type < 0 ? 0 : type);
    if (const YBCriminal* criminal = controller != nullptr ? controller->GetCriminal(unit->GetID()) : nullptr) {
      // Counted twice per unit, as the crime weight of a crew expects.
      Crime += criminal->Crime;
      Crime += criminal->Crime;
    }
    // Only types 0 and 3 count as supporters and add loyalty.
    if (type == 0 || type == 3) {
      ++supporters;
      Loyalty += info->Loyalty;
    }
    if (type >= 0) {
      Speed += kTypeSpeeds[type];
    }
    // The unarmed types use weapon level 0 whatever weapon their info holds. Damage sums the
    // health and consciousness damage at that level.
    const int32_t level = FightsUnarmed(type) ? 0 : info->Weapon;
    Damage += GetWeaponHealthDamage(type, level) + GetWeaponConsDamage(type, level);
    ++counted;
  }
  if (counted == 0) {
    Sector = Destination = FinalDestination = -1;
  } else {
    // Health, Consciousness and Crime stay totals; the other values become averages per counted
    // unit. Loyalty is averaged over supporters only, and is 1 with none. For example, three units
    // with one supporter of loyalty 0.6 give Support 1/3 and Loyalty 0.6.
    const float count = static_cast<float>(counted);
    Support = static_cast<float>(supporters) / count;
    Stamina /= count;
    Anger /= count;
    Fear /= count;
    Intoxication /= count;
    Dope /= count;
    Damage /= count;
    Speed /= count;
    Loyalty = supporters > 0 ? Loyalty / static_cast<float>(supporters) : 1.0f;
    // The centre of the counted units; integer division truncates toward zero.
    X = static_cast<int16_t>(sumX / counted);
    Y = static_cast<int16_t>(sumY / counted);
  }
  // The sector, the destinations and the objective come from the assignment whether or not any
  // unit was counted.
  Sector = assignment->Sector;
  Destination = FinalDestination = assignment->DestinationSector;
  Objective = assignment->Objective;
}

bool YBCrew::CanReach(int32_t sector) const {
  // Without a controller, only the crew's own sector answers true. For example, might 3.5 reaches
  // distance 34 but not 35, since 35 is not greater than 35.
  if (sector == Sector) {
    return true;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr &&
         10.0f * GetMight() > static_cast<float>(controller->GetSectorDistance(Sector, sector));
}

bool YBCrew::SetSector(int32_t sector) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBSector* record = controller != nullptr ? controller->GetSector(sector) : nullptr;
  // Sector, X and Y change together or not at all.
  if (record == nullptr) {
    return false;
  }
  Sector = static_cast<int16_t>(sector);
  X = static_cast<int16_t>(record->X);
  Y = static_cast<int16_t>(record->Y);
  return true;
}

std::string YBCrew::GetDebugText() const {
  char text[256];
  const YBCrewAssignment* assignment = nullptr;
  // The task text is "idle" when the crew's ID has no assignment or the assignment has no task.
  if (const YBMasterMind* controller = YBMasterMind::GetCurrent(); controller != nullptr) {
    assignment = controller->FindAssignment(static_cast<int32_t>(ID));
  }
  YBTask* task = assignment != nullptr ? assignment->Task : nullptr;
  const std::string taskText = task != nullptr ? task->GetText() : "idle";
  // Output longer than 255 characters is cut off. The temporary string from Describe lives until
  // snprintf returns, so its c_str stays valid for the call.
  std::snprintf(text, sizeof text, "ID %d P:%d S:%d->%d(%d) M:%f T=%s O=%s", static_cast<int32_t>(ID), Player,
                Sector, Destination, FinalDestination, static_cast<double>(GetMight()), taskText.c_str(),
                Objective != nullptr ? Objective->Describe().c_str() : "free");
  return text;
}
