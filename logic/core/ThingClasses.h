#pragma once

// The logic's own view of its thing table: the table holds objects, and
// every lookup of a thing asks whether the object's class is one.

#include <array>
#include <cstdint>
#include <typeinfo>

#include "base/LumoObject.h"
#include "logic/world/YLThing.h"

// Whether the objects of a class are things, remembered per class. The
// thing table is read for every neighbour of every unit in every frame, and
// a dynamic_cast compares class names along the class tree on each call; the
// answer depends on the class alone, so remembering it changes no result.
// The class's type record picks a slot by its address; a slot holding
// another class is simply cast again and taken over, so the address decides
// only how fast the answer comes, never what it is. A class is remembered as
// a thing only when its thing and its table entry are the same object
// address, as for every thing class (each holds one LumoObject, the thing's
// own), so the entry converts to the thing directly. The remembered answer
// is read inline, so that a walk over many ids pays no call for each.
class ThingClasses {
 public:
  static YLThing* Cast(LumoObject* object) {
    if (object == nullptr) {
      return nullptr;
    }
    const std::type_info* type = &typeid(*object);
    const Known& slot = known[(reinterpret_cast<uintptr_t>(type) >> 4) % known.size()];
    if (slot.type == type) {
      return slot.thing ? static_cast<YLThing*>(object) : nullptr;
    }
    return CastAndRemember(object, type);
  }

 private:
  struct Known {
    const std::type_info* type;
    bool thing;
  };

  static YLThing* CastAndRemember(LumoObject* object, const std::type_info* type);

  static std::array<Known, 256> known;
};
