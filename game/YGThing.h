#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/LumoList.h"
#include "game/YGViewThing.h"

class MoveInfo;
class ThingInfo;
class YGAppearance;
class YGSelectionMark;
class YGThingResource;

// The view side of one thing of the logic: the bridge between the logic's
// events and what the player sees. It owns the thing's appearance, its
// selection mark and the list of the thing views inside it, and answers the
// interface's questions about the thing: its name, the pointer over it, the
// commands it can carry out and those that can be aimed at it.
//
// The record is the logic library's: it is read through its virtual
// queries and never freed here.
class YGThing : public YGViewThing {
 public:
  // With a resource the box is the resource's box around the cell centre and
  // the appearance is made; without one, the bare cell centre. Failures are
  // logged and passed on.
  YGThing(ThingInfo* info, YGThingResource* resource);
  ~YGThing() override;
  YGThing(const YGThing&) = delete;
  YGThing& operator=(const YGThing&) = delete;

  const char* GetClassName() const override { return "YGThing"; }
  // Deletes the occupant list and lets the appearance and the mark go.
  void OnFree() override;
  // Forgets an appearance, mark or occupant freed elsewhere (with its layer).
  void OnAbortReferenceTo(LumoObject* other) override;
  // Buildings in blue, units in yellow.
  sRGB GetDebugColour() const override;
  // Nothing when unchanged or when showing a contained thing; showing joins
  // the thing layer and shows the appearance, hiding leaves it, tells the
  // level the pointer no longer rests here and hides the appearance.
  void SetVisible(bool visible) override;

  // Makes the appearance once (logged when there is no resource).
  void CreateAppearance();
  // Selected things carry a selection mark in the thing layer.
  void SetSelection(bool selected);
  // Whether the thing carries a selection mark.
  bool IsSelected() const { return Mark != nullptr; }
  // Every thing view that carries a selection mark now, in the order they
  // took it: a question about the selection asks these few rather than
  // every thing of the level (the pointer's shape is asked again each time
  // a thing leaves the screen).
  static const std::vector<YGThing*>& SelectedViews();
  // The thing this one is inside (null: none); a contained thing's
  // appearance and mark are invisible.
  void SetContainer(YGThing* container);
  // A move of the logic: the box spans its start and end, the appearance
  // plays it and its sound; a unit's chant (move 16) goes to the level's
  // chant controller instead, and leaving it leaves its chant group.
  // Ignored without a move or an appearance.
  void UpdatePosition(int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move);
  // On a change, replays the current action in the highlight colour.
  void SetHighlight(bool highlight);
  // The colour variant: the owner for units and vehicles; for other things
  // with ColorMode 2 or 4, 1 while highlighted; else 0.
  int32_t GetColorIndex() const;
  // The appearance plays the action with the record's animation kind and the
  // colour variant.
  void AnimateAction(int32_t elapsed, int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move);

  void AddOccupant(YGThing* occupant);
  // Deletes every node of that view.
  void RemoveOccupant(YGThing* occupant);

  int32_t GetGroupID();
  const char* GetShortName() const;
  const char* GetName();
  bool IsGangMember() const;
  int32_t GetBuildingType() const;
  bool IsSpecialBuilding() const;
  // A vehicle's driver view, null for none and for other things.
  YGThing* GetDriver() const;
  // True as soon as an occupant's look is not named "Qarv...".
  bool HasQarvPart() const;
  int32_t GetPointerShape() const;
  bool CanPerformCommand(int32_t code) const;
  bool CanBeTargetOf(int32_t code) const;

  // The leaders of the local player are numbered from 1 in the order they
  // are made; a new game starts again from 1.
  static void ResetLeaderNumbers();

  // ---- Fields ----

  uint8_t Visible = 0;  // the appearance is in the thing layer
  ThingInfo* Info = nullptr;            // the logic's
  YGAppearance* Appearance = nullptr;   // owned
  YGThingResource* Resource = nullptr;  // null when none was found
  std::unique_ptr<LumoList, tObjectDestroyer> Occupants;  // plain nodes whose Data is a thing view
  uint8_t Highlight = 0;
  // The unit an inside page of this building showed when it was left: its
  // index in the page's unit list.
  int32_t ScrollIndex = 0;
  int32_t LastMoveId = 0;
  int32_t ShopCounter = 0;  // 50 for a shop
  int32_t CreationZ = 0;
  int32_t LeaderNumber = 0;  // 0 for all but the local player's leaders
  // Where the thing's mark lies on the minimap (logic cell, orientation).
  bool MiniMapMarked = false;
  int32_t MiniMapX = 0;
  int32_t MiniMapY = 0;
  int32_t MiniMapOrientation = 0;

 private:
  YGSelectionMark* Mark = nullptr;  // owned while the thing is selected
  // Stores the mark, joining or leaving the selected views.
  void SetMark(YGSelectionMark* mark);
  void DeleteMark();
  void DeleteAppearance();
};
