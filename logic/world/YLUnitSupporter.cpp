/*
 * Registers five fan unit classes, chained supporter, then hard-core, then the four gang kinds,
 * and gives each its behaviour. Each kind returns one Temperament, and the shared factor getters
 * read it. Feelings fade on every update, but the hard-core class puts loyalty back afterwards.
 * Beer, dope and sex-shop visits change the unit and add to its owner's stats. Save and load call
 * the parent first, so the stream holds base fields, then the goto value, then the data of the
 * kind, each behind its own marker.
 */
#include "logic/world/YLUnitSupporter.h"

#include <cstdio>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "base/tString.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/RecordFields.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLWeapon.h"
#include "logic/world/YLUnitLeader.h"

namespace {

// The parent name given in each registration sets that class's place in the chain.
LumoClassOf<YLUnitSupporter> classOfYLUnitSupporter(kVersion_1_6_0_6, "YLUnitSupporter", "YLUnit");
// These two property entries back the LUMO_GENERIC_FIELD accessors further down.
LOGIC_FIELD_PROPERTY(YLUnitSupporter, LastThrower, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLUnitSupporter, FollowLeader, PropertyInteger, "tInteger");
LumoClassOf<YLUnitHardCore> classOfYLUnitHardCore(kVersion_1_6_0_6, "YLUnitHardCore", "YLUnitSupporter");
LumoClassOf<YLUnitRat> classOfYLUnitRat(kVersion_1_6_0_6, "YLUnitRat", "YLUnitHardCore");
LumoClassOf<YLUnitRaver> classOfYLUnitRaver(kVersion_1_6_0_6, "YLUnitRaver", "YLUnitHardCore");
LumoClassOf<YLUnitRozav> classOfYLUnitRozav(kVersion_1_6_0_6, "YLUnitRozav", "YLUnitHardCore");
LumoClassOf<YLUnitYobb> classOfYLUnitYobb(kVersion_1_6_0_6, "YLUnitYobb", "YLUnitHardCore");

// Markers of the state that decides later moves, stored after the fields.
constexpr const char* kGotoMarker = "goto:";
constexpr const char* kRaverMarker = "raver:";
constexpr const char* kRozavMarker = "rozav:";
constexpr const char* kYobbMarker = "yobb:";

// Loyalty loses 0.0003 per update, so starting from kStartLoyalty 1.1 it reaches zero after about
// 3667 updates, unless a subclass puts it back.
constexpr float kLoyaltyFade = 0.0003f;
constexpr float kFlirtFade = 0.0005f;
constexpr float kStartLoyalty = 1.1f;
// Dope level at which TakeDope destroys a hard-core fan.
constexpr float kSupporterOverdose = 1.15f;
// The molotovs of a yobb's grades follow this catalogue slot.
constexpr int32_t kSupporterYobbWeaponSlot = 61;

// Gives null for owner 0 or when there is no logic, so callers skip stat updates for units nobody
// owns.
CPlayer* PlayerOf(int32_t owner) {
  CLogic* logic = YLThing::GetLogic();
  return logic != nullptr && owner != 0 ? logic->GetPlayer(owner) : nullptr;
}

}  // namespace

// ---- The plain fan ----

YLUnitSupporter::YLUnitSupporter() = default;
const char* YLUnitSupporter::GetClassName() const { return "YLUnitSupporter"; }

// All five getters below call GetTemperament, so a subclass changes every factor by overriding
// that one method.
Temperament YLUnitSupporter::GetTemperament() const { return {1.0f, 1.5f, 1.4f, 1.5f, 1.0f}; }
float YLUnitSupporter::GetNeutralFactor() const { return GetTemperament().neutral; }
float YLUnitSupporter::GetFrightFactor() const { return GetTemperament().fright; }
float YLUnitSupporter::GetBeerFactor() const { return GetTemperament().beer; }
float YLUnitSupporter::GetDoubleFactor() const { return GetTemperament().doubled; }
float YLUnitSupporter::GetStaminaRate() const { return GetTemperament().stamina; }

// The base update runs first, and nothing more happens if the unit is then gone or not alive.
// Loyalty is clamped at zero. Once flirt falls under 1.0, charm is cleared and flirt drops
// straight to zero, e.g. 1.0004 becomes 0.9999 and then 0.
void YLUnitSupporter::UpdateFeelings() {
  YLUnit::UpdateFeelings();
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr || !HasStatus(StatusAlive)) {
    return;  // an overdose took the unit off
  }
  info->Loyalty -= kLoyaltyFade;
  if (info->Loyalty < 0.0f) {
    info->Loyalty = 0.0f;
  }
  info->Flirt -= kFlirtFade;
  if (info->Flirt < 1.0f) {
    ClearStatus(kStatusCharmed);
    info->Flirt = 0.0f;
  }
}

// Gives a unit only if the id lies in 1..kDirectionCodes-1, resolves to a unit with info, and that
// info has StatusAlive set; otherwise gives null.
YLUnit* YLUnitSupporter::FindLivingUnit(int32_t id) {
  const CLogic* logic = GetLogic();
  if (logic == nullptr || id <= 0 || id >= kDirectionCodes) {
    return nullptr;
  }
  auto* unit = UnitOf(logic->GetThing(id));
  if (unit == nullptr || unit->Info == nullptr || (unit->Info->Status & StatusAlive) == 0) {
    return nullptr;
  }
  return unit;
}

// Null when the leader id names no living unit, or names one that is not a YLUnitLeader.
YLUnitLeader* YLUnitSupporter::GetGroupLeader() const {
  const UnitInfo* info = GetUnitInfo();
  return info != nullptr ? dynamic_cast<YLUnitLeader*>(FindLivingUnit(info->Leader)) : nullptr;
}

LUMO_GENERIC_FIELD(YLUnitSupporter, LastThrower)
LUMO_GENERIC_FIELD(YLUnitSupporter, FollowLeader)

bool YLUnitSupporter::OnLoadFrom(LumoStream* stream) {
  if (!YLUnit::OnLoadFrom(stream)) {
    return false;
  }
  // A stream without the marker still loads successfully, and GotoTarget keeps its current value.
  if (!ReadMarker(stream, kGotoMarker)) {
    return true;
  }
  // If the marker is there but its value cannot be read, the whole load fails.
  if (!stream->ReadInteger(GotoTarget)) {
    DebugPrint("YLUnitSupporter: cannot read the value behind \"%s\"\n", kGotoMarker);
    return false;
  }
  return true;
}

// Writing stops at the first failed step, and the order must match OnLoadFrom.
bool YLUnitSupporter::OnSaveTo(LumoStream* stream) {
  return YLUnit::OnSaveTo(stream) && WriteMarker(stream, kGotoMarker) && stream->WriteInteger(GotoTarget);
}

// ---- The hard-core fan ----

YLUnitHardCore::YLUnitHardCore() = default;
const char* YLUnitHardCore::GetClassName() const { return "YLUnitHardCore"; }
bool YLUnitHardCore::IsSelectable() const { return true; }

// After the base type is set, loyalty is reset to 1.1 and the armour for that type is applied.
void YLUnitHardCore::SetType(int32_t type) {
  YLUnitSupporter::SetType(type);
  if (UnitInfo* info = GetUnitInfo()) {
    info->Loyalty = kStartLoyalty;
    ApplyTypeArmor(*info);
  }
}

// Leaves the current group only when the leader changes and the unit is not its own leader (Leader
// == Tid). The new leader is stored even if leaving fails.
void YLUnitHardCore::SetLeader(int32_t leader) {
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr) {
    return;
  }
  if (info->Leader != leader && info->Leader != info->Tid) {
    LeaveGroup();
  }
  info->Leader = leader;
}

// Having no leader, or leading itself, counts as success; otherwise the leader's removal result is
// returned.
bool YLUnitHardCore::LeaveGroup() {
  YLUnitLeader* leader = GetGroupLeader();
  if (leader == nullptr || leader == this) {
    return true;
  }
  return leader->RemoveGroupMember(this);
}

// Leaves the group before the base destroy, so the leader drops this unit first; a failure is only
// logged.
void YLUnitHardCore::Destroy() {
  if (!LeaveGroup()) {
    DebugPrint("exception in leader->removegroupmember\n");
  }
  YLUnitSupporter::Destroy();
}

// Loyalty is saved before the base update and written back if the unit is still alive, so a
// hard-core fan's loyalty never fades while flirt still does.
void YLUnitHardCore::UpdateFeelings() {
  UnitInfo* info = GetUnitInfo();
  const float loyalty = info != nullptr ? info->Loyalty : 0.0f;
  YLUnitSupporter::UpdateFeelings();
  if (info != nullptr && HasStatus(StatusAlive)) {
    info->Loyalty = loyalty;
  }
}

// Beer is added to the owner's stats before the base effect runs.
void YLUnitHardCore::DrinkBeer(int32_t glasses) {
  if (CPlayer* player = PlayerOf(GetOwner())) {
    player->AddParam(ParamBeerDrunk, glasses);
  }
  YLUnitSupporter::DrinkBeer(glasses);
}

// The owner is read before Destroy can run, so stats still go to the original owner. Each dose
// adds the double factor times 0.33; with a factor of 1.5, two doses give 0.99 and a third gives
// 1.485, which crosses 1.15 and counts one unit lost and one team kill. Doses used are counted in
// every case.
void YLUnitHardCore::TakeDope(int32_t doses) {
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr) {
    return;
  }
  const int32_t owner = GetOwner();
  info->Dope += static_cast<float>(doses) * GetDoubleFactor() * 0.33f;
  if (info->Dope >= kSupporterOverdose) {
    Destroy();
    if (CPlayer* player = PlayerOf(owner)) {
      player->AddParam(ParamUnitsLost, 1);
      player->AddParam(ParamTeamKills, 1);
    }
  }
  if (CPlayer* player = PlayerOf(owner)) {
    player->AddParam(ParamDopeUsed, doses);
  }
}

// Hp above 0.92 jumps to 1; otherwise it regains 60% of what is missing, so 0.5 becomes 0.8. Cons
// is filled, stamina is set to 0.2, fear and anger are halved, and one visit is counted.
void YLUnitHardCore::VisitSexShop() {
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr) {
    return;
  }
  info->Hp = info->Hp > 0.92f ? 1.0f : info->Hp + 0.6f * (1.0f - info->Hp);
  info->Cons = 1.0f;
  info->Stamina = 0.2f;
  info->Fear *= 0.5f;
  info->Anger *= 0.5f;
  if (CPlayer* player = PlayerOf(GetOwner())) {
    player->AddParam(ParamWhoresFucked, 1);
  }
}

// ---- The gang kinds ----

YLUnitRat::YLUnitRat() = default;
const char* YLUnitRat::GetClassName() const { return "YLUnitRat"; }
// Only the numbers change; the inherited factor getters pick them up.
Temperament YLUnitRat::GetTemperament() const { return {2.0f, 1.0f, 1.5f, 1.5f, 1.5f}; }

YLUnitRaver::YLUnitRaver() = default;
const char* YLUnitRaver::GetClassName() const { return "YLUnitRaver"; }
Temperament YLUnitRaver::GetTemperament() const { return {1.75f, 1.0f, 1.75f, 0.5f, 1.25f}; }

// Raving is set before the logic call and stays set even when DoRave returns false.
bool YLUnitRaver::Rave() {
  CLogic* logic = GetLogic();
  if (logic == nullptr) {
    return false;
  }
  Raving = true;
  return logic->DoRave(this, kRaveCall, 1.0f);
}

// Rave state is stored after the supporter's goto data, with the same rule for a missing marker.
bool YLUnitRaver::OnLoadFrom(LumoStream* stream) {
  if (!YLUnitHardCore::OnLoadFrom(stream)) {
    return false;
  }
  if (!ReadMarker(stream, kRaverMarker)) {
    return true;
  }
  if (!stream->ReadBool(Raving) || !stream->ReadInteger(RaveID) || !stream->ReadInteger(RaveCounter)) {
    DebugPrint("YLUnitRaver: cannot read the values behind \"%s\"\n", kRaverMarker);
    return false;
  }
  return true;
}

bool YLUnitRaver::OnSaveTo(LumoStream* stream) {
  return YLUnitHardCore::OnSaveTo(stream) && WriteMarker(stream, kRaverMarker) && stream->WriteBool(Raving) &&
         stream->WriteInteger(RaveID) && stream->WriteInteger(RaveCounter);
}

YLUnitRozav::YLUnitRozav() = default;
const char* YLUnitRozav::GetClassName() const { return "YLUnitRozav"; }
Temperament YLUnitRozav::GetTemperament() const { return {0.85f, 1.5f, 0.5f, 1.5f, 0.5f}; }

// Barricade coordinates are stored after the goto data; a missing marker keeps the current values.
bool YLUnitRozav::OnLoadFrom(LumoStream* stream) {
  if (!YLUnitHardCore::OnLoadFrom(stream)) {
    return false;
  }
  if (!ReadMarker(stream, kRozavMarker)) {
    return true;
  }
  if (!stream->ReadInteger(BarricadeX) || !stream->ReadInteger(BarricadeY)) {
    DebugPrint("YLUnitRozav: cannot read the values behind \"%s\"\n", kRozavMarker);
    return false;
  }
  return true;
}

bool YLUnitRozav::OnSaveTo(LumoStream* stream) {
  return YLUnitHardCore::OnSaveTo(stream) && WriteMarker(stream, kRozavMarker) && stream->WriteInteger(BarricadeX) &&
         stream->WriteInteger(BarricadeY);
}

YLUnitYobb::YLUnitYobb() = default;
const char* YLUnitYobb::GetClassName() const { return "YLUnitYobb"; }
Temperament YLUnitYobb::GetTemperament() const { return {0.9f, 0.8f, 1.25f, 1.0f, 1.25f}; }
// Only move 11 is mapped to 12; every other move passes through unchanged.
int32_t YLUnitYobb::GetAttackMove(int32_t move) const { return move == 11 ? 12 : move; }

// Null when there is no ammo. The slot is 61 plus info->Weapon, so weapon 2 reads slot 63.
YLWeapon* YLUnitYobb::GetMolotovWeapon() const {
  const UnitInfo* info = GetUnitInfo();
  const CLogic* logic = GetLogic();
  if (info == nullptr || info->Ammo < 1 || logic == nullptr || logic->Weapons == nullptr) {
    return nullptr;
  }
  return logic->Weapons->GetSlot(kSupporterYobbWeaponSlot + info->Weapon);
}

// With zero ammo the text names "throwing things"; otherwise it uses the weapon's name, or an
// empty string when there is none. snprintf cuts the line to fit 96 bytes.
void YLUnitYobb::GetDebugText(tString& text) const {
  const UnitInfo* info = GetUnitInfo();
  const int32_t ammo = info != nullptr ? info->Ammo : 0;
  const char* name = "throwing things";
  if (ammo != 0) {
    const CLogic* logic = GetLogic();
    const YLWeapon* weapon = logic != nullptr && logic->Weapons != nullptr && info != nullptr
                                 ? logic->Weapons->GetSlot(kSupporterYobbWeaponSlot + info->Weapon)
                                 : nullptr;
    name = weapon != nullptr && weapon->GetName() != nullptr ? weapon->GetName() : "";
  }
  char line[96];
  std::snprintf(line, sizeof(line), "Yobbozer with %d %s\n", static_cast<int>(ammo), name);
  text = line;
}

// Throw target and pending flag are stored last, after the hard-core data.
bool YLUnitYobb::OnLoadFrom(LumoStream* stream) {
  if (!YLUnitHardCore::OnLoadFrom(stream)) {
    return false;
  }
  if (!ReadMarker(stream, kYobbMarker)) {
    return true;
  }
  if (!stream->ReadBool(ThrowPending) || !stream->ReadInteger(ThrowX) || !stream->ReadInteger(ThrowY)) {
    DebugPrint("YLUnitYobb: cannot read the values behind \"%s\"\n", kYobbMarker);
    return false;
  }
  return true;
}

// Writing stops at the first failure; the order matches YLUnitYobb::OnLoadFrom.
bool YLUnitYobb::OnSaveTo(LumoStream* stream) {
  return YLUnitHardCore::OnSaveTo(stream) && WriteMarker(stream, kYobbMarker) && stream->WriteBool(ThrowPending) &&
         stream->WriteInteger(ThrowX) && stream->WriteInteger(ThrowY);
}
