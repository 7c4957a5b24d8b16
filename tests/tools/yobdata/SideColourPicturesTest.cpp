// The pictures that show a side's colour: the identity page's shirts, the
// unit page's poses and the score board's flags.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "game/PlayerColourTable.h"
#include "game/menus/YGIdentityTables.h"
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/Figures.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/Picture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kShirtShade = 0xC8C8C8;

bool Drawn(uint32_t colour) {
  return colour != Picture::kKey && colour != 0x000000 && colour != kWhite && colour != Picture::kOutline;
}

Picture Drawn(const Drawings& drawings, const std::string& name) {
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind == manifest::Kind::Graphic && entry.name == name) {
      return drawings.Draw(entry);
    }
  }
  ADD_FAILURE() << "no graphic " << name;
  return Picture(1, 1);
}

// The colour most pixels have, leaving out the key, black, white and the
// outline.
uint32_t MainColour(const Picture& picture) {
  std::map<uint32_t, int32_t> counts;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t colour = picture.At(x, y);
      if (Drawn(colour)) {
        ++counts[colour];
      }
    }
  }
  uint32_t best = 0;
  int32_t most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      best = colour;
      most = count;
    }
  }
  return best;
}

// The mean of the picture's drawn colours (as MainColour counts them).
uint32_t MeanColour(const Picture& picture) {
  uint64_t sums[3] = {};
  uint64_t count = 0;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t colour = picture.At(x, y);
      if (Drawn(colour)) {
        sums[0] += (colour >> 16) & 0xFF;
        sums[1] += (colour >> 8) & 0xFF;
        sums[2] += colour & 0xFF;
        ++count;
      }
    }
  }
  if (count == 0) {
    return 0;
  }
  return static_cast<uint32_t>((sums[0] / count) << 16 | (sums[1] / count) << 8 | sums[2] / count);
}

// Whether two colours are shades of one colour: each channel's share of
// the sum the same, within rounding.
bool SameHue(uint32_t first, uint32_t second) {
  const auto share = [](uint32_t colour, int32_t shift) {
    const double sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
    return sum > 0 ? ((colour >> shift) & 0xFF) / sum : 0.0;
  };
  for (const int32_t shift : {16, 8, 0}) {
    if (std::abs(share(first, shift) - share(second, shift)) > 0.03) {
      return false;
    }
  }
  return true;
}

uint32_t Rgb(const sRGB& colour) {
  return (static_cast<uint32_t>(colour.Red) << 16) | (static_cast<uint32_t>(colour.Green) << 8) | colour.Blue;
}

class SideColourPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(drawings.Open(failure)) << failure;
  }
  Drawings drawings;
};

// What the player picks is what his lads wear: each shirt is in the colour
// its group gives the side, and the four of a group are told apart.
TEST_F(SideColourPictures, EachShirtIsInTheColourItsSideWears) {
  for (int32_t group = 0; group < kShirtGroupCount; ++group) {
    const uint32_t side = Rgb(kBasePlayerColours[kShirtGroupColours[group]]);
    Picture shirts[kShirtsPerGroup] = {Picture(1, 1), Picture(1, 1), Picture(1, 1), Picture(1, 1)};
    for (int32_t member = 0; member < kShirtsPerGroup; ++member) {
      char name[16] = "";
      std::snprintf(name, sizeof name, "mnshirt%02d", static_cast<int>(group * kShirtsPerGroup + member));
      shirts[member] = Drawn(drawings, name);
      EXPECT_EQ(MainColour(shirts[member]), side) << name;
      for (int32_t other = 0; other < member; ++other) {
        EXPECT_FALSE(shirts[member] == shirts[other]) << name << " looks like shirt " << other;
      }
    }
  }
}

// The unit page paints the white and light grey of a pose in the owner's
// colour: those pixels are the shirt (and a leader's flag) and nothing
// else, as on the figure the map paints.
TEST_F(SideColourPictures, APoseKeepsItsShirtWhiteAndOnlyItsShirt) {
  for (const char* name : {"ifup03", "ifup09", "ifup10a", "ifup10c", "ifup10h", "ifup11b"}) {
    const Picture pose = Drawn(drawings, name);
    const int32_t type = std::stoi(std::string(name).substr(4, 2));
    const figures::Figure figure = figures::DrawUnit(type, figures::Pose::Idle, 4, 0);
    int32_t shirt = 0;
    for (int32_t y = 0; y < figure.shirt.Height(); ++y) {
      for (int32_t x = 0; x < figure.shirt.Width(); ++x) {
        shirt += figure.shirt.At(x, y) != 0x000000 ? 1 : 0;
      }
    }
    int32_t painted = 0;
    for (int32_t y = 0; y < pose.Height(); ++y) {
      for (int32_t x = 0; x < pose.Width(); ++x) {
        painted += pose.At(x, y) == kWhite || pose.At(x, y) == kShirtShade ? 1 : 0;
      }
    }
    EXPECT_GT(shirt, 10) << name;
    EXPECT_EQ(painted, shirt) << name;
  }
}

// The leading row's flag waves: one flag in one colour through its
// frames, its cloth moving from one frame to the next.
TEST_F(SideColourPictures, TheLeadingFlagWavesInOneColour) {
  const Picture first = Drawn(drawings, "mps10000");
  Picture previous = first;
  for (int32_t phase = 1; phase < 12; ++phase) {
    char name[16] = "";
    std::snprintf(name, sizeof name, "mps100%02d", static_cast<int>(phase));
    const Picture frame = Drawn(drawings, name);
    EXPECT_TRUE(SameHue(MeanColour(frame), MeanColour(first))) << name;
    EXPECT_FALSE(frame == previous) << name << " stands still";
    previous = frame;
  }
}

}  // namespace
