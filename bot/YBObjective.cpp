/*
 * Implements the base objective: its stored fields, the editor's text view of its properties, its
 * assignment list, and the bonus given for crews already working toward it. The node ID packs
 * objective number and player, so the ID and Player properties each rewrite one 16-bit half and
 * keep the other. Each crew's step scales the running bonus sum by that crew's nearness, so the
 * sum depends on crew order. AssignmentBonus scores one objective, AssignmentBonuses scores a
 * whole list in one pass over the crews, and both finish through BonusOf.
 */
#include "bot/YBObjective.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <utility>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "base/TextUtils.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBProposition.h"
#include "bot/YBSituation.h"
#include "bot/YBSectorPropositions.h"

namespace {

// Registers the class under its parent node class, with Priority stored as a single and Assignment
// through the Load/SaveAssignment pair below.
LumoClassOf<YBObjective> classOfYBObjective(kVersion_1_6_0_6, "YBObjective", "LumoNode");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBObjective, Priority, PropertySingle, "tSingle");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBObjective, Assignment, PropertyPointer, "tPointer");

// Indexed by kind number, so the order must match each kind's GetKind value; GetKindNameOf guards
// the index.
constexpr const char* kKindNames[YBObjective::kKindCount] = {
    "Dummy", "Program", "Defend", "Enter",  "Destroy", "Control", "Hassle", "Trouble", "Party",
    "Money", "Contain", "Patrol", "Protect", "Clear",  "Backup",  "Donut",  "Avoid"};

// The integer a text starts with; 0 for none or a null text. Held within
// the 32-bit range.
int32_t ReadInteger(const char* text) {
  if (text == nullptr) {
    return 0;
  }
  // strtoll stops at the first non-digit, so "45%" reads as 45 and "abc" as 0.
  const long long value = std::strtoll(text, nullptr, 10);
  // Clamping before narrowing keeps a huge text such as "99999999999" at INT32_MAX instead of
  // wrapping it into a negative number.
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : value));
}

}  // namespace

// Generates the Load/SavePriority pair that the Priority property above refers to.
LUMO_GENERIC_FIELD(YBObjective, Priority)

void YBObjective::OnFree() { Assignment.reset(); }

bool YBObjective::LoadAssignment(LumoStream* stream, const LumoProperty*) {
  // Load replaces Assignment wholesale; the label names the caller in any message Load gives.
  return YBIdentifierList::Load(stream, Assignment, "YBObjective::LoadAssignment");
}

bool YBObjective::SaveAssignment(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Assignment.get());
}

// Names and values are pushed in pairs, so index i of one list matches index i of the other;
// SetProperty uses the same indices 0 to 3.
void YBObjective::GetProperties(YBTextList& names, YBTextList& values) {
  names.emplace_back("ID");
  values.emplace_back(std::to_string(GetObjectiveID()));
  names.emplace_back("Player");
  values.emplace_back(std::to_string(GetPlayer()));
  names.emplace_back("Priority");
  // A priority of 0.5 shows as "50"; the cast truncates rather than rounds.
  values.emplace_back(Priority < 0.0f ? "Off" : std::to_string(static_cast<int32_t>(Priority * 100.0f)));
  names.emplace_back("Assignment");
  // A single blank stands for "no list", so the text is never empty.
  values.emplace_back(Assignment != nullptr ? Assignment->ToText() : " ");
}

// Returns -1 for handled indices; 0 tells a derived kind's caller that the index is not one of
// these.
int32_t YBObjective::SetProperty(int32_t index, const char* text) {
  switch (index) {
    case 0:
      // Text "5" with player 2 gives ID 0x00050002; the player half is kept.
      SetID((static_cast<uint32_t>(ReadInteger(text)) << 16) | (ID & 0xFFFFu));
      return -1;
    case 1:
      // Masking keeps only the low 16 bits, so a player number of 65537 is stored as 1.
      SetID((ID & 0xFFFF0000u) | (static_cast<uint32_t>(ReadInteger(text)) & 0xFFFFu));
      return -1;
    case 2: {
      float value = kOff;
      // A null text is not compared and reads as 0 below, giving priority 0 rather than off.
      if (text == nullptr || CompareNoCase(text, "off") != 0) {
        // Percent to fraction: "45" gives 0.45, "150" is clamped to 1.0, and "-3" gives -0.03,
        // which is switched off.
        value = static_cast<float>(ReadInteger(text)) * 0.01f;
        if (value < 0.0f) {
          value = kOff;
        } else if (value > 1.0f) {
          value = 1.0f;
        }
      }
      SetPriority(value);
      return -1;
    }
    case 3:
      Assignment = YBIdentifierList::FromText(text);
      return -1;
    default:
      return 0;
  }
}

void YBObjective::ChangePriority(float value) {
  // Only a change from on (0 or above) to off releases the list; off to off, or any change to an
  // on value, keeps it.
  if (Priority >= 0.0f && value < 0.0f) {
    SetAssignment(nullptr);
  }
  SetPriority(value);
}

void YBObjective::SetAssignment(const YBIdentifierList* list) {
  // The old list is dropped first, so a null argument leaves the objective with none.
  Assignment.reset();
  if (list == nullptr) {
    return;
  }
  // The controller is told before the copy is kept; with no current controller the copy is still
  // stored.
  if (YBMasterMind* controller = YBMasterMind::GetCurrent(); controller != nullptr) {
    controller->AddAssigment(list, this);
  }
  Assignment = list->Clone();
}

// With no assignment, no unit counts as assigned.
bool YBObjective::IsAssigned(int32_t unitId) const { return Assignment != nullptr && Assignment->Contains(unitId); }

std::string YBObjective::Describe() {
  std::string text = GetKindNameOf(GetKind());
  YBTextList names;
  YBTextList values;
  GetProperties(names, values);
  // Only the values are joined, so "Defend 3 1 50  " style text lists ID, player, priority and
  // assignment in property order.
  for (const std::string& value : values) {
    text += ' ';
    text += value;
  }
  return text;
}

const char* YBObjective::GetKindNameOf(int32_t kind) {
  return kind >= 0 && kind < kKindCount ? kKindNames[kind] : "";
}

LumoList* YBObjective::CreatePropositions(YBSituation*) {
  auto* list = new LumoList;
  // Only the base kind proposes the wait; derived kinds call this and get an empty list to fill.
  if (GetKind() == 0) {
    auto* wait = new YBPropositionWait;
    list->Append(wait);
    // The priority is set after the append, and the list is returned to the caller.
    wait->SetPriority(0.01f);
  }
  return list;
}

// Derived kinds add their own scores on top of this 0.
float YBObjective::Evaluate(YBSituation*) { return 0.0f; }

float YBObjective::AssignmentBonus(YBSituation* situation) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  float accumulator = 0.0f;
  // A null situation skips the loop, so the sum stays 0 and the bonus is 0.1.
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    const YBProposition* proposition = crew->GetProposition();
    // Crews of other objectives, crews without a proposition, and crews only waiting add nothing;
    // CountsForBonus applies the same test.
    if (crew->Objective != this || proposition == nullptr || proposition->GetKind() == YBPropositionWait::kKind) {
      continue;
    }
    accumulator = AddToBonus(controller, *crew, *proposition, accumulator);
  }
  // With crews of nearness 0.5 then 1 and terms 2 then 3, the sum is 0.5*(0+2)=1, then 1*(1+3)=4;
  // in the reverse order it would be 2.5.
  return BonusOf(accumulator);
}

void YBObjective::AssignmentBonuses(const YBSituation* situation,
                                    const std::vector<YBObjective*>& listed,
                                    std::vector<float>& bonuses) {
  // The listed objectives by address, to find a crew's among them; the
  // order by address serves only that look-up. A crew's objective is only
  // compared, never read: it need not be one that still exists.
  thread_local std::vector<std::pair<const YBObjective*, size_t>> byAddress;
  // Both buffers are cleared or reassigned at the start of each call, so no data carries over
  // between calls.
  byAddress.clear();
  for (size_t index = 0; index < listed.size(); ++index) {
    byAddress.emplace_back(listed[index], index);
  }
  // std::less gives a total order on unrelated pointers, which the raw < operator does not.
  std::sort(byAddress.begin(), byAddress.end(), [](const auto& first, const auto& second) {
    return std::less<const YBObjective*>()(first.first, second.first);
  });
  // Each objective's sum runs over its own crews in their order, as its
  // own look would.
  thread_local std::vector<float> accumulators;
  accumulators.assign(listed.size(), 0.0f);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const auto addCrew = [&](const YBCrew* crew) {
    const YBObjective* objective = crew->Objective;
    if (objective == nullptr) {
      return;
    }
    // The binary search needs the same ordering as the sort above.
    const auto found = std::lower_bound(
        byAddress.begin(), byAddress.end(), objective,
        [](const std::pair<const YBObjective*, size_t>& entry, const YBObjective* wanted) {
          return std::less<const YBObjective*>()(entry.first, wanted);
        });
    const YBProposition* proposition = crew->GetProposition();
    // Crews whose objective is not in the list, and waiting or proposition-less crews, are
    // skipped, as in AssignmentBonus.
    if (found == byAddress.end() || found->first != objective || proposition == nullptr ||
        proposition->GetKind() == YBPropositionWait::kKind) {
      return;
    }
    // An objective listed twice gets the sum at each place.
    for (auto same = found; same != byAddress.end() && same->first == objective; ++same) {
      accumulators[same->second] =
          AddToBonus(controller, *crew, *proposition, accumulators[same->second]);
    }
  };
  if (situation != nullptr) {
    situation->ForEachCrew(addCrew);
  }
  // Resizing rather than appending lets the caller reuse one output vector across calls.
  bonuses.resize(listed.size());
  for (size_t index = 0; index < listed.size(); ++index) {
    bonuses[index] = BonusOf(accumulators[index]);
  }
}

float YBObjective::BonusNearness(const YBMasterMind* controller, const YBCrew& crew) {
  // Without a controller every crew counts as fully near, so the sum is just the running total of
  // might times priority.
  return controller != nullptr ? controller->GetSectorCloseness(crew.Sector, crew.FinalDestination) : 1.0f;
}

float YBObjective::AddToBonus(const YBMasterMind* controller, const YBCrew& crew,
                              const YBProposition& proposition, float accumulator) {
  // The term is the crew's might times the priority of its current proposition.
  return AddToBonus(BonusNearness(controller, crew), crew.GetMight() * proposition.Priority, accumulator);
}

bool YBObjective::CountsForBonus(const YBCrew& crew) {
  const YBProposition* proposition = crew.GetProposition();
  return proposition != nullptr && proposition->GetKind() != YBPropositionWait::kKind;
}

float YBObjective::BonusOf(float accumulator) {
  // This is 0.1 + 0.2*atan(x)/pi: a sum of 0 gives 0.1, a sum of 1 gives 0.15, and very large sums
  // approach 0.2.
  return static_cast<float>(0.1 - (std::atan(static_cast<double>(accumulator)) / std::numbers::pi) * -0.2);
}

bool YBObjective::TakesPart() {
  const int32_t player = GetPlayer();
  // Player numbers from 0 up to kPlayers-1 take part; any other value from the low ID half is
  // refused.
  if (player >= 0 && player < YBMasterMind::kPlayers) {
    return true;
  }
  // The flag is per objective, so each refused objective is logged once however often it is asked.
  if (!loggedPlayer_) {
    loggedPlayer_ = true;
    DebugPrint("(BOT) Objective %d of player %d takes no part in the search\n", GetObjectiveID(), player);
  }
  return false;
}
