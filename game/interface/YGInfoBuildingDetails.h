#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/interface/YGInfoSelection.h"

class LumoPage;
class LumoSprite;
class YGBuildingIcon;
class YGInfoLabel;
class YGThing;

// The outside page of a building: its kind, its money and state, the units
// inside it as icons (one row of eight) and the icon that opens its inside
// page. The widgets are made once, by the first building page created, and
// every building and vehicle page shows the same ones for its own subject.
// The pages of the shops derive from it and add their prices and buttons.
class YGInfoBuildingDetails : public YGInfoSelection {
 public:
  // Building types the pages tell apart (the logic's codes).
  static constexpr int32_t kPub = 3;
  static constexpr int32_t kDopeHouse = 4;
  static constexpr int32_t kWeaponShop = 5;
  static constexpr int32_t kWhoreHouse = 6;
  static constexpr int32_t kShack = 15;
  static constexpr int32_t kVehicle = 16;
  static constexpr int32_t kBuildingIcons = 8;  // one row
  // The state value's frames: intact, opened, trashed, repairing.
  static constexpr int32_t kStates = 4;

  YGInfoBuildingDetails() = default;
  // The class-wide widgets are the panel's; they are forgotten with the
  // pages.
  ~YGInfoBuildingDetails() override;

  // The shared widgets (once), then one row of icons for the units inside.
  void Create() override;
  // The units inside, the kind, money and state, and the building icon.
  void Update() override;

  // ---- Queries the building pages share ----

  // The type label's picture for a building type (1-16); null for a type
  // without one.
  static const char* TypeLabelOf(int32_t buildingType);

  // The building's money: its record's when it is a building, else 0.
  static int32_t MoneyOf(const YGThing& thing);
  // The state the building's view shows (0-3); 0 for a thing that is no
  // building and for a state outside the four.
  static int32_t StateOf(const YGThing& thing);
  // The units inside the thing that the player has selected.
  static std::vector<YGThing*> SelectedInside(const YGThing& thing);
  // Whether a unit of the local player is inside.
  static bool LocalUnitInside(const YGThing& thing, bool leadersOnly);
  // Writes a text into a page, shows it, and keeps it in shown.
  static void ShowText(LumoPage* page, std::string& shown, const std::string& text);
  // The price of the page's "all" button as "$n"; with nothing to pay for
  // (none of the player's selected units inside) no price shows, where
  // "$0" would offer the trade for nothing.
  static void ShowPrice(LumoPage* page, std::string& shown, int32_t price);
  static std::string Formatted(const char* format, int32_t value);

  // ---- The shared widgets (items of the info panel) ----

  static LumoSprite* Rule;
  static YGInfoLabel*
      TypeLabel;  // frame = building type; 0 and types without a picture show nothing
  static LumoPage* NameText;
  static YGInfoLabel* GoodsLabel;
  static LumoPage* MoneyText;
  static YGInfoLabel* StateLabel;
  static YGInfoLabel* StateValue;
  static YGBuildingIcon* Icon;
  // The texts last written into the name and money texts.
  static std::string NameShown;
  static std::string MoneyShown;

  static void CreateBuildingWidgets();
  static void ForgetBuildingWidgets();
};
