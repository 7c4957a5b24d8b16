/*
 * Tests for how the profile list renames, removes and selects profiles and sizes its scroll range,
 * all through the fixture's list and recording host. Add creates a profile and renames it with
 * team "TEAM", so it becomes the current one. Each test starts from an empty list.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/menus/YGScrollBar.h"

struct RenameCase {
  const char* label;
  const char* typed;
  const char* stored;
};

class RenameTest : public ProfileFixture, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, TypedNameIsStoredAsTheRulesSay) {
  list->CreateProfile();
  // The team text is empty here, so the stored team name is expected to be "FC YOBBOZERS".
  list->RenameCurrent(GetParam().typed, "");
  EXPECT_STREQ(list->GetCurrent()->PlayerName, GetParam().stored);
  EXPECT_STREQ(list->GetCurrent()->TeamName, "FC YOBBOZERS");
}

// Forty typed letters are expected to be cut to their first 31.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameTest,
    ::testing::Values(RenameCase{"Empty", "", "ROZAV"}, RenameCase{"TwoLetters", "AB", "LAMER"},
                      RenameCase{"LeadingSpace", " ABC", "LAMER"}, RenameCase{"SpacedLetters", "A B C", "A B C"},
                      RenameCase{"FortyLetters", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.label); });

TEST_F(ProfileFixture, RenameWithTheSameTextsChangesNothing) {
  YGProfileData* profile = Add("SAME");
  const char* before = profile->PlayerName;
  list->RenameCurrent("SAME", "TEAM");
  // The pointer, not the text, is compared, so the name buffer must not be replaced when nothing
  // changed.
  EXPECT_EQ(profile->PlayerName, before);
}

TEST_F(ProfileFixture, RemovingSelectsTheFirstProfileLeft) {
  Add("FIRST");
  Add("SECOND");
  Add("THIRD");
  // THIRD, added last, is current; after it goes, FIRST becomes current at index 0.
  list->RemoveAt(list->IndexOfCurrent());
  ASSERT_EQ(list->Profiles->Count, 2);
  EXPECT_STREQ(list->GetCurrent()->PlayerName, "FIRST");
  EXPECT_EQ(list->IndexOfCurrent(), 0);
}

TEST_F(ProfileFixture, RemovingTheOnlyProfileLeavesNoneAndSavesMinusOne) {
  Add("ONLY");
  host.typedAddresses = {1, 2, 3, 4};
  list->RemoveAt(list->IndexOfCurrent());
  EXPECT_EQ(list->GetCurrent(), nullptr);
  EXPECT_EQ(list->IndexOfCurrent(), -1);
  ASSERT_TRUE(list->Save());
  const std::string bytes = ReadBytes(ProfilesPath());
  ASSERT_GE(bytes.size(), 4u);
  // The saved current index is the file's last four bytes, and -1 is written as four 0xff bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\xff'));
}

TEST_F(ProfileFixture, SelectingSwapsTheTypedInAddressesOfTwoProfiles) {
  YGProfileData* first = Add("FIRST");
  host.typedAddresses = {10, 0, 0, 1};
  YGProfileData* second = Add("SECOND");
  EXPECT_EQ(first->Addresses, (std::vector<uint8_t>{10, 0, 0, 1}));
  EXPECT_TRUE(host.typedAddresses.empty());
  host.typedAddresses = {172, 16, 0, 2, 172, 16, 0, 3};
  // Selecting another profile stores the host's eight typed bytes into the one left (two
  // addresses) and hands the chosen profile's bytes to the host.
  list->SelectProfile(first);
  EXPECT_EQ(second->AddressCount, 2);
  EXPECT_EQ(host.typedAddresses, (std::vector<uint8_t>{10, 0, 0, 1}));
  list->SelectProfile(second);
  EXPECT_EQ(host.typedAddresses, (std::vector<uint8_t>{172, 16, 0, 2, 172, 16, 0, 3}));
}

TEST_F(ProfileFixture, CreatingProfilesGrowsTheScrollRangeByElevenPixelRows) {
  list->SetViewport(0, 0, 293, 40);
  YGScrollBar bar;
  bar.Place(300, 0, 40);
  list->SetScrollBar(&bar);
  for (int32_t count = 1; count <= 4; ++count) {
    list->CreateProfile();
    // Four profiles give 4 * 11 - 5 = 39, which is not over the 40-pixel view, so the bar stays
    // off. Five give 50, so it is enabled.
    EXPECT_EQ(bar.Enabled, count * 11 - 5 > 40) << count << " profiles";
  }
  EXPECT_EQ(list->VirtualHeight, 40);  // never less than the view
  list->CreateProfile();
  EXPECT_EQ(list->VirtualHeight, 50);
  EXPECT_TRUE(bar.Enabled);
  // The bar is a local, so it is detached before it goes out of scope.
  list->SetScrollBar(nullptr);
}
