/*
 * Serializes one player profile: the registered field properties go through the class system, and
 * the load and save hooks add an address block after the base node's data, as a count followed by
 * four bytes per address. The destructor and DoFree both release the three owned strings.
 * KeepInRange repairs loaded values against a fallback profile so that every value used as a table
 * index stays valid.
 */
#include "game/menus/YGProfileData.h"

#include <cstring>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"

namespace {

// Registers the class under kVersion with LumoNode as its base; each line after it registers one
// field under the same version, with its property kind and type name.
LumoClassOf<YGProfileData> classOfYGProfileData(YGProfileData::kVersion, "YGProfileData", "LumoNode");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, PlayerName, PropertyCharStr, "tCharStr");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, TeamName, PropertyCharStr, "tCharStr");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, PlayerIcon, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, TeamIcon, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, Level, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, LevelName, PropertyCharStr, "tCharStr");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, MainColor, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, MenuColor, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, MaximumSeason, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, MasterVol, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, MusicVol, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, EffectsVol, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, GameSpeed, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, ScrollSpeed, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, Shadows, PropertyBool, "tBool");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, Gore, PropertyBool, "tBool");
LUMO_FIELD_PROPERTY(YGProfileData::kVersion, YGProfileData, Connection, PropertyInteger, "tInteger");

bool InRange(int32_t value, int32_t lowest, int32_t highest) { return value >= lowest && value <= highest; }

// Puts value back to fallback when outside lowest..highest; answers whether
// it did.
bool KeepOrReset(int32_t& value, int32_t lowest, int32_t highest, int32_t fallback) {
  if (InRange(value, lowest, highest)) {
    return false;
  }
  value = fallback;
  return true;
}

// Cuts an owned text to the longest name kept.
bool CutName(tCharStr& text) {
  // Null names are left for the caller to fill; a name of exactly 31 characters is kept, and a
  // 40-character one is cut by writing the terminator at index 31.
  if (text == nullptr || StrLength(text) <= static_cast<size_t>(YGProfileData::kMaxNameLength)) {
    return false;
  }
  text[YGProfileData::kMaxNameLength] = '\0';
  return true;
}

}  // namespace

YGProfileData::YGProfileData() = default;

YGProfileData::~YGProfileData() {
  FreeCharStr(PlayerName);
  FreeCharStr(TeamName);
  FreeCharStr(LevelName);
}

const char* YGProfileData::GetClassName() const { return "YGProfileData"; }

// Empties the address block together with the strings, so the count and the bytes stay in
// agreement; the base DoFree runs last.
void YGProfileData::DoFree() {
  FreeCharStr(PlayerName);
  FreeCharStr(TeamName);
  FreeCharStr(LevelName);
  AddressCount = 0;
  Addresses.clear();
  LumoNode::DoFree();
}

LUMO_GENERIC_FIELD(YGProfileData, PlayerName)
LUMO_GENERIC_FIELD(YGProfileData, TeamName)
LUMO_GENERIC_FIELD(YGProfileData, PlayerIcon)
LUMO_GENERIC_FIELD(YGProfileData, TeamIcon)
LUMO_GENERIC_FIELD(YGProfileData, Level)
LUMO_GENERIC_FIELD(YGProfileData, LevelName)
LUMO_GENERIC_FIELD(YGProfileData, MainColor)
LUMO_GENERIC_FIELD(YGProfileData, MenuColor)
LUMO_GENERIC_FIELD(YGProfileData, MaximumSeason)
LUMO_GENERIC_FIELD(YGProfileData, MasterVol)
LUMO_GENERIC_FIELD(YGProfileData, MusicVol)
LUMO_GENERIC_FIELD(YGProfileData, EffectsVol)
LUMO_GENERIC_FIELD(YGProfileData, GameSpeed)
LUMO_GENERIC_FIELD(YGProfileData, ScrollSpeed)
LUMO_GENERIC_FIELD(YGProfileData, Shadows)
LUMO_GENERIC_FIELD(YGProfileData, Gore)
LUMO_GENERIC_FIELD(YGProfileData, Connection)

// The count is checked against the bytes left before anything is made, so a
// damaged count fails the load instead of asking for gigabytes.
bool YGProfileData::OnLoadFrom(LumoStream* stream) {
  // The base node's data comes first; the address block is read only after it succeeds.
  if (!LumoNode::OnLoadFrom(stream)) {
    return false;
  }
  int32_t count = 0;
  // A missing count fails the whole load and leaves the current addresses untouched.
  if (stream == nullptr || !stream->ReadInteger(count)) {
    DebugPrint("(PRF) YGProfileData::OnLoadFrom() No address count\n");
    return false;
  }
  const int64_t remaining = stream->GetBytesRemaining();
  // A negative remaining means the stream's size is unknown, and then only the sign of the count
  // is checked. The product is taken in 64 bits so it cannot overflow. Example: count 3 needs 12
  // bytes, so with 10 bytes left the load fails.
  if (count < 0 || (remaining >= 0 && static_cast<int64_t>(count) * 4 > remaining)) {
    DebugPrint("(PRF) YGProfileData::OnLoadFrom() Address count %d does not fit the stream (%lld bytes left)\n",
               count, static_cast<long long>(remaining));
    return false;
  }
  // The bytes go into a local buffer and reach the members only once complete, so a short read
  // leaves AddressCount and Addresses as they were.
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * 4);
  // The read is skipped for zero addresses, whose empty vector has nothing to fill.
  if (count > 0 && !stream->ReadBlock(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    DebugPrint("(PRF) YGProfileData::OnLoadFrom() Addresses cut short\n");
    return false;
  }
  AddressCount = count;
  Addresses = std::move(bytes);
  return true;
}

bool YGProfileData::OnSaveTo(LumoStream* stream) {
  if (!LumoNode::OnSaveTo(stream) || stream == nullptr) {
    return false;
  }
  // Count first, then the raw bytes, in the order OnLoadFrom reads them.
  if (!stream->WriteInteger(AddressCount)) {
    return false;
  }
  // No block is written for zero addresses, matching the loader, which reads none then.
  // SetAddresses and OnLoadFrom keep the vector at AddressCount times four bytes.
  return AddressCount == 0 || stream->WriteBlock(Addresses.data(), static_cast<uint32_t>(Addresses.size()));
}

void YGProfileData::SetAddresses(const std::vector<uint8_t>& addressBytes) {
  // Bytes past the last whole address are dropped: 10 bytes give a count of 2 and keep 8.
  const size_t count = addressBytes.size() / 4;
  Addresses.assign(addressBytes.begin(), addressBytes.begin() + static_cast<std::ptrdiff_t>(count * 4));
  AddressCount = static_cast<int32_t>(count);
}

void YGProfileData::SetPlayerName(const char* text) { SetCharStr(PlayerName, text); }
void YGProfileData::SetTeamName(const char* text) { SetCharStr(TeamName, text); }
void YGProfileData::SetLevelName(const char* text) { SetCharStr(LevelName, text); }

// The |= operator does not short-circuit, so every check runs and every field is repaired in one
// call, even after an earlier one changed.
bool YGProfileData::KeepInRange(const YGProfileData& fallback) {
  bool changed = false;
  changed |= KeepOrReset(MainColor, 0, kColourCount - 1, fallback.MainColor);
  changed |= KeepOrReset(MenuColor, 0, kColourCount - 1, fallback.MenuColor);
  changed |= KeepOrReset(PlayerIcon, 0, kPlayerIconCount - 1, fallback.PlayerIcon);
  // TeamIcon accepts -1 as well as 0..99; a loaded 150 takes the fallback's TeamIcon.
  changed |= KeepOrReset(TeamIcon, -1, kTeamIconLast, fallback.TeamIcon);
  changed |= KeepOrReset(MaximumSeason, 0, kSeasonLast, fallback.MaximumSeason);
  // All five sliders share the range 0..100; a loaded 120 takes the fallback's value.
  changed |= KeepOrReset(MasterVol, 0, kSliderLast, fallback.MasterVol);
  changed |= KeepOrReset(MusicVol, 0, kSliderLast, fallback.MusicVol);
  changed |= KeepOrReset(EffectsVol, 0, kSliderLast, fallback.EffectsVol);
  changed |= KeepOrReset(GameSpeed, 0, kSliderLast, fallback.GameSpeed);
  changed |= KeepOrReset(ScrollSpeed, 0, kSliderLast, fallback.ScrollSpeed);
  // Only the two names are cut here, each to kMaxNameLength.
  changed |= CutName(PlayerName);
  changed |= CutName(TeamName);
  return changed;
}
