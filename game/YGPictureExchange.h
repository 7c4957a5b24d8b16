#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/tImage.h"

// The player pictures that travel before a network game starts: a table of
// eight pictures by player number, each with the byte offset sent or
// received so far, the server's counters of the exchange, and the form of
// the exchange's messages. Every message is "%1d %1d %1d" (kind, step,
// player or picture) from byte 0 and from byte 8 one byte or a payload: a
// picture's 76-byte header or a chunk of its pixel data.
//
// The header is the image's 14 description words, little-endian, then 20
// zero bytes: never the host's record. A peer's header is taken only when
// it describes a picture like the local one (same size, 16 bits in 5-6-5,
// pixel data of pitch x height), and a chunk only as the next one of its
// picture; everything else is refused and logged by the caller.

class YGPictureExchange {
 public:
  static constexpr int32_t kPictureCount = 8;
  static constexpr uint32_t kChunkSize = 1024;
  static constexpr uint32_t kHeaderSize = 76;
  static constexpr uint32_t kPayloadOffset = 8;
  // The exchange's picture format.
  static constexpr uint32_t kBitsPerPixel = 16;
  static constexpr uint32_t kRedMask = 0xF800;
  static constexpr uint32_t kGreenMask = 0x07E0;
  static constexpr uint32_t kBlueMask = 0x001F;

  // Frees every picture, sets every offset to 0 and ends the rounds.
  void Clear();

  tImage* Picture(int32_t index);
  uint32_t Offset(int32_t index) const;
  // A picture that is there and whose every byte was sent or received.
  bool IsComplete(int32_t index) const;
  // Replaces picture `index` (the old one is freed); complete sets its
  // offset to its pixel-data size, else 0.
  void SetPicture(int32_t index, std::unique_ptr<tImage> picture, bool complete);
  std::unique_ptr<tImage> TakePicture(int32_t index);
  void SetOffset(int32_t index, uint32_t offset);

  // A blank width x height picture of the exchange's format (16 bits,
  // 5-6-5, rows top-down); null when it cannot be made.
  static std::unique_ptr<tImage> MakeLocalPicture(uint32_t width, uint32_t height);

  // Builds picture `index` from a peer's header (replacing an old one, at
  // offset 0) when it describes a width x height picture of the exchange's
  // format; otherwise nothing changes and the reason is in `refusal`.
  bool TakeHeader(int32_t index, const uint8_t* header, uint32_t size, uint32_t width, uint32_t height,
                  std::string& refusal);
  // Copies a peer's chunk into picture `index` at its offset and advances
  // it; `last` tells whether it was the picture's last chunk. Only the next
  // chunk is taken: exactly min(1024, the bytes still missing) bytes of a
  // picture that is there and not yet complete.
  bool TakeChunk(int32_t index, const uint8_t* bytes, uint32_t size, bool& last, std::string& refusal);
  // The next chunk of picture `index` from its offset, advancing it;
  // `last` tells whether it was the last. Empty when there is none.
  std::vector<uint8_t> NextChunk(int32_t index, bool& last);

  // ---- The server's rounds ----
  // The server counts the players it launched with, by player number, not
  // the players that happen to be there: a player who leaves, or whose
  // header is refused, is taken out, and the rounds go on without it.
  enum class Stage {
    Idle,      // no exchange
    Headers,   // waiting for every client's header
    Chunks,    // asking for chunks until every client's picture is whole
    Delivery,  // sending every picture to every client, a chunk a round
    Done,      // every picture delivered
  };
  // The launch: `senders` holds bit p for each player p that sends a
  // picture, `own` (the server's player) among them; the server's own share
  // of every round counts at once.
  void StartRounds(uint32_t senders, int32_t own);
  // The player no longer takes part; nothing waits for it.
  void Withdraw(int32_t player);
  // Whether the player takes part in the exchange now.
  bool Takes(int32_t player) const;
  // Whether every player taking part is in the set.
  bool AllIn(uint32_t players) const { return (Senders & ~players) == 0; }
  // Whether every client taking part acknowledged every picture announced.
  bool AllAcknowledged() const;
  static uint32_t Bit(int32_t player) { return IsIndex(player) ? 1u << player : 0u; }

  Stage Round = Stage::Idle;
  int32_t Own = 1;
  uint32_t Senders = 0;
  uint32_t HeadersFrom = 0;
  uint32_t RepliesFrom = 0;     // of the current chunk round
  uint32_t LastChunksFrom = 0;
  std::array<int32_t, kPictureCount> AcknowledgementsFrom{};  // of the current delivery round
  int32_t Announcements = 0;

 private:
  static bool IsIndex(int32_t index) { return index >= 0 && index < kPictureCount; }

  std::array<std::unique_ptr<tImage>, kPictureCount> pictures_;
  std::array<uint32_t, kPictureCount> offsets_{};
};

// The program's one exchange.
YGPictureExchange& PictureExchange();

// ---- Messages ----

struct PictureMessage {
  int32_t kind = 0;  // 6 or 7
  int32_t step = 0;  // 0, 1, 2, 8 or 9
  int32_t index = 0;                   // the player or picture, 0..7
  const uint8_t* payload = nullptr;  // from byte 8
  uint32_t payloadSize = 0;
};

// "%1d %1d %1d" and, from byte 8, the payload or (without one) a single 0.
std::vector<char> FormatPictureMessage(int32_t kind, int32_t step, int32_t index, const uint8_t* payload = nullptr,
                                       uint32_t size = 0);
// A peer's exchange message: at least 9 bytes, kind 6 or 7, a step of 0, 1,
// 2, 8 or 9, and a digit naming a picture 0..7 as the fifth character.
bool ReadPictureMessage(const char* text, uint32_t length, PictureMessage& message, std::string& refusal);

// The header of an image as it travels: its 14 words, little-endian, then
// 20 zero bytes.
std::array<uint8_t, YGPictureExchange::kHeaderSize> EncodeImageHeader(const tImage& image);
tImage::Description DecodeImageHeader(const uint8_t* header);
