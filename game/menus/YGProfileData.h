#pragma once

#include <cstdint>
#include <vector>

#include "base/LumoNode.h"

// One player's profile: identity, the furthest point reached in the season,
// the player's options, and the server addresses the player typed in. The
// 17 fields are registered properties; the address block is written after
// them by the profile's own save hook.
class YGProfileData : public LumoNode {
 public:
  static constexpr uint32_t kVersion = 0x01060006;
  // Longest player or team name kept; longer loaded names are cut.
  static constexpr int32_t kMaxNameLength = 31;
  static constexpr int32_t kColourCount = 9;        // menu colours 0..8
  static constexpr int32_t kPlayerIconCount = 24;   // shirts 0..23
  static constexpr int32_t kTeamIconLast = 99;      // team pictures -1..99
  static constexpr int32_t kSeasonLast = 10;        // MaximumSeason 0..10
  static constexpr int32_t kSliderLast = 100;       // the five sliders 0..100

  YGProfileData();
  ~YGProfileData() override;
  YGProfileData(const YGProfileData&) = delete;
  YGProfileData& operator=(const YGProfileData&) = delete;

  const char* GetClassName() const override;
  void DoFree() override;
  // The address block follows the registered fields.
  bool OnLoadFrom(LumoStream* stream) override;
  bool OnSaveTo(LumoStream* stream) override;

  // One load and one save operation per field, in the order of the fields.
  virtual bool LoadPlayerName(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePlayerName(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadTeamName(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTeamName(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadPlayerIcon(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePlayerIcon(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadTeamIcon(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTeamIcon(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadLevel(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveLevel(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadLevelName(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveLevelName(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadMainColor(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveMainColor(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadMenuColor(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveMenuColor(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadMaximumSeason(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveMaximumSeason(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadMasterVol(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveMasterVol(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadMusicVol(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveMusicVol(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadEffectsVol(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveEffectsVol(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadGameSpeed(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveGameSpeed(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadScrollSpeed(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveScrollSpeed(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadShadows(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveShadows(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadGore(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveGore(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadConnection(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveConnection(LumoStream* stream, const LumoProperty* property);

  // Replaces the address block (4 bytes a, b, c, d per address).
  void SetAddresses(const std::vector<uint8_t>& addressBytes);
  void SetPlayerName(const char* text);
  void SetTeamName(const char* text);
  void SetLevelName(const char* text);
  // Puts every value that would index a table back in range: an out-of-range
  // value takes the one in fallback (a profile as the list makes it), and
  // names are cut to kMaxNameLength. Answers whether anything changed.
  bool KeepInRange(const YGProfileData& fallback);

  tCharStr PlayerName = nullptr;
  tCharStr TeamName = nullptr;
  int32_t PlayerIcon = 0;
  int32_t TeamIcon = 0;
  int32_t Level = 0;
  tCharStr LevelName = nullptr;
  int32_t MainColor = 0;
  int32_t MenuColor = 8;
  int32_t MaximumSeason = 0;
  int32_t MasterVol = 100;
  int32_t MusicVol = 100;
  int32_t EffectsVol = 100;
  int32_t GameSpeed = 50;
  int32_t ScrollSpeed = 31;
  bool Shadows = false;
  bool Gore = true;
  int32_t Connection = 0;

  int32_t AddressCount = 0;
  std::vector<uint8_t> Addresses;  // AddressCount × 4 bytes
};
