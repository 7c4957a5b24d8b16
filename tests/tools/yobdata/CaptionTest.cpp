// The words the data tool writes on the interface's captions and titles.

#include <gtest/gtest.h>

#include <string>

#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/Manifest.h"

namespace {

TEST(Captions, NamesReadAsTheWordsTheyStandFor) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"IFBISTATE", "STATE"},
      {"IFBISTATEINTACT", "INTACT"},
      {"IFBISTATETRASHED", "TRASHED"},
      {"IFBISCURAVAILABLE", "AVAILABLE"},
      {"IFUISTAT00", "HEALTH"},
      {"IFUISTAT04", "CAREFUL"},
      {"IFUISTAT07", "STAMINA"},
      {"IFUIWEAPONLVL", "WEAPON LEVEL"},
      {"IFBIUGRADE000", "BARE FISTS"},
      {"IFBIUGRADE052", "WEAPON GRADE 2"},
      {"IFBIWTITLEFT113", "WEAPON GRADE 3"},
      {"IFBIPNONESELECTED", "NONE SELECTED"},
      {"IFBIPTITMID", "THE PUB"},
      {"IFBIWTITMID", "WEAPON SHOP"},
      {"IFBIDTITMID", "DOPE HOUSE"},
      {"IFBIHTITMID", "BROTHEL"},
      {"IFBIBUILDINGPUBLIC", "PUBLIC"},
      {"IFBIHSTATCONSC", "CONSCIOUS"},
      {"IFBIPSPECBERSERK", "BERSERK"},
      {"IFBIPTITLEFTSKINHEAD", "SKINHEAD"},
      {"IFUINAMERAT", "RAT"},
      {"mnbtexitC", "EXIT"},
      {"mnmbtokC", "OK"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(Drawings::TextOf(entry.name), entry.text) << entry.name;
  }
}

TEST(Captions, EveryInterfaceLabelHasWordsThatFitItsBox) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  int32_t labels = 0;
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.family != "label") {
      continue;
    }
    ++labels;
    const std::string text = Drawings::TextOf(entry.name);
    EXPECT_FALSE(text.empty()) << entry.name;
    EXPECT_NE(text.rfind("IF", 0), 0u) << entry.name << " reads " << text;
    EXPECT_LE(drawings.LabelWidth(text), entry.width) << entry.name << " reads " << text;
  }
  EXPECT_GT(labels, 100);
}

}  // namespace
