#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGInfoFiller.h"

class LumoPage;
class LumoSprite;
class YGInfoLabel;
class YGInfoPose;
class YGInfoStatBar;
class YGThing;

// The page of one unit: a large pose, its class and type (a leader's name
// instead of the type), its weapon grade and attack figures, ammunition and
// dope where they apply, its portrait, weapon icon and eight stat bars.
// While it is current it lays itself out again every frame.
class YGInfoUnitDetails : public virtual YGInfoFiller {
 public:
  static constexpr int32_t kStatBars = 8;
  // Frames of the class label.
  enum tClassFrame : int32_t {
    kClassNone = 0,
    kClassSupporter = 1,
    kClassEnemy = 2,
    kClassPolice = 3,
    kClassHardcore = 4,
    kClassLeader = 5,
    kClassEnemyLeader = 6,
    kClassSpecial = 7
  };

  YGInfoUnitDetails() = default;

  void Create() override;
  void Update() override;
  void Refresh() override;

  // The thing the page describes: its subject, else the first selected.
  YGThing* ShownThing() const;
  // The class label's frame for a unit type and whether the local player
  // owns it; -1 keeps the frame shown before.
  static int32_t ClassFrame(int32_t unitType, bool own);

  // ---- Widgets (items of the info panel) ----

  YGInfoPose* Pose = nullptr;
  YGInfoLabel* ClassLabel = nullptr;
  LumoPage* NameText = nullptr;
  YGInfoLabel* TypeLabel = nullptr;
  YGInfoLabel* WeaponCaption = nullptr;
  YGInfoLabel* GradeLabel = nullptr;
  YGInfoLabel* AttackCaption = nullptr;
  LumoPage* AttackText = nullptr;
  LumoSprite* Portrait = nullptr;
  LumoSprite* WeaponIcon = nullptr;
  YGInfoStatBar* StatBars[kStatBars] = {};
  LumoSprite* DopeMark = nullptr;
  LumoPage* DopeText = nullptr;
  LumoPage* AmmoText = nullptr;
  // What the texts show.
  std::string NameShown;
  std::string AttackShown;
  std::string DopeShown;
  std::string AmmoShown;

 private:
  void Lay(YGThing& thing);
};
