/*
 * Edits a settings file as a list of text lines, changing only the lines touched, so comments,
 * blank lines, spacing and line ends survive. Load reads a file into lines through Parse, and Text
 * joins them again for Save, which writes a temporary file and then replaces the target. Locate
 * finds a section's header, its last non-blank line and a key's first entry line, and Find, Set
 * and Remove all work from that position. Section and key names are compared ignoring case.
 */
#include "runtime/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/TextUtils.h"
#include "platform/FileSystem.h"

namespace {

// Only spaces and tabs count as blanks.
bool IniFileIsBlank(char character) { return character == ' ' || character == '\t'; }

std::string Trim(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IniFileIsBlank(text[start])) {
    ++start;
  }
  while (end > start && IniFileIsBlank(text[end - 1])) {
    --end;
  }
  return text.substr(start, end - start);
}

// The section name of a header line "[name]", or nothing for other lines.
std::optional<std::string> SectionName(const std::string& line) {
  // Text after the first ']' is ignored, so "[ Source ] ; x" gives "Source".
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] != '[') {
    return std::nullopt;
  }
  const size_t close = trimmed.find(']');
  if (close == std::string::npos) {
    return std::nullopt;
  }
  return Trim(trimmed.substr(1, close - 1));
}

bool IsComment(const std::string& line) {
  const std::string trimmed = Trim(line);
  return !trimmed.empty() && trimmed[0] == ';';
}

// The key of an entry line "key=value", or nothing for other lines.
std::optional<std::string> KeyName(const std::string& line) {
  // The key is the trimmed text before the first '='. A comment line that contains '=' is not an
  // entry.
  const size_t equals = line.find('=');
  if (equals == std::string::npos || IsComment(line)) {
    return std::nullopt;
  }
  return Trim(line.substr(0, equals));
}

bool SameName(const std::string& a, const std::string& b) {
  return CompareNoCase(a.c_str(), b.c_str()) == 0;
}

std::string Unquote(const std::string& value) {
  // Removes one matching pair of double or single quotes, so 'a b' gives a b, while a value opened
  // with one kind and closed with the other stays as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Retries after EINTR. A zero-byte write or any other error fails the whole save.
bool WriteAll(int descriptor, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t result = write(descriptor, text.data() + written, text.size() - written);
    if (result < 0 && errno == EINTR) {
      continue;
    }
    if (result <= 0) {
      return false;
    }
    written += static_cast<size_t>(result);
  }
  return true;
}

}  // namespace

bool IniFile::Load(const std::string& path) {
  lines_.clear();
  lineEnd_ = "\n";
  struct stat status;
  // A missing file is a successful load of no lines; other stat errors fail.
  if (stat(path.c_str(), &status) != 0) {
    return errno == ENOENT;
  }
  // Non-regular files and files over kMaximumSize are refused. The size is checked again after
  // reading, since the file may have grown in between.
  if (!S_ISREG(status.st_mode) || static_cast<size_t>(status.st_size) > kMaximumSize) {
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.size() > kMaximumSize) {
    return false;
  }
  Parse(text);
  return true;
}

bool IniFile::Save(const std::string& path) const {
  // The temporary file is made beside the target so the replacement stays on one file system;
  // mkstemp fills in the XXXXXX.
  std::string pattern = path + ".XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    return false;
  }
  struct stat status;
  // Keeps the target's permission bits, and uses 0644 when the target does not exist yet.
  const mode_t mode = (stat(path.c_str(), &status) == 0) ? (status.st_mode & 07777) : 0644;
  const bool written = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, Text());
  const bool closed = close(descriptor) == 0;
  // The bytes reach the disk before the rename, and the folder's entry after
  // it, so a power cut leaves the old file or the new one, never an empty one.
  if (!written || !closed || !platform::ReplaceFile(pattern, path)) {
    // Any failure removes the temporary file and leaves the target untouched.
    unlink(pattern.c_str());
    return false;
  }
  return true;
}

void IniFile::Parse(const std::string& text) {
  lines_.clear();
  lineEnd_ = "\n";
  size_t start = 0;
  // "a\r\nb" gives the lines "a" and "b" with lineEnd_ "\r\n". A final "\n" adds no empty line,
  // and because Text ends every line with lineEnd_, a file without a final newline gains one.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      // Only the first line's ending chooses lineEnd_; a '\r' on later lines is stripped either
      // way.
      if (lines_.empty()) {
        lineEnd_ = "\r\n";  // a file keeps the line ends it was written with
      }
    }
    lines_.push_back(line);
    start = end + 1;
  }
}

std::string IniFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += lineEnd_;
  }
  return text;
}

IniFile::Position IniFile::Locate(const std::string& section, const std::string& key) const {
  // lines_.size() in any field means not found. endLine is one past the section's last non-blank
  // line, so entries added later go before trailing blank lines, and entryLine keeps only the
  // first matching key.
  Position position{lines_.size(), lines_.size(), lines_.size()};
  size_t line = 0;
  for (; line < lines_.size(); ++line) {
    const std::optional<std::string> name = SectionName(lines_[line]);
    if (name && SameName(*name, section)) {
      break;
    }
  }
  if (line == lines_.size()) {
    return position;
  }
  position.sectionLine = line;
  position.endLine = line + 1;
  for (++line; line < lines_.size() && !SectionName(lines_[line]); ++line) {
    if (!Trim(lines_[line]).empty()) {
      position.endLine = line + 1;
    }
    const std::optional<std::string> name = KeyName(lines_[line]);
    if (name && position.entryLine == lines_.size() && SameName(*name, key)) {
      position.entryLine = line;
    }
  }
  return position;
}

std::optional<std::string> IniFile::Find(const std::string& section, const std::string& key) const {
  const Position position = Locate(section, key);
  if (position.entryLine == lines_.size()) {
    return std::nullopt;
  }
  const std::string& line = lines_[position.entryLine];
  return Unquote(Trim(line.substr(line.find('=') + 1)));
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  const Position position = Locate(section, key);
  if (position.entryLine != lines_.size()) {
    const std::string& line = lines_[position.entryLine];
    // Keeps the key as written but drops the spaces around '='. The value is stored raw, without
    // quotes.
    lines_[position.entryLine] = Trim(line.substr(0, line.find('='))) + "=" + value;
    return;
  }
  if (position.sectionLine != lines_.size()) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position.endLine), key + "=" + value);
    return;
  }
  // A new section goes at the end, after trailing blank lines are dropped and a single blank line
  // is added when the file has content.
  while (!lines_.empty() && Trim(lines_.back()).empty()) {
    lines_.pop_back();
  }
  if (!lines_.empty()) {
    lines_.emplace_back();
  }
  lines_.push_back("[" + section + "]");
  lines_.push_back(key + "=" + value);
}

void IniFile::Remove(const std::string& section, const std::string& key) {
  const Position position = Locate(section, key);
  // Removes only the first matching entry, and does nothing when the key is absent.
  if (position.entryLine != lines_.size()) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(position.entryLine));
  }
}
