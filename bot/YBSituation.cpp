#include "bot/YBSituation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <typeinfo>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"

namespace {

LumoClassOf<YBSituation> classOfYBSituation(kVersion_1_6_0_6, "YBSituation", "LumoList");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBSituation, Time, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBSituation, Ply, PropertyInteger, "tInteger");

// The bit of a player in the situation's Flags: bit 31 - player.
uint32_t PlayerBit(int32_t player) { return 1u << (31 - player); }

// The key of a proposition, computed once and kept in it.
uint32_t KeyOf(YBProposition* proposition) {
  if (proposition->Key == 0) {
    proposition->Key = proposition->GetKey();
  }
  return proposition->Key;
}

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

// What an expansion keeps for the children it scores (see the header).
struct YBSituation::ExpansionTerms {
  // The sums so far are kept before every this many bonus steps.
  static constexpr size_t kBonusStride = 16;

  // The table the children read, and the objectives they are scored by,
  // each cast once.
  const std::vector<YBCrew*>* table = nullptr;
  const LumoList* objectives = nullptr;
  std::vector<YBObjective*> listed;
  // The term of the crews' sum, each crew's, and the sums of the first
  // 0..n terms in order. Made at the first ask.
  float (*sumTerm)(const YBCrew&) = nullptr;
  std::vector<float> terms;
  std::vector<float> sums;
  // The bonus steps, in the crews' order: a crew that counts towards a
  // listed objective makes a step at each place the objective is listed.
  // Made at the first ask.
  struct BonusStep {
    int32_t index;  // in the table
    int32_t slot;   // in the listed objectives
    float nearness;
    float term;
  };
  bool bonusesMade = false;
  std::vector<std::pair<const YBObjective*, int32_t>> byAddress;
  // The table's places by crew, and by crew identifier, each in the
  // table's order: a look-up of a crew's places, or of the first crew of an
  // identifier, need not walk the table. Made at the first ask.
  bool placesMade = false;
  std::vector<std::pair<const YBCrew*, int32_t>> byCrew;
  std::vector<std::pair<uint32_t, int32_t>> byId;
  // The threat of the table's crews, as RecomputeThreat adds it, and what
  // each crew added to each place of the threat table, by place and then
  // in the table's order: a child's threat differs only in the places its
  // overlaid crews (and those they stand for) add to, and those are added
  // again in the same order. Made at the first ask, for a sector count.
  struct ThreatPart {
    int32_t index;  // in the table
    float amount;
  };
  int32_t threatSectors = -1;
  std::vector<float> threat;
  std::vector<int32_t> partsStart;
  std::vector<ThreatPart> parts;
  std::vector<BonusStep> steps;
  // Every listed objective's sum before steps 0, kBonusStride, 2 x
  // kBonusStride ... up to the last step, and after it when that is one.
  std::vector<float> stridePoints;
  std::vector<float> accumulators;

  void Begin(const std::vector<YBCrew*>* crews, const LumoList* list) {
    table = crews;
    objectives = list;
    listed.clear();
    for (LumoNode* node = list->first; node != nullptr; node = node->next) {
      listed.push_back(dynamic_cast<YBObjective*>(node));
    }
    sumTerm = nullptr;
    bonusesMade = false;
    placesMade = false;
    threatSectors = -1;
  }

  void MakeThreat(int32_t sectorCount) {
    threatSectors = sectorCount;
    const size_t places = static_cast<size_t>(sectorCount) * kPlayers;
    threat.assign(places, 0.0f);
    partsStart.assign(places + 1, 0);
    parts.clear();
    for (int32_t pass = 0; pass < 2; ++pass) {
      std::vector<int32_t> filled;
      if (pass == 1) {
        for (size_t place = 0; place < places; ++place) {
          partsStart[place + 1] += partsStart[place];
        }
        parts.resize(static_cast<size_t>(partsStart[places]));
        filled.assign(partsStart.begin(), partsStart.end() - 1);
      }
      for (size_t index = 0; index < table->size(); ++index) {
        VisitThreatParts(*(*table)[index], sectorCount, [&](size_t place, float amount) {
          if (pass == 0) {
            ++partsStart[place + 1];
          } else {
            parts[static_cast<size_t>(filled[place]++)] = {static_cast<int32_t>(index), amount};
            threat[place] += amount;
          }
        });
      }
    }
  }

  // Visits the places of the threat table a crew adds to, in the order
  // RecomputeThreat adds them, with the amounts.
  template <typename Visit>
  static void VisitThreatParts(const YBCrew& crew, int32_t sectorCount, Visit&& visit) {
    const float might = crew.GetMight();
    const auto at = [&](int32_t sector, float amount) {
      if (IsPlayer(crew.Player) && sector >= 0 && sector < sectorCount) {
        visit(static_cast<size_t>(sector * kPlayers + crew.Player), amount);
      }
    };
    if (crew.Sector > 0) {
      at(crew.Sector, 0.7f * might);
    }
    if (crew.Destination > 0) {
      at(crew.Destination, 0.3f * might);
    }
  }

  void MakePlaces() {
    placesMade = true;
    byCrew.clear();
    byId.clear();
    for (size_t index = 0; index < table->size(); ++index) {
      const YBCrew* crew = (*table)[index];
      byCrew.emplace_back(crew, static_cast<int32_t>(index));
      byId.emplace_back(crew->ID, static_cast<int32_t>(index));
    }
    // The order by address serves only the look-up.
    std::sort(byCrew.begin(), byCrew.end(), [](const auto& first, const auto& second) {
      return first.first != second.first ? std::less<const YBCrew*>()(first.first, second.first)
                                         : first.second < second.second;
    });
    std::sort(byId.begin(), byId.end());
  }

  // Visits the indexes where the crew stands in the table, rising.
  template <typename Visit>
  void VisitPlacesOf(const YBCrew* crew, Visit&& visit) {
    if (!placesMade) {
      MakePlaces();
    }
    auto place = std::lower_bound(byCrew.begin(), byCrew.end(), crew, [](const auto& entry, const YBCrew* wanted) {
      return std::less<const YBCrew*>()(entry.first, wanted);
    });
    for (; place != byCrew.end() && place->first == crew; ++place) {
      visit(place->second);
    }
  }

  // The first crew of the table with the identifier; null when none.
  YBCrew* FirstOfId(uint32_t crewId) {
    if (!placesMade) {
      MakePlaces();
    }
    const auto found = std::lower_bound(byId.begin(), byId.end(), std::pair<uint32_t, int32_t>{crewId, INT32_MIN});
    return found != byId.end() && found->first == crewId ? (*table)[static_cast<size_t>(found->second)] : nullptr;
  }

  void MakeSums(float (*term)(const YBCrew&)) {
    sumTerm = term;
    terms.clear();
    sums.clear();
    float sum = 0.0f;
    sums.push_back(sum);
    for (const YBCrew* crew : *table) {
      const float value = term(*crew);
      terms.push_back(value);
      sum += value;
      sums.push_back(sum);
    }
  }

  // Calls visit(slot) for each place the crew's objective is listed, when
  // the crew counts towards it.
  template <typename Visit>
  void ForEachSlot(const YBCrew& crew, Visit&& visit) const {
    const YBObjective* objective = crew.Objective;
    if (objective == nullptr) {
      return;
    }
    const auto found = std::lower_bound(byAddress.begin(), byAddress.end(), objective,
                                        [](const std::pair<const YBObjective*, int32_t>& entry,
                                           const YBObjective* wanted) {
                                          return std::less<const YBObjective*>()(entry.first, wanted);
                                        });
    if (found == byAddress.end() || found->first != objective || !YBObjective::CountsForBonus(crew)) {
      return;
    }
    for (auto same = found; same != byAddress.end() && same->first == objective; ++same) {
      visit(same->second);
    }
  }

  void MakeBonusSteps() {
    bonusesMade = true;
    byAddress.clear();
    for (size_t index = 0; index < listed.size(); ++index) {
      byAddress.emplace_back(listed[index], static_cast<int32_t>(index));
    }
    // The order by address serves only the look-up of a crew's objective.
    std::sort(byAddress.begin(), byAddress.end(), [](const auto& first, const auto& second) {
      return std::less<const YBObjective*>()(first.first, second.first);
    });
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    steps.clear();
    for (size_t index = 0; index < table->size(); ++index) {
      const YBCrew& crew = *(*table)[index];
      ForEachSlot(crew, [&](int32_t slot) {
        steps.push_back({static_cast<int32_t>(index), slot, YBObjective::BonusNearness(controller, crew),
                         crew.GetMight() * crew.GetProposition()->Priority});
      });
    }
    stridePoints.clear();
    accumulators.assign(listed.size(), 0.0f);
    for (size_t step = 0; step <= steps.size(); ++step) {
      if (step % kBonusStride == 0) {
        stridePoints.insert(stridePoints.end(), accumulators.begin(), accumulators.end());
      }
      if (step < steps.size()) {
        Take(steps[step]);
      }
    }
  }

  void Take(const BonusStep& step) {
    float& accumulator = accumulators[static_cast<size_t>(step.slot)];
    accumulator = YBObjective::AddToBonus(step.nearness, step.term, accumulator);
  }
};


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

// ---- Tables ----

// A table with the bytes it counts as made, freed as one block with its
// share count: one allocation fewer for each table a prediction copies.
template <typename T>
struct YBSituation::CountedTable {
  explicit CountedTable(std::vector<T>&& made)
      : values(std::move(made)), bytes(static_cast<int64_t>(values.capacity() * sizeof(T))) {
    tableBytesMade_ += bytes;
  }
  ~CountedTable() { tableBytesFreed_ += bytes; }
  CountedTable(const CountedTable&) = delete;
  CountedTable& operator=(const CountedTable&) = delete;

  std::vector<T> values;
  int64_t bytes;
};

template <typename T>
std::shared_ptr<std::vector<T>> YBSituation::MakeTable(std::vector<T>&& values) {
  auto counted = std::make_shared<CountedTable<T>>(std::move(values));
  return std::shared_ptr<std::vector<T>>(counted, &counted->values);
}

template <typename T>
std::vector<T>& YBSituation::Own(Table<T>& table, uint32_t flag, size_t size) {
  if (table.data == nullptr || SharesTable(flag)) {
    table.data = MakeTable(table.data != nullptr ? std::vector<T>(*table.data) : std::vector<T>(size, T{}));
    Flags &= ~flag;
  }
  if (table.data->size() < size) {
    // A table is never resized once made, so the bytes counted stay true;
    // a larger request only happens for the objective values of a list
    // that grew, which get a table of their own.
    std::vector<T> grown(*table.data);
    grown.resize(size, T{});
    table.data = MakeTable(std::move(grown));
  }
  return *table.data;
}

template <typename T>
void YBSituation::Release(Table<T>& table, uint32_t flag) {
  table.data.reset();
  Flags &= ~flag;
}

const std::vector<YBCrew*>& YBSituation::NoCrews() {
  static const std::vector<YBCrew*> none;
  return none;
}

std::vector<YBCrew*>& YBSituation::OwnCrews() {
  // Copying the shared table puts the overlaid crews in their places.
  std::vector<YBCrew*>& crews = Own(crews_, kSharedCrews, 0);
  for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
    const OverlaidCrew& overlaid = overlaid_[static_cast<size_t>(entry)];
    crews[static_cast<size_t>(overlaid.index)] = overlaid.crew;
  }
  overlaidCount_ = 0;
  return crews;
}

std::vector<YBCrew*> YBSituation::CopyCrews() const {
  std::vector<YBCrew*> crews;
  crews.reserve(TableCrews().size());
  ForEachCrew([&](YBCrew* crew) { crews.push_back(crew); });
  return crews;
}

bool YBSituation::PlaceCrew(const YBCrew* old, YBCrew* replacement) {
  if (crews_.data != nullptr && SharesTable(kSharedCrews)) {
    // Within the overlaid crews when the places fit.
    std::array<OverlaidCrew, kOverlaidCrews> placed = overlaid_;
    int32_t count = overlaidCount_;
    bool fits = true;
    bool any = false;
    // A place of the old crew, by rising index.
    const auto placeAt = [&](int32_t index, bool isOverlaid) {
      any = true;
      if (isOverlaid) {
        for (int32_t entry = 0; entry < count; ++entry) {
          if (placed[static_cast<size_t>(entry)].index == index) {
            placed[static_cast<size_t>(entry)].crew = replacement;
          }
        }
      } else if (count < kOverlaidCrews) {
        int32_t at = count;
        while (at > 0 && placed[static_cast<size_t>(at - 1)].index > index) {
          placed[static_cast<size_t>(at)] = placed[static_cast<size_t>(at - 1)];
          --at;
        }
        placed[static_cast<size_t>(at)] = {index, replacement};
        ++count;
      } else {
        fits = false;
      }
    };
    const auto isOverlaidAt = [&](int32_t index) {
      for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
        if (overlaid_[static_cast<size_t>(entry)].index == index) {
          return true;
        }
      }
      return false;
    };
    if (ReadsExpansionTable()) {
      // The expansion knows the old crew's places in the table: those not
      // overlaid, with the overlaid ones that hold it, by rising index.
      // More places in the table than overlaid crews fit go to a table.
      std::array<int32_t, kOverlaidCrews + 1> inTable{};
      int32_t inTableCount = 0;
      expansion_->VisitPlacesOf(old, [&](int32_t index) {
        if (inTableCount <= kOverlaidCrews && !isOverlaidAt(index)) {
          inTable[static_cast<size_t>(inTableCount++)] = index;
        }
      });
      fits = inTableCount <= kOverlaidCrews;
      int32_t fromTable = 0;
      int32_t fromOverlaid = 0;
      while (fits) {
        while (fromOverlaid < overlaidCount_ && overlaid_[static_cast<size_t>(fromOverlaid)].crew != old) {
          ++fromOverlaid;
        }
        const int32_t overlaidIndex =
            fromOverlaid < overlaidCount_ ? overlaid_[static_cast<size_t>(fromOverlaid)].index : INT32_MAX;
        const int32_t tableIndex = fromTable < inTableCount ? inTable[static_cast<size_t>(fromTable)] : INT32_MAX;
        if (overlaidIndex == INT32_MAX && tableIndex == INT32_MAX) {
          break;
        }
        if (overlaidIndex < tableIndex) {
          placeAt(overlaidIndex, true);
          ++fromOverlaid;
        } else {
          placeAt(tableIndex, false);
          ++fromTable;
        }
      }
    } else {
      const std::vector<YBCrew*>& table = *crews_.data;
      int32_t next = 0;
      for (size_t index = 0; index < table.size() && fits; ++index) {
        const bool isOverlaid =
            next < overlaidCount_ && overlaid_[static_cast<size_t>(next)].index == static_cast<int32_t>(index);
        const YBCrew* crew = isOverlaid ? overlaid_[static_cast<size_t>(next)].crew : table[index];
        if (crew == old) {
          placeAt(static_cast<int32_t>(index), isOverlaid);
        }
        if (isOverlaid) {
          ++next;
        }
      }
    }
    if (fits) {
      overlaid_ = placed;
      overlaidCount_ = count;
      return any;
    }
  }
  bool any = false;
  for (YBCrew*& entry : OwnCrews()) {
    if (entry == old) {
      entry = replacement;
      any = true;
    }
  }
  return any;
}
std::vector<float>& YBSituation::OwnThreat() {
  return Own(threat_, kSharedThreat, static_cast<size_t>(sectorCount_) * kPlayers);
}
std::vector<float>& YBSituation::OwnCrime() { return Own(crime_, kSharedCrime, static_cast<size_t>(sectorCount_)); }
std::vector<uint8_t>& YBSituation::OwnVehicles() {
  return Own(vehicles_, kSharedVehicles, static_cast<size_t>(sectorCount_));
}
std::vector<int32_t>& YBSituation::OwnMoney() { return Own(money_, kSharedMoney, kPlayers); }
std::array<float, YBSituation::kPlayers>& YBSituation::OwnScores() {
  // Copied from the parent when the child was made.
  Flags &= ~kSharedScores;
  scored_ = true;
  return scores_;
}

float* YBSituation::OwnObjectiveValues(int32_t count) {
  const int32_t before = valueCount_;
  const int32_t wanted = std::max(count, before);
  if (wanted <= kInlineObjectiveValues) {
    // Copied from the parent when the child was made.
    Flags &= ~kSharedObjectiveValues;
    for (int32_t index = before; index < wanted; ++index) {
      inlineValues_[static_cast<size_t>(index)] = kNotComputed;
    }
    valueCount_ = wanted;
    return inlineValues_.data();
  }
  if (before <= kInlineObjectiveValues) {
    // The list outgrew the situation: the values move to a table.
    std::vector<float> values(static_cast<size_t>(wanted), kNotComputed);
    std::copy(inlineValues_.begin(), inlineValues_.begin() + before, values.begin());
    objectiveValues_.data = MakeTable(std::move(values));
    Flags &= ~kSharedObjectiveValues;
    valueCount_ = wanted;
    return objectiveValues_.data->data();
  }
  std::vector<float>& values = Own(objectiveValues_, kSharedObjectiveValues, static_cast<size_t>(wanted));
  // New entries were never computed.
  for (size_t index = static_cast<size_t>(before); index < values.size(); ++index) {
    values[index] = kNotComputed;
  }
  valueCount_ = wanted;
  return values.data();
}

const YBSituation* YBSituation::InlineOwner(uint32_t flag) const {
  const YBSituation* situation = this;
  while (situation->SharesTable(flag) && situation->GetParent() != nullptr) {
    situation = situation->GetParent();
  }
  return situation;
}

const void* YBSituation::TableData(uint32_t flag) const {
  switch (flag) {
    case kSharedObjectiveValues:
      if (valueCount_ == 0) {
        return nullptr;
      }
      return valueCount_ > kInlineObjectiveValues
                 ? static_cast<const void*>(objectiveValues_.data.get())
                 : static_cast<const void*>(InlineOwner(flag)->inlineValues_.data());
    case kSharedCrime: return crime_.data.get();
    case kSharedVehicles: return vehicles_.data.get();
    case kSharedMoney: return money_.data.get();
    case kSharedScores: return scored_ ? InlineOwner(flag)->scores_.data() : nullptr;
    case kSharedCrews: return crews_.data.get();
    case kSharedThreat: return threat_.data.get();
    default: return nullptr;
  }
}

void YBSituation::SetMoney(const int32_t money[kPlayers]) {
  std::vector<int32_t>& table = OwnMoney();
  std::copy(money, money + kPlayers, table.begin());
  Changes |= kChangedMoney;
}

void YBSituation::SetPlayerMoney(int32_t player, int32_t value) {
  if (IsPlayer(player)) {
    OwnMoney()[static_cast<size_t>(player)] = value;
    Changes |= kChangedMoney;
  }
}

int32_t YBSituation::GetMoney(int32_t player) const {
  return IsPlayer(player) && money_.data != nullptr ? (*money_.data)[static_cast<size_t>(player)] : 0;
}

void YBSituation::RecomputeThreat() {
  BotGuard("Unhandled exception during YBSituation::RecomputeThreat()\n", [&] {
    if (ThreatFromExpansion()) {
      Changes |= kChangedThreat;
      return;
    }
    // A shared table is not copied only to be cleared: the situation makes
    // its own of zeros.
    const bool made = threat_.data == nullptr || SharesTable(kSharedThreat);
    if (made) {
      threat_.data = MakeTable(std::vector<float>(static_cast<size_t>(sectorCount_) * kPlayers, 0.0f));
      Flags &= ~kSharedThreat;
    }
    std::vector<float>& threat = OwnThreat();
    if (!made) {
      std::fill(threat.begin(), threat.end(), 0.0f);
    }
    // As AddThreat adds, into the table at hand.
    const auto add = [&](int32_t sector, int32_t player, float amount) {
      if (IsPlayer(player) && sector >= 0 && sector < sectorCount_) {
        threat[static_cast<size_t>(sector * kPlayers + player)] += amount;
      }
    };
    ForEachCrew([&](const YBCrew* crew) {
      const float might = crew->GetMight();
      if (crew->Sector > 0) {
        add(crew->Sector, crew->Player, 0.7f * might);
      }
      if (crew->Destination > 0) {
        add(crew->Destination, crew->Player, 0.3f * might);
      }
    });
    Changes |= kChangedThreat;
  });
}

void YBSituation::AddThreat(int32_t sector, int32_t player, float amount) {
  // Crews of players outside 0-3 and sectors from level lists past the
  // sector count would write outside the table: they are dropped.
  if (!IsPlayer(player) || sector < 0 || sector >= sectorCount_) {
    return;
  }
  OwnThreat()[static_cast<size_t>(sector * kPlayers + player)] += amount;
}

float YBSituation::GetThreat(int32_t sector, int32_t player) const {
  if (!IsPlayer(player) || sector < 0 || sector >= sectorCount_ || threat_.data == nullptr) {
    return 0.0f;
  }
  return (*threat_.data)[static_cast<size_t>(sector * kPlayers + player)];
}

float YBSituation::GetOthersThreat(int32_t sector, int32_t player) const {
  float sum = 0.0f;
  for (int32_t other = 0; other < kPlayers; ++other) {
    if (other != player) {
      sum += GetThreat(sector, other);
    }
  }
  return sum;
}

void YBSituation::CountVehicles() {
  std::vector<uint8_t>& vehicles = OwnVehicles();
  std::fill(vehicles.begin(), vehicles.end(), uint8_t{0});
  if (const YBMasterMind* controller = YBMasterMind::GetCurrent(); controller != nullptr) {
    for (int32_t index = 0; index < controller->GetSectorCount() && index < sectorCount_; ++index) {
      if (const YBSector* sector = controller->GetSector(index); sector != nullptr) {
        vehicles[static_cast<size_t>(index)] =
            static_cast<uint8_t>(std::min<size_t>(sector->Vehicles.size(), UINT8_MAX));
      }
    }
  }
  Changes |= kChangedVehicles;
}

void YBSituation::CopyCrime() {
  std::vector<float>& crime = OwnCrime();
  std::fill(crime.begin(), crime.end(), 0.0f);
  if (const YBMasterMind* controller = YBMasterMind::GetCurrent(); controller != nullptr) {
    for (int32_t index = 0; index < controller->GetSectorCount() && index < sectorCount_; ++index) {
      if (const YBSector* sector = controller->GetSector(index); sector != nullptr) {
        crime[static_cast<size_t>(index)] = sector->Crime;
      }
    }
  }
  Changes |= kChangedCrime;
}

int32_t YBSituation::GetVehicleCount(int32_t sector) const {
  if (sector < 0 || sector >= sectorCount_ || vehicles_.data == nullptr) {
    return 0;
  }
  return (*vehicles_.data)[static_cast<size_t>(sector)];
}

float YBSituation::GetCrime(int32_t sector) const {
  if (sector < 0 || sector >= sectorCount_ || crime_.data == nullptr) {
    return 0.0f;
  }
  return (*crime_.data)[static_cast<size_t>(sector)];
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

// ---- Expansion terms ----

// Sets up the expansion's terms for the situation's children while it
// lives, unless another expansion runs on this thread.
class YBSituation::Expansion {
 public:
  Expansion(const YBSituation& expanding, const LumoList* objectives) {
    if (expansion_ != nullptr || expanding.crews_.data == nullptr || objectives == nullptr) {
      return;
    }
    thread_local ExpansionTerms terms;
    terms.Begin(expanding.crews_.data.get(), objectives);
    expansion_ = &terms;
    active_ = true;
  }
  ~Expansion() {
    if (active_) {
      expansion_ = nullptr;
    }
  }
  Expansion(const Expansion&) = delete;
  Expansion& operator=(const Expansion&) = delete;

 private:
  bool active_ = false;
};

bool YBSituation::ReadsExpansionTable() const {
  return expansion_ != nullptr && crews_.data != nullptr && crews_.data.get() == expansion_->table;
}

bool YBSituation::ThreatFromExpansion() {
  if (!ReadsExpansionTable()) {
    return false;
  }
  ExpansionTerms& terms = *expansion_;
  if (terms.threatSectors != sectorCount_) {
    terms.MakeThreat(sectorCount_);
  }
  if (threat_.data == nullptr || SharesTable(kSharedThreat)) {
    threat_.data = MakeTable(std::vector<float>(terms.threat));
    Flags &= ~kSharedThreat;
  } else {
    std::vector<float>& own = OwnThreat();
    std::copy(terms.threat.begin(), terms.threat.end(), own.begin());
  }
  std::vector<float>& threat = *threat_.data;
  // The places the overlaid crews and those they stand for add to.
  std::array<size_t, 4 * kOverlaidCrews> touched{};
  size_t touchedCount = 0;
  const auto touch = [&](size_t place, float) {
    if (std::find(touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(touchedCount), place) ==
        touched.begin() + static_cast<std::ptrdiff_t>(touchedCount)) {
      touched[touchedCount++] = place;
    }
  };
  for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
    const OverlaidCrew& overlaid = overlaid_[static_cast<size_t>(entry)];
    ExpansionTerms::VisitThreatParts(*(*terms.table)[static_cast<size_t>(overlaid.index)], sectorCount_, touch);
    ExpansionTerms::VisitThreatParts(*overlaid.crew, sectorCount_, touch);
  }
  for (size_t touchedIndex = 0; touchedIndex < touchedCount; ++touchedIndex) {
    const size_t place = touched[touchedIndex];
    float sum = 0.0f;
    auto part = terms.parts.begin() + terms.partsStart[place];
    const auto end = terms.parts.begin() + terms.partsStart[place + 1];
    const auto addTablePartsBefore = [&](int32_t index) {
      for (; part != end && part->index < index; ++part) {
        bool isOverlaid = false;
        for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
          isOverlaid = isOverlaid || overlaid_[static_cast<size_t>(entry)].index == part->index;
        }
        if (!isOverlaid) {
          sum += part->amount;
        }
      }
    };
    for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
      const OverlaidCrew& overlaid = overlaid_[static_cast<size_t>(entry)];
      addTablePartsBefore(overlaid.index);
      ExpansionTerms::VisitThreatParts(*overlaid.crew, sectorCount_, [&](size_t at, float amount) {
        if (at == place) {
          sum += amount;
        }
      });
    }
    addTablePartsBefore(INT32_MAX);
    threat[place] = sum;
  }
  return true;
}

bool YBSituation::SumFromExpansion(float (*term)(const YBCrew&), float& sum) const {
  if (!ReadsExpansionTable()) {
    return false;
  }
  ExpansionTerms& terms = *expansion_;
  if (terms.sumTerm == nullptr) {
    terms.MakeSums(term);
  } else if (terms.sumTerm != term) {
    return false;
  }
  const size_t count = terms.terms.size();
  size_t index = overlaidCount_ != 0 ? static_cast<size_t>(overlaid_[0].index) : count;
  float total = terms.sums[index];
  for (int32_t next = 0; index < count; ++index) {
    if (next < overlaidCount_ && overlaid_[static_cast<size_t>(next)].index == static_cast<int32_t>(index)) {
      total += term(*overlaid_[static_cast<size_t>(next)].crew);
      ++next;
    } else {
      total += terms.terms[index];
    }
  }
  sum = total;
  return true;
}

bool YBSituation::BonusesFromExpansion(const std::vector<YBObjective*>& listed, std::vector<float>& bonuses) const {
  if (!ReadsExpansionTable() || &listed != &expansion_->listed) {
    return false;
  }
  ExpansionTerms& terms = *expansion_;
  if (!terms.bonusesMade) {
    terms.MakeBonusSteps();
  }
  using Step = ExpansionTerms::BonusStep;
  const std::vector<Step>& steps = terms.steps;
  // The steps before the first overlaid crew are the table's own: from the
  // sums kept before the nearest stride point.
  const int32_t firstOverlaid = overlaidCount_ != 0 ? overlaid_[0].index : INT32_MAX;
  const size_t before = static_cast<size_t>(
      std::lower_bound(steps.begin(), steps.end(), firstOverlaid,
                       [](const Step& step, int32_t index) { return step.index < index; }) -
      steps.begin());
  const size_t slots = listed.size();
  const size_t point = before / ExpansionTerms::kBonusStride;
  size_t step = point * ExpansionTerms::kBonusStride;
  std::vector<float>& accumulators = terms.accumulators;
  std::copy_n(terms.stridePoints.begin() + static_cast<std::ptrdiff_t>(point * slots), slots, accumulators.begin());
  for (; step < before; ++step) {
    terms.Take(steps[step]);
  }
  // The rest in the crews' order, each overlaid crew in its place.
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (int32_t next = 0; next < overlaidCount_; ++next) {
    const OverlaidCrew& overlaid = overlaid_[static_cast<size_t>(next)];
    for (; step < steps.size() && steps[step].index < overlaid.index; ++step) {
      terms.Take(steps[step]);
    }
    for (; step < steps.size() && steps[step].index == overlaid.index; ++step) {
    }
    const YBCrew& crew = *overlaid.crew;
    terms.ForEachSlot(crew, [&](int32_t slot) {
      float& accumulator = accumulators[static_cast<size_t>(slot)];
      accumulator = YBObjective::AddToBonus(controller, crew, *crew.GetProposition(), accumulator);
    });
  }
  for (; step < steps.size(); ++step) {
    terms.Take(steps[step]);
  }
  bonuses.resize(slots);
  for (size_t slot = 0; slot < slots; ++slot) {
    bonuses[slot] = YBObjective::BonusOf(accumulators[slot]);
  }
  return true;
}

// ---- Search ----

void YBSituation::Score(LumoList* objectives) {
  std::array<float, kPlayers>& scores = OwnScores();
  scores.fill(0.0f);
  if (objectives != nullptr) {
    // The objectives only read the situation while it is scored: sums over
    // the crews are shared between them, and the assignment bonuses of all
    // of them come from one look at the crews, taken when the first is
    // wanted (scratch lists of this thread, unless a Score runs already).
    struct Scoring {
      explicit Scoring(YBSituation& scored) : situation(scored), ownsScratch(!scoringHere_) {
        situation.scoring_ = true;
        situation.keptSumTerm_ = nullptr;
        scoringHere_ = true;
      }
      ~Scoring() {
        situation.scoring_ = false;
        situation.keptSumTerm_ = nullptr;
        if (ownsScratch) {
          scoringHere_ = false;
        }
      }
      Scoring(const Scoring&) = delete;
      Scoring& operator=(const Scoring&) = delete;
      YBSituation& situation;
      const bool ownsScratch;
    } scoring(*this);
    // An expansion's children are scored by the objectives it cast.
    thread_local std::vector<YBObjective*> castHere;
    thread_local std::vector<float> bonuses;
    const bool castByExpansion = expansion_ != nullptr && expansion_->objectives == objectives;
    const std::vector<YBObjective*>& listed = castByExpansion ? expansion_->listed : castHere;
    if (scoring.ownsScratch && !castByExpansion) {
      castHere.clear();
      for (LumoNode* node = objectives->first; node != nullptr; node = node->next) {
        castHere.push_back(dynamic_cast<YBObjective*>(node));
      }
    }
    bool bonusesFound = false;
    const auto bonusOf = [&](YBObjective* objective, int32_t index) {
      if (!scoring.ownsScratch) {
        return objective->AssignmentBonus(this);
      }
      if (!bonusesFound) {
        if (!BonusesFromExpansion(listed, bonuses)) {
          YBObjective::AssignmentBonuses(this, listed, bonuses);
        }
        bonusesFound = true;
      }
      return bonuses[static_cast<size_t>(index)];
    };
    int32_t index = 0;
    for (LumoNode* node = objectives->first; node != nullptr; node = node->next, ++index) {
      auto* objective = scoring.ownsScratch ? listed[static_cast<size_t>(index)]
                                            : dynamic_cast<YBObjective*>(node);
      if (objective == nullptr || objective->Priority < 0.0f || !objective->TakesPart()) {
        continue;
      }
      const bool stale = GetObjectiveValue(index) == kNotComputed || (objective->DependencyMask & Changes) != 0;
      if (stale) {
        float* values = OwnObjectiveValues(objectives->Count);
        const float value = objective->Evaluate(this);
        values[static_cast<size_t>(index)] =
            (value + bonusOf(objective, index)) * objective->Priority;
      }
      scores[static_cast<size_t>(objective->GetPlayer())] += GetObjectiveValue(index);
    }
  }
  // A situation without children backs up its own scores.
  if (Count == 0) {
    ownBackedUp_ = false;
  } else {
    ++epoch_;
  }
  ForgetBest();
  if (YBSituation* parentSituation = GetParent(); parentSituation != nullptr) {
    parentSituation->ForgetBest();
  }
}

YBSituation* YBSituation::Expand(LumoList* objectives) {
  const int32_t player = GetPlayer();
  YBSituation* candidate = nullptr;
  BotGuard("(BOT) Unhandled exception during YBSituation::Expand(): expanding\n", [&] {
    if (objectives == nullptr) {
      return;
    }
    // The crews of the player to move, taken once for every objective:
    // applying makes children, never changes this situation's crews.
    // Its children read its crews for every try: the overlaid ones go
    // into a table of its own first, which the children then share.
    if (overlaidCount_ != 0) {
      OwnCrews();
    }
    const Expansion expansion(*this, objectives);
    std::vector<YBCrew*> moving;
    for (YBCrew* crew : TableCrews()) {
      if (crew->Player == player) {
        moving.push_back(crew);
      }
    }
    for (LumoNode* node = objectives->first; node != nullptr; node = node->next) {
      auto* objective = dynamic_cast<YBObjective*>(node);
      if (objective == nullptr || objective->Priority < 0.0f || objective->GetPlayer() != player) {
        continue;
      }
      std::unique_ptr<LumoList, tObjectDestroyer> propositions;
      try {
        propositions.reset(objective->CreatePropositions(this));
      } catch (...) {
        DebugPrint("(BOT) Unhandled exception during Propositions of objective %p : %s \n",
                   static_cast<const void*>(objective), objective->Describe().c_str());
        throw;
      }
      if (propositions == nullptr) {
        continue;
      }
      const bool objectiveHasUnits = objective->Assignment != nullptr && !objective->Assignment->IsEmpty();
      // The propositions, found once for every crew that tries them (the
      // list stays as it is while they are tried; a list of this thread,
      // as no expansion runs inside another).
      thread_local std::vector<YBProposition*> proposed;
      proposed.clear();
      for (LumoNode* item = propositions->first; item != nullptr; item = item->next) {
        if (auto* proposition = dynamic_cast<YBProposition*>(item); proposition != nullptr) {
          proposed.push_back(proposition);
        }
      }
      for (YBCrew* crew : moving) {
        const bool works = crew->Objective == objective ||
                           (!objectiveHasUnits && (crew->SystemFlags & YBCrew::kObjectiveFlag) == 0);
        YBProposition* following = crew->GetProposition();
        if (!works || (following != nullptr && following->Time >= Ply)) {
          continue;
        }
        for (YBProposition* proposition : proposed) {
          proposition->Objective = objective;
          // The crew goes on with what it follows when that is proposed
          // again. What cannot apply to the crew is not copied to be tried.
          const bool followed = following != nullptr && KeyOf(following) == KeyOf(proposition);
          if (!(followed ? following : proposition)->CanApply(this, crew)) {
            continue;
          }
          // The copy, the child and its moved crew live as long as the
          // tree: they are made in the search's blocks.
          const YBSearchArena::Scope inBlocks;
          YBProposition* tried = nullptr;
          if (followed) {
            tried = following->Copy();
            if (tried != nullptr) {
              tried->Priority = proposition->Priority + 0.1f;
            }
          } else {
            tried = proposition->Copy();
          }
          if (tried == nullptr) {
            continue;
          }
          YBSituation* child = nullptr;
          try {
            child = tried->Apply(this, crew);
          } catch (...) {
            DebugPrint("(BOT) Unhandled exception during prediction of %p/%p:", static_cast<const void*>(crew),
                       static_cast<const void*>(tried));
            throw;
          }
          if (child == nullptr) {
            DestroyObject(tried);
            continue;
          }
          if (child->MovedCrew != nullptr) {
            child->MovedCrew->Objective = objective;
          }
          child->Score(objectives);
          if (candidate == nullptr || child->GetScore(player) > candidate->GetScore(player)) {
            candidate = child;
          }
        }
      }
    }
  });
  BotGuard("(BOT) Unhandled exception during YBSituation::Expand(): updating\n", [&] {
    if (candidate == nullptr) {
      candidate = MakeChild();
      candidate->Score(objectives);
      candidate->Pass();
    }
    BackUp(candidate);
  });
  return candidate;
}

void YBSituation::Pass() {
  if (Count != 0 || (Flags & kPlayerBits) == 0) {
    return;
  }
  // Only bits of players 0-3 name a player that can move; with none of
  // them set the ply would never find one, so it goes on at most a round.
  for (int32_t step = 0; step < kPlayers; ++step) {
    ++Ply;
    if ((Flags & PlayerBit(GetPlayer())) != 0) {
      break;
    }
  }
  const std::vector<YBCrew*> crews = CopyCrews();
  for (YBCrew* crew : crews) {
    YBProposition* proposition = crew->GetProposition();
    if (crew->Player != GetPlayer() || proposition == nullptr) {
      continue;
    }
    YBProposition* later = proposition->Copy();
    if (later == nullptr) {
      continue;
    }
    later->IncrementTime();
    auto* copy = new YBCrew(*crew);
    copy->SetRoute(crew->CopyRoute());
    copy->SetProposition(later);
    ReplaceCrew(crew, copy);
  }
}

YBSituation* YBSituation::ScanBest(int32_t player, float& bestScore) const {
  YBSituation* best = nullptr;
  bestScore = kLowestScore;
  for (LumoNode* node = first; node != nullptr; node = node->next) {
    auto* candidate = static_cast<YBSituation*>(node);
    const float score = candidate->GetBackedUpScore(player);
    // The last of equal scores wins.
    if (best == nullptr || score >= bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

void YBSituation::BackUp(YBSituation* child) {
  YBSituation* situation = this;
  YBSituation* changed = child;
  while (situation != nullptr && situation->Count > 0) {
    if (!situation->ownBackedUp_) {
      for (int32_t player = 0; player < kPlayers; ++player) {
        situation->backedUp_[static_cast<size_t>(player)] = situation->GetScore(player);
      }
      situation->ownBackedUp_ = true;
    }
    const int32_t player = situation->GetPlayer();
    YBSituation* best = nullptr;
    float bestScore = kLowestScore;
    // Only the changed child moved since the known best was found: unless
    // its new score ties the best one (whose order decides) or the best one
    // fell, the answer follows from the two scores. Scores that are not
    // numbers take the full look, whose answer then hangs on the order.
    YBSituation* known = situation->knownBest_;
    if (known != nullptr && situation->knownPlayer_ == player && situation->knownCount_ == situation->Count &&
        situation->knownEpoch_ == epoch_ && changed != nullptr && changed->parent == situation) {
      const float knownScore = situation->knownBestScore_;
      const float changedScore = changed->GetBackedUpScore(player);
      if (!std::isnan(knownScore) && !std::isnan(changedScore)) {
        if (changed == known) {
          if (changedScore >= knownScore) {
            best = known;
            bestScore = changedScore;
          }
        } else if (known->GetBackedUpScore(player) == knownScore) {
          if (changedScore < knownScore) {
            best = known;
            bestScore = knownScore;
          } else if (changedScore > knownScore) {
            best = changed;
            bestScore = changedScore;
          }
        }
      }
    }
    if (best == nullptr) {
      best = situation->ScanBest(player, bestScore);
    }
    situation->knownBest_ = best;
    situation->knownBestScore_ = bestScore;
    situation->knownPlayer_ = player;
    situation->knownCount_ = situation->Count;
    situation->knownEpoch_ = epoch_;
    situation->BestChild = best;
    if (best != changed) {
      return;
    }
    for (int32_t other = 0; other < kPlayers; ++other) {
      situation->backedUp_[static_cast<size_t>(other)] = best->GetBackedUpScore(other);
    }
    changed = situation;
    situation = situation->GetParent();
  }
}

YBSituation* YBSituation::GetBestLine(int32_t player) {
  YBSituation* situation = this;
  while (situation->BestChild != nullptr) {
    situation = situation->BestChild;
    if (situation->GetPlayer() != player) {
      break;
    }
  }
  return situation;
}

YBSituation* YBSituation::PredictHuman() {
  if (Count == 0) {
    return this;
  }
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  const int32_t player = GetPlayer();
  YBSituation* best = nullptr;
  float bestShare = kLowestScore;
  for (LumoNode* node = first; node != nullptr; node = node->next) {
    auto* candidate = static_cast<YBSituation*>(node);
    if (candidate->GetPlayer() == player) {
      candidate = candidate->PredictHuman();
    }
    const float share = controller != nullptr ? controller->GetAssignmentShare(player, candidate) : 1.0f;
    if (best == nullptr || share > bestShare) {
      best = candidate;
      bestShare = share;
    }
  }
  return best;
}
