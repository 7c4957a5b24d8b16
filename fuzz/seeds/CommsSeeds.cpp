/*
 * Builds the comms reader corpus from little-endian message pieces: records, texts, and frames
 * made of orders. Each seed joins these into one stream and puts a cut table in front of it. The
 * server seeds are streams a client sends and the client seeds streams a server sends. Each is
 * also sent byte by byte and cut at odd places. The remaining seeds give lengths, counts or frame
 * numbers that the bytes do not bear out.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/seeds/Seeds.h"

// Seeds of the comms message readers: whole games' worth of messages as a
// server or a client meets them, sent whole, byte by byte, and cut oddly.

namespace {

std::string U16(uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string U32(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) {
    bytes += static_cast<char>((value >> shift) & 0xFF);
  }
  return bytes;
}

std::string Record(uint8_t type, const std::string& name) {
  std::string message(1, static_cast<char>(type));
  message += name.substr(0, 14) + std::string(14 - std::min<size_t>(name.size(), 14), '\0');
  message += std::string("127.0.0.1") + std::string(6, '\0');
  return message + U32(0) + U32(0);
}

std::string Text(const std::string& text) { return std::string(1, '\x03') + U32(static_cast<uint32_t>(text.size())) + text; }

// The order count is passed separately from the orders, so a frame can claim more orders than it
// holds.
std::string Frame(uint32_t frame, const std::string& orders, uint32_t count) {
  return std::string(1, '\x05') + U32(frame) + U32(count) + orders;
}

std::string Order(uint16_t kind, const std::string& payload) {
  return U16(kind) + U32(static_cast<uint32_t>(payload.size())) + payload;
}

// The input: the cut count byte, the cut lengths, then the stream.
std::string Cut(const std::string& cuts, const std::string& stream) {
  // The count byte is one less than the number of cut lengths, so a single cut gives 0.
  return std::string(1, static_cast<char>(cuts.size() - 1)) + cuts + stream;
}

std::string Frames(uint32_t count) {
  std::string frames;
  for (uint32_t frame = 0; frame < count; ++frame) {
    // Each frame holds two orders, kind 5 with an 8-byte payload and kind 0 with none, and states
    // a count of 2.
    frames += Frame(frame, Order(5, U32(2) + "goto") + Order(0, ""), 2);
  }
  return frames;
}

}  // namespace

void WriteCommsServerReaderSeeds(const std::filesystem::path& folder) {
  const std::string game = Record(0, "client") + Text("hello") + Text("") + Frames(4) + Record(1, "client");
  WriteSeed(folder, "lobby-and-frames", Cut("\xFF", game));
  WriteSeed(folder, "byte-by-byte", Cut(std::string(1, '\0'), game));
  WriteSeed(folder, "odd-cuts", Cut("\x02\x24\x06", game));
  WriteSeed(folder, "second-join-and-latency", Cut("\xFF", Record(0, "a") + Record(0, "a") + std::string("\x04") + U32(6)));
  WriteSeed(folder, "frames-out-of-order", Cut("\xFF", Record(0, "a") + Frame(1, "", 0) + Frame(0, "", 0)));
  // The text claims 0xFFFFFFFF bytes, and none follow.
  WriteSeed(folder, "text-too-long", Cut("\xFF", Record(0, "a") + std::string("\x03") + U32(0xFFFFFFFFu)));
  WriteSeed(folder, "count-too-big", Cut("\xFF", Record(0, "a") + Frame(0, "", 1000000000u)));
  WriteSeed(folder, "frame-before-join", Cut("\xFF", Frames(2)));
  WriteSeed(folder, "frames-far-ahead", Cut("\xFF", Record(0, "a") + Frames(40)));
  std::string oversized;
  // Twenty orders of 4006 bytes each, which puts 80120 bytes in one frame.
  for (int order = 0; order < 20; ++order) {
    oversized += Order(63, std::string(4000, 'x'));
  }
  WriteSeed(folder, "frame-over-the-cap", Cut("\xFF", Record(0, "a") + Frame(0, oversized, 20)));
  // The explicit lengths keep the NULs: 9 bytes for the first and last texts, and 4 for "5 P".
  WriteSeed(folder, "server-texts-from-a-client",
            Cut("\xFF", Record(0, "a") + Text(std::string("7 9 1\0\0\0\0", 9)) + Text(std::string("5 P", 4)) +
                            Text("2 1 ..\\..\\etc\\passwd") + Text(std::string("6 1 2\0\0\0\0", 9))));
}

void WriteCommsClientReaderSeeds(const std::filesystem::path& folder) {
  const std::string game = Text("lobby") + Record(0, "other") + std::string("\x04") + U32(2) + Frames(6) +
                           Record(1, "other");
  WriteSeed(folder, "lobby-and-frames", Cut("\xFF", game));
  WriteSeed(folder, "byte-by-byte", Cut(std::string(1, '\0'), game));
  WriteSeed(folder, "odd-cuts", Cut("\x04\x25\x01", game));
  WriteSeed(folder, "latency-twice", Cut("\xFF", std::string("\x04") + U32(2) + std::string("\x04") + U32(12) + Frames(3)));
  WriteSeed(folder, "payload-too-long", Cut("\xFF", std::string("\x04") + U32(0) + Frame(0, U16(5) + U32(0x80000000u), 1)));
  WriteSeed(folder, "unknown-types", Cut("\xFF", std::string("\x02\x09\xFF") + Text("x")));
}
