// One name and one look for each building of the sample levels: what the
// pointer's tooltip calls it, what the info panel's type label shows for its
// kind, and the picture it is drawn with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>

#include "game/interface/YGInfoBuildingDetails.h"
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/Figures.h"
#include "tools/yobdata/SampleLevels.h"
#include "tools/yobdata/ThingResources.h"

namespace {

struct BuildingRow {
  const char* keyword;  // as the levels place it
  int32_t type;         // the building type the logic gives it
  const char* tooltip;  // the thing's name under the pointer (a pub shows its own name, which its page shows too)
  const char* panel;    // the type label's words; for the shack, whose page shows none, its stock's title
};

// The name agreement table. The tooltip holds the panel's words for the
// kind, so a player reads one name in both places; the food shops are named
// by their trade, and the panel calls their kind what the lessons call it.
constexpr BuildingRow kBuildings[] = {
    {"Pub01-Bulldog", 3, "Pub", "PUB"},
    {"Shop01-Bakery", 2, "Bakery", "FOOD SHOP"},
    {"Shop02-Grocer", 2, "Grocer", "FOOD SHOP"},
    {"Home01-House", 1, "House", "HOUSE"},
    {"Weapon01-Guns", 5, "Weapon shop", "WEAPON SHOP"},
    {"Dope01-Coffeeshop", 4, "Dope house", "DOPE HOUSE"},
    {"Girls01-Club", 6, "Brothel", "BROTHEL"},
    {"Hotel01-Ritz", 7, "Hotel Ritz", "HOTEL"},
    {"Bank01-Central", 12, "Central bank", "BANK"},
    {"PDept", 13, "Police station", "POLICE"},
    {"Shack01-Kiosk", 15, "Weapon shack", "WEAPON SHACK"},
    {"Public01-Toilet", 9, "Public toilet", "PUBLIC"},
};

std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); });
  return text;
}

const BuildingRow* RowOf(const std::string& keyword) {
  for (const BuildingRow& row : kBuildings) {
    if (keyword == row.keyword) {
      return &row;
    }
  }
  return nullptr;
}

TEST(BuildingIdentity, EveryBuildingOfTheLevelsIsInTheNameTable) {
  int32_t buildings = 0;
  for (const std::string& name : levels::SampleResourceNames()) {
    const thing_resources::Thing* lookAlike = thing_resources::LookAlikeOf(name);
    ASSERT_NE(lookAlike, nullptr) << name;
    if (lookAlike->family == thing_resources::Family::Building && lookAlike->name != name) {
      ++buildings;
      EXPECT_NE(RowOf(name), nullptr) << name << " is missing from the table";
    }
  }
  EXPECT_GE(buildings, static_cast<int32_t>(std::size(kBuildings)));
}

TEST(BuildingIdentity, TheTooltipAndTheInfoPanelGiveABuildingOneName) {
  for (const BuildingRow& row : kBuildings) {
    SCOPED_TRACE(row.keyword);
    const std::string tooltip = thing_resources::ReadableName(row.keyword);
    const char* label = row.type == YGInfoBuildingDetails::kShack ? "IFBIWEAPONSTORAGE"
                                                                   : YGInfoBuildingDetails::TypeLabelOf(row.type);
    const std::string panel = label != nullptr ? Drawings::TextOf(label) : "";
    EXPECT_EQ(tooltip, row.tooltip);
    EXPECT_EQ(panel, row.panel);
    if (!panel.empty() && row.type != 2) {
      EXPECT_NE(Capitals(tooltip).find(panel), std::string::npos) << tooltip << " and " << panel;
    }
  }
}

// Two kinds differ in more than their walls' colour: each picture's wall
// (its front and both sides, read where the front stands bare) counts as
// one colour, and the rest must differ in a fiftieth of the picture.
TEST(BuildingIdentity, EachKindOfBuildingHasALookOfItsOwn) {
  const auto plain = [](const Picture& picture) {
    const uint32_t walls[] = {picture.At(35, 62), picture.At(5, 62), picture.At(89, 62)};
    Picture mapped = picture;
    for (int32_t y = 0; y < picture.Height(); ++y) {
      for (int32_t x = 0; x < picture.Width(); ++x) {
        if (std::find(std::begin(walls), std::end(walls), picture.At(x, y)) != std::end(walls)) {
          mapped.Set(x, y, 0x000001);
        }
      }
    }
    return mapped;
  };
  for (const BuildingRow& row : kBuildings) {
    for (const BuildingRow& other : kBuildings) {
      if (row.type >= other.type) {
        continue;
      }
      const thing_resources::Thing* own = thing_resources::LookAlikeOf(row.keyword);
      const thing_resources::Thing* theirs = thing_resources::LookAlikeOf(other.keyword);
      ASSERT_TRUE(own != nullptr && theirs != nullptr);
      const Picture first = plain(figures::DrawBuilding(static_cast<figures::BuildingKind>(own->variant),
                                                        figures::BuildingState::Intact));
      const Picture second = plain(figures::DrawBuilding(static_cast<figures::BuildingKind>(theirs->variant),
                                                         figures::BuildingState::Intact));
      ASSERT_EQ(first.Width(), second.Width());
      int32_t differing = 0;
      for (int32_t y = 0; y < first.Height(); ++y) {
        for (int32_t x = 0; x < first.Width(); ++x) {
          differing += first.At(x, y) != second.At(x, y) ? 1 : 0;
        }
      }
      EXPECT_GE(differing * 50, first.Width() * first.Height()) << row.keyword << " looks like " << other.keyword;
    }
  }
}

}  // namespace
