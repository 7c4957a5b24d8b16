#include "bot/YBSituation.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <typeinfo>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSituationCommon.h"

namespace {

LumoClassOf<YBSituation> classOfYBSituation(kVersion_1_6_0_6, "YBSituation", "LumoList");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBSituation, Time, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBSituation, Ply, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBSituation, Time)
LUMO_GENERIC_FIELD(YBSituation, Ply)

YBSituation::YBSituation() {
  serial_ = ++made_;
  if (const YBMasterMind* controller = YBMasterMind::GetCurrent(); controller != nullptr) {
    sectorCount_ = controller->GetSectorCount();
  }
}

YBSituation::~YBSituation() { ++freed_; }

void YBSituation::NoteMadeCrew(YBCrew* crew) {
  if (madeCrew_ == nullptr) {
    madeCrew_ = crew;
  } else if (!IsMadeCrew(crew)) {
    moreMadeCrews_.push_back(crew);
  }
}

void YBSituation::ForgetMadeCrew(const YBCrew* crew) {
  if (crew == nullptr) {
    return;
  }
  if (crew == madeCrew_) {
    madeCrew_ = nullptr;
    if (!moreMadeCrews_.empty()) {
      madeCrew_ = moreMadeCrews_.front();
      moreMadeCrews_.erase(moreMadeCrews_.begin());
    }
  } else {
    moreMadeCrews_.erase(std::remove(moreMadeCrews_.begin(), moreMadeCrews_.end(), crew), moreMadeCrews_.end());
  }
}

bool YBSituation::IsMadeCrew(const YBCrew* crew) const {
  return crew == madeCrew_ || std::find(moreMadeCrews_.begin(), moreMadeCrews_.end(), crew) != moreMadeCrews_.end();
}

template <typename ForEach, typename Visit>
void YBSituation::VisitCrewsToFree(ForEach&& forEach, Visit&& visit) const {
  // The noted crews are those of the table that this situation made its
  // own: only its AddCrew, ReplaceCrew and RemoveCrew change its table, and
  // they keep the notes; a crew of the table whose situation is this one
  // was made so by one of them. A noted crew may since belong to another
  // situation, which then frees it.
  if (madeCrew_ == nullptr) {
    return;
  }
  if (moreMadeCrews_.empty()) {
    if (madeCrew_->Situation == this) {
      visit(madeCrew_);
    }
    return;
  }
  // Several, rarely: in the table's order.
  size_t left = 1 + moreMadeCrews_.size();
  forEach([&](YBCrew* crew) {
    if (left != 0 && IsMadeCrew(crew)) {
      --left;
      if (crew->Situation == this) {
        visit(crew);
      }
    }
  });
}

void YBSituation::OnFree() {
  // The children went first (a list clears before it frees), so nothing
  // below still refers to the crews destroyed here. The table is taken out
  // first: while its crews are destroyed the situation has none.
  const auto destroy = [](YBCrew* crew) { DestroyObject(crew); };
  const std::shared_ptr<std::vector<YBCrew*>> table = std::move(crews_.data);
  const std::array<OverlaidCrew, kOverlaidCrews> overlaid = overlaid_;
  const int32_t overlaidCount = overlaidCount_;
  overlaidCount_ = 0;
  Release(crews_, kSharedCrews);
  VisitCrewsToFree(
      [&](auto&& visitCrew) {
        if (table == nullptr) {
          return;
        }
        int32_t next = 0;
        for (size_t index = 0; index < table->size(); ++index) {
          YBCrew* crew = (*table)[index];
          if (next < overlaidCount && overlaid[static_cast<size_t>(next)].index == static_cast<int32_t>(index)) {
            crew = overlaid[static_cast<size_t>(next)].crew;
            ++next;
          }
          visitCrew(crew);
        }
      },
      destroy);
  madeCrew_ = nullptr;
  moreMadeCrews_.clear();
  Release(threat_, kSharedThreat);
  Release(crime_, kSharedCrime);
  Release(vehicles_, kSharedVehicles);
  Release(money_, kSharedMoney);
  Flags &= ~kSharedScores;
  Release(objectiveValues_, kSharedObjectiveValues);
  valueCount_ = 0;
  MovedCrew = nullptr;
  BestChild = nullptr;
  ForgetBest();
}

void YBSituation::LetGo() {
  LetGoEdges edges;
  bool any = false;
  for (YBProposition* proposition : YBProposition::GetLinked()) {
    // Freeing the tree destroys the proposition when it destroys its crew:
    // a crew noted by its situation, in this tree.
    YBCrew* crew = proposition->Holder;
    YBSituation* situation = crew != nullptr ? crew->Situation : nullptr;
    if (situation == nullptr || !situation->IsMadeCrew(crew)) {
      continue;
    }
    YBSituation* top = situation;
    while (top->parent != nullptr) {
      top = static_cast<YBSituation*>(top->parent);
    }
    if (top != this) {
      continue;
    }
    for (YBSituation* step = situation; step != nullptr && !step->letGoPath_;
         step = static_cast<YBSituation*>(step->parent)) {
      step->letGoPath_ = true;
      if (step->parent != nullptr) {
        edges.emplace_back(static_cast<YBSituation*>(step->parent), step);
      }
    }
    any = true;
  }
  if (!any) {
    return;
  }
  // Grouped by parent (the grouping alone; the addresses order nothing
  // else), each parent's children from the last made.
  std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? std::less<>()(a.first, b.first) : a.second->serial_ > b.second->serial_;
  });
  LetGoPath(edges);
}

void YBSituation::LetGoPath(const LetGoEdges& edges) {
  letGoPath_ = false;
  const auto first = std::lower_bound(edges.begin(), edges.end(), this,
                                      [](const auto& edge, const YBSituation* parent) {
                                        return std::less<>()(edge.first, parent);
                                      });
  for (auto edge = first; edge != edges.end() && edge->first == this; ++edge) {
    edge->second->LetGoPath(edges);
  }
  VisitCrewsToFree([&](auto&& visitCrew) { ForEachCrew(visitCrew); },
                   [](YBCrew* crew) {
                     if (YBProposition* proposition = crew->GetProposition(); proposition != nullptr) {
                       proposition->LetGo();
                     }
                   });
}

void YBSituation::DoAttach(LumoNode* item) {
  ForgetBest();
  LumoList::DoAttach(item);
}

void YBSituation::DoDetach(LumoNode* item) {
  ForgetBest();
  LumoList::DoDetach(item);
}

void YBSituation::DoClear() {
  ForgetBest();
  LumoList::DoClear();
}

// ---- Tree ----

YBSituation* YBSituation::MakeChild() {
  auto* child = new YBSituation;
  child->Ply = Ply;
  child->Time = Time;
  child->Key = Key;
  child->sectorCount_ = sectorCount_;
  child->Changes = 0;
  child->Flags = (Flags & kPlayerBits) | kSharedTables;
  child->crews_ = crews_;
  child->overlaid_ = overlaid_;
  child->overlaidCount_ = overlaidCount_;
  child->threat_ = threat_;
  child->crime_ = crime_;
  child->vehicles_ = vehicles_;
  child->money_ = money_;
  child->scores_ = scores_;
  child->scored_ = scored_;
  child->inlineValues_ = inlineValues_;
  child->valueCount_ = valueCount_;
  child->objectiveValues_ = objectiveValues_;
  Append(child);
  return child;
}

YBSituation* YBSituation::GetParent() const {
  if (parent == nullptr) {
    return nullptr;
  }
  // A situation hangs under a situation: that exact class is told without
  // a search of the class tree, which the back-ups up the tree would make
  // at every step.
  if (typeid(*parent) == typeid(YBSituation)) {
    return static_cast<YBSituation*>(parent);
  }
  return dynamic_cast<YBSituation*>(parent);
}

YBSituation* YBSituation::GetChild(int32_t index) const { return static_cast<YBSituation*>(At(index)); }

// ---- Crews ----

void YBSituation::SetPlayerBit(int32_t player) {
  // Only players 0-3 take part; the bits of others would stand for no one.
  if (IsPlayer(player)) {
    Flags |= PlayerBit(player);
  }
}

void YBSituation::RecomputePlayerBits() {
  Flags &= ~kPlayerBits;
  ForEachCrew([&](const YBCrew* crew) { SetPlayerBit(crew->Player); });
}

void YBSituation::AddCrew(YBCrew* crew) {
  if (crew == nullptr) {
    return;
  }
  if (crew->Situation == nullptr) {
    crew->Situation = this;
  }
  if (crew->Situation == this) {
    NoteMadeCrew(crew);
  }
  OwnCrews().push_back(crew);
  SetPlayerBit(crew->Player);
  Changes |= kChangedCrews;
}

YBCrew* YBSituation::FindCrew(uint32_t crewId) const {
  if (overlaidCount_ == 0 && ReadsExpansionTable()) {
    return expansion_->FirstOfId(crewId);
  }
  YBCrew* found = nullptr;
  ForEachCrew([&](YBCrew* crew) {
    if (found == nullptr && crew->ID == crewId) {
      found = crew;
    }
  });
  return found;
}

void YBSituation::ReplaceCrew(YBCrew* old, YBCrew* replacement) {
  const bool placed = PlaceCrew(old, replacement);
  if (old == MovedCrew) {
    MovedCrew = nullptr;
  }
  if (old != nullptr && old != replacement) {
    ForgetMadeCrew(old);
    if (old->Situation == this) {
      DestroyObject(old);
    }
  }
  if (replacement != nullptr) {
    replacement->Situation = this;
    if (placed) {
      NoteMadeCrew(replacement);
    }
    SetPlayerBit(replacement->Player);
  }
  Changes |= kChangedCrews;
}

void YBSituation::RemoveCrew(YBCrew* crew) {
  std::vector<YBCrew*>& crews = OwnCrews();
  crews.erase(std::remove(crews.begin(), crews.end(), crew), crews.end());
  ForgetMadeCrew(crew);
  RecomputePlayerBits();
  Changes |= kChangedCrews;
  if ((Flags & PlayerBit(GetPlayer())) == 0) {
    Pass();
  }
}

void YBSituation::MoveCrew(YBCrew* old, YBCrew* replacement) {
  const YBObjective* oldObjective = old != nullptr ? old->Objective : nullptr;
  MovedCrew = replacement;
  ReplaceCrew(old, replacement);
  Changes |= kChangedMove;
  ForgetObjectiveValue(oldObjective);
  ForgetObjectiveValue(replacement != nullptr ? replacement->Objective : nullptr);
}

int32_t YBSituation::IndexOfObjective(const YBObjective* objective) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (objective == nullptr || controller == nullptr || controller->GetObjectives() == nullptr) {
    return -1;
  }
  return controller->GetObjectives()->IndexOf(objective);
}

void YBSituation::ForgetObjectiveValue(const YBObjective* objective) {
  const int32_t index = IndexOfObjective(objective);
  if (index < 0) {
    return;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  OwnObjectiveValues(controller->GetObjectives()->Count)[static_cast<size_t>(index)] = kNotComputed;
}
