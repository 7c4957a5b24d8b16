/*
 * Keeps the units riding inside a thing in step across three places: the Units pointer list, a
 * parallel UnitValues list with one integer per unit, and the ContainerInfo's contained-id list
 * that the record keeps. Enter and Leave update all three together, along with each unit's
 * container link. DetachAll drops the pointers and links but leaves the ids, so InitFromType can
 * rebuild the pointers from the ids after loading. Position queries answer the container's
 * entrance.
 */
#include "logic/world/YLTContainerThing.h"

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "logic/core/CLogic.h"
#include "logic/core/KnownCasts.h"
#include "logic/world/YLUnit.h"

namespace {

LumoClassOf<YLTContainerThing> classOfYLTContainerThing(kVersion_1_6_0_6, "YLTContainerThing", "YLThing");

}  // namespace

YLTContainerThing::YLTContainerThing() : UnitValues(nullptr, nullptr, nullptr, 16) {}

// Clears the container link of every unit that still names this container, so no unit is left
// pointing at it once it is gone.
YLTContainerThing::~YLTContainerThing() { DetachAll(); }

const char* YLTContainerThing::GetClassName() const { return "YLTContainerThing"; }

void YLTContainerThing::DoFree() {
  DetachAll();
  YLThing::DoFree();
}

ThingInfo* YLTContainerThing::MakeInfo() const { return new ContainerInfo; }

ContainerInfo* YLTContainerThing::GetContainerInfo() const {
  return KnownCasts<ThingInfo, ContainerInfo>::Cast(Info.get());
}

// A container answers its entrance.
int32_t YLTContainerThing::GetX() const {
  const ContainerInfo* info = GetContainerInfo();
  if (info == nullptr) {
    // Only a record that is not a ContainerInfo falls back to the thing's own position.
    return YLThing::GetX();
  }
  int32_t x = 0;
  int32_t y = 0;
  info->GetEntrance(x, y);
  return x;
}

int32_t YLTContainerThing::GetY() const {
  const ContainerInfo* info = GetContainerInfo();
  if (info == nullptr) {
    return YLThing::GetY();
  }
  int32_t x = 0;
  int32_t y = 0;
  info->GetEntrance(x, y);
  return y;
}

// ---- Units inside ----

void YLTContainerThing::Attach(YLUnit* unit) {
  // Touches only the pointer and value lists; contained ids are added by Enter and are already
  // present when InitFromType calls this.
  Units.Append(unit);
  UnitValues.AppendInt(0);
  unit->SetContainer(this);
}

void YLTContainerThing::DetachAll() {
  // Removes from the end so each index stays valid. A unit whose container is now some other thing
  // keeps that link.
  while (Units.count > 0) {
    const int32_t last = Units.count - 1;
    YLUnit* unit = Units[last];
    Units.DeleteAt(last);
    if (UnitValues.count > last) {
      UnitValues.DeleteAt(last);
    }
    if (unit != nullptr && unit->GetContainer() == this) {
      unit->SetContainer(nullptr);
    }
  }
  // Clears any values left over when UnitValues was longer than Units. The record's contained ids
  // are kept.
  UnitValues.Clear();
}

// A unit already inside is not taken a second time.
void YLTContainerThing::Enter(YLUnit* unit) {
  // A unit already inside is ignored, so its id is never added twice.
  if (unit == nullptr || Units.IndexOf(unit) >= 0) {
    return;
  }
  Attach(unit);
  ContainerInfo* info = GetContainerInfo();
  if (info != nullptr && unit->Info != nullptr) {
    info->AddContainedID(unit->Info->Tid);
  }
}

void YLTContainerThing::Leave(YLUnit* unit) {
  const int32_t index = unit != nullptr ? Units.IndexOf(unit) : -1;
  if (index < 0) {
    return;
  }
  // Removes the value at the unit's own index so both lists stay parallel.
  if (index < UnitValues.count) {
    UnitValues.DeleteAt(index);
  }
  Units.DeleteAt(index);
  ContainerInfo* info = GetContainerInfo();
  if (info != nullptr && unit->Info != nullptr) {
    info->RemoveContainedID(unit->Info->Tid);
  }
  unit->SetContainer(nullptr);
}

// Following an id that names no unit would take some other thing (or
// nothing) for a unit; a damaged or stale record loses such ids instead.
void YLTContainerThing::InitFromType() {
  YLThing::InitFromType();
  // Detaching first means running this again does not attach units twice.
  DetachAll();
  ContainerInfo* info = GetContainerInfo();
  if (info == nullptr) {
    return;
  }
  const CLogic* logic = GetLogic();
  int32_t index = 0;
  // The index moves on only when an id is kept. For ids [4, 9, 4], where 4 and 9 are units, both
  // units are attached and the second 4 is dropped as a duplicate, leaving [4, 9].
  while (index < info->ContainedThing.count) {
    const int32_t id = info->ContainedThing[index];
    YLUnit* unit = logic != nullptr ? UnitOf(logic->GetThing(id)) : nullptr;
    if (unit == nullptr || Units.IndexOf(unit) >= 0) {
      DebugPrint("YLTContainerThing::InitFromType: thing %d drops contained id %d, it names no unit inside\n",
                 info->Tid, id);
      info->ContainedThing.DeleteAt(index);
      continue;
    }
    Attach(unit);
    ++index;
  }
}

bool YLTContainerThing::CanHold(int32_t) const { return true; }

// Refuses entry when there is no container record or it is full; CanEnterHome applies the same
// test.
bool YLTContainerThing::CanEnter(YLUnit*) const {
  const ContainerInfo* info = GetContainerInfo();
  return info != nullptr && !info->IsFull();
}

bool YLTContainerThing::CanEnterHome(YLUnit*) const {
  const ContainerInfo* info = GetContainerInfo();
  return info != nullptr && !info->IsFull();
}

bool YLTContainerThing::PlaceKindA() const { return false; }
bool YLTContainerThing::PlaceKindB() const { return false; }
bool YLTContainerThing::PlaceKindC() const { return false; }
bool YLTContainerThing::PlaceKindD() const { return false; }

void YLTContainerThing::SetMaxItems(int32_t maxItems) {
  ContainerInfo* info = GetContainerInfo();
  if (info != nullptr) {
    info->SetMaxItems(maxItems);
  }
}

YLUnit* YLTContainerThing::GetContainedThing(int32_t index) const { return Units.At(index); }

int32_t YLTContainerThing::GetContainedID(int32_t index) const {
  const YLUnit* unit = Units.At(index);
  // Answers 0 when there is no unit at that index or it has no record.
  return unit != nullptr && unit->Info != nullptr ? unit->Info->Tid : 0;
}

int32_t YLTContainerThing::GetContainedCount() const { return Units.count; }
