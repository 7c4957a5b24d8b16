#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGInfoBuildingDetails.h"

class LumoFontNode;
class LumoPage;
class LumoSprite;
class YGInfoGrab;
class YGInfoLabel;
class YGInfoSelectWeaponLevel;

// A weapon shack from outside: its stock in four columns (weapons,
// ammunition, guns, dope) pictured at the shack's grade, its condition, the
// buttons that select the units of each weapon level inside, and the grab
// that hands the stock to the selected units inside.
class YGInfoShackDetails : public YGInfoBuildingDetails {
 public:
  static constexpr int32_t kLevels = 4;
  static constexpr int32_t kColumns = 4;
  static constexpr int32_t kGrades = 3;

  YGInfoShackDetails() = default;

  void Create() override;
  void Update() override;
  // The condition meter, the grab's state and the stock, every frame.
  void Refresh() override;

  // A column's count in the stock: weapons, ammunition, guns, dope.
  static int32_t ColumnCount(const YGThing& shack, int32_t column);
  // The condition meter's picture for the shack's hit points.
  void ShowCondition();

  YGInfoSelectWeaponLevel* LevelButtons[kLevels] = {};
  LumoFontNode* CountFont = nullptr;  // the font list's
  LumoSprite* GradePictures[kColumns][kGrades] = {};
  LumoPage* CountTexts[kColumns] = {};
  std::string CountsShown[kColumns];
  YGInfoLabel* StorageLabel = nullptr;
  LumoSprite* ConditionMeter = nullptr;
  YGInfoGrab* Grab = nullptr;
};
