/*
 * Builds and tears down the simulation object and gives it thing lookup, a string library of type
 * names and a listener list. The constructor seeds the library with the unit-type names so that a
 * unit type is the index of its name. The destructor releases the current-logic binding, the
 * listeners, the things and then the map, in that order. Each Notify method packs its arguments
 * into a lambda and hands it to Dispatch, with a log format naming the event, and Dispatch calls
 * it on the listeners.
 */
#include "logic/core/CLogic.h"
#include "logic/core/CLogicDispatch.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "base/DebugFormat.h"
#include "logic/core/CMap.h"
#include "logic/core/KnownCasts.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLConfig.h"
#include "logic/world/YLThing.h"
#include "logic/world/YLUnit.h"

namespace {

// The array size is kUnitTypeNames, so a seventeenth name would not compile. Position is meaning:
// index 12 must stay "UnitYobbozer".
constexpr const char* kUnitTypeNameTable[CLogic::kUnitTypeNames] = {
    "not_used",   "UnitRat",  "UnitRaver", "UnitSupporter", "UnitSuit",     "UnitPolice", "UnitRiotsquad", "UnitBiker",
    "UnitSkin", "UnitRozav", "UnitLeader", "UnitChick", "UnitYobbozer", "Innocent1", "Innocent2", "Innocent3"};

}  // namespace

CLogic::CLogic() {
  // assign replaces the library's contents with exactly these names.
  StringLibrary.assign(std::begin(kUnitTypeNameTable), std::end(kUnitTypeNameTable));
  SetTechnologyLevel(kDefaultTechLevel);
}

CLogic::~CLogic() {
  // Cleared only when the binding points here, so destroying another logic leaves the current one
  // in place.
  if (YLThing::GetLogic() == this) {
    YLThing::SetLogicContext(nullptr, nullptr);
  }
  // Unlinks every listener before the list object is destroyed, so the reset finds no listener
  // still linked.
  DetachListeners();
  Listeners.reset();
  // The things leave the map before it goes.
  Things.reset();
  Map.reset();
}

const char* CLogic::GetClassName() const { return "CLogic"; }

// ---- Things ----

YLThing* CLogic::GetThing(int32_t id) const {
  // A logic before Init has no thing table.
  if (Things == nullptr) {
    return nullptr;
  }
  return KnownCasts<LumoObject, YLThing>::Cast(Things->At(id));
}

bool CLogic::UpdateThingOnMap(YLThing* thing, int32_t x, int32_t y, uint8_t orientation) {
  return Map != nullptr && Map->MoveThing(thing, x, y, orientation);
}

// ---- The string library ----

int32_t CLogic::AddString(const char* text) {
  // Checked first because comparing a std::string with a null pointer is undefined.
  if (text == nullptr) {
    return -1;
  }
  for (size_t index = 0; index < StringLibrary.size(); ++index) {
    // A linear scan with exact, case-sensitive comparison in which the first match wins, so a text
    // is never stored twice: AddString("UnitRat") on a fresh library answers 1 and appends
    // nothing.
    if (StringLibrary[index] == text) {
      return static_cast<int32_t>(index);
    }
  }
  StringLibrary.emplace_back(text);
  // The appended text's index is the old size, e.g. 16 for the first keyword added to a fresh
  // library.
  return static_cast<int32_t>(StringLibrary.size() - 1);
}

const char* CLogic::GetString(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= StringLibrary.size()) {
    return nullptr;
  }
  // The pointer may become invalid once AddString appends, because the vector may reallocate; copy
  // the text if it must outlive that.
  return StringLibrary[static_cast<size_t>(index)].c_str();
}

// ---- Listeners ----

bool CLogic::AddListener(YLEventListener* listener) {
  // A set parent means the listener is already in a list, this one included, so no listener is
  // added twice.
  if (Listeners == nullptr || listener == nullptr || listener->parent != nullptr) {
    return false;
  }
  // Success needs both that Append handed back the same listener and that the listener now names
  // this list as its parent.
  return Listeners->Append(listener) == listener && listener->parent == Listeners.get();
}

void CLogic::DetachListeners() {
  if (Listeners == nullptr) {
    return;
  }
  // Removes from the back until the list has no last element.
  while (Listeners->last != nullptr) {
    Listeners->Remove(Listeners->last);
  }
}

void CLogic::NotifyMap(const void* grid) {
  // The lambda captures the arguments by reference, which holds because Dispatch calls it before
  // this function returns.
  Dispatch("CLogic exception in %s->EventMap()\n", [&](YLEventListener& listener) { listener.EventMap(grid); });
}

void CLogic::NotifyAction(int32_t id, const MoveStep* action) {
  Dispatch("CLogic exception in %s->EventAction()\n",
           [&](YLEventListener& listener) { listener.EventAction(id, action); });
}

void CLogic::NotifyExit(int32_t unitId, int32_t containerId) {
  Dispatch("CLogic exception in %s->EventExit\n",
           [&](YLEventListener& listener) { listener.EventExit(unitId, containerId); });
}

void CLogic::NotifySpeech(int32_t kind, int32_t subjectId, int32_t message, int32_t value) {
  Dispatch("CLogic exception in %s->EventSpeech\n",
           [&](YLEventListener& listener) { listener.EventSpeech(kind, subjectId, message, value); });
}

void CLogic::NotifySelection(int32_t player, int32_t id, int32_t selected) {
  Dispatch("CLogic exception in %s->EventSelection()\n",
           [&](YLEventListener& listener) { listener.EventSelection(player, id, selected); });
}

void CLogic::NotifyGore(int32_t x, int32_t y, float amount, int32_t kind) {
  Dispatch("CLogic exception in %s->EventGore()\n",
           [&](YLEventListener& listener) { listener.EventGore(x, y, amount, kind); });
}

void CLogic::NotifySplat(int32_t x, int32_t y, float amount, int32_t kind) {
  Dispatch("CLogic exception in %s->EventSplat()\n",
           [&](YLEventListener& listener) { listener.EventSplat(x, y, amount, kind); });
}

void CLogic::NotifyParameter(int32_t player, ParamEnum parameter, int32_t value) {
  Dispatch("CLogic exception in %s->EventParameter\n",
           [&](YLEventListener& listener) { listener.EventParameter(player, parameter, value); });
}

void CLogic::NotifyProjectile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t kind) {
  Dispatch("CLogic exception in %s->EventProjectile\n",
           [&](YLEventListener& listener) { listener.EventProjectile(fromX, fromY, toX, toY, kind); });
}

void CLogic::NotifyTimer(int32_t player, int32_t framesLeft, const char* label) {
  Dispatch("CLogic exception in %s->EventTimer\n",
           [&](YLEventListener& listener) { listener.EventTimer(player, framesLeft, label); });
}

void CLogic::NotifyUnknownOrder(int32_t length, const void* payload) {
  Dispatch("CLogic exception in %s->EventUnknownOrder()\n",
           [&](YLEventListener& listener) { listener.EventUnknownOrder(length, payload); });
}

void CLogic::NotifySetObjectiveValue(int32_t objective, int32_t value, const char* text) {
  Dispatch("CLogic exception in %s->EventSetObjectiveValue\n",
           [&](YLEventListener& listener) { listener.EventSetObjectiveValue(objective, value, text); });
}

void CLogic::NotifyNewTask(int32_t task, const char* text) {
  Dispatch("CLogic exception in %s->EventNewTask\n",
           [&](YLEventListener& listener) { listener.EventNewTask(task, text); });
}

