/*
 * Tests the lobby's message formatters against ReadLobbyMessage. Each message is a text starting
 * with a kind number: 1 carries player, seed and name, 2 a game type and level name, 3 a slot and
 * an optional name, 4 a raw settings block, 5 pause or resume, and 9 a player to kick. The reader
 * fills a LobbyMessage, or returns false with a non-empty reason, and checks player numbers
 * against the slot table of PlayerSlotIndex.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/LobbyMessages.h"

namespace {

// Settings block size the reader is told to expect; a block declaring any other size is refused.
constexpr uint32_t kSettingsSize = 92;

// Text up to the first NUL, or the whole buffer if there is none, so an unterminated buffer is
// never read past its end.
std::string Text(const std::vector<char>& bytes) { return std::string(bytes.data(), strnlen(bytes.data(), bytes.size())); }

bool Read(const std::vector<char>& bytes, LobbyMessage& message, std::string& refusal) {
  return ReadLobbyMessage(bytes.data(), static_cast<uint32_t>(bytes.size()), kSettingsSize, message, refusal);
}

// Sends the text with its terminating NUL, as the formatters do.
bool Read(const std::string& text, LobbyMessage& message, std::string& refusal) {
  return Read(std::vector<char>(text.c_str(), text.c_str() + text.size() + 1), message, refusal);
}

TEST(LobbyMessageTest, SlotNameBlanksTravelAsBarsFromTheFifthCharacterAndComeBack) {
  // The header "3 2 " fills the first four characters, so bars replace blanks from the fifth on,
  // and the reader turns them back into blanks.
  const std::vector<char> sent = FormatSlotName(2, "Big Ron of Leeds");
  EXPECT_EQ(Text(sent), "3 2 Big|Ron|of|Leeds");
  EXPECT_EQ(sent.back(), '\0');
  LobbyMessage message;
  std::string refusal;
  ASSERT_TRUE(Read(sent, message, refusal)) << refusal;
  EXPECT_EQ(message.number, 2);
  EXPECT_TRUE(message.hasName);
  EXPECT_EQ(message.name, "Big Ron of Leeds");
}

TEST(LobbyMessageTest, SlotMessageWithoutANameClearsTheSlot) {
  LobbyMessage message;
  std::string refusal;
  ASSERT_TRUE(Read(FormatSlotName(1, ""), message, refusal)) << refusal;
  EXPECT_EQ(message.number, 1);
  EXPECT_FALSE(message.hasName);
  EXPECT_TRUE(message.name.empty());
}

TEST(LobbyMessageTest, SendersWriteTheTextsAndTheirNul) {
  EXPECT_EQ(Text(FormatUpdateLevel(4, 123456, "Ann")), "1 4 123456 Ann");
  // Fourteen characters plus the NUL.
  EXPECT_EQ(FormatUpdateLevel(4, 123456, "Ann").size(), 15u);
  EXPECT_EQ(Text(FormatLevel(3, "mplevel2")), "2 3 mplevel2");
  EXPECT_EQ(Text(FormatPauseState(true)), "5 P");
  EXPECT_EQ(Text(FormatPauseState(false)), "5 R");
  EXPECT_EQ(Text(FormatKick(5)), "9 5");
}

TEST(LobbyMessageTest, SettingsBlockTravelsRawFromByteEleven) {
  std::vector<uint8_t> block(kSettingsSize);
  for (size_t at = 0; at < block.size(); ++at) {
    block[at] = static_cast<uint8_t>(at * 7);  // zeros and blanks among them
  }
  // The text header "4 2 92" is NUL-padded to eleven bytes and the block follows raw, so zeros
  // inside it do not end the message: 11 + 92 = 103 bytes.
  const std::vector<char> sent = FormatGameTypeSettings(2, block.data(), kSettingsSize);
  ASSERT_EQ(sent.size(), 11u + kSettingsSize);
  EXPECT_EQ(Text(sent), "4 2 92");
  LobbyMessage message;
  std::string refusal;
  ASSERT_TRUE(Read(sent, message, refusal)) << refusal;
  EXPECT_EQ(message.number, 2);
  EXPECT_EQ(message.block, block);
  // A null block or a zero size gives no message at all.
  EXPECT_TRUE(FormatGameTypeSettings(2, nullptr, kSettingsSize).empty());
  EXPECT_TRUE(FormatGameTypeSettings(2, block.data(), 0).empty());
}

TEST(LobbyMessageTest, NamesAreCutAt259CharactersAndKeepTheirBlanks) {
  LobbyMessage message;
  std::string refusal;
  // Kind 1 is kind, player, seed, then the rest of the line as the name, its blanks kept as they
  // are.
  ASSERT_TRUE(Read("1 2 77 " + std::string(400, 'x'), message, refusal)) << refusal;
  EXPECT_EQ(message.name, std::string(259, 'x'));
  ASSERT_TRUE(Read("1 2 77 Ann Lee", message, refusal)) << refusal;
  EXPECT_EQ(message.number, 2);
  EXPECT_EQ(message.seed, 77);
  EXPECT_EQ(message.name, "Ann Lee");
}

struct RefusedCase {
  const char* what;
  std::vector<char> bytes;
};

std::vector<char> Bytes(const std::string& text) { return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1); }

// Eleven header bytes, zero-filled after the header text, then blockBytes zero bytes of block; the
// header text has to fit in the eleven bytes.
std::vector<char> SettingsHeader(const std::string& header, size_t blockBytes) {
  std::vector<char> bytes(11 + blockBytes, 0);
  std::memcpy(bytes.data(), header.c_str(), header.size());
  return bytes;
}

TEST(LobbyMessageTest, MessagesOutsideTheirBoundsAreRefused) {
  // Players 3 and 0 have no slot in the table tested below; sizes 91 and 300 differ from the
  // expected 92; one block declares 92 bytes but carries only 40; the two-byte pause lacks its
  // letter and NUL; a kick needs a number.
  const RefusedCase cases[] = {
      {"player 3 is no slot's", Bytes("1 3 77 Ann")},
      {"player 0", Bytes("1 0 77 Ann")},
      {"no seed", Bytes("1 2")},
      {"a number past 32 bits", Bytes("1 2 99999999999 Ann")},
      {"slot 9", Bytes("3 9 Ann")},
      {"slot -1", Bytes("3 -1 Ann")},
      {"no slot", Bytes("3")},
      {"game type 7", Bytes("2 7 mplevel1")},
      {"block 300", SettingsHeader("4 1 300", 300)},
      {"block 91", SettingsHeader("4 1 91", 91)},
      {"block past the text", SettingsHeader("4 1 92", 40)},
      {"a 2-byte 5", {'5', ' '}},
      {"kind x", Bytes("x 1 2")},
      {"9 alone", Bytes("9")},
  };
  for (const RefusedCase& one : cases) {
    SCOPED_TRACE(one.what);
    LobbyMessage message;
    std::string refusal;
    EXPECT_FALSE(Read(one.bytes, message, refusal));
    EXPECT_FALSE(refusal.empty());
  }
}

TEST(LobbyMessageTest, SlotTableNumbersNameTheirSlots) {
  // Players 1, 2, 4 and 5 map to slots 0 to 3 in that order; every other number gives -1.
  const int32_t players[] = {1, 2, 4, 5, 0, 3, 6, 9};
  const int32_t slots[] = {0, 1, 2, 3, -1, -1, -1, -1};
  for (size_t at = 0; at < std::size(players); ++at) {
    EXPECT_EQ(PlayerSlotIndex(players[at]), slots[at]) << players[at];
  }
}

}  // namespace
