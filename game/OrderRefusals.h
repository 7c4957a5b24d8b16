#pragma once

#include <cstdint>
#include <string>

struct COrderPackage;
class YGThing;

// The player hears of the orders his lads refuse: the steps he gave at the
// controls that they give up, when the order is taken or later, when a
// queued order comes to start. While the logic takes an order package, the
// refusals of the local player's units are counted; once it has taken it,
// one warning goes to the message lines, with the warning sound, however
// many of the units refused. Outside a package the first answer of a lad
// to an order stands for the order: refused, it is told at once; taken
// up, the lads who give it up after (the shop their mates wrecked) say
// nothing. Either way an order is told once, until the player gives it
// anew. A lad turning down a step of his own choosing is nothing the
// player asked for and says nothing; another player's units are his own
// business.
class OrderRefusals {
 public:
  // The interface sound of a refusal.
  static constexpr const char* kSoundName = "Refused";

  // Watches the logic take the package; the watch ends with the object. A
  // package of the local player's makes its order's refusal heard again.
  explicit OrderRefusals(const COrderPackage& package);
  ~OrderRefusals();
  OrderRefusals(const OrderRefusals&) = delete;
  OrderRefusals& operator=(const OrderRefusals&) = delete;

  // A unit of the local player refused a step of this action on this
  // target (the step's first parameter) that was given at the controls.
  static void Heard(int32_t action, int32_t target);
  // A unit of the local player took such a step up.
  static void TakenUp(int32_t action, int32_t target);
  // A unit of the local player gave such a step up, taken up before, as it
  // can no longer be carried out: told once for the order, whoever took it
  // up.
  static void GivenUp(int32_t action, int32_t target);
  // Whether the logic is taking an order package now: a unit's answer (the
  // step it accepts) then answers an order rather than its own choice.
  static bool Taking();
  // When a unit refused the order: the warning line and its sound.
  void Tell();
  // A new game: no order has been answered yet.
  static void Forget();
  // A warning line of the controls (a button that cannot do what it is
  // pressed for says why) and the refusal's sound, now; the same line shown
  // already stands anew rather than twice.
  static void Tell(const std::string& line);

  // The warning for an order refused by so many of the player's units; the
  // order's target (null for none) says why where it can.
  static std::string Warning(int32_t action, int32_t units, const YGThing* target);

 private:
  // The warning line and the sound, now.
  static void Say(int32_t action, int32_t units, int32_t target);

  OrderRefusals* Outer = nullptr;
  int32_t Action = 0;  // the first step refused
  int32_t Target = 0;  // its first parameter
  int32_t Units = 0;
};
