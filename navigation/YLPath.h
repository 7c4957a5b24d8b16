#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "navigation/YLPathPlanNode.h"

class YLKnowledgeMap;
class YLSectors;

// Plan nodes kept for the next chains to fill, so that a route longer than
// the one it replaces takes kept nodes instead of new ones. It keeps at
// most kMost; more are deleted.
class YLSpareNodes {
 public:
  static constexpr int32_t kMost = 256;

  // A kept node (its fields as they were left), or a new one.
  std::unique_ptr<YLPathPlanNode> Take();
  // Keeps the node and every node after it on its `next` chain.
  void Keep(std::unique_ptr<YLPathPlanNode> chain);
  int32_t GetCount() const { return count_; }

 private:
  std::unique_ptr<YLPathPlanNode> chain_;
  int32_t count_ = 0;
};

// A found route: its own chain of plan nodes from the start to the goal.
class YLPath {
 public:
  YLPath() = default;
  YLPath(const YLPath&) = delete;
  YLPath& operator=(const YLPath&) = delete;
  // Deletes the chain.
  virtual ~YLPath();

  // Replaces the chain by copies of the chain that ends at goal, followed
  // back through `previous` to its start. False (the path left empty) for a
  // null goal or a chain that runs in a circle.
  // Nodes beyond those of the old chain come from the spare nodes when
  // given, and the old chain's nodes left over go there.
  bool SetFrom(const YLPathPlanNode* goal, YLSpareNodes* spareNodes = nullptr);
  YLPathPlanNode* GetFirst() const { return first.get(); }
  YLPathPlanNode* GetLast() const { return last; }
  // The sector id under the first or the last node in the map; 255 when
  // none.
  uint8_t StartSector(const YLKnowledgeMap& map) const;
  uint8_t EndSector(const YLKnowledgeMap& map) const;
  // Turns the chain round, so it runs from the last node to the first; each
  // crossing then enters from its other side. Costs stay as they were
  // computed, from the old start.
  void Reverse();
  // Links the node behind the goal, as the new goal reached from the old
  // one (the start of an empty path).
  void Append(std::unique_ptr<YLPathPlanNode> node);

  std::unique_ptr<YLPathPlanNode> first;  // the start of the chain
  YLPathPlanNode* last = nullptr;         // the goal
};

// A route as a save's 32-bit values: its node count (0 for no route), then
// kPathNodeValues a node, start to goal: the index of the border it crosses
// in the sector map (-1 for none), x, y, the cost from the start, the
// estimate, and its two marks (0 or 1).
constexpr size_t kPathNodeValues = 7;
void AppendPathValues(const YLPath* path, const YLSectors* sectors, std::vector<int32_t>& values);
// Reads the route whose values start at `at` (moved past them) into path
// (null for a count of 0). False, with a log line naming the reader and the
// path left as it was, for values that hold no route: a count beyond what
// is left, a border the map does not have, a mark other than 0 or 1.
bool ReadPathValues(const std::vector<int32_t>& values, size_t& at, const YLSectors* sectors,
                    std::unique_ptr<YLPath>& path, const char* reader);
