#include "game/ycOrderListQueue.h"

#include "logic/core/COrderPackage.h"

void ycPackageRelease::operator()(COrderPackage* package) const {
  if (owned != 0) {
    DeleteOrderPackage(package);
    return;
  }
  package->Destroy();
  delete package;
}

void ycOrderListQueue::Select(uint32_t frame) {
  // Every player hands in its frames in order and lists leave from the
  // front only, so the queue holds consecutive frames: the list is found by
  // its distance from the first, and a later frame is a new one at the end.
  if (consecutive_ && !lists_.empty() && frame >= lists_.front().frame) {
    const size_t index = frame - lists_.front().frame;
    if (index < lists_.size()) {
      current_ = &lists_[index];
      return;
    }
    AppendList(frame);
    return;
  }
  // Frames out of that order (never from an honest exchange) are searched.
  for (ycOrderList& list : lists_) {
    if (list.frame == frame) {
      current_ = &list;
      return;
    }
  }
  AppendList(frame);
}

void ycOrderListQueue::AppendList(uint32_t frame) {
  consecutive_ = lists_.empty() || (consecutive_ && frame == lists_.back().frame + 1);
  lists_.emplace_back();
  lists_.back().frame = frame;
  current_ = &lists_.back();
}

void ycOrderListQueue::Append(ycOrderNode node) {
  if (current_ == nullptr) {
    return;
  }
  current_->size += 6;
  if (node.package != nullptr) {
    current_->size += static_cast<uint32_t>(node.package->Length);
  }
  current_->nodes.push_back(std::move(node));
}

void ycOrderListQueue::Contribute() {
  if (current_ != nullptr) {
    ++current_->contributions;
  }
}

ycOrderList* ycOrderListQueue::FirstIfComplete(uint32_t players) {
  if (lists_.empty() || lists_.front().contributions < players) {
    return nullptr;
  }
  return &lists_.front();
}

void ycOrderListQueue::Withdraw(uint32_t endFrame) {
  for (ycOrderList& list : lists_) {
    if (list.frame < endFrame && list.contributions > 0) {
      --list.contributions;
    }
  }
}

ycOrderList* ycOrderListQueue::First() { return lists_.empty() ? nullptr : &lists_.front(); }

void ycOrderListQueue::PopFirst() {
  if (lists_.empty()) {
    return;
  }
  if (current_ == &lists_.front()) {
    current_ = nullptr;
  }
  lists_.pop_front();
}

void ycOrderListQueue::Clear() {
  lists_.clear();
  current_ = nullptr;
  consecutive_ = true;
}
