#pragma once

// A recorded run of the computer player: the orders its bots broadcast and
// the logic's state hash after every frame; where two runs first part; and
// the run as bytes, to hand back from a child process.
//
// No GoogleTest calls: a child process may use it.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/bot/BotPlayLevel.h"

namespace bot_play {

// One recorded run: the orders and the state hash after every frame.
struct PlayRecord {
  std::vector<SentPackage> sent;
  std::vector<uint64_t> hashes;
};

// Where two runs first part: empty when they agree.
inline std::string FirstDifference(const PlayRecord& expected, const PlayRecord& actual) {
  const size_t orders = std::min(expected.sent.size(), actual.sent.size());
  for (size_t index = 0; index < orders; ++index) {
    if (!(expected.sent[index] == actual.sent[index])) {
      return "order " + std::to_string(index) + ": " + Describe(expected.sent[index]) + " against " +
             Describe(actual.sent[index]);
    }
  }
  if (expected.sent.size() != actual.sent.size()) {
    return "order counts " + std::to_string(expected.sent.size()) + " and " + std::to_string(actual.sent.size());
  }
  const size_t frames = std::min(expected.hashes.size(), actual.hashes.size());
  for (size_t frame = 0; frame < frames; ++frame) {
    if (expected.hashes[frame] != actual.hashes[frame]) {
      return "state of frame " + std::to_string(frame);
    }
  }
  if (expected.hashes.size() != actual.hashes.size()) {
    return "frame counts differ";
  }
  return {};
}

// A run's orders and hashes as bytes, to hand from a child process back.
inline void WriteRun(const std::filesystem::path& file, const PlayRecord& run) {
  std::ofstream out(file, std::ios::binary);
  auto put = [&](int64_t value) {
    for (int32_t shift = 0; shift < 64; shift += 8) {
      out.put(static_cast<char>((static_cast<uint64_t>(value) >> shift) & 0xFFu));
    }
  };
  put(static_cast<int64_t>(run.sent.size()));
  for (const SentPackage& sent : run.sent) {
    put(sent.frame);
    put(sent.bot);
    put(sent.kind);
    put(static_cast<int64_t>(sent.bytes.size()));
    out.write(reinterpret_cast<const char*>(sent.bytes.data()), static_cast<std::streamsize>(sent.bytes.size()));
  }
  put(static_cast<int64_t>(run.hashes.size()));
  for (uint64_t hash : run.hashes) {
    put(static_cast<int64_t>(hash));
  }
}

inline PlayRecord ReadRun(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  auto get = [&]() {
    uint64_t value = 0;
    for (int32_t shift = 0; shift < 64 && in; shift += 8) {
      value |= static_cast<uint64_t>(static_cast<uint8_t>(in.get())) << shift;
    }
    return value;
  };
  PlayRecord run;
  const uint64_t orders = get();
  for (uint64_t index = 0; index < orders && in; ++index) {
    SentPackage sent;
    sent.frame = static_cast<int32_t>(get());
    sent.bot = static_cast<int32_t>(get());
    sent.kind = static_cast<int16_t>(get());
    const uint64_t length = get();
    if (length > (1u << 16)) {
      break;
    }
    sent.bytes.resize(length);
    in.read(reinterpret_cast<char*>(sent.bytes.data()), static_cast<std::streamsize>(length));
    run.sent.push_back(std::move(sent));
  }
  const uint64_t frames = get();
  for (uint64_t index = 0; index < frames && in; ++index) {
    run.hashes.push_back(get());
  }
  return run;
}

}  // namespace bot_play
