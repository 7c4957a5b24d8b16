#pragma once

// What the situation's own files share: the counted tables and their
// copy-on-write, the expansion's terms its children read, and the bit of a
// player in the situation's Flags. Included by the situation's files only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSituation.h"

// The bit of a player in the situation's Flags: bit 31 - player.
inline uint32_t PlayerBit(int32_t player) { return 1u << (31 - player); }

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
