/*
 * Turns a planner's result into a YLPath; that result is a chain linked only backwards through
 * previous from the goal, while the path owns its nodes forwards through next, with last pointing
 * at the goal. Nodes a path gives up can be parked in YLSpareNodes, a bounded pool that SetFrom
 * draws on before allocating. Reverse and Append keep both links and the first and last pointers
 * consistent. AppendPathValues and ReadPathValues convert a route to and from a flat run of
 * integers: a node count, then a block per node, with borders stored as indices into a YLSectors.
 */
#include "navigation/YLPath.h"

#include <vector>

#include "base/DebugFormat.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLSectors.h"

namespace {

// Whether following `previous` from node ever comes back to a node already
// passed (two walkers at different speeds meet only inside a circle).
bool RunsInCircle(const YLPathPlanNode* node) {
  const YLPathPlanNode* slow = node;
  const YLPathPlanNode* fast = node;
  // The fast walker advances two nodes per step, so a chain that ends reaches null and gives
  // false, while in a circle the two land on the same node.
  while (fast != nullptr && fast->previous != nullptr) {
    slow = slow->previous;
    fast = fast->previous->previous;
    if (slow == fast) {
      return true;
    }
  }
  return false;
}

// Copies only the planner values; the previous and next links are rebuilt by the caller.
void CopyFields(const YLPathPlanNode& from, YLPathPlanNode& to) {
  to.border = from.border;
  to.x = from.x;
  to.y = from.y;
  to.costFromStart = from.costFromStart;
  to.estimate = from.estimate;
  to.entersFromLeft = from.entersFromLeft;
  to.limitedCrossing = from.limitedCrossing;
}

}  // namespace

std::unique_ptr<YLPathPlanNode> YLSpareNodes::Take() {
  // An empty pool still yields a node, freshly allocated.
  if (chain_ == nullptr) {
    return std::make_unique<YLPathPlanNode>();
  }
  std::unique_ptr<YLPathPlanNode> node = std::move(chain_);
  chain_ = std::move(node->next);
  --count_;
  return node;
}

void YLSpareNodes::Keep(std::unique_ptr<YLPathPlanNode> chain) {
  // Nodes go onto the front of the pool until it holds kMost, and count_ tracks the pool size that
  // Take decrements.
  while (chain != nullptr && count_ < kMost) {
    std::unique_ptr<YLPathPlanNode> rest = std::move(chain->next);
    chain->next = std::move(chain_);
    chain_ = std::move(chain);
    ++count_;
    chain = std::move(rest);
  }
  // Past the most, the rest is deleted a node at a time.
  while (chain != nullptr) {
    chain = std::move(chain->next);
  }
}

YLPath::~YLPath() = default;

bool YLPath::SetFrom(const YLPathPlanNode* goal, YLSpareNodes* spareNodes) {
  // The nodes of the old chain are filled again before new ones are made;
  // those left over are kept when there is a place for them.
  std::unique_ptr<YLPathPlanNode> spare = std::move(first);
  last = nullptr;
  // Declared after spare, so its destructor runs first on every return, the failing ones included,
  // and hands unused old nodes to the pool while spare still holds them; without a pool they are
  // freed with spare.
  struct LeftOver {
    std::unique_ptr<YLPathPlanNode>& nodes;
    YLSpareNodes* keeper;
    ~LeftOver() {
      if (keeper != nullptr) {
        keeper->Keep(std::move(nodes));
      }
    }
  } leftOver{spare, spareNodes};
  // By now the old nodes have left first, so a false return leaves the path empty.
  if (goal == nullptr) {
    return false;
  }
  if (RunsInCircle(goal)) {
    DebugPrint("YLPath::SetFrom(): the route runs in a circle\n");
    return false;
  }
  // Copied from the goal backwards, so each copy owns the chain behind it.
  std::unique_ptr<YLPathPlanNode> chain;
  for (const YLPathPlanNode* node = goal; node != nullptr; node = node->previous) {
    std::unique_ptr<YLPathPlanNode> copy;
    if (spare != nullptr) {
      copy = std::move(spare);
      // The reused node's own next is taken back as the remaining spares, so the copy carries no
      // old chain.
      spare = std::move(copy->next);
      copy->Reinitialise(nullptr, 0, 0);
    } else if (spareNodes != nullptr) {
      copy = spareNodes->Take();
      copy->Reinitialise(nullptr, 0, 0);
    } else {
      copy = std::make_unique<YLPathPlanNode>();
    }
    CopyFields(*node, *copy);
    // For a goal G reached from P, itself reached from S, the copies are made as G', P', S': G'
    // becomes last, each later copy owns the one before through next and is its previous, and S'
    // ends as first.
    if (chain != nullptr) {
      chain->previous = copy.get();
      copy->next = std::move(chain);
    } else {
      last = copy.get();
    }
    chain = std::move(copy);
  }
  first = std::move(chain);
  return true;
}

uint8_t YLPath::StartSector(const YLKnowledgeMap& map) const {
  return first != nullptr ? static_cast<uint8_t>(map.GetSector(first->x, first->y)) : kNoSector;
}

uint8_t YLPath::EndSector(const YLKnowledgeMap& map) const {
  return last != nullptr ? static_cast<uint8_t>(map.GetSector(last->x, last->y)) : kNoSector;
}

void YLPath::Reverse() {
  if (first == nullptr) {
    return;
  }
  // Unlink every node from its owner, then relink them the other way.
  std::vector<std::unique_ptr<YLPathPlanNode>> nodes;
  for (std::unique_ptr<YLPathPlanNode> node = std::move(first); node != nullptr;) {
    std::unique_ptr<YLPathPlanNode> rest = std::move(node->next);
    nodes.push_back(std::move(node));
    node = std::move(rest);
  }
  // The old first node is the new last.
  last = nodes.front().get();
  std::unique_ptr<YLPathPlanNode> chain;
  for (std::unique_ptr<YLPathPlanNode>& node : nodes) {
    node->previous = nullptr;
    // Only border crossings have a side; walked the other way, a crossing enters from the opposite
    // side.
    if (node->border != nullptr) {
      node->entersFromLeft = node->entersFromLeft != 0 ? 0 : 1;
    }
    if (chain != nullptr) {
      chain->previous = node.get();
      node->next = std::move(chain);
    }
    chain = std::move(node);
  }
  first = std::move(chain);
}

void YLPath::Append(std::unique_ptr<YLPathPlanNode> node) {
  YLPathPlanNode* added = node.get();
  // The appended node follows the previous last; an empty path also gets it as first.
  added->previous = last;
  if (last == nullptr) {
    first = std::move(node);
  } else {
    last->next = std::move(node);
  }
  last = added;
}

void AppendPathValues(const YLPath* path, const YLSectors* sectors, std::vector<int32_t>& values) {
  // Reserves the count slot, filled once the nodes are counted; a null path writes just a count of
  // zero.
  const size_t countAt = values.size();
  values.push_back(0);
  int32_t count = 0;
  for (const YLPathPlanNode* node = path != nullptr ? path->GetFirst() : nullptr; node != nullptr;
       node = node->next.get()) {
    // A node without a border, or one written without a sector map, stores -1 as its border index.
    const int32_t border = node->border != nullptr && sectors != nullptr ? sectors->IndexOfBorder(node->border) : -1;
    values.insert(values.end(), {border, node->x, node->y, node->costFromStart, node->estimate,
                                 int32_t{node->entersFromLeft}, int32_t{node->limitedCrossing}});
    ++count;
  }
  values[countAt] = count;
}

bool ReadPathValues(const std::vector<int32_t>& values, size_t& at, const YLSectors* sectors,
                    std::unique_ptr<YLPath>& path, const char* reader) {
  if (at >= values.size()) {
    DebugPrint("%s: a route's node count is missing\n", reader);
    return false;
  }
  const int32_t count = values[at];
  // The product is taken in 64 bits so a large count can't overflow, and all node blocks must fit
  // in the values after the count slot.
  if (count < 0 || static_cast<uint64_t>(count) * kPathNodeValues > values.size() - at - 1) {
    DebugPrint("%s: a route of %d nodes does not fit the values left\n", reader, count);
    return false;
  }
  // A count of zero yields a null path; on any failure below, path and at are left unchanged and
  // the partial route is freed.
  std::unique_ptr<YLPath> route = count > 0 ? std::make_unique<YLPath>() : nullptr;
  for (size_t index = 0; index < static_cast<size_t>(count); ++index) {
    const int32_t* entry = &values[at + 1 + index * kPathNodeValues];
    YLSectorBorder* border = nullptr;
    if (entry[0] != -1) {
      border = sectors != nullptr ? sectors->GetBorder(entry[0]) : nullptr;
      if (border == nullptr) {
        DebugPrint("%s: a route crosses border %d, which the map does not have\n", reader, entry[0]);
        return false;
      }
    }
    // The two marks are flags held as bytes, so anything other than 0 or 1 is refused.
    if ((entry[5] != 0 && entry[5] != 1) || (entry[6] != 0 && entry[6] != 1)) {
      DebugPrint("%s: a route's node has marks %d and %d\n", reader, entry[5], entry[6]);
      return false;
    }
    auto node = std::make_unique<YLPathPlanNode>(border, entry[1], entry[2]);
    node->costFromStart = entry[3];
    node->estimate = entry[4];
    node->entersFromLeft = static_cast<uint8_t>(entry[5]);
    node->limitedCrossing = static_cast<uint8_t>(entry[6]);
    route->Append(std::move(node));
  }
  // Moves past the count slot and every node block, ready for the next route.
  at += 1 + static_cast<size_t>(count) * kPathNodeValues;
  path = std::move(route);
  return true;
}
