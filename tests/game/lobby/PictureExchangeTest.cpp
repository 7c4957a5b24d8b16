/*
 * Tests the picture exchange between players and its wire helpers. A 16-bit picture is announced
 * by a 76-byte header, then its pixel data travels in 1024-byte chunks, the last one carrying the
 * remainder. The receiver keeps a picture per index and takes a header only when it matches the
 * local picture format and the expected size. It then takes chunks strictly in order at its
 * current offset. Picture messages are framed as a text of kind, step and index, followed by a
 * payload from byte eight.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/CommsBytes.h"
#include "game/YGPictureExchange.h"

namespace {

// A picture of the exchange's format with every byte set from its offset.
std::unique_ptr<tImage> PatternPicture(uint32_t width, uint32_t height) {
  // Every byte gets a value from its offset, and the at / 256 term keeps 256-byte stretches apart,
  // so a chunk stored at the wrong offset shows up in the byte compare.
  auto picture = YGPictureExchange::MakeLocalPicture(width, height);
  for (uint32_t at = 0; at < picture->GetDataSize(); ++at) {
    picture->GetBits()[at] = static_cast<uint8_t>(at * 13 + at / 256);
  }
  return picture;
}

TEST(PictureExchangeTest, HeaderIsTheFourteenWordsLittleEndianThenTwentyZeroBytes) {
  const auto picture = PatternPicture(98, 98);
  const auto header = EncodeImageHeader(*picture);
  // Fourteen four-byte words make 56 bytes, and the 20 zero bytes bring the header to 76.
  ASSERT_EQ(header.size(), 76u);
  EXPECT_EQ(std::memcmp(header.data(), "YLM", 4), 0);
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordWidth), 98u);
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordHeight), 98u);
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordBitsPerPixel), 16u);
  // 98 pixels at 2 bytes each give a pitch of 196, and 196 x 98 gives a data size of 19208.
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordPitch), 196u);
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordDataSize), 196u * 98u);
  // Red, green and blue masks of a 5-6-5 pixel layout.
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordRedMask), 0xF800u);
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordGreenMask), 0x07E0u);
  EXPECT_EQ(LoadU32(header.data() + 4 * ImageWordBlueMask), 0x001Fu);
  for (size_t at = 56; at < 76; ++at) {
    EXPECT_EQ(header[at], 0) << at;
  }
  // Decoding the header gives back the picture's own description.
  EXPECT_EQ(DecodeImageHeader(header.data()), picture->GetDescription());
}

TEST(PictureExchangeTest, PictureTravelsInChunksAndArrivesWhole) {
  YGPictureExchange sender;
  YGPictureExchange receiver;
  sender.SetPicture(4, PatternPicture(98, 98), false);
  const auto header = EncodeImageHeader(*sender.Picture(4));
  std::string refusal;
  // Besides the header and its 76-byte length, the receiver is given the size it expects, 98 x 98.
  ASSERT_TRUE(receiver.TakeHeader(4, header.data(), 76, 98, 98, refusal)) << refusal;
  int chunks = 0;
  bool last = false;
  while (!last) {
    const std::vector<uint8_t> chunk = sender.NextChunk(4, last);
    bool arrivedLast = false;
    ASSERT_TRUE(receiver.TakeChunk(4, chunk.data(), static_cast<uint32_t>(chunk.size()), arrivedLast, refusal))
        << refusal;
    EXPECT_EQ(arrivedLast, last);
    ++chunks;
  }
  EXPECT_EQ(chunks, 19);  // 19208 bytes: 18 full chunks and 776
  EXPECT_TRUE(receiver.IsComplete(4));
  EXPECT_EQ(std::memcmp(receiver.Picture(4)->GetBits(), sender.Picture(4)->GetBits(), 19208), 0);
  // After the last chunk the sender has nothing more for that picture.
  EXPECT_TRUE(sender.NextChunk(4, last).empty());
}

TEST(PictureExchangeTest, PictureOfWholeChunksEndsWithAFullChunk) {
  YGPictureExchange sender;
  sender.SetPicture(1, PatternPicture(32, 32), false);
  ASSERT_EQ(sender.Picture(1)->GetDataSize(), 2048u);
  bool last = false;
  // 2048 bytes is exactly two chunks, so the second full chunk carries the last flag and no empty
  // chunk follows.
  EXPECT_EQ(sender.NextChunk(1, last).size(), 1024u);
  EXPECT_FALSE(last);
  EXPECT_EQ(sender.NextChunk(1, last).size(), 1024u);
  EXPECT_TRUE(last);
}

struct HeaderCase {
  const char* what;
  tImageWord word;
  uint32_t value;
};

TEST(PictureExchangeTest, HeadersUnlikeTheLocalPictureAreRefused) {
  const auto picture = PatternPicture(98, 98);
  // Each case changes one word of an otherwise valid header: a side other than the expected 98, a
  // 32-bit or 5-5-5 layout, any alpha, bottom-up rows, or a pitch or data size that does not
  // match.
  const HeaderCase cases[] = {
      {"4000 wide", ImageWordWidth, 4000},
      {"4000 high", ImageWordHeight, 4000},
      {"32 bits", ImageWordBitsPerPixel, 32},
      {"red mask", ImageWordRedMask, 0x7C00},
      {"alpha mask", ImageWordAlphaMask, 0xFF},
      {"alpha plane", ImageWordFlags, kImageTopDown | kImageAlphaFlag},
      {"bottom-up", ImageWordFlags, kImageBottomUp},
      {"pitch", ImageWordPitch, 400},
      {"data size", ImageWordDataSize, 4000u * 4000u * 2u},
  };
  for (const HeaderCase& one : cases) {
    SCOPED_TRACE(one.what);
    auto header = EncodeImageHeader(*picture);
    StoreU32(header.data() + 4 * one.word, one.value);
    YGPictureExchange exchange;
    std::string refusal;
    EXPECT_FALSE(exchange.TakeHeader(2, header.data(), 76, 98, 98, refusal));
    EXPECT_FALSE(refusal.empty());
    // A refused header leaves no picture at that index.
    EXPECT_EQ(exchange.Picture(2), nullptr);
  }
  YGPictureExchange exchange;
  std::string refusal;
  const auto header = EncodeImageHeader(*picture);
  // A 75-byte header and picture index 8 are refused too.
  EXPECT_FALSE(exchange.TakeHeader(2, header.data(), 75, 98, 98, refusal));
  EXPECT_FALSE(exchange.TakeHeader(8, header.data(), 76, 98, 98, refusal));
}

TEST(PictureExchangeTest, OnlyTheNextChunkIsTaken) {
  YGPictureExchange exchange;
  std::string refusal;
  bool last = false;
  const std::vector<uint8_t> chunk(1024, 0x5A);
  // Chunks go only into a picture the exchange already holds.
  EXPECT_FALSE(exchange.TakeChunk(1, chunk.data(), 1024, last, refusal)) << "no header yet";
  exchange.SetPicture(1, PatternPicture(32, 32), false);
  // Every chunk but the final remainder must be exactly 1024 bytes; the refused short and empty
  // chunks leave the offset at 0, so the next full chunk is still taken.
  EXPECT_FALSE(exchange.TakeChunk(1, chunk.data(), 1000, last, refusal)) << "short chunk";
  EXPECT_FALSE(exchange.TakeChunk(1, chunk.data(), 0, last, refusal)) << "empty chunk";
  ASSERT_TRUE(exchange.TakeChunk(1, chunk.data(), 1024, last, refusal));
  ASSERT_TRUE(exchange.TakeChunk(1, chunk.data(), 1024, last, refusal));
  EXPECT_TRUE(last);
  // Once the data is full nothing more is taken, and the offset stays at 2048.
  EXPECT_FALSE(exchange.TakeChunk(1, chunk.data(), 1024, last, refusal)) << "past the data";
  EXPECT_EQ(exchange.Offset(1), 2048u);
}

TEST(PictureExchangeTest, MessagesCarryKindStepAndPictureThenThePayloadFromByteEight) {
  const uint8_t payload[3] = {7, 8, 9};
  const std::vector<char> sent = FormatPictureMessage(7, 2, 4, payload, 3);
  // Kind, step and index as text, NUL-padded to eight bytes, then the three payload bytes.
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(std::string(sent.data()), "7 2 4");
  PictureMessage message;
  std::string refusal;
  ASSERT_TRUE(ReadPictureMessage(sent.data(), 11, message, refusal)) << refusal;
  EXPECT_EQ(message.kind, 7);
  EXPECT_EQ(message.step, 2);
  EXPECT_EQ(message.index, 4);
  EXPECT_EQ(message.payloadSize, 3u);
  EXPECT_EQ(message.payload[2], 9);
  // Without a payload the message is nine bytes.
  EXPECT_EQ(FormatPictureMessage(6, 0, 1).size(), 9u);

  // Step 7, index 9 and non-numeric fields are refused; each literal is read for nine bytes, the
  // size of a message without payload.
  const char* refused[] = {"6 7 1\0\0\0\0", "6 1 9\0\0\0\0", "6 1 x\0\0\0\0", "6 x 1\0\0\0\0"};
  for (const char* text : refused) {
    EXPECT_FALSE(ReadPictureMessage(text, 9, message, refusal)) << text;
  }
  // Eight bytes is one short of the smallest message.
  EXPECT_FALSE(ReadPictureMessage("6 0 1\0\0", 8, message, refusal)) << "8 bytes";
}

}  // namespace
