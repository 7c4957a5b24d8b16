/*
 * Exercises the compound archive API end to end through real files in the current folder: creating
 * archives, opening them for reading or changing, appending, deleting, packing and closing, then
 * reading the stored result back. Archives are either written through the API or built as raw
 * bytes by BuildArchive and then damaged, so that refusals and their debug log lines can be
 * checked. Lookups are checked to ignore case, and names are checked against their length limit.
 * Later tests read an entry through an opened archive and through ReadListedCompoundEntry on a
 * folder listing, and require both paths to give the same bytes and the same log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "CompoundArchiveSupport.h"
#include "support/DebugLogReader.h"
#include "platform/FileSystem.h"
#include "runtime/Compound.h"
#include "runtime/DebugLog.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/Folders.h"

using namespace compound_test;  // the archive builders of this test folder

namespace {

// Fixture whose tests name files by the current folder plus a leaf. The compound calls get full
// game names, while std::filesystem works on the bare leaves in the same folder.
class CompoundTest : public ::testing::Test {
 protected:
  // A test that lists its folder sets the compound folder to it.
  void TearDown() override { StopFolders(); }

  // The game name of a file in the test's own folder.
  std::string GameName(const char* file) const { return folder + file; }

  std::string folder = platform::CurrentFolderName();
};

// Case is checked here too: "C.DAT" deletes the entry stored as "c.dat", and "A.DAT" later reads
// the rewritten "a.dat".
TEST_F(CompoundTest, EntriesSurviveAppendUpdateDeleteAndPack) {
  const std::string name = GameName("levels.lmp");
  CompoundHandle created = CreateCompound(name.c_str());
  ASSERT_NE(created, nullptr);
  ASSERT_TRUE(AddEntry(created, "b.dat", "second entry"));
  ASSERT_TRUE(AddEntry(created, "A.dat", "first"));
  ASSERT_TRUE(AddEntry(created, "c.dat", std::string(3000, 'c')));
  ASSERT_TRUE(CloseCompound(created));

  // Reopened for changing (second argument true), unlike the read-only open further down.
  CompoundHandle changing = OpenCompound(name.c_str(), true);
  ASSERT_NE(changing, nullptr);
  EXPECT_EQ(GetCompoundCount(changing), 3);
  ASSERT_TRUE(DeleteCompound(changing, "C.DAT"));  // its bytes are the largest
  // Updating an entry: the old one goes, the new one is appended.
  ASSERT_TRUE(DeleteCompound(changing, "a.dat"));
  ASSERT_TRUE(AddEntry(changing, "a.dat", "first, rewritten"));
  ASSERT_TRUE(AddEntry(changing, "d.dat", "fourth"));
  EXPECT_EQ(ReadEntry(changing, "b.dat"), "second entry");
  ASSERT_TRUE(PackCompound(changing));
  // Equality with kCompoundForChanging alone means the pack leaves no other flag, such as
  // kCompoundChanged, set on the still-open handle.
  EXPECT_EQ(GetCompoundFlags(changing), kCompoundForChanging);
  ASSERT_TRUE(CloseCompound(changing));
  // The deleted c.dat alone held 3000 bytes, so a file smaller than that shows its bytes were
  // packed away rather than left as free space.
  EXPECT_LT(std::filesystem::file_size("levels.lmp"), 3000u);

  CompoundHandle reading = OpenCompound(name.c_str(), false);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(GetCompoundCount(reading), 3);
  EXPECT_EQ(ReadEntry(reading, "A.DAT"), "first, rewritten");
  EXPECT_EQ(ReadEntry(reading, "b.dat"), "second entry");
  EXPECT_EQ(ReadEntry(reading, "d.dat"), "fourth");
  EXPECT_EQ(ReadEntry(reading, "c.dat"), "<missing>");
  // The packed directory is sorted by name and the data has no gaps.
  char entryName[kCompoundNameSize] = {};
  uint32_t size = 0;
  // Entry 0 is a.dat because the packed directory is ordered by name, even though a.dat was
  // appended after b.dat.
  EXPECT_EQ(GetCompoundInfo(reading, 0, entryName), 0);
  EXPECT_STREQ(entryName, "a.dat");
  // The pack keeps b.dat at the first data byte, offset 12. Its size is the 12 characters of
  // "second entry".
  EXPECT_EQ(GetCompoundPosition(reading, 1, size), 12);  // "b.dat" was stored first
  EXPECT_EQ(size, 12u);
  // Index 3 lies past the three remaining entries, so the position comes back as -1.
  EXPECT_EQ(GetCompoundPosition(reading, 3, size), -1);
  // A read-only archive takes no changes.
  uint32_t offset = 0;
  // offset is only an output here; a null file handle is how the refused append shows.
  EXPECT_EQ(AppendCompound(reading, "e.dat", offset), nullptr);
  EXPECT_FALSE(DeleteCompound(reading, "b.dat"));
  EXPECT_TRUE(CloseCompound(reading));
}

// Each pass rebuilds the four-entry archive, so every name (first, middle or last) is deleted from
// the same starting directory.
TEST_F(CompoundTest, DeletingAnyEntryKeepsTheOthersFindable) {
  const char* names[] = {"alpha", "beta", "gamma", "delta"};
  for (const char* deleted : names) {
    StoreBytes("set.lmp", BuildArchive({{"alpha", "1"}, {"beta", "2"}, {"gamma", "3"}, {"delta", "4"}}));
    CompoundHandle compound = OpenCompound(GameName("set.lmp").c_str(), true);
    ASSERT_NE(compound, nullptr);
    ASSERT_TRUE(DeleteCompound(compound, deleted));
    // A second delete of the same name fails, which shows the deleted record cannot be found
    // again.
    EXPECT_FALSE(DeleteCompound(compound, deleted));
    for (const char* name : names) {
      const bool kept = std::string(name) != deleted;
      // The index lookup and a full read must both agree with whether the name was kept. The
      // streamed pair names the failing combination.
      EXPECT_EQ(GetCompoundIndexOf(compound, name) >= 0, kept) << deleted << " / " << name;
      EXPECT_EQ(ReadEntry(compound, name) != "<missing>", kept) << deleted << " / " << name;
    }
    CloseCompound(compound);
  }
}

struct NameCase {
  std::string name;
  bool accepted;
};

TEST_F(CompoundTest, AppendTakesOnlyNewNamesOfOneTo55Characters) {
  // 55 characters is the longest name taken and 56 the first refused. Both case variants of the
  // existing name count as duplicates, because lookups ignore case.
  const NameCase cases[] = {
      {std::string(55, 'n'), true},
      {std::string(56, 'n'), false},
      {"", false},  // would read as a deleted entry
      {"EXISTING.DAT", false},
      {"existing.dat", false},
      {"other.dat", true},
  };
  for (const NameCase& testCase : cases) {
    // A fresh one-entry archive per case keeps one case's append from colliding with the next
    // case's names.
    StoreBytes("names.lmp", BuildArchive({{"Existing.dat", "x"}}));
    CompoundHandle compound = OpenCompound(GameName("names.lmp").c_str(), true);
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(AddEntry(compound, testCase.name.c_str(), "data"), testCase.accepted)
        << testCase.name;
    ASSERT_TRUE(CloseCompound(compound));
    // Reopening read-only shows what the close actually stored, not only what the changing handle
    // reports.
    compound = OpenCompound(GameName("names.lmp").c_str(), false);
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(GetCompoundCount(compound), testCase.accepted ? 2 : 1) << testCase.name;
    if (testCase.accepted) {
      EXPECT_EQ(ReadEntry(compound, testCase.name.c_str()), "data");
    }
    CloseCompound(compound);
  }
}

struct MalformedCase {
  const char* what;
  void (*damage)(Bytes& bytes);
};

// Shared by the refusal test below and by the listed-read test, which needs the same refusals and
// log lines from both paths. The words at offsets 4 and 8 are the directory's offset and size. The
// entry cases change the last two words of the only record.
const MalformedCase kMalformedCases[] = {
    {"bad signature", [](Bytes& bytes) { bytes[0] = 'Q'; }},
    {"short header", [](Bytes& bytes) { bytes.resize(10); }},
    {"empty file", [](Bytes& bytes) { bytes.clear(); }},
    {"directory past the end", [](Bytes& bytes) { PutWord(bytes, 4, static_cast<uint32_t>(bytes.size()) - 60); }},
    {"directory size past the end", [](Bytes& bytes) { PutWord(bytes, 8, 128); }},
    {"huge directory size", [](Bytes& bytes) { PutWord(bytes, 8, 0xFFFFFFC0u); }},
    {"directory size not a multiple of 64", [](Bytes& bytes) { PutWord(bytes, 8, 63); }},
    {"directory inside the header", [](Bytes& bytes) { PutWord(bytes, 4, 4); }},
    {"entry past the data end", [](Bytes& bytes) { PutWord(bytes, bytes.size() - 4, 6); }},
    {"entry size wrapping", [](Bytes& bytes) { PutWord(bytes, bytes.size() - 4, 0xFFFFFFFFu); }},
    {"entry inside the header", [](Bytes& bytes) { PutWord(bytes, bytes.size() - 8, 2); }},
};

// Every damage must make the open fail. CloseCompound is still called on whatever the open
// returned, so a wrongly opened handle does not carry into later cases.
TEST_F(CompoundTest, MalformedArchivesAreRefused) {
  for (const MalformedCase& testCase : kMalformedCases) {
    Bytes bytes = BuildArchive({{"only.dat", "12345"}});
    testCase.damage(bytes);
    StoreBytes("bad.lmp", bytes);
    CompoundHandle compound = OpenCompound(GameName("bad.lmp").c_str(), false);
    EXPECT_EQ(compound, nullptr) << testCase.what;
    CloseCompound(compound);
  }
}

// The offsets fall on both sides of the valid range: 4 and 11 lie before the first data byte at
// 12, and 4000 lies beyond the end of this small archive.
TEST_F(CompoundTest, RefusedDirectoryOffsetsAreLoggedForWhatIsWrong) {
  const struct {
    uint32_t directoryOffset;
    const char* line;
  } cases[] = {
      {4, "OpenCompound() PACK directory lies inside the header"},
      {11, "OpenCompound() PACK directory lies inside the header"},
      {4000, "OpenCompound() PACK directory lies past the end of the file"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.directoryOffset);
    Bytes bytes = BuildArchive({{"only.dat", "12345"}});
    PutWord(bytes, 4, testCase.directoryOffset);
    StoreBytes("bad.lmp", bytes);
    // Overwrite mode starts the log afresh, so the log read below holds only this open's lines.
    SetDebugMode(DebugModeOverwrite);
    EXPECT_EQ(OpenCompound(GameName("bad.lmp").c_str(), false), nullptr);
    SetDebugMode(DebugModeOff);
    const std::string log = testing_support::ReadDebugLog();
    // One line says what is wrong, and only that one.
    EXPECT_NE(log.find(testCase.line), std::string::npos) << log;
    size_t lines = 0;
    // Counts every occurrence of "PACK directory", so a second complaint, even a different one,
    // fails the case.
    for (size_t at = log.find("PACK directory"); at != std::string::npos; at = log.find("PACK directory", at + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, 1u) << log;
  }
}

TEST_F(CompoundTest, NameWithoutTerminatorIsCutAt55Characters) {
  // The stored name fills all kCompoundNameSize bytes with no terminator. It must read back cut to
  // 55 characters, and the upper-case spelling must still find it.
  Bytes bytes = BuildArchive({{std::string(kCompoundNameSize, 'z'), "zz"}});
  StoreBytes("long.lmp", bytes);
  CompoundHandle compound = OpenCompound(GameName("long.lmp").c_str(), false);
  ASSERT_NE(compound, nullptr);
  char name[kCompoundNameSize] = {};
  GetCompoundInfo(compound, 0, name);
  EXPECT_EQ(std::string(name), std::string(55, 'z'));
  EXPECT_EQ(ReadEntry(compound, std::string(55, 'Z').c_str()), "zz");
  CloseCompound(compound);
}

TEST_F(CompoundTest, CreatedArchiveReplacesThePreviousOneOnlyWhenClosed) {
  StoreBytes("save.lmp", BuildArchive({{"old.sav", "old game"}}));
  // The name is given without ".lmp"; the reads below show the created archive lands as save.lmp.
  CompoundHandle created = CreateCompound(GameName("save").c_str());
  ASSERT_NE(created, nullptr);
  ASSERT_TRUE(AddEntry(created, "new.sav", "new game"));
  // Until the close the previous archive is what a reader finds.
  CompoundHandle reading = OpenCompound(GameName("save.lmp").c_str(), false);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(ReadEntry(reading, "old.sav"), "old game");
  CloseCompound(reading);

  // Closing the created handle is what replaces save.lmp, so afterwards old.sav is gone and
  // new.sav is present.
  ASSERT_TRUE(CloseCompound(created));
  reading = OpenCompound(GameName("save.lmp").c_str(), false);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(ReadEntry(reading, "old.sav"), "<missing>");
  EXPECT_EQ(ReadEntry(reading, "new.sav"), "new game");
  CloseCompound(reading);
}

TEST_F(CompoundTest, AnUnfinishedAppendLeavesTheStoredArchiveReadable) {
  StoreBytes("live.lmp", BuildArchive({{"kept.dat", "kept bytes"}}));
  CompoundHandle compound = OpenCompound(GameName("live.lmp").c_str(), true);
  ASSERT_NE(compound, nullptr);
  uint32_t offset = 0;
  // AppendCompound leaves the entry open and returns a file handle for its bytes. The entry
  // becomes part of the archive only through UpdateCompound.
  FileHandle file = AppendCompound(compound, "half.dat", offset);
  ASSERT_NE(file, nullptr);
  const std::string junk(200, '#');
  uint32_t written = 0;
  ASSERT_TRUE(WriteFile(file, junk.data(), static_cast<uint32_t>(junk.size()), written));
  // Flushing puts the 200 junk bytes on disk before the copy below, so the copy holds what a crash
  // at this point would leave.
  ASSERT_TRUE(FlushFile(file));
  // While the entry is open, lookups and further appends wait.
  EXPECT_EQ(ReadEntry(compound, "kept.dat"), "<missing>");
  EXPECT_EQ(AppendCompound(compound, "other.dat", offset), nullptr);

  // What a crash would leave on disk still opens with every finished entry.
  std::filesystem::copy_file("live.lmp", "crash.lmp");
  CompoundHandle crashed = OpenCompound(GameName("crash.lmp").c_str(), false);
  ASSERT_NE(crashed, nullptr);
  EXPECT_EQ(ReadEntry(crashed, "kept.dat"), "kept bytes");
  CloseCompound(crashed);

  // Abandoning the entry marks the archive changed, so closing packs the bytes away.
  ASSERT_TRUE(UpdateCompound(compound, 0));
  EXPECT_NE(GetCompoundFlags(compound) & kCompoundChanged, 0u);
  EXPECT_EQ(GetCompoundCount(compound), 1);
  ASSERT_TRUE(CloseCompound(compound));
  // Byte-for-byte equality with a freshly built one-entry archive shows that none of the junk
  // remains after the close.
  EXPECT_EQ(LoadBytes("live.lmp"), BuildArchive({{"kept.dat", "kept bytes"}}));
}

TEST_F(CompoundTest, UpdateRefusesASizeBeyondTheBytesWritten) {
  CompoundHandle compound = CreateCompound(GameName("sizes.lmp").c_str());
  ASSERT_NE(compound, nullptr);
  uint32_t offset = 0;
  FileHandle file = AppendCompound(compound, "short.dat", offset);
  ASSERT_NE(file, nullptr);
  uint32_t written = 0;
  ASSERT_TRUE(WriteFile(file, "abc", 3, written));
  // A size far beyond the three bytes written is refused. The half-written entry is dropped
  // without being counted, and the archive still takes appends.
  EXPECT_FALSE(UpdateCompound(compound, 0xFFFFFFF0u));
  EXPECT_EQ(GetCompoundCount(compound), 0);
  EXPECT_TRUE(AddEntry(compound, "next.dat", "next"));  // the archive takes appends again
  ASSERT_TRUE(CloseCompound(compound));
  compound = OpenCompound(GameName("sizes.lmp").c_str(), false);
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(GetCompoundCount(compound), 1);
  EXPECT_EQ(ReadEntry(compound, "next.dat"), "next");
  CloseCompound(compound);
}

TEST_F(CompoundTest, IgnoredEntriesAreHiddenFromLookups) {
  // game.ini names two entries to ignore. The upper-case name must hide the stored lower-case
  // entry, and absent.dat matches no entry at all.
  std::ofstream("game.ini", std::ios::binary)
      << "[Source]\r\nIgnore=2\r\nIgnore1=SHOWN_LOOSE.dat\r\nIgnore2=absent.dat\r\n";
  StoreBytes("global.lmp", BuildArchive({{"shown_loose.dat", "packed"}, {"plain.dat", "plain"}}));
  CompoundHandle compound = OpenCompound(GameName("global.lmp").c_str(), false);
  ASSERT_NE(compound, nullptr);
  // The ignore list takes effect only through CheckCompoundWith, named by the ini file's base name
  // "game".
  ASSERT_TRUE(CheckCompoundWith(compound, "game"));
  EXPECT_EQ(ReadEntry(compound, "shown_loose.dat"), "<missing>");
  EXPECT_EQ(ReadEntry(compound, "plain.dat"), "plain");
  CloseCompound(compound);
}

TEST_F(CompoundTest, InsertAndExtractCopyLooseFiles) {
  // (none)
  const std::string contents(70000, 'q');  // more than one copy step
  std::ofstream("loose.bin", std::ios::binary) << contents;
  std::ofstream("empty.bin", std::ios::binary);
  CompoundHandle compound = CreateCompound(GameName("files.lmp").c_str());
  ASSERT_NE(compound, nullptr);
  EXPECT_TRUE(InsertCompound(compound, GameName("loose.bin").c_str()));
  // An empty file and a missing file are both refused, and the flag check below shows neither
  // leaves an entry open behind it.
  EXPECT_FALSE(InsertCompound(compound, GameName("empty.bin").c_str()));
  EXPECT_FALSE(InsertCompound(compound, GameName("missing.bin").c_str()));
  EXPECT_EQ(GetCompoundFlags(compound) & kCompoundEntryOpen, 0u);
  ASSERT_TRUE(CloseCompound(compound));

  compound = OpenCompound(GameName("files.lmp").c_str(), false);
  ASSERT_NE(compound, nullptr);
  std::filesystem::create_directory("out");
  // The stored loose.bin is extracted under the upper-case spelling given, into the out folder.
  // empty.bin was never stored, so its extraction fails.
  EXPECT_TRUE(ExtractCompound(compound, GameName("out\\LOOSE.BIN").c_str()));
  EXPECT_FALSE(ExtractCompound(compound, GameName("out\\empty.bin").c_str()));
  CloseCompound(compound);
  const Bytes extracted = LoadBytes("out/LOOSE.BIN");
  EXPECT_EQ(std::string(extracted.begin(), extracted.end()), contents);
}

TEST_F(CompoundTest, ClosingTheCurrentArchiveForgetsIt) {
  StoreBytes("current.lmp", BuildArchive({{"a", "1"}}));
  CompoundHandle compound = OpenCompound(GameName("current.lmp").c_str(), false);
  ASSERT_NE(compound, nullptr);
  // SetCompound returns the handle it was given, which then becomes the current archive. Closing
  // that handle must also clear GetCompound.
  EXPECT_EQ(SetCompound(compound), compound);
  EXPECT_EQ(GetCompound(), compound);
  EXPECT_TRUE(CloseCompound(compound));
  EXPECT_EQ(GetCompound(), nullptr);
}

TEST_F(CompoundTest, RelativeNamesOpenInTheCompoundFolderWithTheLmpExtension) {
  std::filesystem::create_directory("packs");
  StoreBytes("packs/levels.lmp", BuildArchive({{"a", "1"}}));
  // A bare name is looked for in the folder set for FolderCompound, with ".lmp" added.
  // GetCompoundName reports the full path with backslash separators.
  ASSERT_TRUE(SetFolderName(FolderCompound, (folder + "packs").c_str()));
  CompoundHandle compound = OpenCompound("levels", false);
  ASSERT_NE(compound, nullptr);
  char name[kMaxPathSize] = "";
  EXPECT_TRUE(GetCompoundName(compound, name));
  EXPECT_EQ(std::string(name), folder + "packs\\levels.lmp");
  CloseCompound(compound);
  // A name with a drive is used as it stands.
  EXPECT_EQ(OpenCompound(GameName("levels").c_str(), false), nullptr);
  // The same archive opens when the full name spells out the packs folder.
  compound = OpenCompound(GameName("packs\\levels").c_str(), false);
  EXPECT_NE(compound, nullptr);
  CloseCompound(compound);
  StopFolders();
}

// What an entry's first bytes (at most limit) read as, the log lines of
// the reading included: through the opened archive, or where the folder
// listing found the file.
struct tEntryReading {
  std::string bytes;  // or "<no archive>", "<missing>", "<short>"
  std::string log;
};

// The open, the read and the close all run with the debug log on, so refusals made while opening
// are part of the reading.
tEntryReading ReadThroughTheArchive(const std::string& name, const char* entry, uint32_t limit) {
  SetDebugMode(DebugModeOverwrite);
  tEntryReading reading;
  CompoundHandle compound = OpenCompound(name.c_str(), false);
  // The whole entry is read and then cut to limit, giving what ReadListedCompoundEntry must return
  // for the same limit.
  reading.bytes = compound == nullptr ? "<no archive>" : ReadEntry(compound, entry).substr(0, limit);
  CloseCompound(compound);
  SetDebugMode(DebugModeOff);
  reading.log = testing_support::ReadDebugLog();
  return reading;
}

// A listing of the folder (a game name) at its file leaf; null when the
// file is not listed.
FolderHandle ListingAt(const std::string& folder, const char* leaf) {
  // Points FolderCompound at the folder before listing it; a folder that cannot be set gives no
  // listing.
  if (!SetFolderName(FolderCompound, folder.c_str())) {
    return nullptr;
  }
  char listed[kMaxPathSize] = "";
  FolderHandle listing = OpenFolder(FolderCompound, nullptr, listed);
  // OpenFolder fills listed with the first name. The loop reads on until the leaf comes up or the
  // listing ends, which leaves the handle positioned at the leaf.
  for (bool more = listing != nullptr; more && std::string(listed) != leaf;) {
    more = ReadFolder(listing, listed);
  }
  // The listing ended without the leaf, so it is closed here. Callers only ever get back a listing
  // positioned at the file.
  if (listing != nullptr && std::string(listed) != leaf) {
    CloseFolder(listing);
    return nullptr;
  }
  return listing;
}

tEntryReading ReadWhereListed(const std::string& folder, const char* leaf, const std::string& name,
                              const char* entry, uint32_t limit) {
  FolderHandle listing = ListingAt(folder, leaf);
  // A file the listing does not find reads as "<not listed>" with an empty log, which matches none
  // of the expected readings.
  if (listing == nullptr) {
    return {"<not listed>", ""};
  }
  // The log starts only once the listing is found, so it holds just the entry read that is
  // compared with the opened path.
  SetDebugMode(DebugModeOverwrite);
  std::vector<uint8_t> bytes;
  tEntryReading reading;
  // Each result becomes the same marker text that ReadThroughTheArchive uses, so the two readings
  // compare as plain strings.
  switch (ReadListedCompoundEntry(listing, name.c_str(), entry, limit, bytes)) {
    case tListedEntryResult::Read:
      reading.bytes.assign(bytes.begin(), bytes.end());
      break;
    case tListedEntryResult::NoArchive:
      reading.bytes = "<no archive>";
      break;
    case tListedEntryResult::NoEntry:
      reading.bytes = "<missing>";
      break;
    case tListedEntryResult::Unreadable:
      reading.bytes = "<short>";
      break;
  }
  SetDebugMode(DebugModeOff);
  // The listing is closed after the log is switched off, so closing it adds nothing to the
  // compared log.
  CloseFolder(listing);
  reading.log = testing_support::ReadDebugLog();
  return reading;
}

// An entry read where the folder listing found its archive reads as it does
// through the opened archive: the same bytes, the same refusals with the
// same log lines, wherever the entry and the directory lie in the file.
TEST_F(CompoundTest, AnEntryReadWhereListedReadsAsThroughTheOpenedArchive) {
  // A 6000-byte entry pushes whatever follows it out of the first read. The cases place the wanted
  // entry and the directory before, after and across that read.
  const std::string big(6000, 'b');
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* entry;
    uint32_t limit;
    const char* bytes;
  } cases[] = {
      {"the whole file in the first read", {{"save", "head"}, {"logic", "xyz"}}, "save", 100, "head"},
      {"the directory beyond the first read", {{"save", "head"}, {"logic", big}}, "save", 100, "head"},
      {"the entry beyond the first read", {{"logic", big}, {"save", "late head"}}, "save", 100, "late head"},
      {"the entry across the first read's end", {{"logic", std::string(4080, 'a')}, {"save", "straddles"}},
       "save", 100, "straddles"},
      {"only the limit's bytes", {{"save", "head and more"}}, "save", 4, "head"},
      {"the name in another case", {{"SAVE", "upper"}}, "save", 100, "upper"},
      {"an empty entry", {{"save", ""}, {"logic", "x"}}, "save", 100, ""},
      {"no such entry", {{"logic", "x"}}, "save", 100, "<missing>"},
      {"no entries", {}, "save", 100, "<missing>"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    StoreBytes("good.lmp", BuildArchive(testCase.entries));
    const tEntryReading opened = ReadThroughTheArchive(GameName("good.lmp"), testCase.entry, testCase.limit);
    const tEntryReading listed =
        ReadWhereListed(folder, "good.lmp", GameName("good.lmp"), testCase.entry, testCase.limit);
    EXPECT_EQ(opened.bytes, testCase.bytes);
    // Bytes and log are compared with the opened read, not only with the expected text, so an
    // extra or missing log line on the listed path fails.
    EXPECT_EQ(listed.bytes, opened.bytes);
    EXPECT_EQ(listed.log, opened.log);
  }
  // The same damaged archives must be refused on both paths, each with a log that is not empty and
  // identical to the other.
  for (const MalformedCase& testCase : kMalformedCases) {
    SCOPED_TRACE(testCase.what);
    Bytes bytes = BuildArchive({{"only.dat", "12345"}});
    testCase.damage(bytes);
    StoreBytes("bad.lmp", bytes);
    const tEntryReading opened = ReadThroughTheArchive(GameName("bad.lmp"), "only.dat", 100);
    const tEntryReading listed = ReadWhereListed(folder, "bad.lmp", GameName("bad.lmp"), "only.dat", 100);
    EXPECT_EQ(opened.bytes, "<no archive>");
    EXPECT_EQ(listed.bytes, opened.bytes);
    EXPECT_NE(opened.log, "");
    EXPECT_EQ(listed.log, opened.log);
  }
  // A listed file that cannot be opened is logged as OpenFile logs it.
  StoreBytes("gone.lmp", BuildArchive({{"save", "head"}}));
  FolderHandle listing = ListingAt(folder, "gone.lmp");
  ASSERT_NE(listing, nullptr);
  // Removing the file after it was listed makes the open inside ReadListedCompoundEntry fail.
  std::filesystem::remove("gone.lmp");
  SetDebugMode(DebugModeOverwrite);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadListedCompoundEntry(listing, GameName("gone.lmp").c_str(), "save", 100, bytes),
            tListedEntryResult::NoArchive);
  SetDebugMode(DebugModeOff);
  CloseFolder(listing);
  EXPECT_NE(testing_support::ReadDebugLog().find("OpenFile() Cannot open file (Name=" + GameName("gone.lmp")),
            std::string::npos);
}

// An archive written again, longer, between the listing and the reading is
// read as it is now, not refused for the length the listing saw.
TEST_F(CompoundTest, AnArchiveWrittenLongerSinceListedIsReadAsItIsNow) {
  // The listing sees the short first version. The second version, several thousand bytes longer,
  // is stored before the read.
  StoreBytes("grown.lmp", BuildArchive({{"save", "old"}}));
  FolderHandle listing = ListingAt(folder, "grown.lmp");
  ASSERT_NE(listing, nullptr);
  StoreBytes("grown.lmp", BuildArchive({{"logic", std::string(5000, 'l')}, {"save", "new"}}));
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadListedCompoundEntry(listing, GameName("grown.lmp").c_str(), "save", 100, bytes),
            tListedEntryResult::Read);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
  CloseFolder(listing);
}

// The temporaries a killed writer left beside an archive go when one of its
// entries is read where it was listed, as when the archive is opened: the
// exact spelling first, else the first in byte order in another case.
TEST_F(CompoundTest, AnEntryReadWhereListedRemovesTheArchivesStaleTemporaries) {
  // Each case starts a fresh beside folder holding keep.lmp and the leftover names, reads through
  // the listing, then checks which names remain.
  const struct {
    const char* what;
    std::vector<std::string> left;  // beside "keep.lmp"
    std::vector<std::string> remaining;
  } cases[] = {
      {"both, exactly spelt", {"keep.lmp.tmp", "keep.lmp.new"}, {}},
      {"in another case", {"KEEP.LMP.TMP", "Keep.Lmp.New"}, {}},
      {"two spellings: the exact one goes", {"keep.lmp.tmp", "KEEP.LMP.TMP"}, {"KEEP.LMP.TMP"}},
      {"two others: the first in byte order goes", {"KEEP.LMP.TMP", "Keep.lmp.tmp"}, {"Keep.lmp.tmp"}},
      {"another archive's", {"other.lmp.tmp"}, {"other.lmp.tmp"}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    std::filesystem::create_directory("beside");
    StoreBytes("beside/keep.lmp", BuildArchive({{"save", "head"}}));
    for (const std::string& name : testCase.left) {
      StoreBytes("beside/" + name, Bytes{1});
    }
    // The read itself must succeed; the removal of temporaries is checked as a side effect
    // afterwards.
    EXPECT_EQ(ReadWhereListed(folder + "beside", "keep.lmp", GameName("beside\\keep.lmp"), "save", 100).bytes,
              "head");
    std::vector<std::string> remaining;
    for (const auto& item : std::filesystem::directory_iterator("beside")) {
      if (item.path().filename() != "keep.lmp") {
        remaining.push_back(item.path().filename().string());
      }
    }
    // directory_iterator order is unspecified, so the remaining names are sorted before they are
    // compared.
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(remaining, testCase.remaining);
    // Removed so that the next case starts from an empty folder.
    std::filesystem::remove_all("beside");
  }
}

TEST(CompoundNames, ValidCompoundWantsTheLmpExtension) {
  // Only a name whose last leaf ends in ".lmp", in any case, is taken. A folder named with .lmp, a
  // longer extension and a null name are all refused.
  EXPECT_TRUE(ValidCompound("C:\\game\\Levels.LMP"));
  EXPECT_TRUE(ValidCompound("x.lmp"));
  EXPECT_FALSE(ValidCompound("x.lmpx"));
  EXPECT_FALSE(ValidCompound("C:\\game.lmp\\levels"));
  EXPECT_FALSE(ValidCompound(nullptr));
}

}  // namespace
