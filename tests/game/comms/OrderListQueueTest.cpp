// The order lists by frame: found by their distance from the first while
// frames come in order, and still found when they do not.

#include <gtest/gtest.h>

#include "game/ycOrderListQueue.h"

namespace {

// Selects the frame and counts one contribution to it.
void Contribute(ycOrderListQueue& queue, uint32_t frame) {
  queue.Select(frame);
  queue.Contribute();
}

TEST(OrderListQueueTest, ListsOfConsecutiveFramesAreFoundAfterTheFirstLeaves) {
  ycOrderListQueue queue;
  for (uint32_t frame = 0; frame < 6; ++frame) {
    Contribute(queue, frame);
  }
  queue.PopFirst();
  queue.PopFirst();
  for (uint32_t frame = 2; frame < 7; ++frame) {
    Contribute(queue, frame);
  }
  ASSERT_EQ(queue.Size(), 5u);
  // Frames 2 to 5 were handed in twice, frame 6 once, in frame order.
  uint32_t frame = 2;
  while (ycOrderList* list = queue.First()) {
    EXPECT_EQ(list->frame, frame);
    EXPECT_EQ(list->contributions, frame < 6 ? 2u : 1u);
    queue.PopFirst();
    ++frame;
  }
}

TEST(OrderListQueueTest, FramesOutOfOrderAreStillFoundAndNeverDoubled) {
  ycOrderListQueue queue;
  for (const uint32_t frame : {4u, 9u, 6u, 4u, 9u, 6u, 2u, 2u}) {
    Contribute(queue, frame);
  }
  ASSERT_EQ(queue.Size(), 4u);
  for (const uint32_t frame : {4u, 9u, 6u, 2u}) {
    ASSERT_NE(queue.First(), nullptr);
    EXPECT_EQ(queue.First()->frame, frame);
    EXPECT_EQ(queue.First()->contributions, 2u);
    queue.PopFirst();
  }
}

}  // namespace
