// The faces the data tool draws for the unit portraits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/interface/YGInfoPubInternals.h"
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/Figures.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/Picture.h"

namespace {

// The portrait of that name, drawn.
Picture PortraitOf(const Drawings& drawings, const std::string& name) {
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.family == "portrait" && entry.name == name) {
      return drawings.Draw(entry);
    }
  }
  ADD_FAILURE() << "no portrait " << name;
  return Picture(1, 1);
}

// The colour of the hair band across the top of the face.
uint32_t HairBand(const Picture& face) { return face.At(face.Width() / 2, face.Height() / 4 - 1); }

// The pub's page offers its recruits by their faces alone: each wears the
// hair (the rat his hood) of his figure on the map, so no two kinds look
// alike (they once were one face, the hair's shade apart by chance).
TEST(Portraits, TheRecruitsFacesWearTheirFiguresHair) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  constexpr int32_t kRat = 1;
  std::vector<uint32_t> bands;
  for (const int32_t type : YGInfoPubInternals::kRecruitTypeList) {
    char name[8] = "";
    std::snprintf(name, sizeof name, "HI%02d", static_cast<int>(type));
    const Picture face = PortraitOf(drawings, name);
    if (type != kRat) {
      EXPECT_EQ(HairBand(face), figures::HairOf(type)) << name;
    }
    EXPECT_EQ(std::count(bands.begin(), bands.end(), HairBand(face)), 0) << name << " looks like another";
    bands.push_back(HairBand(face));
  }
}

}  // namespace
