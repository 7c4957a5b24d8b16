#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoObject.h"
#include "bot/YBSearchArena.h"

class YBCrewAssignment;
class YBObjective;
class YBProposition;
class YBSector;
class YBSituation;

// The sectors a crew passes on its way, by identifier (sector identifiers
// fit a byte), first step first. The search gives thousands of crews a
// route each frame: a short one is kept in the route itself, without an
// allocation; a longer one in a list of its own.
class YBCrewRoute {
 public:
  static constexpr size_t kInlineSteps = 22;

  YBCrewRoute() {}
  YBCrewRoute(const YBCrewRoute& other) { CopyFrom(other); }
  YBCrewRoute(YBCrewRoute&& other) noexcept { TakeFrom(other); }
  YBCrewRoute& operator=(const YBCrewRoute& other) {
    if (this != &other) {
      YBCrewRoute copy(other);
      Free();
      TakeFrom(copy);
    }
    return *this;
  }
  YBCrewRoute& operator=(YBCrewRoute&& other) noexcept {
    if (this != &other) {
      Free();
      TakeFrom(other);
    }
    return *this;
  }
  ~YBCrewRoute() { Free(); }

  // From sector records; each step is its sector's identifier.
  template <typename Iterator>
  static YBCrewRoute Of(Iterator first, Iterator last) {
    YBCrewRoute route;
    uint8_t* steps = route.Reserve(static_cast<size_t>(std::distance(first, last)));
    for (size_t step = 0; first != last; ++first, ++step) {
      steps[step] = static_cast<uint8_t>((*first)->GetID());
    }
    return route;
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The identifier of the sector of a step (0 .. size - 1).
  int32_t operator[](size_t step) const { return Steps()[step]; }
  int32_t front() const { return Steps()[0]; }
  int32_t back() const { return Steps()[count_ - 1]; }

 private:
  bool IsLong() const { return count_ > kInlineSteps; }
  uint8_t* Reserve(size_t count) {
    Free();
    if (count > kInlineSteps) {
      longer_ = new uint8_t[count];
    }
    count_ = static_cast<uint16_t>(count);
    return IsLong() ? longer_ : inline_.data();
  }
  const uint8_t* Steps() const { return IsLong() ? longer_ : inline_.data(); }
  void CopyFrom(const YBCrewRoute& other) {
    uint8_t* steps = Reserve(other.count_);
    std::copy_n(other.Steps(), other.count_, steps);
  }
  void TakeFrom(YBCrewRoute& other) noexcept {
    count_ = other.count_;
    if (other.IsLong()) {
      longer_ = other.longer_;
    } else {
      inline_ = other.inline_;
    }
    other.count_ = 0;
  }
  void Free() noexcept {
    if (IsLong()) {
      delete[] longer_;
    }
    count_ = 0;
  }

  // The steps: in the route while they fit, else in a list of their own.
  union {
    std::array<uint8_t, kInlineSteps> inline_{};
    uint8_t* longer_;
  };
  uint16_t count_ = 0;
};

// The predicted state of one crew in a situation of the search. A crew
// owns its proposition and its route.
class YBCrew : public LumoObject {
 public:
  // SystemFlags bit 0: a crew bound to an objective.
  static constexpr uint32_t kObjectiveFlag = 1;

  YBCrew() { ++made_; }
  YB_SEARCH_ARENA_OPERATORS
  // Copies every value and the objective. The proposition and the route
  // are the crew's own, so the copy starts without them and its maker gives
  // it its own copies.
  explicit YBCrew(const YBCrew& other);
  ~YBCrew() override { ++freed_; }

  const char* GetClassName() const override { return "YBCrew"; }
  void OnFree() override;

#define YB_CREW_PROPERTY(Type, Field)                                         \
  virtual void Set##Field(Type value) { Field = value; }                      \
  virtual bool Load##Field(LumoStream* stream, const LumoProperty* property); \
  virtual bool Save##Field(LumoStream* stream, const LumoProperty* property);
  YB_CREW_PROPERTY(int32_t, Player)
  YB_CREW_PROPERTY(int16_t, X)
  YB_CREW_PROPERTY(int16_t, Y)
  YB_CREW_PROPERTY(uint32_t, ID)
  YB_CREW_PROPERTY(float, Health)
  YB_CREW_PROPERTY(float, Consciousness)
  YB_CREW_PROPERTY(float, Stamina)
  YB_CREW_PROPERTY(float, Intoxication)
  YB_CREW_PROPERTY(float, Dope)
  YB_CREW_PROPERTY(float, Anger)
  YB_CREW_PROPERTY(float, Fear)
  YB_CREW_PROPERTY(float, Damage)
  YB_CREW_PROPERTY(float, Speed)
  YB_CREW_PROPERTY(float, Loyalty)
  YB_CREW_PROPERTY(float, Support)
  YB_CREW_PROPERTY(float, Crime)
  YB_CREW_PROPERTY(uint32_t, Specials)
  YB_CREW_PROPERTY(int16_t, Sector)
  YB_CREW_PROPERTY(int16_t, Destination)
  YB_CREW_PROPERTY(int16_t, FinalDestination)
  YB_CREW_PROPERTY(uint32_t, Flags)
  YB_CREW_PROPERTY(uint32_t, SystemFlags)
#undef YB_CREW_PROPERTY

  // (Health + Consciousness) x Damage.
  float GetMight() const { return (Health + Consciousness) * Damage; }
  // Sets the crew from the units of a crew assignment.
  void UpdateFrom(const YBCrewAssignment* assignment);
  // True for its own sector, or when ten times its might exceeds the
  // distance to the sector.
  bool CanReach(int32_t sector) const;
  // Sector becomes the identifier and X, Y that sector's centre. An
  // identifier that names no sector changes nothing and answers false.
  bool SetSector(int32_t sector);
  // The crew takes the proposition (owned; the old one is destroyed).
  void SetProposition(YBProposition* proposition);
  YBProposition* GetProposition() const { return Proposition; }
  // The crew lets go of its proposition without destroying it; the caller
  // owns it then.
  YBProposition* TakeProposition();
  // The crew takes the route; an empty one is none.
  void SetRoute(YBCrewRoute route) { Route = std::move(route); }
  void SetRoute(const std::vector<YBSector*>& route);
  // Drops the route and its memory.
  void ClearRoute() { Route = YBCrewRoute(); }
  // The same route; empty without one.
  YBCrewRoute CopyRoute() const { return Route; }
  std::string GetDebugText() const;
  // Draws the crew on the situation view's map picture (see YBCrew.cpp).
  void DebugDraw(class LumoGraphicNode* graphic, int32_t originX, int32_t originY, float scale) const;

  // Crews made and freed in this process, for the controller's debug line.
  static int64_t GetMadeCount() { return made_; }
  static int64_t GetFreedCount() { return freed_; }

  int32_t Player = 0;
  uint32_t ID = 0;
  int16_t Sector = -1;
  int16_t Destination = -1;
  int16_t FinalDestination = -1;
  int16_t X = 0;
  int16_t Y = 0;
  YBObjective* Objective = nullptr;
  float Health = 0.0f;
  float Consciousness = 0.0f;
  float Stamina = 0.0f;
  float Damage = 0.0f;
  float Anger = 0.0f;
  float Fear = 0.0f;
  float Intoxication = 0.0f;
  float Dope = 0.0f;
  float Speed = 0.0f;
  float Support = 0.0f;
  float Loyalty = 0.0f;
  uint32_t Specials = 0;
  uint32_t Flags = 0;
  float Crime = 0.0f;
  uint32_t SystemFlags = 0;
  // The sectors the crew passes on its way to FinalDestination, first
  // step first; empty for none. The crew's own: a copied crew starts
  // without one.
  YBCrewRoute Route;
  // The situation that made the crew; none for a crew of a crew assignment
  // that no situation took yet.
  YBSituation* Situation = nullptr;

  // The value compute(Support, Loyalty, Intoxication) gives, kept with the
  // three values it was computed from and computed again only when one of
  // them changed: the party objective weighs every crew of every situation
  // the search predicts, and most crews are shared, unchanged, between them.
  template <typename Compute>
  float PartyTerm(Compute compute) const {
    const std::array<uint32_t, 3> inputs{std::bit_cast<uint32_t>(Support), std::bit_cast<uint32_t>(Loyalty),
                                         std::bit_cast<uint32_t>(Intoxication)};
    if (!partyTermKept_ || inputs != partyTermInputs_) {
      partyTerm_ = compute(Support, Loyalty, Intoxication);
      partyTermInputs_ = inputs;
      partyTermKept_ = true;
    }
    return partyTerm_;
  }

 private:
  mutable std::array<uint32_t, 3> partyTermInputs_{};
  mutable float partyTerm_ = 0.0f;
  mutable bool partyTermKept_ = false;
  YBProposition* Proposition = nullptr;  // owned
  static inline int64_t made_ = 0;
  static inline int64_t freed_ = 0;
};
