/*
 * Moves a line of units from a start line to a destination line in steps, keeping each step's
 * command groups in a task's started state. Start fixes the two lines and how their ends pair;
 * each Compute sets or advances the current line and PlaceUnits spreads the list's places evenly
 * along it. Each place's unit gets a cordon group at its point, or an arrest group when a
 * knocked-down foe lies there. Arrived scores how well the places are held, and SaveCordonGroups,
 * LoadCordonGroups and MakeCordonGroups carry the groups through a save as triples. MergePlaces
 * joins another cordon's places into this one.
 */
#include "bot/YBCordon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/DebugFormat.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLSectors.h"

namespace {

// The kinds of a cordon task's saved groups, and a bound on their count.
constexpr int32_t kSavedPlaceGroup = 0;
constexpr int32_t kSavedArrestGroup = 1;
constexpr int32_t kMostSavedCordonGroups = 4096;

// The cells around a place, in the order they are looked at.
constexpr int32_t kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

// The share of the way from the start line to the destination line that each Compute after the
// first adds to Progress.
constexpr float kProgressStep = 0.1f;

// start + (target - start) * fraction: the way from the start, in floating
// point from the integer difference, truncated toward zero.
int32_t Between(int32_t start, int32_t target, float fraction) {
  // Example: Between(10, 20, 0.25f) is 10 plus 2.5 truncated, 12, and Between(20, 10, 0.25f) is 20
  // minus 2.5 truncated, 18; the difference is taken in 64 bits so ends far apart do not overflow.
  const float difference = static_cast<float>(static_cast<int64_t>(target) - start);
  return static_cast<int32_t>(start + static_cast<int64_t>(difference * fraction));
}

double Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  return std::sqrt(dx * dx + dy * dy);
}

double SquaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  return dx * dx + dy * dy;
}

// record must not be null; a record without Info counts as owned by 0.
int32_t OwnerOf(const YBThing* record) { return record->Info != nullptr ? record->Info->Owner : 0; }

}  // namespace

// ---- YBCordonLine ----

YBCordonLine::YBCordonLine(const YLSectorBorder* border) { GetBorderEnds(border, X1, Y1, X2, Y2); }

// Anything but a cordon line is refused with false and leaves this line unchanged.
bool YBCordonLine::Assign(const tObject* other) {
  const auto* line = dynamic_cast<const YBCordonLine*>(other);
  if (line == nullptr) {
    return false;
  }
  X1 = line->X1;
  Y1 = line->Y1;
  X2 = line->X2;
  Y2 = line->Y2;
  return true;
}

// A null vertex leaves its end unset here.
YBCordonPathNode::YBCordonPathNode(const YLVertex* from, const YLVertex* to) {
  if (from != nullptr) {
    X1 = from->X;
    Y1 = from->Y;
  }
  if (to != nullptr) {
    X2 = to->X;
    Y2 = to->Y;
  }
}

YBCordonPlace::YBCordonPlace(YBUnit* unit, float position, uintptr_t word) : Position(position), Word(word) {
  SetUnit(unit);
}

// ---- YBCordon ----

YBCordon::~YBCordon() { DeleteAll(); }

void YBCordon::Start(YBCordonLine* startLine, YBCordonLine* destinationLine) {
  BotGuard("Unhandled exception during YBCordon::Start()\n", [&] {
    StartLine = startLine;
    DestinationLine = destinationLine;
    Progress = 0.0f;
    if (startLine == nullptr || destinationLine == nullptr) {
      Step = 0.0f;
    } else {
      const YBCordonLine& from = *startLine;
      const YBCordonLine& to = *destinationLine;
      // Step is the inverse of the longer way either end moves: ends moving 30 and 40 give 1/40 =
      // 0.025, and lines whose ends coincide give 1.
      const double longest =
          std::max(SquaredDistance(from.X1, from.Y1, to.X1, to.Y1), SquaredDistance(from.X2, from.Y2, to.X2, to.Y2));
      Step = longest > 0.0 ? static_cast<float>(1.0 / std::sqrt(longest)) : 1.0f;
      // The ends pair crosswise when that makes the shorter total way, so the line does not turn
      // over as it moves. Example: from (0,0)-(10,0) to (10,5)-(0,5), straight is 22 after
      // truncation and crossed is 10, so Crossed is set.
      const auto straight =
          static_cast<int64_t>(Distance(from.X1, from.Y1, to.X1, to.Y1) + Distance(from.X2, from.Y2, to.X2, to.Y2));
      const auto crossed =
          static_cast<int64_t>(Distance(from.X1, from.Y1, to.X2, to.Y2) + Distance(from.X2, from.Y2, to.X1, to.Y1));
      Crossed = straight > crossed;
    }
    // With the current line dropped, the next Compute places units on the start line before taking
    // any step.
    CurrentLine.reset();
  });
}

std::unique_ptr<YBCordonLine> YBCordon::LineAtProgress() const {
  // DestinationLine must be set whenever this is called. Below full progress each end moves from
  // the start line's end toward its paired destination end; at Progress 1 or more, or without a
  // start line, the result is a copy of the destination.
  if (Progress < 1.0f && StartLine != nullptr) {
    const YBCordonLine& from = *StartLine;
    const YBCordonLine& to = *DestinationLine;
    const int32_t firstX = Crossed ? to.X2 : to.X1;
    const int32_t firstY = Crossed ? to.Y2 : to.Y1;
    const int32_t secondX = Crossed ? to.X1 : to.X2;
    const int32_t secondY = Crossed ? to.Y1 : to.Y2;
    return std::make_unique<YBCordonLine>(Between(from.X1, firstX, Progress), Between(from.Y1, firstY, Progress),
                                          Between(from.X2, secondX, Progress), Between(from.Y2, secondY, Progress));
  }
  return std::make_unique<YBCordonLine>(*DestinationLine);
}

bool YBCordon::Compute(YBBot* bot, YBTask* task) {
  return BotGuard("Unhandled exception during YBCordon::Compute()\n", [&] {
    // The groups belong to the task's started state: without a task they
    // would belong to nobody.
    if (DestinationLine == nullptr || bot == nullptr || task == nullptr) {
      return false;
    }
    // The first Compute after Start, Halt or an unplaced Resume puts units on the start line (the
    // destination without one) and does not advance; each later call adds a tenth.
    if (CurrentLine == nullptr) {
      CurrentLine = std::make_unique<YBCordonLine>(StartLine != nullptr ? *StartLine : *DestinationLine);
    } else {
      Progress += kProgressStep;
      CurrentLine = LineAtProgress();
    }
    PlaceUnits(bot, task);
    return true;
  });
}

void YBCordon::Resume(float progress, bool placed) {
  Progress = progress;
  CurrentLine.reset();
  // Unplaced, the line stays empty and the next Compute begins from the start line with Progress
  // as restored.
  if (!placed || DestinationLine == nullptr) {
    return;
  }
  // Placed at the start with no step taken, the line is the start line
  // itself, as the first Compute puts it.
  CurrentLine = Progress > 0.0f ? LineAtProgress()
                                : std::make_unique<YBCordonLine>(StartLine != nullptr ? *StartLine : *DestinationLine);
}

void SaveCordonGroups(const YBTask& task, YBPlayFields& fields) {
  std::vector<std::array<int32_t, 3>> groups;
  // Only arrest groups and cordon groups are written; any other object in the state is left out.
  // Each becomes three values: its kind, then either the arrested unit's id and 0, or the place's
  // x and y.
  for (int32_t index = 0; task.State != nullptr && index < task.State->count; ++index) {
    const LumoObject* value = (*task.State)[index];
    if (const auto* arrest = dynamic_cast<const YBCommandArrestUnitGroup*>(value); arrest != nullptr) {
      groups.push_back({kSavedArrestGroup, arrest->Target != nullptr ? arrest->Target->GetID() : 0, 0});
    } else if (const auto* place = dynamic_cast<const YBCommandCordonGroup*>(value); place != nullptr) {
      groups.push_back({kSavedPlaceGroup, place->GetX(), place->GetY()});
    }
  }
  // The count comes first, as LoadCordonGroups reads it.
  fields.Put(static_cast<int32_t>(groups.size()));
  for (const std::array<int32_t, 3>& group : groups) {
    for (int32_t value : group) {
      fields.Put(value);
    }
  }
}

bool LoadCordonGroups(YBPlayFields& fields, std::vector<std::array<int32_t, 3>>& groups, const char* reader) {
  groups.clear();
  const int32_t count = fields.TakeCount(reader, {"cordon groups", 3, kMostSavedCordonGroups, 0, -1});
  // A negative count is taken as failure, with groups left empty.
  if (count < 0) {
    return false;
  }
  for (int32_t index = 0; index < count; ++index) {
    std::array<int32_t, 3> group{};
    for (int32_t& value : group) {
      value = fields.Take(0);
    }
    // One unknown kind refuses the whole list and empties it, so MakeCordonGroups never gets part
    // of one.
    if (group[0] != kSavedPlaceGroup && group[0] != kSavedArrestGroup) {
      DebugPrint("(BOT) %s refused a cordon group of kind %d\n", reader, group[0]);
      groups.clear();
      return false;
    }
    groups.push_back(group);
  }
  return true;
}

void MakeCordonGroups(YBBot* bot, YBTask& task, const std::vector<std::array<int32_t, 3>>& groups) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBThing* prison = controller != nullptr ? controller->GetPoliceBase() : nullptr;
  for (const auto& [kind, first, second] : groups) {
    // Place groups are always rebuilt; an arrest comes back only when the controller still knows
    // the unit by its saved id and has a police base.
    if (kind == kSavedPlaceGroup) {
      task.AddToState(new YBCommandCordonGroup(bot, &task, first, second));
    } else if (YBUnit* target = controller != nullptr ? controller->GetUnit(first) : nullptr;
               target != nullptr && prison != nullptr) {
      task.AddToState(new YBCommandArrestUnitGroup(bot, &task, target, prison));
    } else {
      DebugPrint("(BOT) MakeCordonGroups() left out a saved arrest of unit %d\n", first);
    }
  }
}

void YBCordon::PlaceUnits(YBBot* bot, YBTask* task) {
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBThing* prison = controller != nullptr ? controller->GetPoliceBase() : nullptr;
  // CurrentLine must be set, as Compute does before it calls this.
  const YBCordonLine& line = *CurrentLine;
  // count is the node count of the whole list, and index goes up for every node, whether a place
  // or not.
  const int32_t places = count;
  int32_t index = 0;
  for (tNode* node = first; node != nullptr; node = node->next, ++index) {
    auto* place = dynamic_cast<YBCordonPlace*>(node);
    if (place == nullptr) {
      continue;
    }
    // Positions are index / count, so the first place stands at the line's first end and none
    // reaches the second: four places on (0,0)-(100,0) stand at x 0, 25, 50 and 75.
    place->Position = static_cast<float>(index) / static_cast<float>(places);
    const int32_t x = Between(line.X1, line.X2, place->Position);
    const int32_t y = Between(line.Y1, line.Y2, place->Position);
    YBUnit* unit = place->GetUnit();
    if (unit == nullptr) {
      continue;
    }
    YBUnit* standing = controller != nullptr ? controller->GetUnitAt(x, y) : nullptr;
    // Read before AddMember, which moves the unit out of its previous group.
    YBCommandGroup* previous = unit->Group;
    YBCommandGroup* group = nullptr;
    // An arrest names its prison; without a police department the unit
    // keeps its place instead.
    if (standing != nullptr && !standing->IsGone() && OwnerOf(standing) != OwnerOf(unit) &&
        IsKnockedDown(standing) && prison != nullptr) {
      group = new YBCommandArrestUnitGroup(bot, task, standing, prison);
    } else {
      group = new YBCommandCordonGroup(bot, task, x, y);
    }
    // Each call makes a new group for every placed unit, even when its point did not change.
    task->AddToState(group);
    group->AddMember(unit, true);
    // A group the move emptied is of no more use; kept, a long way would
    // pile up groups in the started state.
    if (previous != nullptr && previous != group && previous->Task == task && previous->GetMemberCount() == 0) {
      task->RemoveFromState(previous);
    }
  }
}

void YBCordon::LogState() const {
  DebugPrint("Group %p ", static_cast<const void*>(this));
  DebugPrint("Startline %p Destline %p Currentline %p\n", static_cast<const void*>(StartLine),
             static_cast<const void*>(DestinationLine), static_cast<const void*>(CurrentLine.get()));
}

float YBCordon::Arrived() {
  return BotGuard("Unhandled exception during YBCordon::Arrived()\n", [&] {
    LogState();
    YBMasterMind* controller = YBMasterMind::GetCurrent();
    const YLKnowledgeMap* map = controller != nullptr ? controller->GetMap() : nullptr;
    // held counts the places whose unit is up. blocked adds 1 for a unit whose group is not a
    // cordon group, such as an arrest, or whose point the map shows free with no unit on it, and 2
    // for each foe that is up in the eight cells around the point.
    float held = 0.0f;
    int32_t blocked = 0;
    tNode* next = nullptr;
    for (tNode* node = first; node != nullptr; node = next) {
      // next is read first because DestroyObject below takes the place out of the list.
      next = node->next;
      auto* place = dynamic_cast<YBCordonPlace*>(node);
      if (place == nullptr) {
        continue;
      }
      YBUnit* unit = place->GetUnit();
      DebugPrint("Place %p ", static_cast<const void*>(place));
      DebugPrint("Position %f count %f", static_cast<double>(place->Position), static_cast<double>(held));
      DebugPrint("Unit=%p ", static_cast<const void*>(unit));
      if (unit != nullptr) {
        DebugPrint("Commandgroup %p ", static_cast<const void*>(unit->Group));
      }
      DebugPrint("\n");
      if (unit == nullptr || unit->IsGone()) {
        DestroyObject(place);
        continue;
      }
      // A knocked-down unit adds to neither count.
      if (IsKnockedDown(unit)) {
        continue;
      }
      held += 1.0f;
      const auto* group = dynamic_cast<const YBCommandCordonGroup*>(unit->Group);
      if (group == nullptr) {
        ++blocked;
        continue;
      }
      const int32_t x = group->GetX();
      const int32_t y = group->GetY();
      // A point the map does not show free adds nothing, and neither does any point when there is
      // no map.
      if (map == nullptr || !map->IsFree(x, y)) {
        continue;
      }
      if (map->GetUnit(x, y) == 0) {
        ++blocked;
        continue;
      }
      for (const auto& offset : kNeighbours) {
        const YBUnit* neighbour = controller->GetUnitAt(x + offset[0], y + offset[1]);
        if (neighbour != nullptr && OwnerOf(neighbour) != OwnerOf(unit) && !IsKnockedDown(neighbour)) {
          blocked += 2;
        }
      }
    }
    // Example: four units up, one of them arresting and one with a single foe beside its point,
    // give blocked 3 and 1 - 3/4 = 0.25; many foes can push it below zero, and with nobody up the
    // result is 1.
    return held > 0.0f ? 1.0f - static_cast<float>(blocked) / held : 1.0f;
  });
}

bool YBCordon::IsAtDestination() const {
  // Only the X coordinates of the two ends are compared.
  return CurrentLine != nullptr && DestinationLine != nullptr && CurrentLine->X1 == DestinationLine->X1 &&
         CurrentLine->X2 == DestinationLine->X2;
}

bool YBCordon::Halt() {
  return BotGuard("Unhandled exception during YBCordon::Halt()\n", [&] {
    // With the line dropped, the next Compute places units on the start line again; Progress is
    // kept.
    CurrentLine.reset();
    Word1 = 0;
    return true;
  });
}

void YBCordon::PrependPlaces(const YBCordon* other) { MergePlaces(other, true); }

void YBCordon::AppendPlaces(const YBCordon* other) { MergePlaces(other, false); }

void YBCordon::MergePlaces(const YBCordon* other, bool before) {
  if (other == nullptr) {
    return;
  }
  // Taken first, so a cordon merged with itself copies its places once.
  std::vector<const YBCordonPlace*> newcomers;
  for (const tNode* node = other->first; node != nullptr; node = node->next) {
    if (const auto* place = dynamic_cast<const YBCordonPlace*>(node); place != nullptr) {
      newcomers.push_back(place);
    }
  }
  std::vector<YBCordonPlace*> own;
  for (tNode* node = first; node != nullptr; node = node->next) {
    if (auto* place = dynamic_cast<YBCordonPlace*>(node); place != nullptr) {
      own.push_back(place);
    }
  }
  const auto added = static_cast<float>(newcomers.size());
  if (newcomers.empty()) {
    return;
  }
  // total counts the places after the merge. The newcomers take the front or the back share, added
  // / total, of the line at their ranks' midpoints, and the own places are squeezed into the rest.
  // Example: with two own places at 0 and 0.5 and two added, a merge before puts the copies at
  // 0.125 and 0.375 and the own places at 0.5 and 0.75; a merge after puts the copies at 0.625 and
  // 0.875 and the own places at 0 and 0.25.
  const float total = static_cast<float>(own.size()) + added;
  std::vector<std::unique_ptr<YBCordonPlace>> copies;
  copies.reserve(newcomers.size());
  for (size_t index = 0; index < newcomers.size(); ++index) {
    const float rank = static_cast<float>(index) + 0.5f;
    float position = 0.0f;
    if (before) {
      position = rank / total;
    } else {
      const float share = static_cast<float>(own.size()) / total;
      position = share + rank * (1.0f - share) / added;
    }
    // Each copy keeps the newcomer's unit and Word, and the other cordon keeps its own places.
    copies.push_back(std::make_unique<YBCordonPlace>(newcomers[index]->GetUnit(), position, newcomers[index]->Word));
  }
  if (before) {
    const float share = added / total;
    for (YBCordonPlace* place : own) {
      place->Position = (1.0f - share) * place->Position + share;
    }
  } else {
    const float share = static_cast<float>(own.size()) / total;
    for (YBCordonPlace* place : own) {
      place->Position = share * place->Position;
    }
  }
  // Copies go to the end of the list in both cases; PlaceUnits sets positions again from list
  // order.
  for (auto& copy : copies) {
    Append(copy.release());
  }
}
