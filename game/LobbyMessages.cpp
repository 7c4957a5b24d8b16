/*
 * Builds the lobby's outgoing texts and reads incoming ones back into a LobbyMessage. Each writer
 * except the "4" prints into a zeroed 260-byte buffer and returns the text up to and including its
 * NUL. The "4" instead puts its raw block after an 11-byte header. ReadLobbyMessage picks a reader
 * by the first byte; each reader walks the text with a FieldReader that stays within the given
 * length, fills the message, and on any bad field returns false with the reason in refusal. The
 * slot table ties lobby slots to player numbers for the "1" reader and for PlayerSlotIndex.
 */
#include "game/LobbyMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Slot 0..3 plays these player numbers; any other number, such as 3, has no slot.
constexpr int32_t kSlotPlayers[kLobbySlotCount] = {1, 2, 4, 5};
constexpr size_t kSlotNameBlanksFrom = 4;  // the fifth character: the name's start in "3 n name"

// The text in the sender's 260-byte buffer, with its NUL.
template <typename... Arguments>
std::vector<char> FormatText(const char* format, Arguments... arguments) {
  // Zeroed so that a failed snprintf still leaves an empty text; a longer result is cut at 259
  // characters and its NUL.
  char text[kLobbyTextSize] = {};
  std::snprintf(text, sizeof text, format, arguments...);
  return std::vector<char>(text, text + std::strlen(text) + 1);
}

// Reads a message the way "%d ... %s" would, within the bytes given and
// without ever reading past them.
class FieldReader {
 public:
  FieldReader(const char* text, size_t length) : text_(text), end_(length) {}

  // Skips blanks, then takes an optional sign and at least one digit. The position moves past the
  // number only on success; a failed read leaves it just after the blanks. The magnitude may reach
  // INT32_MAX + 1 so that "-2147483648" passes. A longer run of digits stops before int64 could
  // overflow. For example, "2147483648" reaches the bound and then fails the signed range test.
  bool Number(int32_t& value) {
    SkipBlanks();
    size_t at = position_;
    bool negative = false;
    if (at < end_ && (text_[at] == '-' || text_[at] == '+')) {
      negative = text_[at] == '-';
      ++at;
    }
    int64_t magnitude = 0;
    const size_t digitsFrom = at;
    while (at < end_ && text_[at] >= '0' && text_[at] <= '9') {
      magnitude = magnitude * 10 + (text_[at] - '0');
      if (magnitude > int64_t{INT32_MAX} + 1) {
        return false;
      }
      ++at;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (at == digitsFrom || signedValue > INT32_MAX || signedValue < INT32_MIN) {
      return false;
    }
    value = static_cast<int32_t>(signedValue);
    position_ = at;
    return true;
  }

  // The rest of the text after the blanks that follow the last number, cut
  // at 259 characters; false when nothing follows. The whole rest is taken,
  // not only its first word: a player's name may hold blanks.
  bool Rest(std::string& value, size_t& arrived) {
    SkipBlanks();
    if (position_ >= end_) {
      return false;
    }
    // The length before the cut goes back to the caller, so a level can be refused for its length
    // even though the kept copy is shorter.
    arrived = end_ - position_;
    const size_t length = std::min(arrived, kLobbyNameLimit);
    value.assign(text_ + position_, length);
    position_ = end_;
    return true;
  }

 private:
  void SkipBlanks() {
    // The blanks of isspace in the C locale: space and '\t' through '\r'.
    while (position_ < end_ && (text_[position_] == ' ' || (text_[position_] >= '\t' && text_[position_] <= '\r'))) {
      ++position_;
    }
  }

  const char* text_;
  size_t end_;
  size_t position_ = 0;
};

// Sets the reason and returns false, so a reader refuses in a single return.
bool Refuse(std::string& refusal, const char* reason) {
  refusal = reason;
  return false;
}

bool IsGameType(int32_t gameType) { return gameType >= 0 && gameType < kGameTypeCount; }


bool ReadUpdateLevel(FieldReader& fields, LobbyMessage& message, std::string& refusal) {
  int32_t kind = 0;
  // The leading kind is read as a number and dropped. The seed is read signed because
  // FormatUpdateLevel casts it, so a seed above INT32_MAX arrives negative.
  if (!fields.Number(kind) || !fields.Number(message.number) || !fields.Number(message.seed)) {
    return Refuse(refusal, "a \"1\" without its player and seed");
  }
  if (PlayerSlotIndex(message.number) < 0) {
    return Refuse(refusal, "a \"1\" naming no player of the slot table");
  }
  message.hasName = fields.Rest(message.name, message.nameLength);
  return true;
}

bool ReadLevel(FieldReader& fields, LobbyMessage& message, std::string& refusal) {
  int32_t kind = 0;
  if (!fields.Number(kind) || !fields.Number(message.number)) {
    return Refuse(refusal, "a \"2\" without its game type");
  }
  if (!IsGameType(message.number)) {
    return Refuse(refusal, "a \"2\" with a game type outside 0..3");
  }
  message.hasName = fields.Rest(message.name, message.nameLength);
  // The level becomes a file of the level folder: a name that could reach
  // outside it is refused whole.
  if (message.hasName && !IsBareLevelName(message.name, message.nameLength)) {
    return Refuse(refusal, "a \"2\" whose level is not a bare level name");
  }
  return true;
}

bool ReadSlotName(FieldReader& fields, LobbyMessage& message, std::string& refusal) {
  int32_t kind = 0;
  if (!fields.Number(kind) || !fields.Number(message.number)) {
    return Refuse(refusal, "a \"3\" without its slot");
  }
  // The slot indexes the slot table.
  if (message.number < 0 || message.number >= kLobbySlotCount) {
    return Refuse(refusal, "a \"3\" with a slot outside 0..3");
  }
  message.hasName = fields.Rest(message.name, message.nameLength);
  // Undoes FormatSlotName's blanks-as-'|'; a '|' that was part of the name itself also comes back
  // as a blank.
  for (char& character : message.name) {
    if (character == '|') {
      character = ' ';
    }
  }
  return true;
}

bool ReadGameTypeSettings(const char* text, uint32_t length, uint32_t settingsSize, LobbyMessage& message,
                          std::string& refusal) {
  // The header lies before the block; the block's bytes are no text.
  FieldReader header(text, std::min<size_t>(length, kSettingsBlockOffset));
  int32_t kind = 0;
  int32_t size = 0;
  if (!header.Number(kind) || !header.Number(message.number) || !header.Number(size)) {
    return Refuse(refusal, "a \"4\" without its game type and size");
  }
  if (!IsGameType(message.number)) {
    return Refuse(refusal, "a \"4\" with a game type outside 0..3");
  }
  // The size must equal the caller's settingsSize exactly; a negative size is refused before the
  // unsigned cast could make it huge.
  if (size < 0 || static_cast<uint32_t>(size) != settingsSize) {
    return Refuse(refusal, "a \"4\" whose block is not the settings block's size");
  }
  // The offset is tested before the subtraction so the subtraction cannot wrap; for example,
  // length 11 with settingsSize 1 leaves 0 < 1 and is refused.
  if (length < kSettingsBlockOffset || length - kSettingsBlockOffset < settingsSize) {
    return Refuse(refusal, "a \"4\" whose block runs past the text");
  }
  const auto* from = reinterpret_cast<const uint8_t*>(text) + kSettingsBlockOffset;
  message.block.assign(from, from + settingsSize);
  return true;
}

}  // namespace

std::vector<char> FormatUpdateLevel(int32_t player, uint32_t seed, const char* name) {
  return FormatText("1 %d %d %s", player, static_cast<int32_t>(seed), name != nullptr ? name : "");
}

std::vector<char> FormatLevel(int32_t gameType, const char* level) {
  return FormatText("2 %d %s", gameType, level != nullptr ? level : "");
}

std::vector<char> FormatSlotName(int32_t slot, const char* name) {
  std::vector<char> text = FormatText("3 %d %s", slot, name != nullptr ? name : "");
  // Leaves the NUL, the last byte, as it is.
  for (size_t at = kSlotNameBlanksFrom; at + 1 < text.size(); ++at) {
    if (text[at] == ' ') {
      text[at] = '|';
    }
  }
  return text;
}

std::vector<char> FormatGameTypeSettings(int32_t gameType, const uint8_t* block, uint32_t size) {
  // The block must fit after the 11-byte header within 260 bytes, so it may hold at most 249
  // bytes.
  if (block == nullptr || size == 0 || size > kLobbyTextSize - kSettingsBlockOffset) {
    return {};
  }
  // Zero-filled, so the header's unused bytes up to offset 11 are NULs; the text has no NUL after
  // the block.
  std::vector<char> text(kSettingsBlockOffset + size, 0);
  const int written = std::snprintf(text.data(), kSettingsBlockOffset, "4 %d %d", gameType, static_cast<int32_t>(size));
  // A header of 11 characters or more would be cut into the block's place, so the message is
  // dropped.
  if (written < 0 || static_cast<size_t>(written) >= kSettingsBlockOffset) {
    return {};
  }
  std::memcpy(text.data() + kSettingsBlockOffset, block, size);
  return text;
}

std::vector<char> FormatPauseState(bool pausing) { return FormatText("5 %c", pausing ? 'P' : 'R'); }

// "%1d" is only a minimum width, so any player number prints in full.
std::vector<char> FormatKick(int32_t player) { return FormatText("9 %1d", player); }

bool IsBareLevelName(const std::string& name, size_t arrivedLength) {
  // Refuses an empty name, a level longer than 64 characters as it arrived (not as kept), and any
  // ".."; after that, any '\\', '/' or ':' is refused.
  if (name.empty() || arrivedLength > kLevelNameLimit || name.find("..") != std::string::npos) {
    return false;
  }
  return name.find_first_of("\\/:") == std::string::npos;
}

bool ReadLobbyMessage(const char* text, uint32_t length, uint32_t settingsSize, LobbyMessage& message,
                      std::string& refusal) {
  // Reset first, so no field of an earlier read survives a refusal.
  message = LobbyMessage{};
  if (text == nullptr || length == 0) {
    return Refuse(refusal, "an empty message");
  }
  message.kind = text[0];
  // The numbers and names of a text end at its NUL.
  const size_t textLength = strnlen(text, length);
  FieldReader fields(text, textLength);
  switch (message.kind) {
    case '1':
      return ReadUpdateLevel(fields, message, refusal);
    case '2':
      return ReadLevel(fields, message, refusal);
    case '3':
      return ReadSlotName(fields, message, refusal);
    case '4':
      // The "4" gets the full length rather than the NUL-bounded one, because its block may hold
      // NULs.
      return ReadGameTypeSettings(text, length, settingsSize, message, refusal);
    case '5':
      if (length < 3) {
        return Refuse(refusal, "a \"5\" shorter than three bytes");
      }
      // Taken raw: "5 P" gives 'P', and any byte found there is kept.
      message.pause = text[2];
      return true;
    case '6':
    case '7':
    case '8':
      return true;
    case '9': {
      int32_t kind = 0;
      // The "9"'s player is not checked against the slot table.
      if (!fields.Number(kind) || !fields.Number(message.number)) {
        return Refuse(refusal, "a \"9\" without its player");
      }
      return true;
    }
    default:
      return Refuse(refusal, "a message of no known kind");
  }
}

// A linear search of the four slots; for example, player 4 gives slot 2 and player 3 gives -1.
int32_t PlayerSlotIndex(int32_t player) {
  for (int32_t slot = 0; slot < kLobbySlotCount; ++slot) {
    if (kSlotPlayers[slot] == player) {
      return slot;
    }
  }
  return -1;
}
