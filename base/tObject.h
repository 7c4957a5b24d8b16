#pragma once

#include <cstdint>
#include <type_traits>

// The root of every polymorphic type. The order of the virtual operations is
// fixed: classes derived from it cross library boundaries and are used there
// only through these slots.
class tList;

// Kinds of object that passes over many objects test for, one bit each: is
// this child a sprite, a control, an animator, a thing's appearance? The
// class of a kind sets its bit when it is made and clears it as it is
// destroyed, so the bit answers what a dynamic_cast to that class would,
// with one test: a dynamic_cast that fails walks the object's whole class
// chain, some 500 instructions, and the thing layer and the animator passes
// asked it of every sprite of every frame. Ask through KindCast.
enum tObjectKind : uint32_t {
  kAnimatorKind = 1u << 0,
  kSpriteKind = 1u << 1,
  kCellKind = 1u << 2,
  kControlKind = 1u << 3,
  kSequenceListKind = 1u << 4,
  kSequenceNodeKind = 1u << 5,
  kAppearanceKind = 1u << 6,
  kAppearancePartKind = 1u << 7,
  kEffectParticleKind = 1u << 8,
  kViewThingKind = 1u << 9,
  kViewNodeKind = 1u << 10,
  kResourceMoveKind = 1u << 11,
  kCachedSequenceKind = 1u << 12,
  kResourceControllerKind = 1u << 13,
};

// The kind bit of a class that has one, and the base of the class whose
// tObject part carries it; a class without its own kind has no
// specialisation, so KindCast to it does not compile (it would otherwise
// answer for its base class).
template <typename Target>
struct tKindOf;

// Gives a class its kind bit for KindCast; written after the class, outside
// any namespace. The class's own tObject part carries the bit.
#define LUMO_OBJECT_KIND(Class, kind) LUMO_OBJECT_KIND_IN(Class, Class, kind)

// The same for a class with two tObject parts (a tree object that is also a
// list node): Carrier is the base whose part the class's constructor marks,
// and the kind can be asked only through that part. The bits of the other
// part are its own, so asking there would answer null where dynamic_cast
// finds the object.
#define LUMO_OBJECT_KIND_IN(Class, Carrier, kind) \
  template <>                                     \
  struct tKindOf<Class> {                         \
    using tCarrier = Carrier;                     \
    static constexpr tObjectKind value = (kind);  \
  }

class tObject {
 public:
  tObject() = default;
  tObject(const tObject&) = delete;
  tObject& operator=(const tObject&) = delete;

  // The object was linked into a list.
  virtual void Attached(tList* list);
  // The object was unlinked from a list.
  virtual void Detached(tList* list);
  // Destructors never unlink: DestroyObject frees (and so detaches) first.
  virtual ~tObject();
  // The run-time class name as a bare identifier, for logs.
  virtual const char* GetClassName() const;
  // Releases what the object owns and detaches it; runs before deletion.
  virtual void Free();
  // Compares the object with an untyped key: negative, 0 or positive.
  virtual int CompareKey(const void* key) const;
  // Compares the object with another object: negative, 0 or positive.
  virtual int Compare(const tObject* other) const;
  // Copies another object into this one; true on success.
  virtual bool Assign(const tObject* other);

  // Whether the object is (still) of the kind: see tObjectKind.
  bool IsKind(tObjectKind kind) const { return (kinds & kind) != 0; }

 protected:
  // The constructor (destructor) of a kind's class marks (unmarks) it.
  void AddKind(tObjectKind kind) { kinds |= kind; }
  void RemoveKind(tObjectKind kind) { kinds &= ~static_cast<uint32_t>(kind); }

 private:
  uint32_t kinds = 0;
};

// Whether KindCast<Target> can be asked of a Source pointer: Target has a
// kind, its carrier is Target or one of its bases and holds one tObject,
// Source is that carrier or one of its bases, and a Source pointer leads to
// one Target: so the tObject part the pointer reaches is the part that
// carries the kind. Any other Source (the second part of a class with two,
// the tObject that either part holds, a class derived from Target) is
// refused at compile time rather than answered wrongly. What no cast can see
// is the object's own class: one that joined a class of a kind with a second
// part of the same base (two LumoObjects) would answer null through that
// part where dynamic_cast finds the object, so no class joins them.
template <typename Target, typename Source>
concept tKindCastable = std::is_base_of_v<typename tKindOf<Target>::tCarrier, Target> &&
                        std::is_convertible_v<typename tKindOf<Target>::tCarrier*, const tObject*> &&
                        std::is_base_of_v<Source, typename tKindOf<Target>::tCarrier> &&
                        requires(Source* source) { static_cast<Target*>(source); };

// The object as a Target when it is of Target's kind, else null: what
// dynamic_cast answers, without its walk of the class chain.
template <typename Target, typename Source>
  requires tKindCastable<Target, Source>
Target* KindCast(Source* object) {
  return object != nullptr && object->IsKind(tKindOf<Target>::value) ? static_cast<Target*>(object) : nullptr;
}

template <typename Target, typename Source>
  requires tKindCastable<Target, Source>
const Target* KindCast(const Source* object) {
  return object != nullptr && object->IsKind(tKindOf<Target>::value) ? static_cast<const Target*>(object) : nullptr;
}

// The one way framework objects end: Free, then deletion. Null is ignored.
void DestroyObject(tObject* object);
