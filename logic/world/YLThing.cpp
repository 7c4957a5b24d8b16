/*
 * Gives every object on the level map its logic-side behaviour. A static context (map, logic, the
 * weapon catalogue's holder) and a shared plain move table are set once and read by all things,
 * while each thing owns a ThingInfo record with its position, status bits, hit points, frame count
 * and current move. InitFromType restores the move from the stored number and derives status bits
 * from the type name; Propagate then runs once per logic tick, counting frames and, for scenery,
 * switching between rest and the idle animation. TakeDamage and Destroy end a life and tell the
 * logic through ThingDied, and LoadInfo and SaveInfo stream the record as one embedded object.
 * Accessors that read the record check for a missing one and then do nothing or answer 0.
 */
#include "logic/world/YLThing.h"

#include <cstring>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "base/Random.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/KnownCasts.h"
#include "logic/core/RecordFields.h"
#include "logic/world/MoveInfo.h"
#include "logic/world/YLUnit.h"

namespace {

LumoClassOf<YLThing> classOfYLThing(kVersion_1_6_0_6, "YLThing", "LumoNode");
LOGIC_FIELD_PROPERTY(YLThing, Info, PropertyObject, "tUnknown");

// Written only by SetLogicContext and shared by every thing through GetMap and GetLogic. DoFree
// tests it for null, so a thing freed while no context is set leaves no map to update.
CMap* sharedMap = nullptr;
CLogic* sharedLogic = nullptr;

// A scenery thing at rest starts its idle animation when a draw exceeds this.
constexpr double kAmbientChance = 0.9985;

// Compares only as many characters as the prefix has, so "Obst78" matches "Obst782" as well; text
// shorter than the prefix differs at its terminator and fails.
bool ThingStartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

// The plain things' move table, shared by every thing; filled by
// YLTPushableThing::InitMoveTable.
std::unique_ptr<LumoObjects, tObjectDestroyer>& YLThing::PlainMoveTableSlot() {
  // A function-local static is built on first use, whatever order the files' statics are
  // initialised in; it stays null until something fills it, and GetPlainMoveTable answers null
  // until then.
  static std::unique_ptr<LumoObjects, tObjectDestroyer> table;
  return table;
}

YLThing::YLThing() = default;
YLThing::~YLThing() = default;

const char* YLThing::GetClassName() const { return "YLThing"; }

void YLThing::DoFree() {
  // A thing freed while still listed on the map leaves the list, so no
  // entry keeps its address.
  if (sharedMap != nullptr) {
    // Runs before the record is released below, so the map drops its entry while the thing is
    // still whole.
    sharedMap->ForgetThing(this);
  }
  Info.reset();
  LumoNode::DoFree();
}

// ---- Shared context ----

void YLThing::SetLogicContext(CMap* map, CLogic* logic) {
  sharedMap = map;
  sharedLogic = logic;
  // Keeps the address of the logic's owning pointer rather than the catalogue, so a catalogue
  // later put into the same member is seen without setting the context again.
  sharedWeapons = logic != nullptr ? &logic->Weapons : nullptr;
}

CLogic* YLThing::GetLogic() { return sharedLogic; }

CMap* YLThing::GetMap() { return sharedMap; }
LumoObjects* YLThing::GetPlainMoveTable() { return PlainMoveTableSlot().get(); }

// ---- Life ----

// A stored move number that the class's table does not hold (a damaged or
// foreign save) falls back to move 0 rather than leaving the record
// without a move.
void YLThing::InitFromType() {
  if (Info == nullptr) {
    return;
  }
  const int32_t number = Info->MoveNumber;
  // GetMoveInfo is virtual, so a subclass restores the number against its own table, not the plain
  // one.
  MoveInfo* move = GetMoveInfo(number);
  if (move == nullptr) {
    DebugPrint("YLThing::InitFromType: thing %d has no move %d, it rests (move 0)\n", Info->Tid, number);
    move = GetMoveInfo(kMoveRest);
    // Storing kMoveRest as the number keeps the record's number in step with the move that
    // replaced it.
    Info->SetMove(move, kMoveRest);
  } else {
    Info->SetMove(move, number);
  }

  const CLogic* logic = GetLogic();
  // Info->Gfx indexes the logic's strings to get the type name; with no logic or no string the
  // status bits keep whatever the record already held.
  const char* typeName = logic != nullptr ? logic->GetString(Info->Gfx) : nullptr;
  if (typeName == nullptr) {
    return;
  }
  if (ThingStartsWith(typeName, "Scene") || ThingStartsWith(typeName, "Obst")) {
    Info->Status |= StatusScenery;
  }
  if (ThingStartsWith(typeName, "Obst78")) {
    // Index 6 is the character right after the six-letter prefix "Obst78"; since the prefix
    // matched, it is at worst the terminator and never past the string's end.
    const char kind = typeName[6];
    if (kind == '2' || kind == '3' || kind == '4') {
      Info->Status |= StatusExplodes;
    } else {
      // Other Obst78 kinds clear the bit even when the record arrived with it set, so the type
      // name alone decides it.
      Info->Status &= ~static_cast<uint32_t>(StatusExplodes);
    }
  }
  if (ThingStartsWith(typeName, "Brick")) {
    // Any type name starting with "Brick" gets this building type written over the record's own
    // value.
    constexpr int32_t kBrickType = 14;
    Info->BuildingType = kBrickType;
  }
}

bool YLThing::Propagate() {
  if (Info == nullptr) {
    return false;
  }
  // The count stops at 255 instead of wrapping, so a move that ran long keeps reading as finished;
  // StartMove also jumps to 255 for one-frame moves.
  if (GetTime() != 255) {
    SetTime(static_cast<uint8_t>(GetTime() + 1));
  }
  // A thing without the alive bit is not advanced further, and false asks the logic to remove it.
  if ((Info->Status & StatusAlive) == 0) {
    return false;
  }
  // A living thing whose hit points are already at or below zero is destroyed here and reported as
  // removable in the same tick.
  if (Info->Hp <= 0.0f) {
    Destroy();
    return false;
  }
  if ((Info->Status & StatusScenery) != 0) {
    bool started = false;
    const MoveInfo* current = Info->Move;
    // The ambient move ends once the frame count reaches the length it gives for gfx 0 and
    // orientation 0, not this thing's own; a resting thing starts ambient only when a draw exceeds
    // kAmbientChance.
    if (Info->MoveNumber == kMoveAmbient && current != nullptr && GetTime() >= current->GetMoveTime(0, 0)) {
      StartMove(GetMoveInfo(kMoveRest));
      started = true;
    } else if (Info->MoveNumber == kMoveRest && RandomFloat() > kAmbientChance) {
      StartMove(GetMoveInfo(kMoveAmbient));
      started = true;
    }
    if (started) {
      // Listeners hear of a scenery move change only when one of the two branches actually started
      // a move.
      ReportAction();
    }
  }
  return true;
}

bool YLThing::TakeDamage(float amount) {
  // A thing already at or below zero hit points takes nothing and answers false, so only the hit
  // that crosses zero answers true.
  if (Info == nullptr || Info->Hp <= 0.0f) {
    return false;
  }
  // Armor scales the hit: with Armor 0.25 and amount 40, Hp falls by 0.75 × 40 = 30.
  Info->Hp -= (1.0f - Info->Armor) * amount;
  if (Info->Hp <= 0.0f) {
    Destroy();
    return true;
  }
  return false;
}

void YLThing::Destroy() {
  if (Info == nullptr) {
    return;
  }
  Info->Hp = 0.0f;
  Info->Status &= ~static_cast<uint32_t>(StatusAlive);
  MoveInfo* trashed = GetMoveInfo(kMoveTrashed);
  const LumoObjects* table = GetPlainMoveTable();
  // The trashed move is played only when this class's entry 1 is the very object in the plain
  // table, so a class whose GetMoveInfo reads another table skips the animation and only dies.
  if (trashed != nullptr && table != nullptr && trashed == table->At(kMoveTrashed)) {
    StartMove(trashed);
    ReportAction();
  }
  if (CLogic* logic = GetLogic()) {
    // The logic hears of the death whether or not an animation started.
    logic->ThingDied(this);
  }
}

int32_t YLThing::StartMove(MoveInfo* move) {
  if (Info == nullptr) {
    return 0;
  }
  // Reset before the move is stored, so the next Propagate counts frame 1 of the new move.
  SetTime(0);
  // A null move is stored as well, with number 0 from MoveNumberOf, leaving the thing without a
  // move and answering length 0.
  Info->SetMove(move, MoveNumberOf(move));
  if (move == nullptr) {
    return 0;
  }
  // Bit 0 of the orientation marks a diagonal facing, as the move's flags.
  const uint8_t length = move->GetMoveTime(Info->Gfx, Info->Ori);
  // A one-frame move is marked finished at once by jumping to 255, the value Propagate no longer
  // increments.
  if (length == 1) {
    SetTime(255);
  }
  return length;
}

// The record stores the move's place in the class's table. A table may hold
// a move away from its code (a kind reused under another number, or two
// numbers sharing a kind), so the code is taken only when it names this very
// move; otherwise the first place that holds it.
int32_t YLThing::MoveNumberOf(const MoveInfo* move) const {
  if (move == nullptr) {
    return 0;
  }
  // Example from the unit table: entries 7 and 8 hold turn moves whose codes are 5 and 6, while
  // entry 5 holds another object; for the move in entry 7 this test fails and the scan below finds
  // 7.
  if (GetMoveInfo(move->code) == move) {
    return move->code;
  }
  for (int32_t number = 0;; ++number) {
    const MoveInfo* entry = GetMoveInfo(number);
    // GetMoveInfo answers null outside the table, which ends the scan; an empty slot inside it
    // ends the scan as well.
    if (entry == nullptr) {
      break;
    }
    if (entry == move) {
      return number;
    }
  }
  // A move found nowhere in the table keeps its own code as its number; InitFromType later falls
  // back to rest if that number holds no move.
  return move->code;
}

void YLThing::ReportAction() {
  CLogic* logic = GetLogic();
  if (logic == nullptr || Info == nullptr) {
    return;
  }
  MoveStep action;
  action.x = Info->X;
  action.y = Info->Y;
  action.facing = Info->Ori;
  // The step carries a pointer to the record's current move, and Info->Tid names the thing to the
  // listeners.
  action.move = Info->Move;
  logic->NotifyAction(Info->Tid, &action);
}

// The record keeps the count in a signed byte; the casts carry 128-255 through as negative values
// and back, so 255 survives the round trip.
uint8_t YLThing::GetTime() const { return Info != nullptr ? static_cast<uint8_t>(Info->Time) : 0; }

void YLThing::SetTime(uint8_t frames) {
  if (Info != nullptr) {
    Info->Time = static_cast<int8_t>(frames);
  }
}

// ---- Queries and setters ----

void YLThing::Frighten(float, int32_t) {}
int32_t YLThing::GetX() const { return Info != nullptr ? Info->X : 0; }
int32_t YLThing::GetY() const { return Info != nullptr ? Info->Y : 0; }
// A plain thing always answers 1, the value the unit code names as standing on foot.
int32_t YLThing::GetSituation() const { return 1; }
YLThing* YLThing::GetContainer() const { return nullptr; }
YLUnit* YLThing::AsUnit() { return nullptr; }
const YLUnit* YLThing::AsUnit() const { return nullptr; }
YLTCar* YLThing::AsCar() { return nullptr; }
const YLTCar* YLThing::AsCar() const { return nullptr; }
float YLThing::GetDamage() const { return 0.0f; }

void YLThing::SetX(int32_t x) {
  if (Info != nullptr) {
    Info->X = x;
  }
}

void YLThing::SetY(int32_t y) {
  if (Info != nullptr) {
    Info->Y = y;
  }
}

void YLThing::SetZ(int32_t z) {
  if (Info != nullptr) {
    Info->Z = z;
  }
}

void YLThing::SetOrientation(uint8_t orientation) {
  if (Info != nullptr) {
    Info->Ori = orientation;
  }
}

void YLThing::SetType(int32_t type) {
  if (Info != nullptr) {
    Info->Gfx = type;
  }
}

int32_t YLThing::GetOwner() const { return Info != nullptr ? Info->Owner : 0; }

void YLThing::SetOwner(int32_t owner) {
  if (Info != nullptr) {
    Info->Owner = owner;
  }
}

void YLThing::GiveCommand(PsychicPlanItem*) { DebugPrint(" *** tried to give new command to non-thinking\n"); }
void YLThing::AddCommand(PsychicPlanItem*) { DebugPrint(" *** tried to add command to non-thinking\n"); }

ThingInfo* YLThing::MakeInfo() const { return new ThingInfo; }

void YLThing::CreateInfo(int32_t moveNumber) {
  // MakeInfo is virtual, so a unit gets its own record kind here; any previous record is destroyed
  // by the reset before the move starts.
  Info.reset(MakeInfo());
  // The number goes through this class's GetMoveInfo; a number outside the table starts a null
  // move with number 0.
  StartMove(GetMoveInfo(moveNumber));
}

void YLThing::BuildGroundMap() {}
bool YLThing::OnAddToMap(CMap*) { return false; }
bool YLThing::CanTake(int32_t) const { return false; }
bool YLThing::IsSelectable() const { return false; }
bool YLThing::IsPolice() const { return false; }
void YLThing::GetDebugText(tString& text) const { text = ""; }
YLTDriver* YLThing::AsDriver() { return nullptr; }

MoveInfo* YLThing::GetMoveInfo(int32_t number) const {
  // With no table built yet every lookup answers null, so StartMove stores no move and answers 0.
  const LumoObjects* table = GetPlainMoveTable();
  if (table == nullptr) {
    return nullptr;
  }
  return KnownCasts<LumoObject, MoveInfo>::Cast(table->At(number));
}

void YLThing::SetStatusBit9() {
  if (Info != nullptr) {
    Info->Status |= 1u << 9;
  }
}

void YLThing::SetStatusBit28() {
  if (Info != nullptr) {
    Info->Status |= 1u << 28;
  }
}

int32_t YLThing::GetInfoGrade() const {
  // dynamic_cast of a missing record also yields null, so a thing without a record answers 0 like
  // any other non-building record.
  const auto* building = dynamic_cast<const BuildingInfo*>(Info.get());
  return building != nullptr ? building->Money : 0;
}

void YLThing::SetInfoGrade(int32_t grade) {
  if (auto* building = dynamic_cast<BuildingInfo*>(Info.get())) {
    building->Money = grade;
  }
}

// ---- Stream form ----

bool YLThing::LoadInfo(LumoStream* stream, const LumoProperty*) {
  LumoObject* loaded = nullptr;
  // A stream that fails to read gives no record and reports failure; the existing record is kept.
  if (!stream->ReadObject(loaded)) {
    DebugPrint("YLThing: cannot read the record of a %s\n", GetClassName());
    return false;
  }
  auto* info = dynamic_cast<ThingInfo*>(loaded);
  // A null object read from the stream passes this test and becomes an empty record; an object of
  // another class is destroyed rather than kept, and the load fails.
  if (loaded != nullptr && info == nullptr) {
    DebugPrint("YLThing: a %s holds a %s where its record belongs\n", GetClassName(), loaded->GetClassName());
    DestroyObject(loaded);
    return false;
  }
  // Any record the thing held before is destroyed by the reset.
  Info.reset(info);
  return true;
}

bool YLThing::SaveInfo(LumoStream* stream, const LumoProperty*) { return stream->WriteObject(Info.get()); }
