#pragma once

#include <cstdint>

// The season's eleven campaign levels and the subtitle pictures of their
// briefings, side by side: index i of one table is index i of the other.

constexpr int32_t kCampaignLevelCount = 11;
constexpr int32_t kLastCampaignLevel = kCampaignLevelCount - 1;

// One campaign level: its spot on the season map (relative to the header
// corner, 253, 41 of the layout), its number as shown, the folder of its
// level under the "level" folder, its briefing, intro and subtitle movies
// and its name and information pictures.
struct tCampaignLevel {
  int32_t SpotX;
  int32_t SpotY;
  int32_t Number;
  const char* Folder;
  const char* Briefing;
  const char* IntroMovie;
  const char* SubtitleMovie;
  const char* NamePicture;
  const char* InfoPicture;
};
extern const tCampaignLevel kCampaignLevels[kCampaignLevelCount];

// One subtitle of a briefing: the picture shown in the information label
// and the briefing frame it appears at (menu frames from the briefing's
// start). A slot without a picture is unused.
struct tBriefingSubtitle {
  const char* Picture;
  uint32_t Frame;
};
constexpr int32_t kBriefingSubtitleSlots = 4;
extern const tBriefingSubtitle kBriefingSubtitles[kCampaignLevelCount][kBriefingSubtitleSlots];

// Whether an index names a campaign level (0..10).
constexpr bool IsCampaignLevel(int32_t index) { return index >= 0 && index < kCampaignLevelCount; }
