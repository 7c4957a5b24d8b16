// The situation's tables: the crews (with the overlaid ones a child shares
// its parent's table through), the threat, the crime, the vehicles, the
// money, the scores and the objective values, each shared with the parent
// until the situation changes it.

#include <algorithm>
#include <array>
#include <cstdint>

#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBSituationCommon.h"

// A single empty list that lives for the whole run, so callers without crews can be handed a
// reference that never dangles.
const std::vector<YBCrew*>& YBSituation::NoCrews() {
  static const std::vector<YBCrew*> none;
  return none;
}

// Writes each overlaid crew into the situation's own table, then empties the overlay. Emptying it
// matters: later reads go to the table alone, and a stale overlay would hide any change made to
// those places afterwards.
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

// The capacity comes from the table's size. The list holds the crews in the order ForEachCrew
// yields them.
std::vector<YBCrew*> YBSituation::CopyCrews() const {
  std::vector<YBCrew*> crews;
  crews.reserve(TableCrews().size());
  ForEachCrew([&](YBCrew* crew) { crews.push_back(crew); });
  return crews;
}

// Replaces every place that holds the old crew and returns whether any place did. While the table
// is shared, the replacements go into the small overlay sorted by index, so the table is not
// copied. The overlay is edited in the copies placed and count and kept only when every place
// fits. If they do not all fit, that work is dropped: the table is owned (which applies the old
// overlay) and replaced in place.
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
    // Checks the overlay as it stood before this call, not the one being built.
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
      // Up to kOverlaidCrews + 1 table places are kept. The extra slot only proves there are too
      // many, which sets fits to false before any merging.
      int32_t inTableCount = 0;
      expansion_->VisitPlacesOf(old, [&](int32_t index) {
        if (inTableCount <= kOverlaidCrews && !isOverlaidAt(index)) {
          inTable[static_cast<size_t>(inTableCount++)] = index;
        }
      });
      fits = inTableCount <= kOverlaidCrews;
      int32_t fromTable = 0;
      int32_t fromOverlaid = 0;
      // Merges two rising lists: the overlaid entries that now hold the old crew, and the table
      // places not hidden by the overlay. INT32_MAX marks a list that is used up. The two lists
      // never share an index, so a tie only happens when both are used up, and that ends the loop.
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
      // Without the expansion, the table is walked with a cursor into the overlay. This relies on
      // the overlay being sorted by index: at each index, the crew in effect is the overlay's if
      // that index is overlaid, and the table's otherwise.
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
  // Reached when the table is not shared, when there is no table, or when the overlay could not
  // take every place.
  bool any = false;
  for (YBCrew*& entry : OwnCrews()) {
    if (entry == old) {
      entry = replacement;
      any = true;
    }
  }
  return any;
}
// The table holds kPlayers entries per sector; a sector's entry for a player sits at sector *
// kPlayers + player.
std::vector<float>& YBSituation::OwnThreat() {
  return Own(threat_, kSharedThreat, static_cast<size_t>(sectorCount_) * kPlayers);
}
std::vector<float>& YBSituation::OwnCrime() { return Own(crime_, kSharedCrime, static_cast<size_t>(sectorCount_)); }
std::vector<uint8_t>& YBSituation::OwnVehicles() {
  return Own(vehicles_, kSharedVehicles, static_cast<size_t>(sectorCount_));
}
std::vector<int32_t>& YBSituation::OwnMoney() { return Own(money_, kSharedMoney, kPlayers); }
// Marking the scores as set is what makes TableData report them; before that it reports none.
std::array<float, YBSituation::kPlayers>& YBSituation::OwnScores() {
  // Copied from the parent when the child was made.
  Flags &= ~kSharedScores;
  scored_ = true;
  return scores_;
}

// Makes the objective values the situation's own and returns them, grown to at least count entries
// and never shrunk. New entries are set to kNotComputed. If before is 3 and count is 1, wanted
// stays 3 and nothing is reset. Up to kInlineObjectiveValues entries they live in the inline
// array. Above that they live in a table.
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
  // Reached only when the list crosses the inline limit. The values kept so far are carried into
  // the new table, and the rest start as not computed.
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

// Walks up the parents while the flag says the data is shared. It stops at the first situation
// that owns the data, or at the root.
const YBSituation* YBSituation::InlineOwner(uint32_t flag) const {
  const YBSituation* situation = this;
  while (situation->SharesTable(flag) && situation->GetParent() != nullptr) {
    situation = situation->GetParent();
  }
  return situation;
}

// The address behind each kind of data, or null when there is none or the flag is unknown. For
// inline data, the owning ancestor's array is given, so a child that still shares reports the same
// address as the situation it shares with.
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

// Takes exactly kPlayers values, one per player.
void YBSituation::SetMoney(const int32_t money[kPlayers]) {
  std::vector<int32_t>& table = OwnMoney();
  std::copy(money, money + kPlayers, table.begin());
  Changes |= kChangedMoney;
}

// A player outside range changes nothing: no table is copied and no change is flagged.
void YBSituation::SetPlayerMoney(int32_t player, int32_t value) {
  if (IsPlayer(player)) {
    OwnMoney()[static_cast<size_t>(player)] = value;
    Changes |= kChangedMoney;
  }
}

// Reads the table as it is, shared or not, without copying it. Yields 0 when there is no table.
int32_t YBSituation::GetMoney(int32_t player) const {
  return IsPlayer(player) && money_.data != nullptr ? (*money_.data)[static_cast<size_t>(player)] : 0;
}

// Rebuilds the threat from the crews, unless the expansion supplies it, in which case only the
// change is flagged.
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
    // Each crew puts 0.7 of its might on its sector and 0.3 on its destination; sector 0 counts as
    // none. A crew of might 10 in sector 4 heading to sector 6 adds 7 at sector 4 and 3 at sector
    // 6. A crew whose destination is its own sector puts its full might there.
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

// Yields 0 for a player or sector out of range, and when there is no table.
float YBSituation::GetThreat(int32_t sector, int32_t player) const {
  if (!IsPlayer(player) || sector < 0 || sector >= sectorCount_ || threat_.data == nullptr) {
    return 0.0f;
  }
  return (*threat_.data)[static_cast<size_t>(sector * kPlayers + player)];
}

// Sums the threat of every player but the given one. For a player out of range, no player is
// skipped, so all are summed.
float YBSituation::GetOthersThreat(int32_t sector, int32_t player) const {
  float sum = 0.0f;
  for (int32_t other = 0; other < kPlayers; ++other) {
    if (other != player) {
      sum += GetThreat(sector, other);
    }
  }
  return sum;
}

// Zeroes the counts, then fills them for the sectors that both the controller and the situation
// know. Counts above 255 are clamped, so 300 vehicles are stored as 255. With no controller, every
// count stays 0, and the change is still flagged.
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

// Copied the same way as the vehicle counts: zeroed, then filled for the sectors both sides know,
// and left at zero with no controller.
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

// Yields 0 for a sector out of range or when there is no table.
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
