/*
 * Keeps a table of eight player pictures, each with the byte offset sent or received so far,
 * together with the server's round counters, and it formats and reads the exchange's messages and
 * image headers. A picture enters a slot through SetPicture when it is local, or through
 * TakeHeader when a peer sends it. It then advances one chunk at a time: NextChunk reads from the
 * slot's offset for sending, and TakeChunk writes at that same offset for receiving. A slot is
 * complete when its offset equals its pixel-data size. StartRounds sets the round fields, Withdraw
 * trims them, and AllIn and AllAcknowledged test them against the Senders bitmask.
 */
#include "game/YGPictureExchange.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/CommsBytes.h"

namespace {

// With one digit each, "%1d %1d %1d" puts the kind at character 0, the step at 2 and the index at
// 4.
constexpr size_t kIndexCharacter = 4;  // the fifth character names the player or picture
constexpr size_t kStepCharacter = 2;
// The bytes of the description words; the static_assert at the end requires these plus 20 zero
// bytes to fill kHeaderSize.
constexpr uint32_t kHeaderWordBytes = tImage::Description{}.size() * 4;

// Lets each refusal be a single return: it stores the reason and yields false.
bool PictureExchangeRefuse(std::string& refusal, const char* reason) {
  refusal = reason;
  return false;
}

bool IsStep(int32_t step) { return step == 0 || step == 1 || step == 2 || step == 8 || step == 9; }

}  // namespace

// Own and the other round counters are left as they are; StartRounds sets them again.
void YGPictureExchange::Clear() {
  for (auto& picture : pictures_) {
    picture.reset();
  }
  offsets_.fill(0);
  Round = Stage::Idle;
  Senders = 0;
}

// Own's bit is added even when senders lacks it, and the header, reply and last-chunk sets start
// with it. Example: senders 0b0110 and own 0 give Senders 0b0111 and HeadersFrom 0b0001. With
// Announcements at 0, AllAcknowledged holds until something is announced.
void YGPictureExchange::StartRounds(uint32_t senders, int32_t own) {
  Round = Stage::Headers;
  Own = own;
  Senders = senders | Bit(own);
  HeadersFrom = Bit(own);
  RepliesFrom = Bit(own);
  LastChunksFrom = Bit(own);
  AcknowledgementsFrom.fill(0);
  Announcements = 0;
}

// Own is never removed, so Senders always keeps the server. Bit gives 0 outside 0..7, which leaves
// Senders unchanged.
void YGPictureExchange::Withdraw(int32_t player) {
  if (player != Own) {
    Senders &= ~Bit(player);
  }
}

bool YGPictureExchange::Takes(int32_t player) const { return (Senders & Bit(player)) != 0; }

// Own and non-takers are skipped. Every other taker's count must reach Announcements.
bool YGPictureExchange::AllAcknowledged() const {
  for (int32_t player = 0; player < kPictureCount; ++player) {
    if (player != Own && Takes(player) && AcknowledgementsFrom[player] < Announcements) {
      return false;
    }
  }
  return true;
}

tImage* YGPictureExchange::Picture(int32_t index) { return IsIndex(index) ? pictures_[index].get() : nullptr; }

uint32_t YGPictureExchange::Offset(int32_t index) const { return IsIndex(index) ? offsets_[index] : 0; }

bool YGPictureExchange::IsComplete(int32_t index) const {
  return IsIndex(index) && pictures_[index] != nullptr && offsets_[index] == pictures_[index]->GetDataSize();
}

// The offset is computed before the move empties picture. A null picture clears the slot and sets
// its offset to 0.
void YGPictureExchange::SetPicture(int32_t index, std::unique_ptr<tImage> picture, bool complete) {
  if (!IsIndex(index)) {
    return;
  }
  offsets_[index] = complete && picture != nullptr ? picture->GetDataSize() : 0;
  pictures_[index] = std::move(picture);
}

// The slot is left empty with offset 0.
std::unique_ptr<tImage> YGPictureExchange::TakePicture(int32_t index) {
  if (!IsIndex(index)) {
    return nullptr;
  }
  offsets_[index] = 0;
  return std::move(pictures_[index]);
}

// The clamp keeps dataSize - offset from wrapping in TakeChunk and NextChunk. An empty slot
// ignores the call.
void YGPictureExchange::SetOffset(int32_t index, uint32_t offset) {
  if (IsIndex(index) && pictures_[index] != nullptr) {
    offsets_[index] = std::min(offset, pictures_[index]->GetDataSize());
  }
}

// Uses the same bits and masks that TakeHeader demands of a peer's header.
std::unique_ptr<tImage> YGPictureExchange::MakeLocalPicture(uint32_t width, uint32_t height) {
  auto picture = std::make_unique<tImage>();
  if (!picture->Create(0, width, height, kRedMask, kGreenMask, kBlueMask, 0, kBitsPerPixel, kImageTopDown, 0, false,
                       kImageVersionGraphic)) {
    return nullptr;
  }
  return picture;
}

// Each check runs before the slot is touched; SetPicture is called only once all of them pass, so
// a refusal leaves the old picture and its offset in place.
bool YGPictureExchange::TakeHeader(int32_t index, const uint8_t* header, uint32_t size, uint32_t width,
                                   uint32_t height, std::string& refusal) {
  if (!IsIndex(index)) {
    return PictureExchangeRefuse(refusal, "a header for no picture slot");
  }
  if (header == nullptr || size < kHeaderSize) {
    return PictureExchangeRefuse(refusal, "a header shorter than 76 bytes");
  }
  const tImage::Description words = DecodeImageHeader(header);
  const uint32_t pitch = words[ImageWordPitch];
  // Only a picture like the local one: a peer's sizes never decide what is
  // allocated or copied.
  if (words[ImageWordWidth] != width || words[ImageWordHeight] != height) {
    return PictureExchangeRefuse(refusal, "a header of another size than the player picture");
  }
  if (words[ImageWordBitsPerPixel] != kBitsPerPixel || words[ImageWordRedMask] != kRedMask ||
      words[ImageWordGreenMask] != kGreenMask || words[ImageWordBlueMask] != kBlueMask ||
      words[ImageWordAlphaMask] != 0 || words[ImageWordFlags] != kImageTopDown) {
    return PictureExchangeRefuse(refusal, "a header of another pixel format than 16 bits in 5-6-5");
  }
  // Example: width 64 and height 64 need a pitch of 128 and a data size of 8192. The product is
  // taken as 64-bit so that a large pitch cannot wrap into a match.
  if (pitch != width * 2 || words[ImageWordDataSize] != uint64_t{pitch} * height) {
    return PictureExchangeRefuse(refusal, "a header whose pixel data is not pitch x height");
  }
  auto picture = MakeLocalPicture(width, height);
  // Comparing against the picture made here means that both sides count chunks against the same
  // size.
  if (picture == nullptr || picture->GetDataSize() != words[ImageWordDataSize]) {
    return PictureExchangeRefuse(refusal, "a header whose picture cannot be made");
  }
  SetPicture(index, std::move(picture), false);
  return true;
}

bool YGPictureExchange::TakeChunk(int32_t index, const uint8_t* bytes, uint32_t size, bool& last,
                                  std::string& refusal) {
  // Cleared first so that every refusal reports false.
  last = false;
  if (!IsIndex(index) || pictures_[index] == nullptr) {
    return PictureExchangeRefuse(refusal, "a chunk of a picture that has no header");
  }
  tImage& picture = *pictures_[index];
  const uint32_t dataSize = picture.GetDataSize();
  const uint32_t offset = offsets_[index];
  // A complete picture takes no further chunk.
  if (offset >= dataSize) {
    return PictureExchangeRefuse(refusal, "a chunk past the pixel data");
  }
  // A data size of 3000 is taken as chunks of 1024, 1024 and 952; the third sets last.
  const uint32_t expected = std::min(kChunkSize, dataSize - offset);
  if (bytes == nullptr || size != expected) {
    return PictureExchangeRefuse(refusal, "a chunk of another size than the next one");
  }
  std::memcpy(picture.GetBits() + offset, bytes, expected);
  offsets_[index] = offset + expected;
  last = offsets_[index] == dataSize;
  return true;
}

// Advances the same offset that TakeChunk uses. A picture set with complete true yields nothing
// here until SetOffset rewinds it.
std::vector<uint8_t> YGPictureExchange::NextChunk(int32_t index, bool& last) {
  last = false;
  if (!IsIndex(index) || pictures_[index] == nullptr) {
    return {};
  }
  tImage& picture = *pictures_[index];
  const uint32_t dataSize = picture.GetDataSize();
  const uint32_t offset = offsets_[index];
  if (offset >= dataSize) {
    return {};
  }
  const uint32_t size = std::min(kChunkSize, dataSize - offset);
  std::vector<uint8_t> chunk(picture.GetBits() + offset, picture.GetBits() + offset + size);
  offsets_[index] = offset + size;
  last = offsets_[index] == dataSize;
  return chunk;
}

// Built on first call and shared by every caller.
YGPictureExchange& PictureExchange() {
  static YGPictureExchange exchange;
  return exchange;
}

// The message is always at least 9 bytes. The text buffer is zeroed, so after "6 1 3" bytes 5 to 7
// are 0, and byte 8 is 0 when there is no payload.
std::vector<char> FormatPictureMessage(int32_t kind, int32_t step, int32_t index, const uint8_t* payload,
                                       uint32_t size) {
  std::vector<char> message(YGPictureExchange::kPayloadOffset + std::max<uint32_t>(size, 1), 0);
  char text[YGPictureExchange::kPayloadOffset] = {};
  std::snprintf(text, sizeof text, "%1d %1d %1d", kind, step, index);
  std::memcpy(message.data(), text, sizeof text);
  if (payload != nullptr && size > 0) {
    std::memcpy(message.data() + YGPictureExchange::kPayloadOffset, payload, size);
  }
  return message;
}

// message is reset first, so a refusal leaves it at defaults. A length of 9 or more guarantees a
// payload of at least one byte. The payload points into text and is not copied, so it lives only
// as long as the caller's buffer.
bool ReadPictureMessage(const char* text, uint32_t length, PictureMessage& message, std::string& refusal) {
  message = PictureMessage{};
  if (text == nullptr || length <= YGPictureExchange::kPayloadOffset) {
    return PictureExchangeRefuse(refusal, "a picture message shorter than 9 bytes");
  }
  if (text[0] != '6' && text[0] != '7') {
    return PictureExchangeRefuse(refusal, "a picture message of another kind than 6 or 7");
  }
  const char step = text[kStepCharacter];
  const char index = text[kIndexCharacter];
  // The digit range is checked before subtracting '0', so IsStep only sees values 0 to 9.
  if (step < '0' || step > '9' || !IsStep(step - '0')) {
    return PictureExchangeRefuse(refusal, "a picture message whose step is not 0, 1, 2, 8 or 9");
  }
  if (index < '0' || index >= '0' + YGPictureExchange::kPictureCount) {
    return PictureExchangeRefuse(refusal, "a picture message naming no picture slot 0..7");
  }
  message.kind = text[0] - '0';
  message.step = step - '0';
  message.index = index - '0';
  message.payload = reinterpret_cast<const uint8_t*>(text) + YGPictureExchange::kPayloadOffset;
  message.payloadSize = length - YGPictureExchange::kPayloadOffset;
  return true;
}

// The array is zero-initialised, which leaves the 20 bytes after the words as zeros.
std::array<uint8_t, YGPictureExchange::kHeaderSize> EncodeImageHeader(const tImage& image) {
  std::array<uint8_t, YGPictureExchange::kHeaderSize> header{};
  const tImage::Description& words = image.GetDescription();
  for (size_t word = 0; word < words.size(); ++word) {
    StoreU32(header.data() + word * 4, words[word]);
  }
  return header;
}

// Reads only the word bytes; TakeHeader has already checked that size is at least 76.
tImage::Description DecodeImageHeader(const uint8_t* header) {
  tImage::Description words{};
  for (size_t word = 0; word < words.size(); ++word) {
    words[word] = LoadU32(header + word * 4);
  }
  return words;
}

static_assert(kHeaderWordBytes + 20 == YGPictureExchange::kHeaderSize, "14 words and 20 zero bytes");
