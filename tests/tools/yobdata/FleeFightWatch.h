#pragma once

// Officers' switches between fleeing and fighting in their self-defence,
// seen once a frame: an officer's choice is his self-defence's flee group
// (he runs off) or attack group (he tackles); any other group, or none,
// leaves his last choice as it was.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskSelfdefence.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"

namespace yobdata_testing {

class FleeFightWatch {
 public:
  // Switches are counted within this many frames.
  explicit FleeFightWatch(int32_t window) : window_(window) {}

  void See(const YBMasterMind& controller, int32_t frame,
           const std::function<bool(int32_t)>& isPolice) {
    for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
      const YBUnit* unit = controller.GetUnit(id);
      const YBCommandGroup* group = unit != nullptr ? unit->Group : nullptr;
      if (group == nullptr || unit->Info == nullptr || !isPolice(unit->Info->Owner) ||
          group->Task == nullptr || group->Task->GetKind() != YBTaskSelfdefence::kKind) {
        continue;
      }
      const int32_t stance = dynamic_cast<const YBCommandFleeGroup*>(group) != nullptr         ? 1
                             : dynamic_cast<const YBCommandAttackUnitGroup*>(group) != nullptr ? 0
                                                                                               : -1;
      if (stance < 0) {
        continue;
      }
      const auto last = stances_.find(id);
      if (last != stances_.end() && last->second != stance) {
        ++switches;
        std::deque<int32_t>& seen = recent_[id];
        seen.push_back(frame);
        while (seen.front() <= frame - window_) {
          seen.pop_front();
        }
        if (static_cast<int32_t>(seen.size()) > most) {
          most = static_cast<int32_t>(seen.size());
          mostUnit = id;
        }
      }
      stances_[id] = stance;
    }
  }

  // The most switches of one officer within the window, and the officer;
  // every switch seen.
  int32_t most = 0;
  int32_t mostUnit = 0;
  int32_t switches = 0;

 private:
  int32_t window_;
  // Each officer's last choice (1 ran off, 0 tackled), and the frames of
  // his switches within the window.
  std::map<int32_t, int32_t> stances_;
  std::map<int32_t, std::deque<int32_t>> recent_;
};

}  // namespace yobdata_testing
