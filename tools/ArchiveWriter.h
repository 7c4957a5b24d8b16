#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Compound.h"
#include "runtime/Graphics.h"

class LumoObject;

// A picture given by its pixels, row by row from the top.
struct tPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<sRGB> Pixels;  // Width x Height

  // A picture of one colour.
  static tPicture Filled(int32_t width, int32_t height, const sRGB& colour);
};

// Writes a new compound archive member by member. The run-time makes the
// archive under a temporary name and gives it its final name when it is
// closed, so a reader never finds half an archive.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(const char* path);
  // Closes an archive that was not closed yet.
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  bool IsOpen() const { return archive != nullptr; }
  // Whether every write so far succeeded.
  bool IsGood() const { return archive != nullptr && good; }

  // A member of raw bytes (1 to 55 characters of name, not present yet;
  // at least one byte).
  bool AddBytes(const char* name, const void* data, uint32_t size);
  bool AddBytes(const char* name, const std::string& bytes);
  // A 24-bit BMP image; the name gets ".bmp" when it has no extension.
  bool AddPicture(const char* name, const tPicture& picture);
  // A PCM WAVE sound of little-endian samples; the name gets ".wav" when it
  // has no extension.
  bool AddSound(const char* name, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples);
  // One object record of the object stream (SaveObject).
  bool AddObject(const char* name, LumoObject& object);

  // Writes the directory and gives the archive its name; false when it or
  // any member before failed.
  bool Close();

 private:
  CompoundHandle archive = nullptr;
  bool good = true;
};

// The bytes of a 24-bit BMP file of the picture; empty for a picture whose
// pixels do not match its size.
std::string BitmapBytes(const tPicture& picture);
// The bytes of a PCM WAVE file.
std::string WaveBytes(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples);
// One object record as the object stream writes it; empty on failure.
std::string ObjectRecord(LumoObject& object);
