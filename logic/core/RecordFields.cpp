/*
 * Reads and writes record fields in their stream forms: bytes widened to 32-bit integers, counted
 * lists of 32-bit values, and integers behind a text marker. A list is read by two calls in order,
 * ReadValueCount to check the stored count against what the stream holds and then ReadValues to
 * fill the collection; WriteCountedValues writes the count and the values in the form those two
 * expect.
 */
#include "logic/core/RecordFields.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoStream.h"

bool LoadByteAsInteger(LumoObject& object, LumoStream* stream, const LumoProperty* property, uint8_t& field) {
  // A field the stream is too old for is skipped and keeps its value.
  int32_t value = field;
  if (!object.LoadPropertyFrom(stream, property, &value)) {
    return false;
  }
  // A stored 300 or -1 fails with a log line, and the field keeps its old value.
  if (value < 0 || value > UINT8_MAX) {
    DebugPrint("%s: the stored %s %d does not fit its 8-bit field\n", object.GetClassName(), property->fieldName,
               value);
    return false;
  }
  field = static_cast<uint8_t>(value);
  return true;
}

bool SaveByteAsInteger(LumoObject& object, LumoStream* stream, const LumoProperty* property, uint8_t field) {
  // The byte is widened so its stream form is the same 32-bit integer LoadByteAsInteger reads.
  int32_t value = field;
  return object.SavePropertyTo(stream, property, &value);
}

namespace {

constexpr int64_t kValueBytes = 4;

}  // namespace

bool ReadValueCount(LumoStream* stream, const LumoObject& object, const char* field, bool pairs, int32_t& count) {
  // The count is zeroed first, so every failure leaves it at 0.
  count = 0;
  int32_t stored = 0;
  if (!stream->ReadInteger(stored)) {
    DebugPrint("%s: cannot read the count of %s\n", object.GetClassName(), field);
    return false;
  }
  if (stored < 0 || (pairs && stored % 2 != 0)) {
    DebugPrint("%s: the stored count %d of %s is not a valid count\n", object.GetClassName(), stored, field);
    return false;
  }
  // A stream that cannot tell what it has left is held to the largest block
  // any stream hands out.
  const int64_t remaining = stream->GetBytesRemaining();
  const int64_t bound = remaining >= 0 ? remaining : static_cast<int64_t>(kMaxStreamBlock);
  // Each value takes four bytes, so a stored count of 100 needs 400 bytes left; the product is
  // taken in 64 bits, so a huge count cannot overflow it.
  if (stored * kValueBytes > bound) {
    DebugPrint("%s: the stored count %d of %s exceeds the %lld bytes left in the stream\n", object.GetClassName(),
               stored, field, static_cast<long long>(bound));
    return false;
  }
  count = stored;
  return true;
}

bool ReadValues(LumoStream* stream, tCollection<int32_t>& values, int32_t count) {
  // An empty list is cleared without being resized.
  if (count == 0) {
    values.Clear();
    return true;
  }
  if (!values.SetCount(count)) {
    return false;
  }
  for (int32_t index = 0; index < count; ++index) {
    // A failed read stops with the collection already at its new count, holding only the values
    // read up to that point.
    if (!stream->ReadInteger(values[index])) {
      return false;
    }
  }
  return true;
}

bool WriteCountedValues(LumoStream* stream, const tCollection<int32_t>& values) {
  if (!stream->WriteInteger(values.count)) {
    return false;
  }
  // Each value big-endian as WriteInteger writes it, a block of them at a
  // time: a save writes many long lists, and a call a value cost the most.
  constexpr int32_t kBlockValues = 64;
  uint8_t bytes[kBlockValues * 4];
  // A list of 130 values goes out as blocks of 64, 64 and 2.
  for (int32_t first = 0; first < values.count; first += kBlockValues) {
    const int32_t count = std::min(kBlockValues, values.count - first);
    for (int32_t index = 0; index < count; ++index) {
      const auto value = static_cast<uint32_t>(values[first + index]);
      uint8_t* at = bytes + 4 * index;
      at[0] = static_cast<uint8_t>(value >> 24);
      at[1] = static_cast<uint8_t>(value >> 16);
      at[2] = static_cast<uint8_t>(value >> 8);
      at[3] = static_cast<uint8_t>(value);
    }
    if (!stream->WriteBlock(bytes, static_cast<uint32_t>(count) * 4)) {
      return false;
    }
  }
  return true;
}

// ---- Marker texts ----

bool WriteMarker(LumoStream* stream, const char* marker) { return stream->WriteCharStr(marker); }

bool ReadMarker(LumoStream* stream, const char* marker) {
  const size_t length = std::strlen(marker);
  // The expected bytes are the text's length as four big-endian bytes, then its characters without
  // a terminator: "Hp" becomes 00 00 00 02 'H' 'p'.
  std::vector<uint8_t> expected(4 + length);
  expected[0] = static_cast<uint8_t>(length >> 24);
  expected[1] = static_cast<uint8_t>(length >> 16);
  expected[2] = static_cast<uint8_t>(length >> 8);
  expected[3] = static_cast<uint8_t>(length);
  std::memcpy(expected.data() + 4, marker, length);
  std::vector<uint8_t> found(expected.size());
  const auto size = static_cast<uint32_t>(expected.size());
  // The bytes are peeked and compared first, and the stream is read past the marker only when they
  // match.
  if (!stream->Peek(found.data(), size) || found != expected) {
    return false;
  }
  return stream->ReadBlock(found.data(), size);
}

bool LoadTaggedInteger(LumoStream* stream, const char* tag, int32_t& field) {
  // A missing tag is no error: the field keeps its value and the answer is true; only a tag
  // followed by an unreadable integer fails.
  return !ReadMarker(stream, tag) || stream->ReadInteger(field);
}

bool SaveTaggedInteger(LumoStream* stream, const char* tag, int32_t field) {
  return WriteMarker(stream, tag) && stream->WriteInteger(field);
}
