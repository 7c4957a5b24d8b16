#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoPage.h"

struct YGServerRecord;
class YGServerListCell;

// One row of the server list: the server's name (or the address of a
// typed-in server that never answered), a status icon, the level, the game
// type's picture, the answer time and the players. Its pages are items of
// the list, placed on the row; they turn from black to the menu's accent
// colour while pointed at or selected. A click selects the server.
class YGServerListPage : public LumoPage {
 public:
  static constexpr int32_t kLeft = 11;
  static constexpr int32_t kTopMargin = 5;
  static constexpr int32_t kWidth = 284;
  static constexpr int32_t kHeight = 11;
  enum tPart : int32_t {
    PartName = 0,
    PartStatus,
    PartLevel,
    PartContest,
    PartTime,
    PartPlayers,
    kPartCount
  };

  const char* GetClassName() const override;

  // Places the row (an item of the list already) as row number `row` and
  // makes its pages.
  void Build(YGServerRecord* record, int32_t row);
  // Whether the record's details are shown: not for a typed-in server that
  // never answered.
  bool ShowsDetails() const;

  void OnForceAnimation() override;
  void OnPreventAnimation() override;
  void DoFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;
  bool DoMouseEnter(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseClick(tInputEvent* event) override;
  bool DoMouseDoubleClick(tInputEvent* event) override;

  void Unselect();
  // Leaves the list at once with its pages and forgets its record (which
  // may be freed next); the row itself goes with the engine's disposals.
  void Detach();
  // Every row of the list unselected, this one lit and selected; the
  // client page is shown again so its buttons follow.
  void Select();

  YGServerRecord* Record = nullptr;  // the menu level's, not owned
  bool Selected = false;
  bool Hot = false;
  LumoPage* Parts[kPartCount] = {};  // items of the list, referenced
  // The name of the status icon and of the contest picture shown (empty:
  // none), as the row chose them.
  const char* StatusIcon = "";
  const char* ContestPicture = "";
  // The text each text page shows.
  std::string Shown[kPartCount];

 private:
  LumoPage* AddPart(int32_t part, LumoPage* page);
  void AddText(int32_t part, int32_t left, int32_t top, int32_t width, const std::string& text);
  void ReleaseParts();
  void DrawLit(bool lit);
  YGServerListCell* List() const;
  sRGB LitColour{};
  bool Lit = false;
};
