/*
 * Tests the global debug log by driving its start, message, mode and close calls and then reading
 * back Debug.txt in the working folder. StartDebugLog takes three setting strings, in the order
 * flush, level and mode, plus the mode to use when the mode string names none. Each test checks
 * what reached the disk after each DebugMessage and after CloseDebugLog. A line feed in a message
 * lands on disk as a carriage return and line feed, so a "line\n" message counts as six bytes. The
 * last two tests log from several threads at once and check that messages stay whole and that
 * nothing lands after closing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/DebugLog.h"
#include "support/DebugLogReader.h"
#include "support/DebugLogReset.h"

namespace {

using testing_support::ReadDebugLogBytes;

// Bytes of the log that reached the file so far.
uintmax_t BytesOnDisk() { return std::filesystem::file_size("Debug.txt"); }

// TearDown runs ResetDebugLog after every test, even one that failed an assertion, so the global
// log state one test leaves behind reaches the next test only through that call.
class DebugLogTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::ResetDebugLog(); }
};

// A policy of n writes the file after every (n+1)th message. With "3", messages 4 and 8 each leave
// the whole log on disk, which gives "---+---+". Empty and "Always" select -1, meaning every
// message. Any number below zero, such as "-4", also becomes -1. Zero, "Off" and any other word,
// "True" included, give 0, meaning nothing is written before the close.
TEST_F(DebugLogTest, FlushSettingDecidesAfterWhichMessagesTheFileIsWritten) {
  struct Case {
    const char* flush;
    int32_t policy;
    const char* flushedAfter;  // for messages 1 to 8: '+' when the file holds all of them
  };
  const Case cases[] = {
      {"3", 3, "---+---+"},      {"", -1, "++++++++"},     {"Always", -1, "++++++++"},
      {"always", -1, "++++++++"}, {"-4", -1, "++++++++"},   {"1", 1, "-+-+-+-+"},
      {"0", 0, "--------"},      {"Off", 0, "--------"},   {"FALSE", 0, "--------"},
      {"True", 0, "--------"},
  };
  for (const Case& setting : cases) {
    SCOPED_TRACE(setting.flush);
    // The mode string "Overwrite" opens a fresh file even though the default mode passed is off,
    // so each case starts from an empty file.
    StartDebugLog({setting.flush, "", "Overwrite"}, DebugModeOff);
    EXPECT_EQ(GetDebugFlushPolicy(), setting.policy);
    std::string seen;
    for (int message = 1; message <= 8; ++message) {
      DebugMessage("line\n");
      // Each "line\n" grows to "line\r\n", which is six bytes. After message 3 the file therefore
      // holds all of them only when its size is exactly 18.
      seen += BytesOnDisk() == static_cast<uintmax_t>(message) * 6 ? '+' : '-';
    }
    EXPECT_EQ(seen, setting.flushedAfter);
    CloseDebugLog();
    // Closing writes whatever the policy held back, so every case ends with all 8 messages, 48
    // bytes, on disk.
    EXPECT_EQ(BytesOnDisk(), 8u * 6u);
  }
}

// The conversion applies to each line feed in the text, including one that starts a message, two
// in a row, or one at the end. A lone "b" at the end of a message gets no line ending added.
TEST_F(DebugLogTest, LineFeedsAreWrittenAsCarriageReturnAndLineFeed) {
  StartDebugLog({}, DebugModeOverwrite);
  DebugMessage("a\nb");
  DebugMessage("\n\nc\n");
  CloseDebugLog();
  EXPECT_EQ(ReadDebugLogBytes(), "a\r\nb\r\n\r\nc\r\n");
}

// The mode word is matched without regard to case. An empty or unknown word falls back to the
// default passed in. Append keeps "old" ahead of the new text, overwrite leaves only "new", and
// off leaves the file untouched.
TEST_F(DebugLogTest, ModeNamesAreCaseInsensitiveAndOthersTakeTheDefault) {
  struct Case {
    const char* mode;
    tDebugMode defaultMode;
    tDebugMode expected;
    const char* contents;  // after "old" was in the file and "new" was logged
  };
  const Case cases[] = {
      {"append", DebugModeOverwrite, DebugModeAppend, "oldnew"},
      {"APPEND", DebugModeOff, DebugModeAppend, "oldnew"},
      {"overwrite", DebugModeAppend, DebugModeOverwrite, "new"},
      {"", DebugModeAppend, DebugModeAppend, "oldnew"},
      {"sometimes", DebugModeOverwrite, DebugModeOverwrite, "new"},
      {"", DebugModeOff, DebugModeOff, "old"},
  };
  for (const Case& setting : cases) {
    SCOPED_TRACE(setting.mode);
    // The file is filled with "old" before each case, so the final contents show whether the log
    // appended, truncated or never opened it.
    std::FILE* old = std::fopen("Debug.txt", "wb");
    std::fputs("old", old);
    std::fclose(old);
    StartDebugLog({"", "", setting.mode}, setting.defaultMode);
    EXPECT_EQ(GetDebugMode(), setting.expected);
    DebugMessage("new");
    CloseDebugLog();
    EXPECT_EQ(ReadDebugLogBytes(), setting.contents);
  }
}

// Only the five level names count, and case is ignored. An empty level and a number such as "4"
// both give the standard level.
TEST_F(DebugLogTest, LevelNamesAreCaseInsensitiveAndOthersGiveStandard) {
  struct Case {
    const char* level;
    tDebugLevel expected;
  };
  const Case cases[] = {
      {"Minimum", DebugLevelMinimum}, {"standard", DebugLevelStandard}, {"MEDIUM", DebugLevelMedium},
      {"Extended", DebugLevelExtended}, {"maximum", DebugLevelMaximum}, {"", DebugLevelStandard},
      {"4", DebugLevelStandard},
  };
  for (const Case& setting : cases) {
    StartDebugLog({"", setting.level, ""}, DebugModeOff);
    EXPECT_EQ(GetDebugLevel(), setting.expected) << setting.level;
  }
}

TEST_F(DebugLogTest, NothingIsWrittenWithoutALogOrAfterItClosed) {
  // With the mode off and no mode string, no file is created at all, and the message is dropped
  // rather than kept for later.
  StartDebugLog({}, DebugModeOff);
  DebugMessage("lost\n");
  EXPECT_FALSE(std::filesystem::exists("Debug.txt"));

  StartDebugLog({}, DebugModeOverwrite);
  DebugMessage("kept\n");
  CloseDebugLog();
  // After CloseDebugLog the mode reads as off, and this message must not reach the file.
  DebugMessage("lost\n");
  EXPECT_EQ(GetDebugMode(), DebugModeOff);
  EXPECT_EQ(ReadDebugLogBytes(), "kept\r\n");
}

TEST_F(DebugLogTest, SettingTheSameModeAgainKeepsTheFileOpen) {
  StartDebugLog({}, DebugModeOverwrite);
  DebugMessage("one\n");
  // If asking for the current mode again reopened the file in overwrite mode, "one" would be
  // truncated away. Keeping both lines shows the open file is kept as it is.
  EXPECT_EQ(SetDebugMode(DebugModeOverwrite), DebugModeOverwrite);
  DebugMessage("two\n");
  CloseDebugLog();
  EXPECT_EQ(ReadDebugLogBytes(), "one\r\ntwo\r\n");
}

TEST_F(DebugLogTest, LogThatCannotBeOpenedTurnsTheModeOff) {
  // A folder named Debug.txt makes the log file impossible to open. SetDebugMode then reports off,
  // and the DebugMessage that follows has to be dropped without failing.
  std::filesystem::create_directory("Debug.txt");
  EXPECT_EQ(SetDebugMode(DebugModeAppend), DebugModeOff);
  DebugMessage("lost\n");
}

// The log's text cut at every carriage return and line feed; a line torn by
// another thread's text shows as a line that no thread wrote.
std::vector<std::string> LogLines() {
  // For example, "a\r\nb" gives {"a", "b"}. Text after the last carriage return and line feed
  // becomes a final line, so a message cut off at the end still shows up.
  std::vector<std::string> lines;
  const std::string bytes = ReadDebugLogBytes();
  size_t start = 0;
  for (size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) {
    lines.push_back(bytes.substr(start));
  }
  return lines;
}

std::string ThreadLine(int thread, int line) {
  std::ostringstream text;
  text << "thread " << thread << " line " << line;
  return text.str();
}

// Each message is two lines, so a message torn between its text and its
// line feeds shows too.
void LogFromThread(int thread, int line) {
  // The same words appear on both lines, so a reader can pair each line with its " again" line.
  const std::string message = ThreadLine(thread, line) + "\n" + ThreadLine(thread, line) + " again\n";
  DebugMessage(message.c_str());
}

// Four threads each log 400 two-line messages, 3200 lines in all. The flush setting "Off" keeps
// everything held back until CloseDebugLog.
TEST_F(DebugLogTest, ThreadsLoggingAtOnceWriteWholeMessages) {
  constexpr int kThreads = 4;
  constexpr int kMessages = 400;
  StartDebugLog({"Off", "", "Overwrite"}, DebugModeOff);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([thread] {
      for (int line = 0; line < kMessages; ++line) {
        LogFromThread(thread, line);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  CloseDebugLog();

  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(2 * kThreads * kMessages));
  // Every message's two lines follow each other.
  for (size_t index = 0; index + 1 < lines.size(); index += 2) {
    // The pairs are checked at even indexes only. This holds only if no other thread's text ever
    // lands between a message's two lines.
    ASSERT_EQ(lines[index] + " again", lines[index + 1]) << "at line " << index;
  }
  std::vector<std::string> expected;
  for (int thread = 0; thread < kThreads; ++thread) {
    for (int line = 0; line < kMessages; ++line) {
      expected.push_back(ThreadLine(thread, line));
      expected.push_back(ThreadLine(thread, line) + " again");
    }
  }
  // Sorting both lists compares them as multisets. That shows no line was lost, doubled or
  // altered, whatever order the threads ran in.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
}

// With an empty flush setting every message reaches the disk, so the file grows while the threads
// run. The main thread closes the log in the middle of that stream.
TEST_F(DebugLogTest, MessagesFromOtherThreadsAfterTheLogClosedAreDropped) {
  StartDebugLog({}, DebugModeOverwrite);
  std::atomic<bool> closed{false};
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 3; ++thread) {
    threads.emplace_back([&, thread] {
      ++started;
      int line = 0;
      // Logs while the log closes, then a good many messages more.
      for (int afterClose = 0; afterClose < 200; ++line) {
        LogFromThread(thread, line);
        if (closed) {
          ++afterClose;
        }
      }
    });
  }
  while (started < 3) {
    std::this_thread::yield();
  }
  // file_size throws when the file does not exist, so exists is checked first. Waiting for 2000
  // bytes makes sure the threads are logging at the moment the log closes.
  while (!std::filesystem::exists("Debug.txt") || std::filesystem::file_size("Debug.txt") < 2000) {
    std::this_thread::yield();
  }
  CloseDebugLog();
  // The snapshot is taken before closed is set. Each thread then logs 200 messages it knows came
  // after the close, and none of them may change the file.
  const std::string atClose = ReadDebugLogBytes();
  closed = true;
  for (std::thread& thread : threads) {
    thread.join();
  }

  EXPECT_EQ(ReadDebugLogBytes(), atClose);
  const std::vector<std::string> lines = LogLines();
  // An even line count, together with the pair check, shows that the close never cut a message in
  // half.
  ASSERT_EQ(lines.size() % 2, 0u);
  for (size_t index = 0; index + 1 < lines.size(); index += 2) {
    ASSERT_EQ(lines[index] + " again", lines[index + 1]) << "at line " << index;
  }
}

}  // namespace
