#pragma once

#include <cstdint>
#include <string>

struct COrderPackage;
class YGThing;

// The player hears of the orders his lads refuse. While the logic takes an
// order package, the refusals of the local player's units are counted; once
// it has taken it, one warning goes to the message lines, with the warning
// sound, however many of the units refused. A refusal outside an order (a
// lad turning down a step of his own choosing) is nothing the player asked
// for and says nothing; another player's units are his own business.
class OrderRefusals {
 public:
  // The interface sound of a refusal.
  static constexpr const char* kSoundName = "Refused";

  // Watches the logic take the package; the watch ends with the object.
  explicit OrderRefusals(const COrderPackage& package);
  ~OrderRefusals();
  OrderRefusals(const OrderRefusals&) = delete;
  OrderRefusals& operator=(const OrderRefusals&) = delete;

  // A unit of the local player refused a step of this action: counted when
  // an order is being taken, nothing otherwise.
  static void Note(int32_t action);
  // Whether the logic is taking an order package now: a unit's answer (the
  // step it accepts) then answers an order rather than its own choice.
  static bool Taking();
  // When a unit refused the order: the warning line and its sound.
  void Tell();

  // The warning for an order refused by so many of the player's units; the
  // order's target (null for none) says why where it can.
  static std::string Warning(int32_t action, int32_t units, const YGThing* target);

 private:
  OrderRefusals* Outer = nullptr;
  int32_t Target = 0;  // the thing the package names, 0 none
  int32_t Action = 0;  // the first step refused
  int32_t Units = 0;
};
