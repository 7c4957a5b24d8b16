#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/tList.h"

class YBBot;
class YBPlayFields;
class YBTask;
class YBUnit;
class YLSectorBorder;
class YLVertex;

// A segment between two map points (cells): the line a cordon stands on.
class YBCordonLine : public tNode {
 public:
  YBCordonLine() = default;
  YBCordonLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : X1(x1), Y1(y1), X2(x2), Y2(y2) {}
  // From vertex A to vertex B of a border of the controller's sector map.
  // The caller has found the border; a vertex the map lacks gives 0, 0.
  explicit YBCordonLine(const YLSectorBorder* border);
  // Copies the four values; the copy is in no list.
  YBCordonLine(const YBCordonLine& other) : tNode(), X1(other.X1), Y1(other.Y1), X2(other.X2), Y2(other.Y2) {}

  const char* GetClassName() const override { return "YBCordonLine"; }
  bool Assign(const tObject* other) override;

  int32_t X1 = 0;
  int32_t Y1 = 0;
  int32_t X2 = 0;
  int32_t Y2 = 0;
};

// A line of a planned way. The two words are the planning task's own
// (room for a pointer each); both are 0 when a node is made.
class YBCordonPathNode : public YBCordonLine {
 public:
  explicit YBCordonPathNode(const YLSectorBorder* border) : YBCordonLine(border) {}
  // From the first vertex to the second.
  YBCordonPathNode(const YLVertex* from, const YLVertex* to);

  const char* GetClassName() const override { return "YBCordonPathNode"; }

  uintptr_t Word1 = 0;
  uintptr_t Word2 = 0;
};

// One unit's place in a cordon. The node's data is the unit's knowledge
// record; Position is the place's fraction of the line from its first end;
// Word travels with the place when cordons merge.
class YBCordonPlace : public tDataNode {
 public:
  YBCordonPlace() = default;
  YBCordonPlace(YBUnit* unit, float position, uintptr_t word = 0);

  const char* GetClassName() const override { return "YBCordonPlace"; }

  YBUnit* GetUnit() const { return reinterpret_cast<YBUnit*>(data); }
  void SetUnit(YBUnit* unit) { SetData(reinterpret_cast<uintptr_t>(unit)); }

  float Position = 0.0f;
  uintptr_t Word = 0;
};

// The police's moving line of units: one place per unit, spread evenly along
// a line that moves in ten steps from a start line to a destination line.
// The list owns its places; the start and destination lines are the task's.
class YBCordon : public tList {
 public:
  YBCordon() = default;
  // Deletes the places and the current line.
  ~YBCordon() override;

  const char* GetClassName() const override { return "YBCordon"; }
  tNode* CreateNode() override { return new YBCordonPlace; }

  // Takes the lines, starts from 0 and forgets the current line; the first
  // Compute puts the line on the start line (on the destination line when
  // there is no start line).
  void Start(YBCordonLine* startLine, YBCordonLine* destinationLine);
  // Moves the line one step and sends every place's unit to its place (an
  // enemy lying there is arrested instead). The new groups go into the
  // task's started state. False, doing nothing, without a destination line
  // (or without a bot or task to give the orders).
  bool Compute(YBBot* bot, YBTask* task);
  // Takes back a saved progress along the way, as a loaded task does; a
  // placed line is put where that progress has it. The lines are those
  // Start took; nothing is sent.
  void Resume(float progress, bool placed);
  // How well the places are held, 1 at best; enemies next to the places
  // can take it below 0. Places of gone units are removed.
  float Arrived();
  // The current line's x coordinates are the destination line's (the y
  // coordinates are not compared).
  bool IsAtDestination() const;
  // Forgets the current line and clears Word1; the places stay.
  bool Halt();
  // Copies the places of another cordon before (after) this one's along the
  // line; the new places are appended to the list all the same, as Compute
  // numbers the positions from the list order. The other is not changed.
  void PrependPlaces(const YBCordon* other);
  void AppendPlaces(const YBCordon* other);

  YBCordonPlace* GetPlace(int32_t index) const { return static_cast<YBCordonPlace*>(At(index)); }

  float Progress = 0.0f;
  float Step = 0.0f;
  YBCordonLine* StartLine = nullptr;
  std::unique_ptr<YBCordonLine> CurrentLine;
  YBCordonLine* DestinationLine = nullptr;
  bool Crossed = false;
  // The planning task's own words (room for a pointer each); Halt clears
  // the first.
  uintptr_t Word1 = 0;
  uintptr_t Word2 = 0;

 private:
  void MergePlaces(const YBCordon* other, bool before);
  // The line Progress puts between the start and destination lines; the
  // destination line without a start line or once Progress reached 1.
  std::unique_ptr<YBCordonLine> LineAtProgress() const;
  // Sends every place's unit to its place on the current line.
  void PlaceUnits(YBBot* bot, YBTask* task);
  void LogState() const;
};

// A cordon task's groups as a save keeps them, in the order of its started
// state: each place's point and each arrest's target. A loaded task makes
// them again, so its units go back to the groups whose orders they carry
// out, also while its cordons are halted between two lines.
void SaveCordonGroups(const YBTask& task, YBPlayFields& fields);
// False, logged with the reader's name, for a damaged count or kind.
bool LoadCordonGroups(YBPlayFields& fields, std::vector<std::array<int32_t, 3>>& groups, const char* reader);
// Appends the groups to the task's started state, without members; an
// arrest of a unit no longer known is left out (logged).
void MakeCordonGroups(YBBot* bot, YBTask& task, const std::vector<std::array<int32_t, 3>>& groups);
