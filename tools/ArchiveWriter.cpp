/*
 * Builds BMP and PCM WAVE file images and an object's saved record in memory, and writes members
 * into a compound archive through ArchiveWriter. Each Add call opens a member with AppendCompound,
 * writes its bytes, then finishes it with UpdateCompound and the member's size. A failed member is
 * finished with size 0. Any failure clears the good flag and nothing sets it again, so Close
 * reports false even when later members succeed.
 */
#include "tools/ArchiveWriter.h"

#include <cstring>

#include "base/LumoFileStream.h"
#include "base/LumoMemoryStream.h"
#include "base/LumoObject.h"
#include "runtime/Files.h"

namespace {

// Appends the lowest count bytes of value, least significant first: 0x1234 with count 2 gives 0x34
// then 0x12.
void PutLittle(std::string& bytes, uint32_t value, int count) {
  for (int index = 0; index < count; ++index) {
    bytes += static_cast<char>((value >> (8 * index)) & 0xFF);
  }
}

// The name with the extension when it has none.
std::string WithExtension(const char* name, const char* extension) {
  std::string text = name != nullptr ? name : "";
  // A null name counts as empty and yields just the extension; a dot anywhere counts as one, so
  // "TILE0000" becomes "TILE0000.bmp" while "a.png" stays as it is.
  return text.find('.') == std::string::npos ? text + extension : text;
}

// The pixels start right after both headers, at offset 54.
constexpr uint32_t kBitmapHeaderBytes = 14 + 40;
constexpr uint32_t kPixelsPerMetre = 2835;

}  // namespace

tPicture tPicture::Filled(int32_t width, int32_t height, const sRGB& colour) {
  tPicture picture;
  picture.Width = width;
  picture.Height = height;
  // A side of zero or less gives no pixels; the product is taken in 64 bits so two large sides
  // cannot overflow int32.
  picture.Pixels.assign(static_cast<size_t>(width > 0 && height > 0 ? int64_t{width} * height : 0), colour);
  return picture;
}

std::string BitmapBytes(const tPicture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Pixels.size() != static_cast<size_t>(int64_t{picture.Width} * picture.Height)) {
    return {};
  }
  // Each row holds 3 bytes a pixel, rounded up to a multiple of 4: width 5 gives 15 bytes, rounded
  // to 16.
  const uint32_t pitch = (static_cast<uint32_t>(picture.Width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = pitch * static_cast<uint32_t>(picture.Height);
  std::string bytes;
  bytes.reserve(kBitmapHeaderBytes + imageBytes);
  bytes += "BM";
  PutLittle(bytes, kBitmapHeaderBytes + imageBytes, 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, kBitmapHeaderBytes, 4);
  PutLittle(bytes, 40, 4);
  PutLittle(bytes, static_cast<uint32_t>(picture.Width), 4);
  PutLittle(bytes, static_cast<uint32_t>(-picture.Height), 4);  // rows from the top
  PutLittle(bytes, 1, 2);
  PutLittle(bytes, 24, 2);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, imageBytes, 4);
  PutLittle(bytes, kPixelsPerMetre, 4);
  PutLittle(bytes, kPixelsPerMetre, 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, 0, 4);
  for (int32_t row = 0; row < picture.Height; ++row) {
    const size_t start = bytes.size();
    for (int32_t column = 0; column < picture.Width; ++column) {
      // The bytes go in blue, green, red order.
      const sRGB& pixel = picture.Pixels[static_cast<size_t>(row) * picture.Width + column];
      bytes += static_cast<char>(pixel.Blue);
      bytes += static_cast<char>(pixel.Green);
      bytes += static_cast<char>(pixel.Red);
    }
    // Pads the row to pitch with zeros: width 5 writes 15 bytes and adds 1.
    bytes.append(pitch - (bytes.size() - start), '\0');
  }
  return bytes;
}

std::string WaveBytes(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples) {
  // For example, 2 channels of 16 bits give 4 bytes a frame, so at 44100 the byte rate is 176400.
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * bits / 8;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size());
  const uint32_t pad = dataBytes % 2;
  std::string bytes = "RIFF";
  // The RIFF size counts "WAVE", the fmt chunk's 8-byte header and 16-byte body, the data chunk's
  // header, its bytes and the pad: 3 sample bytes give 4+8+16+8+3+1 = 40.
  PutLittle(bytes, 4 + 8 + 16 + 8 + dataBytes + pad, 4);
  bytes += "WAVEfmt ";
  PutLittle(bytes, 16, 4);
  PutLittle(bytes, 1, 2);  // PCM
  PutLittle(bytes, channels, 2);
  PutLittle(bytes, rate, 4);
  PutLittle(bytes, rate * blockAlign, 4);
  PutLittle(bytes, blockAlign, 2);
  PutLittle(bytes, bits, 2);
  bytes += "data";
  PutLittle(bytes, dataBytes, 4);
  bytes += samples;
  // The pad byte follows the data but is left out of the data chunk's own size.
  bytes.append(pad, '\0');
  return bytes;
}

std::string ObjectRecord(LumoObject& object) {
  LumoMemoryStream stream;
  if (!stream.OpenNew(4096, 1, 0)) {
    return {};
  }
  stream.SetGrowth(64 * 1024);
  if (!object.SaveObject(&stream, 0)) {
    return {};
  }
  // The record is the buffer from its start up to where saving left the stream's position.
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

// A null path leaves archive null, so IsOpen is false and every Add call fails.
ArchiveWriter::ArchiveWriter(const char* path) : archive(path != nullptr ? CreateCompound(path) : nullptr) {}

ArchiveWriter::~ArchiveWriter() {
  if (archive != nullptr) {
    CloseCompound(archive);
  }
}

bool ArchiveWriter::AddBytes(const char* name, const void* data, uint32_t size) {
  // The archive knows no empty members (finishing one with 0 bytes
  // abandons it).
  if (archive == nullptr || name == nullptr || size == 0) {
    good = false;
    return false;
  }
  uint32_t offset = 0;
  FileHandle file = AppendCompound(archive, name, offset);
  if (file == nullptr) {
    good = false;
    return false;
  }
  // A failed write or finish is followed by finishing with 0 bytes, so the member is abandoned
  // rather than left open.
  if (!WriteFileExactly(file, data, size) || !UpdateCompound(archive, size)) {
    UpdateCompound(archive, 0);
    good = false;
    return false;
  }
  return true;
}

bool ArchiveWriter::AddBytes(const char* name, const std::string& bytes) {
  return AddBytes(name, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool ArchiveWriter::AddPicture(const char* name, const tPicture& picture) {
  const std::string bytes = BitmapBytes(picture);
  if (bytes.empty()) {
    good = false;
    return false;
  }
  return AddBytes(WithExtension(name, ".bmp").c_str(), bytes);
}

bool ArchiveWriter::AddSound(const char* name, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::string& samples) {
  // Even with no samples the header makes the member 44 bytes, so it is never refused as empty.
  return AddBytes(WithExtension(name, ".wav").c_str(), WaveBytes(channels, rate, bits, samples));
}

bool ArchiveWriter::AddObject(const char* name, LumoObject& object) {
  if (archive == nullptr || name == nullptr) {
    good = false;
    return false;
  }
  uint32_t offset = 0;
  // offset receives where the new member starts; the stream's position after saving counts from
  // the same start, so end minus offset is the member's size: offset 1000 and end 1250 give 250
  // bytes.
  if (AppendCompound(archive, name, offset) == nullptr) {
    good = false;
    return false;
  }
  // Written through a stream on the new member, not through memory: some
  // objects (graphic nodes with their picture inside) write to the file
  // itself.
  LumoFileStream stream;
  bool saved = stream.OpenCompoundEntry(archive) == archive && object.SaveObject(&stream, 0);
  const int32_t end = saved ? stream.GetPosition() : -1;
  stream.Close();
  // A save that wrote nothing leaves end at offset and is refused, as an empty AddBytes member is.
  saved = saved && end > static_cast<int32_t>(offset);
  if (!saved || !UpdateCompound(archive, static_cast<uint32_t>(end) - offset)) {
    UpdateCompound(archive, 0);
    good = false;
    return false;
  }
  return true;
}

bool ArchiveWriter::Close() {
  if (archive == nullptr) {
    return false;
  }
  const bool closed = CloseCompound(archive);
  // Cleared whatever CloseCompound returned, so a second Close returns false and the destructor
  // does nothing.
  archive = nullptr;
  return closed && good;
}
