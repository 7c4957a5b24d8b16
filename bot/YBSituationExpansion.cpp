// The expansion's terms: while a situation is expanded, its children read
// the threat, the sums over the crews and the assignment bonuses from what
// the expansion worked out once for its table, and add only what their
// overlaid crews change.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSituation.h"
#include "bot/YBSituationCommon.h"

// Once a situation owns its crew table the expansion's precomputed terms no longer describe its
// crews, so every *FromExpansion method returns false and the caller computes in full.
bool YBSituation::ReadsExpansionTable() const {
  return expansion_ != nullptr && crews_.data != nullptr && crews_.data.get() == expansion_->table;
}

bool YBSituation::ThreatFromExpansion() {
  if (!ReadsExpansionTable()) {
    return false;
  }
  ExpansionTerms& terms = *expansion_;
  // The threat terms are rebuilt when they were made for a different sector count.
  if (terms.threatSectors != sectorCount_) {
    terms.MakeThreat(sectorCount_);
  }
  // A missing or shared threat table is replaced by a fresh copy, so the writes below never reach
  // other situations sharing it.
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
  // Each place is kept once, duplicates being dropped by a linear search of those seen so far.
  const auto touch = [&](size_t place, float) {
    if (std::find(touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(touchedCount), place) ==
        touched.begin() + static_cast<std::ptrdiff_t>(touchedCount)) {
      touched[touchedCount++] = place;
    }
  };
  for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
    const OverlaidCrew& overlaid = overlaid_[static_cast<size_t>(entry)];
    // Places touched by the replaced table crew and by its overlaid crew are both marked, since
    // either may change the sum there.
    ExpansionTerms::VisitThreatParts(*(*terms.table)[static_cast<size_t>(overlaid.index)], sectorCount_, touch);
    ExpansionTerms::VisitThreatParts(*overlaid.crew, sectorCount_, touch);
  }
  // Each marked place is summed anew in crew-index order, table parts of overlaid crews left out:
  // with parts of crews 1, 3 and 5 and crew 3 overlaid, the sum is part 1, then the overlaid
  // crew's amount, then part 5.
  for (size_t touchedIndex = 0; touchedIndex < touchedCount; ++touchedIndex) {
    const size_t place = touched[touchedIndex];
    float sum = 0.0f;
    auto part = terms.parts.begin() + terms.partsStart[place];
    const auto end = terms.parts.begin() + terms.partsStart[place + 1];
    const auto addTablePartsBefore = [&](int32_t index) {
      // The walk only moves forward, so the table's parts for a place must be ordered by crew
      // index.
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

// The first caller during an expansion fixes the term; a different term afterwards returns false.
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
  // sums[index] is read as the total before the first overlaid crew, and with none overlaid
  // sums[count] is taken whole; from there each term is added again, overlaid crews' terms taking
  // the place of the table's.
  size_t index = overlaidCount_ != 0 ? static_cast<size_t>(overlaid_[0].index) : count;
  float total = terms.sums[index];
  for (int32_t next = 0; index < count; ++index) {
    // next only moves forward, so overlaid_ must be ordered by index for each overlaid crew to be
    // matched.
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
  // The listed vector must be the expansion's own object; an equal copy is rejected.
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
  // With a stride of 8 and 19 steps before, point 2 restores the accumulators kept at step 16 and
  // steps 16 to 18 are replayed.
  const size_t point = before / ExpansionTerms::kBonusStride;
  size_t step = point * ExpansionTerms::kBonusStride;
  std::vector<float>& accumulators = terms.accumulators;
  // The accumulators are scratch of the expansion, overwritten on each call.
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
    // The replaced table crew's own steps are skipped; its overlaid crew is added in their place.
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
