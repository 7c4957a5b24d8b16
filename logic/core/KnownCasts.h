#pragma once

// Down-casts the logic makes for every neighbour of every unit, or for
// every step of every unit, answered from what the class of the object is
// known to be.

#include <array>
#include <atomic>
#include <cstdint>
#include <typeinfo>

// Whether the objects of a class are Targets, remembered per class. A
// dynamic_cast compares class names along the class tree on each call; the
// answer depends on the class alone, so remembering it changes no result.
// The class's type record picks a slot by its address; a slot holding
// another class is simply cast again and taken over, so the address decides
// only how fast the answer comes, never what it is. A class is remembered as
// a Target only when its Target and its Base are the same object address,
// as for the logic's things, moves and records (each holds one base, at its
// start), so the object converts to the Target directly. The remembered
// answer is read inline, so that a walk over many objects pays no call for
// each. A slot is one word, the type record's address with the answer in its
// lowest bit, read and written whole: logics on two threads of one process
// share the table without a race, and the relaxed loads cost what plain
// ones do.
template <typename Base, typename Target>
class KnownCasts {
 public:
  static Target* Cast(Base* object) {
    if (object == nullptr) {
      return nullptr;
    }
    const std::type_info* type = &typeid(*object);
    const uintptr_t slot = known[SlotOf(type)].load(std::memory_order_relaxed);
    if ((slot & ~kIsTarget) == reinterpret_cast<uintptr_t>(type)) {
      return (slot & kIsTarget) != 0 ? static_cast<Target*>(object) : nullptr;
    }
    return CastAndRemember(object, type);
  }

 private:
  static constexpr uintptr_t kIsTarget = 1;
  static_assert(alignof(std::type_info) > kIsTarget, "a type record's address leaves its lowest bit free");

  // Out of the callers' loops, which it would only crowd: it runs once per
  // class.
  [[gnu::noinline]] static Target* CastAndRemember(Base* object, const std::type_info* type) {
    Target* target = dynamic_cast<Target*>(object);
    if (target == nullptr || static_cast<Base*>(target) == object) {
      known[SlotOf(type)].store(reinterpret_cast<uintptr_t>(type) | (target != nullptr ? kIsTarget : 0),
                                std::memory_order_relaxed);
    }
    return target;
  }

  static size_t SlotOf(const std::type_info* type) { return (reinterpret_cast<uintptr_t>(type) >> 4) % known.size(); }

  static inline std::array<std::atomic<uintptr_t>, 256> known{};
};
