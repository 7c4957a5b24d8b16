#pragma once

#include <cstdint>
#include <vector>

#include "game/interface/YGInfoFiller.h"

class LumoPage;
class YGInfoIcon;
class YGInfoMultiIcon;
class YGInfoSelectAll;
class YGThing;

// The page that shows several things as unit icons: the player's selection
// on the selection page, and the things inside a building or vehicle on the
// outside pages, which derive from it. Up to the icon limit each thing gets
// a portrait icon; beyond it the things are grouped by unit type into group
// icons with counts.
//
// The widgets are made once, by the first page of the family that is
// created, and every page of the family shows the same ones, filled for
// its own list.
class YGInfoSelection : public virtual YGInfoFiller {
 public:
  static constexpr int32_t kIcons = 16;
  static constexpr int32_t kIconsPerRow = 8;
  static constexpr int32_t kGroupIcons = 9;
  // One group icon per code, in this order. Every unit type a player owns
  // in groups has one; skinheads (8) are among them.
  static constexpr int32_t kGroupCodes[kGroupIcons] = {10, 7, 12, 9, 2, 8, 1, 11, 4};

  YGInfoSelection() = default;

  // The family's widgets (once), then the selection page's settings: 16
  // icons, the selection, one unit shows the unit page.
  void Create() override;
  // Icons for the list, or group icons when it is longer than the limit.
  void Update() override;

  // The things the page shows: the things inside the subject with the
  // inside flag, else the selection list.
  std::vector<YGThing*> ListedThings() const;

  // ---- Settings, written by each page's Create ----

  int32_t IconLimit = kIcons;
  bool InsideFlag = false;      // the things inside the subject, not the selection
  bool SingleUnitFlag = true;   // one thing shows the unit page

  // ---- The family's widgets (items of the info panel) ----

  static LumoPage* GroupCaption;
  static YGInfoSelectAll* SelectAll;
  static YGInfoIcon* Icons[kIcons];
  static YGInfoMultiIcon* GroupIcons[kGroupIcons];

  // Makes the widgets unless they are made; hidden.
  static void CreateWidgets();
  // Drops the class-wide widgets (the panel calls it when it goes).
  static void ForgetWidgets();

  // Whether a thing gets an icon: a unit owned by a player, alive, not
  // marked out (status bit 21) and not a supporter.
  static bool TakesIcon(const YGThing& thing);

 private:
  void ShowIcons(const std::vector<YGThing*>& list);
  void ShowGroups(const std::vector<YGThing*>& list);
};
