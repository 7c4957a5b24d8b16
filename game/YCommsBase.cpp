#include "game/YCommsBase.h"

#include <vector>

#include "logic/core/COrderPackage.h"

void YCommsBase::Run(ycOrderCallBacks* callbacks) { Begin(callbacks); }

bool YCommsBase::Begin(ycOrderCallBacks* callbacks) {
  start = callbacks != nullptr ? callbacks->start : nullptr;
  accept = callbacks != nullptr ? callbacks->accept : nullptr;
  const std::weak_ptr<bool> alive = alive_;
  if (start != nullptr) {
    start();
  }
  if (alive.expired()) {
    return false;
  }
  running = 1;
  return true;
}

void YCommsBase::Send(COrderPackage* package) {
  // Nothing carries the order on; it is still ours to free.
  DeleteOrderPackage(package);
}

bool YCommsBase::Flush(uint32_t) { return true; }

bool YCommsBase::Receive(ConnectionData*, ycOrderFrame&) { return true; }

void YCommsBase::Deliver(COrderPackage* package, uint32_t frame) {
  if (accept != nullptr && package != nullptr) {
    accept(package, frame);
  }
}

void YCommsBase::DeliverFirstList(ycOrderListQueue& queue) {
  ycOrderList* list = queue.First();
  if (list == nullptr) {
    return;
  }
  const uint32_t issued = list->frame;
  std::vector<ycOrderNode> nodes;
  nodes.swap(list->nodes);
  queue.PopFirst();
  for (ycOrderNode& node : nodes) {
    Deliver(node.package.get(), issued);
    node.package.reset();
  }
}
