/*
 * Checks ReadChatOrder, which takes a player number and a line of text from a chat order's
 * payload. Each payload sits in a block of exactly its size, and a rejected payload must leave
 * both outputs untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/ChatOrder.h"

namespace {

struct ChatCase {
  std::string payload;  // held in a block of exactly its size, no terminator
  bool read;
  int32_t player;
  std::string text;
};

class ChatLine : public testing::TestWithParam<ChatCase> {};

TEST_P(ChatLine, IsReadWithinItsPayload) {
  const ChatCase& test = GetParam();
  // An empty payload is passed as a null block of size 0.
  std::unique_ptr<char[]> block(test.payload.empty() ? nullptr : new char[test.payload.size()]);
  if (!test.payload.empty()) {
    std::memcpy(block.get(), test.payload.data(), test.payload.size());
  }
  // Sentinels that a failed read must leave as they are.
  int32_t player = -1;
  std::string text = "unchanged";
  EXPECT_EQ(ReadChatOrder(static_cast<int32_t>(test.payload.size()), block.get(), player, text),
            test.read);
  if (test.read) {
    EXPECT_EQ(player, test.player);
    EXPECT_EQ(text, test.text);
  } else {
    EXPECT_EQ(player, -1);
    EXPECT_EQ(text, "unchanged");
  }
}

// The text stops at a zero byte ("ab"). Player 0, a non-number, or a missing or empty text is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ChatLine,
    testing::Values(ChatCase{"S 2 [Ann] hi", true, 2, "[Ann] hi"}, ChatCase{"S 9 x", true, 9, "x"},
                    ChatCase{std::string("S 3 ab\0cd", 9), true, 3, "ab"},
                    ChatCase{"", false, 0, ""}, ChatCase{"S", false, 0, ""},
                    ChatCase{"S ", false, 0, ""}, ChatCase{"S 2", false, 0, ""},
                    ChatCase{"S 2 ", false, 0, ""}, ChatCase{"S 0 [Ann] hi", false, 0, ""},
                    ChatCase{"S x [Ann] hi", false, 0, ""},
                    ChatCase{"S : [Ann] hi", false, 0, ""}));

TEST(ChatLineWithoutPayload, IsNotRead) {
  int32_t player = 0;
  std::string text;
  // A null block or a negative size is refused, even when the bytes would otherwise read.
  EXPECT_FALSE(ReadChatOrder(12, nullptr, player, text));
  EXPECT_FALSE(ReadChatOrder(-5, "S 2 [Ann] hi", player, text));
}

}  // namespace
