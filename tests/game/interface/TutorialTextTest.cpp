/*
 * Builds a small archive holding a tutorial text entry, or none, and makes it the current compound
 * only while YGTutorial::LoadTexts reads it. It then checks every text slot against the lines the
 * case expects. Each parameter case covers one shape of input: comment lines, blank lines, CRLF
 * breaks, more lines than slots, an over-long line, a missing final break or a missing entry.
 * TearDown frees the loaded texts so each case starts from nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/interface/YGTutorial.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "tools/ArchiveWriter.h"

namespace game_testing {
namespace {

struct TextCase {
  const char* name;
  std::optional<std::string> file;  // "tutorial.txt", or no such entry
  // Slots past the end of this vector are expected to read as the empty string, so {} means every
  // slot stays empty.
  std::vector<std::string> slots;   // the first slots; the rest are empty
};

// Builds count numbered lines, each ending in a break; for example, Lines(2) gives
// "LINE0\nLINE1\n".
std::string Lines(int32_t count) {
  std::string text;
  for (int32_t line = 0; line < count; ++line) {
    text += "LINE" + std::to_string(line) + "\n";
  }
  return text;
}

// The same lines as Lines(count) without their breaks, which is how the slots are expected to hold
// them.
std::vector<std::string> FirstLines(int32_t count) {
  std::vector<std::string> lines;
  for (int32_t line = 0; line < count; ++line) {
    lines.push_back("LINE" + std::to_string(line));
  }
  return lines;
}

class TutorialTexts : public GameTest, public testing::WithParamInterface<TextCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(StartProgram());
  }
  void TearDown() override {
    YGTutorial::FreeTexts();
    GameTest::TearDown();
  }
};

TEST_P(TutorialTexts, FillTheSlotsLineByLine) {
  const TextCase& test = GetParam();
  char folder[kMaxPathSize] = "";
  ASSERT_TRUE(GetFolderName(FolderProgram, folder));
  const std::string path = std::string(folder) + "texts.lmp";
  {
    ArchiveWriter writer(path.c_str());
    // The archive always gets a readme member, so even the case without tutorial.txt still writes
    // a non-empty archive.
    ASSERT_TRUE(writer.AddBytes("readme", std::string("texts")));
    if (test.file) {
      ASSERT_TRUE(writer.AddBytes("tutorial.txt", *test.file));
    }
    ASSERT_TRUE(writer.Close());
  }
  CompoundHandle archive = OpenCompound(path.c_str(), false);
  ASSERT_NE(archive, nullptr);
  // The previous compound is put back before the archive is closed, so the current compound never
  // refers to a closed archive.
  CompoundHandle previous = GetCompound();
  SetCompound(archive);
  // Whatever an earlier reading left goes first.
  YGTutorial::LoadTexts();
  SetCompound(previous);
  CloseCompound(archive);
  // Slots beyond the case's list must be empty, and the indices just outside the range, kTextSlots
  // and -1, must also give an empty string.
  for (int32_t slot = 0; slot < YGTutorial::kTextSlots; ++slot) {
    const std::string expected = slot < static_cast<int32_t>(test.slots.size()) ? test.slots[slot] : "";
    EXPECT_EQ(YGTutorial::TextOf(slot), expected) << slot;
  }
  EXPECT_EQ(YGTutorial::TextOf(YGTutorial::kTextSlots), "");
  EXPECT_EQ(YGTutorial::TextOf(-1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialTexts,
    testing::Values(TextCase{"ACommentUsesNoSlotAnEmptyLineDoes",
                             std::string("ONE\r\n// between two texts\r\nTWO\r\n\r\nTHREE\r\n"),
                             {"ONE", "TWO", "", "THREE"}},
                    TextCase{"MoreThan32LinesStopAt32", Lines(40), FirstLines(32)},
                    TextCase{"ALongLineIsCutToTheBuffer",
                             std::string(2000, 'x') + "\nNEXT\n",
                             {std::string(YGTutorial::kLineBufferSize - 1, 'x'), "NEXT"}},
                    TextCase{"TheLastLineNeedsNoBreak", std::string("A\nB"), {"A", "B"}},
                    TextCase{"OnlyCommentsLeaveAllEmpty", std::string("// one\n// two\n"), {}},
                    TextCase{"NoEntryLeavesAllEmpty", std::nullopt, {}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game_testing
