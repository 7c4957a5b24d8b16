#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/YGCheat.h"

namespace {

// The cheat box alone: the tip cheats ("qqz" counts the tip up, "xxj" back to
// 0) show which words ran without a game around them.
class CheatKeys : public testing::Test {
 protected:
  void SetUp() override { cheat->Enabled = 1; }

  void Type(const std::string& letters) {
    for (char letter : letters) {
      cheat->OnKey(static_cast<unsigned char>(letter));
    }
  }

  std::unique_ptr<YGCheat, tObjectDestroyer> cheat{new YGCheat};
};

TEST_F(CheatKeys, LettersTypedBeforeAWordStillRunIt) {
  Type("HELLOQQZ");
  EXPECT_EQ(cheat->TipCounter, 1);
  EXPECT_STREQ(cheat->Text, "");
}

TEST_F(CheatKeys, OnlyCapitalLettersAreCollected) {
  Type("QQ");
  for (int32_t key : {13, 27, 32, 48, 64, 91, 97, 122, 192, -1, 256 + 'Z'}) {
    cheat->OnKey(key);
  }
  EXPECT_STREQ(cheat->Text, "QQ");
  Type("Z");
  EXPECT_EQ(cheat->TipCounter, 1);
}

TEST_F(CheatKeys, AWordRunsOnceAndItsLettersAreGone) {
  Type("QQZ");
  EXPECT_EQ(cheat->TipCounter, 1);
  Type("Z");  // "QQZZ" would not match either; the text holds only the new letter
  EXPECT_STREQ(cheat->Text, "Z");
  Type("QZ");
  EXPECT_EQ(cheat->TipCounter, 1) << "the letters of the word that ran are not used again";
  Type("QQZQQZ");
  EXPECT_EQ(cheat->TipCounter, 3);
  Type("XXJ");
  EXPECT_EQ(cheat->TipCounter, 0);
}

TEST_F(CheatKeys, TheTextKeepsItsLast259Letters) {
  Type(std::string(300, 'A'));
  EXPECT_EQ(std::strlen(cheat->Text), 259u);
  Type("QQZ");
  EXPECT_EQ(cheat->TipCounter, 1);
}

TEST_F(CheatKeys, TheTipCounterWrapsAt18AndStartsAt0WhenPopulated) {
  for (int32_t round = 0; round < 18; ++round) {
    Type("QQZ");
  }
  EXPECT_EQ(cheat->TipCounter, 0);
  Type("QQZ");
  Type("VVK");  // queues the current tip and leaves the counter
  EXPECT_EQ(cheat->TipCounter, 1);
  cheat->OnPopulate();
  EXPECT_EQ(cheat->TipCounter, 0);
}

TEST_F(CheatKeys, ADisabledBoxClearsTheWordButRunsNothing) {
  cheat->Enabled = 0;
  Type("QQZ");
  EXPECT_EQ(cheat->TipCounter, 0);
  EXPECT_STREQ(cheat->Text, "");
}

}  // namespace
