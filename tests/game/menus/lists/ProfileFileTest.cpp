#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/LumoClass.h"
#include "base/LumoMemoryStream.h"
#include "runtime/Files.h"
#include "ProfileFixture.h"
#include "support/WithoutPermissionOverrides.h"

namespace {

std::vector<uint8_t> TenAddresses(uint8_t first) {
  std::vector<uint8_t> bytes;
  for (uint8_t address = 0; address < 10; ++address) {
    bytes.insert(bytes.end(), {first, 168, address, static_cast<uint8_t>(200 + address)});
  }
  return bytes;
}

void FillEveryField(YGProfileData& profile, int32_t seed) {
  profile.SetPlayerName(("PLAYER" + std::to_string(seed)).c_str());
  profile.SetTeamName(("TEAM" + std::to_string(seed)).c_str());
  profile.PlayerIcon = 3 + seed;
  profile.TeamIcon = 40 + seed;
  profile.Level = 7 + seed;
  profile.SetLevelName(("LEVEL" + std::to_string(seed)).c_str());
  profile.MainColor = 1 + seed;
  profile.MenuColor = 5 - seed;
  profile.MaximumSeason = 2 + seed;
  profile.MasterVol = 11 + seed;
  profile.MusicVol = 22 + seed;
  profile.EffectsVol = 33 + seed;
  profile.GameSpeed = 44 + seed;
  profile.ScrollSpeed = 55 + seed;
  profile.Shadows = seed % 2 == 0;
  profile.Gore = seed % 2 != 0;
  profile.Connection = seed;
}

void ExpectSameProfile(const YGProfileData& loaded, const YGProfileData& saved) {
  EXPECT_STREQ(loaded.PlayerName, saved.PlayerName);
  EXPECT_STREQ(loaded.TeamName, saved.TeamName);
  EXPECT_EQ(loaded.PlayerIcon, saved.PlayerIcon);
  EXPECT_EQ(loaded.TeamIcon, saved.TeamIcon);
  EXPECT_EQ(loaded.Level, saved.Level);
  EXPECT_STREQ(loaded.LevelName, saved.LevelName);
  EXPECT_EQ(loaded.MainColor, saved.MainColor);
  EXPECT_EQ(loaded.MenuColor, saved.MenuColor);
  EXPECT_EQ(loaded.MaximumSeason, saved.MaximumSeason);
  EXPECT_EQ(loaded.MasterVol, saved.MasterVol);
  EXPECT_EQ(loaded.MusicVol, saved.MusicVol);
  EXPECT_EQ(loaded.EffectsVol, saved.EffectsVol);
  EXPECT_EQ(loaded.GameSpeed, saved.GameSpeed);
  EXPECT_EQ(loaded.ScrollSpeed, saved.ScrollSpeed);
  EXPECT_EQ(loaded.Shadows, saved.Shadows);
  EXPECT_EQ(loaded.Gore, saved.Gore);
  EXPECT_EQ(loaded.Connection, saved.Connection);
  EXPECT_EQ(loaded.AddressCount, saved.AddressCount);
  EXPECT_EQ(loaded.Addresses, saved.Addresses);
}

// Reads big-endian words from a saved file, as the stream writes them.
class ByteReader {
 public:
  ByteReader(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
  int32_t Integer() {
    uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte) {
      value = (value << 8) | static_cast<uint8_t>(bytes_.at(at_++));
    }
    return static_cast<int32_t>(value);
  }
  std::string Text() {
    const int32_t length = Integer();
    std::string text = bytes_.substr(at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
    return text;
  }
  uint8_t Byte() { return static_cast<uint8_t>(bytes_.at(at_++)); }
  size_t Position() const { return at_; }

 private:
  const std::string& bytes_;
  size_t at_;
};

std::string BigEndian(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
          static_cast<char>(bits)};
}

}  // namespace

TEST_F(ProfileFixture, ThreeProfilesWithEveryFieldAndTenAddressesLoadBackEqual) {
  std::vector<YGProfileData*> saved;
  for (int32_t seed = 0; seed < 3; ++seed) {
    saved.push_back(list->CreateProfile());
    FillEveryField(*saved.back(), seed);
    saved.back()->SetAddresses(TenAddresses(static_cast<uint8_t>(10 + seed)));
  }
  list->SelectProfile(saved[1]);
  host.typedAddresses = TenAddresses(99);
  ASSERT_TRUE(list->Save());

  auto reloaded = MakeList();
  reloaded->Load();
  ASSERT_EQ(reloaded->Profiles->Count, 3);
  for (int32_t index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    ExpectSameProfile(*static_cast<YGProfileData*>(reloaded->Profiles->At(index)), *saved[index]);
  }
  EXPECT_EQ(reloaded->IndexOfCurrent(), 1);
  EXPECT_EQ(host.typedAddresses, TenAddresses(99));
  EXPECT_EQ(host.playerName, "PLAYER1");
  EXPECT_EQ(host.mainColour, 2);
  EXPECT_EQ(host.menuColour, 4);
  EXPECT_EQ(host.playerIcon, 4);
  EXPECT_EQ(host.teamIcon, 41);
}

TEST_F(ProfileFixture, OneProfileFollowsTheFieldTableThenAddressesThenIndex) {
  YGProfileData* profile = list->CreateProfile();
  FillEveryField(*profile, 1);
  host.typedAddresses = {192, 168, 0, 7, 10, 0, 0, 1};
  ASSERT_TRUE(list->Save());

  const std::string bytes = ReadBytes(ProfilesPath());
  const size_t name = bytes.find("YGProfileData");
  ASSERT_NE(name, std::string::npos);
  // The profile's own header: signature and its class version, then its name.
  EXPECT_EQ(bytes.substr(name - 12, 4), "Lumo");
  EXPECT_EQ(bytes.substr(name - 8, 4), BigEndian(0x01060006));
  ByteReader reader(bytes, name - 4);
  EXPECT_EQ(reader.Text(), "YGProfileData");
  // The node's fields first: flags, name, tag, ID.
  reader.Integer();
  reader.Text();
  reader.Integer();
  reader.Integer();
  EXPECT_EQ(reader.Text(), "PLAYER1");
  EXPECT_EQ(reader.Text(), "TEAM1");
  EXPECT_EQ(reader.Integer(), 4);    // PlayerIcon
  EXPECT_EQ(reader.Integer(), 41);   // TeamIcon
  EXPECT_EQ(reader.Integer(), 8);    // Level
  EXPECT_EQ(reader.Text(), "LEVEL1");
  EXPECT_EQ(reader.Integer(), 2);    // MainColor
  EXPECT_EQ(reader.Integer(), 4);    // MenuColor
  EXPECT_EQ(reader.Integer(), 3);    // MaximumSeason
  EXPECT_EQ(reader.Integer(), 12);   // MasterVol
  EXPECT_EQ(reader.Integer(), 23);   // MusicVol
  EXPECT_EQ(reader.Integer(), 34);   // EffectsVol
  EXPECT_EQ(reader.Integer(), 45);   // GameSpeed
  EXPECT_EQ(reader.Integer(), 56);   // ScrollSpeed
  EXPECT_EQ(reader.Byte(), 0);       // Shadows
  EXPECT_EQ(reader.Byte(), 1);       // Gore
  EXPECT_EQ(reader.Integer(), 1);    // Connection
  EXPECT_EQ(reader.Integer(), 2);    // AddressCount
  const uint8_t expected[] = {192, 168, 0, 7, 10, 0, 0, 1};
  for (uint8_t byte : expected) {
    EXPECT_EQ(reader.Byte(), byte);
  }
  EXPECT_EQ(reader.Integer(), 0);    // the current profile's index
  EXPECT_EQ(reader.Position(), bytes.size());
}

// ---- Loading ----

struct LoadCase {
  const char* label;
  // Makes the file from the bytes of a good file of two profiles.
  std::string (*damage)(const std::string& good);
  bool damaged;  // a backup is kept and one line logged
};

std::string NoFile(const std::string&) { return "<none>"; }
std::string EmptyFile(const std::string&) { return ""; }
std::string CutInsideAProfile(const std::string& good) {
  return good.substr(0, good.rfind("YGProfileData") + 20);
}
// An object of another registered class stands where the list should be.
std::string ForeignObject(const std::string&) {
  LumoMemoryStream stream;
  stream.OpenNew(256, 1, 0);
  stream.SetGrowth(256);
  YGProfileData lone;
  lone.SaveObject(&stream, 0);
  stream.WriteInteger(0);
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}
std::string ListOfOtherClass(const std::string&) {
  LumoMemoryStream stream;
  stream.OpenNew(256, 1, 0);
  stream.SetGrowth(256);
  LumoList outer;
  outer.Append(new LumoList);
  outer.SaveObject(&stream, 0);
  stream.WriteInteger(0);
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}
// The last profile's address count (it has none) set to a bad value.
std::string WithAddressCount(const std::string& good, int32_t count) {
  std::string bytes = good;
  const size_t at = bytes.size() - 8;  // the count, then the index
  bytes.replace(at, 4, BigEndian(count));
  return bytes;
}
std::string AddressCountMinusOne(const std::string& good) { return WithAddressCount(good, -1); }
std::string AddressCountHuge(const std::string& good) { return WithAddressCount(good, 1 << 30); }

class ProfileLoadTest : public ProfileFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ProfileLoadTest, UnusableFileGivesAnEmptyListAndKeepsDamagedBytes) {
  list->CreateProfile();
  list->CreateProfile();
  list->Current = nullptr;  // no address block written for the last profile
  ASSERT_TRUE(list->Save());
  const std::string fileBytes = GetParam().damage(ReadBytes(ProfilesPath()));
  if (fileBytes == "<none>") {
    std::filesystem::remove(ProfilesPath());
  } else {
    WriteBytes(ProfilesPath(), fileBytes);
  }

  auto loaded = MakeList();
  loaded->Load();
  EXPECT_EQ(loaded->Profiles->Count, 0);
  EXPECT_EQ(loaded->GetCurrent(), nullptr);
  EXPECT_EQ(host.playerName, "ROZAV");
  const std::vector<std::filesystem::path> backups = Backups();
  const std::string log = testing_support::ReadDebugLog();
  if (!GetParam().damaged) {
    EXPECT_TRUE(backups.empty());
    EXPECT_EQ(CountLines(log, "kept as"), 0u);
    return;
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadBytes(backups[0]), fileBytes);
  EXPECT_EQ(CountLines(log, "kept as"), 1u);
  EXPECT_NE(log.find(backups[0].filename().string()), std::string::npos);
  // The save at exit replaces "Profiles" but leaves the backup alone.
  ASSERT_TRUE(loaded->Save());
  EXPECT_EQ(ReadBytes(backups[0]), fileBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileLoadTest,
    ::testing::Values(LoadCase{"NoFile", NoFile, false}, LoadCase{"EmptyFile", EmptyFile, false},
                      LoadCase{"CutInsideAProfile", CutInsideAProfile, true},
                      LoadCase{"ForeignObject", ForeignObject, true},
                      LoadCase{"ListOfOtherClass", ListOfOtherClass, true},
                      LoadCase{"AddressCountMinusOne", AddressCountMinusOne, true},
                      LoadCase{"AddressCountHuge", AddressCountHuge, true}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.label); });

struct IndexCase {
  const char* label;
  const char* indexBytes;  // replaces the stored index; null: no index at all
  size_t indexSize;
  int32_t expectedCurrent;
};

class ProfileIndexTest : public ProfileFixture, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(ProfileIndexTest, StoredIndexPicksTheCurrentProfile) {
  Add("FIRST");
  Add("SECOND");
  ASSERT_TRUE(list->Save());
  std::string bytes = ReadBytes(ProfilesPath());
  bytes.resize(bytes.size() - 4);
  bytes.append(GetParam().indexBytes, GetParam().indexSize);
  WriteBytes(ProfilesPath(), bytes);

  auto loaded = MakeList();
  loaded->Load();
  ASSERT_EQ(loaded->Profiles->Count, 2);
  EXPECT_EQ(loaded->IndexOfCurrent(), GetParam().expectedCurrent);
  EXPECT_TRUE(Backups().empty());
}

INSTANTIATE_TEST_SUITE_P(Indices, ProfileIndexTest,
                         ::testing::Values(IndexCase{"Missing", "", 0, 0},
                                           IndexCase{"MinusOne", "\xff\xff\xff\xff", 4, -1},
                                           IndexCase{"EqualToCount", "\0\0\0\2", 4, -1},
                                           IndexCase{"Second", "\0\0\0\1", 4, 1}),
                         [](const ::testing::TestParamInfo<IndexCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(ProfileFixture, OutOfRangeFieldsTakeTheirDefaultsWithOneLineAProfile) {
  struct Field {
    int32_t YGProfileData::*member;
    int32_t bad;
    int32_t expected;
  };
  const Field fields[] = {
      {&YGProfileData::MainColor, 9, 0},      {&YGProfileData::MenuColor, -1, 8},
      {&YGProfileData::PlayerIcon, 24, 0},    {&YGProfileData::TeamIcon, -2, 0},
      {&YGProfileData::MaximumSeason, 11, 0}, {&YGProfileData::EffectsVol, 101, 100},
      {&YGProfileData::GameSpeed, -5, 50},    {&YGProfileData::ScrollSpeed, 1000, 31},
  };
  YGProfileData* bad = Add("BROKEN");
  for (const Field& field : fields) {
    bad->*field.member = field.bad;
  }
  bad->MasterVol = 500;
  bad->MusicVol = -1;
  bad->SetPlayerName(std::string(40, 'N').c_str());
  bad->SetTeamName(std::string(40, 'T').c_str());
  YGProfileData* good = Add("GOOD");
  good->TeamIcon = -1;
  good->MaximumSeason = 10;
  ASSERT_TRUE(list->Save());

  auto loaded = MakeList();
  loaded->Load();
  ASSERT_EQ(loaded->Profiles->Count, 2);
  auto* first = static_cast<YGProfileData*>(loaded->Profiles->At(0));
  for (const Field& field : fields) {
    EXPECT_EQ(first->*field.member, field.expected);
  }
  EXPECT_GE(first->MasterVol, 0);
  EXPECT_LE(first->MasterVol, 100);
  EXPECT_GE(first->MusicVol, 0);
  EXPECT_LE(first->MusicVol, 100);
  EXPECT_EQ(std::string(first->PlayerName), std::string(31, 'N'));
  EXPECT_EQ(std::string(first->TeamName), std::string(31, 'T'));
  auto* second = static_cast<YGProfileData*>(loaded->Profiles->At(1));
  EXPECT_EQ(second->TeamIcon, -1);
  EXPECT_EQ(second->MaximumSeason, 10);
  EXPECT_EQ(CountLines(testing_support::ReadDebugLog(), "out of range"), 1u);
}

// A file written before the profile's fields existed: the node's fields and
// the address block only, under an older header.
TEST_F(ProfileFixture, OlderStreamGivesANewlyMadeProfilesValues) {
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenNew(512, 1, 0));
  stream.SetGrowth(512);
  LumoList empty;
  ASSERT_TRUE(empty.SaveObject(&stream, 0));
  stream.position -= 4;  // the list's count, written again below
  ASSERT_TRUE(stream.WriteInteger(1));
  YGProfileData old;
  FillEveryField(old, 2);
  old.SetAddresses({1, 2, 3, 4});
  ASSERT_TRUE(stream.WriteHeader(0x01050106));
  ASSERT_TRUE(stream.WriteCharStr("YGProfileData"));
  ASSERT_TRUE(old.SaveTo(&stream));
  ASSERT_TRUE(stream.WriteInteger(0));
  WriteBytes(ProfilesPath(), std::string(reinterpret_cast<const char*>(stream.buffer), stream.position));

  list->Load();
  ASSERT_EQ(list->Profiles->Count, 1);
  auto* loaded = static_cast<YGProfileData*>(list->Profiles->At(0));
  YGProfileData fresh;
  fresh.SetPlayerName("ERROR");  // a profile without names shows this
  fresh.SetTeamName("ERROR");
  fresh.SetAddresses({1, 2, 3, 4});
  ExpectSameProfile(*loaded, fresh);
}

// A file far past what the loader reads is set aside under the backup name,
// not copied: a copy used to cost its whole size in time and disk again.
TEST_F(ProfileFixture, FileOverTheLoadLimitIsSetAsideWithoutACopy) {
  {
    std::ofstream file(ProfilesPath(), std::ios::binary);
    file << "not a list of profiles";
  }
  std::filesystem::resize_file(ProfilesPath(), std::uintmax_t{2} << 30);  // sparse: no disk spent
  struct stat before {};
  ASSERT_EQ(stat(ProfilesPath().c_str(), &before), 0);
  auto loaded = MakeList();
  loaded->Load();
  EXPECT_EQ(loaded->Profiles->Count, 0);
  const std::vector<std::filesystem::path> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  // The very file, moved: nothing copied, nothing lost.
  struct stat after {};
  ASSERT_EQ(stat(backups[0].c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(CountLines(testing_support::ReadDebugLog(), "kept as"), 1u);
  // The next save writes a new file and leaves the damaged one alone.
  loaded->CreateProfile();
  EXPECT_TRUE(loaded->Save());
  EXPECT_LT(std::filesystem::file_size(ProfilesPath()), 4096u);
  EXPECT_EQ(std::filesystem::file_size(backups[0]), std::uintmax_t{2} << 30);
}

TEST_F(ProfileFixture, SaveThatCannotWriteLeavesTheOldFile) {
  Add("KEPT");
  ASSERT_TRUE(list->Save());
  const std::string before = ReadBytes(ProfilesPath());
  std::filesystem::create_directory(testing_support::TestFolder() / "Profiles.tmp");
  Add("LOST");
  EXPECT_FALSE(list->Save());
  EXPECT_EQ(ReadBytes(ProfilesPath()), before);
}

namespace {

// "Profiles" that is there but cannot be opened (another handle holds it)
// is not read as no file: it is kept first, and when it cannot be kept the
// save at exit leaves it alone.
TEST_F(ProfileFixture, FileThatCannotBeOpenedIsKeptOrLeftAlone) {
  Add("FIRST");
  Add("SECOND");
  ASSERT_TRUE(list->Save());
  const std::string before = ReadBytes(ProfilesPath());
  for (const bool backupPossible : {true, false}) {
    SCOPED_TRACE(backupPossible ? "backup kept" : "no backup");
    for (const auto& backup : Backups()) {
      std::filesystem::remove(backup);
    }
    if (!backupPossible) {
      // The first backup name is a link into a folder that does not exist.
      std::filesystem::create_symlink("no-such-folder/Profiles",
                                      testing_support::TestFolder() / "Profiles_0000");
    }
    FileHandle holder =
        OpenFile(GameName(ProfilesPath()).c_str(), FileModeRead, OpenModeExisting, ShareModeExclusive);
    ASSERT_NE(holder, nullptr);
    auto loaded = MakeList();
    loaded->Load();
    CloseFile(holder);
    EXPECT_EQ(loaded->Profiles->Count, 0);
    loaded->CreateProfile();
    if (backupPossible) {
      ASSERT_EQ(Backups().size(), 1u);
      EXPECT_EQ(ReadBytes(Backups()[0]), before);
      // The player is told where his profiles went.
      EXPECT_NE(loaded->StartNotice.find("kept as " + Backups()[0].filename().string()), std::string::npos)
          << loaded->StartNotice;
      EXPECT_TRUE(loaded->Save());
      EXPECT_NE(ReadBytes(ProfilesPath()), before);
      WriteBytes(ProfilesPath(), before);
    } else {
      EXPECT_NE(loaded->StartNotice.find("could not be set aside"), std::string::npos) << loaded->StartNotice;
      EXPECT_FALSE(loaded->Save());
      EXPECT_EQ(ReadBytes(ProfilesPath()), before);
      EXPECT_EQ(CountLines(testing_support::ReadDebugLog(), "has no backup; it is not written over"), 1u);
      // Read again at the next start, the profiles are all there.
      auto again = MakeList();
      again->Load();
      EXPECT_EQ(again->Profiles->Count, 2);
    }
  }
}

using testing_support::WithoutPermissionOverrides;

// A "Profiles" the player may not read is not damaged: it stays where it is
// (it was set aside once, and the player's profiles were gone until he
// named the file back), is not written over, and the log says so in words.
TEST_F(ProfileFixture, FileThatMayNotBeReadIsLeftWhereItIs) {
  Add("FIRST");
  Add("SECOND");
  ASSERT_TRUE(list->Save());
  const std::string before = ReadBytes(ProfilesPath());
  struct stat kept {};
  ASSERT_EQ(stat(ProfilesPath().c_str(), &kept), 0);
  std::filesystem::permissions(ProfilesPath(), std::filesystem::perms::none);
  {
    WithoutPermissionOverrides unprivileged;
    ASSERT_EQ(access(ProfilesPath().c_str(), F_OK), 0);
    ASSERT_FALSE(std::ifstream(ProfilesPath()).good()) << "the file is still readable";
    auto loaded = MakeList();
    loaded->Load();
    EXPECT_EQ(loaded->Profiles->Count, 0);
    // The player is told, not only the log.
    EXPECT_NE(loaded->StartNotice.find("may not be read"), std::string::npos) << loaded->StartNotice;
    loaded->CreateProfile();
    EXPECT_FALSE(loaded->Save());
  }
  std::filesystem::permissions(ProfilesPath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(Backups().empty());
  struct stat after {};
  ASSERT_EQ(stat(ProfilesPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, kept.st_ino);
  EXPECT_EQ(ReadBytes(ProfilesPath()), before);
  const std::string log = testing_support::ReadDebugLog();
  EXPECT_EQ(CountLines(log, "may not be read: it is left where it is and not written over"), 1u);
  EXPECT_EQ(CountLines(log, "Permission denied"), 2u);  // the open, and the profiles' read
  EXPECT_EQ(log.find("Error=D"), std::string::npos);
  EXPECT_EQ(CountLines(log, "kept as"), 0u);
  // Readable again, every profile is there.
  auto again = MakeList();
  again->Load();
  EXPECT_EQ(again->Profiles->Count, 2);
}

}  // namespace
