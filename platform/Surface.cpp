/*
 * Surfaces are pitched byte vectors: Create checks size and format, Fill and Blit copy row by row,
 * and a clip rectangle turns screen coordinates into surface coordinates. Every change to the
 * pixels first drops the derived data through PixelsMayChange, and afterwards tells the observer.
 * CheckUsable gates each drawing operation on the lost state and on injected busy reports. A
 * file-wide counter sums the device contexts open on all surfaces, and a destroyed surface takes
 * back the ones it still holds.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

// LoadPixel and StorePixel copy the low Bytes of a uint32_t, so the pixel's low-order bits land
// first in memory; a 3-byte 0x00RRGGBB is stored as BB GG RR.
static_assert(std::endian::native == std::endian::little,
              "pixels are stored and read as little-endian values");

namespace {

constexpr int32_t kSurfaceMaximumSide = 16384;
// Checked against pitch times height: 16384 by 16384 at 4 bytes is 1 GiB, which is refused with
// OutOfMemory even though both sides are allowed.
constexpr size_t kMaximumBytes = size_t{256} << 20;
// Shared by every surface; the destructor subtracts whatever contexts a surface still holds.
int32_t openDeviceContexts = 0;

template <uint32_t Bytes>
inline uint32_t LoadPixel(const uint8_t* address) {
  uint32_t value = 0;
  std::memcpy(&value, address, Bytes);
  return value;
}

template <uint32_t Bytes>
inline void StorePixel(uint8_t* address, uint32_t value) {
  std::memcpy(address, &value, Bytes);
}

// Worked in 64 bits so width times bytes cannot overflow before rounding; width 5 at 3 bytes is
// 15, which rounds to 16, and width 3 at 2 bytes is 6, which rounds to 8.
int32_t PitchFor(int32_t width, uint32_t bytesPerPixel) {
  // Rows start on 4-byte boundaries, as display memory does.
  const int64_t rowBytes = static_cast<int64_t>(width) * bytesPerPixel;
  return static_cast<int32_t>((rowBytes + 3) & ~int64_t{3});
}

// Writes count pixels of the value from address: one pixel, then the written
// part doubles until the row is full, so wide rows take a few memcpy calls.
void FillRow(uint8_t* address, size_t count, uint32_t pixel, uint32_t bytesPerPixel) {
  const size_t total = count * bytesPerPixel;
  if (total == 0) {
    return;
  }
  const uint8_t lowByte = static_cast<uint8_t>(pixel);
  // The low byte repeated across the pixel's width; when the pixel equals it, a single memset does
  // the whole row, for example 0x3434 at 2 bytes. The caller must already have masked the pixel to
  // its storage bits, or the test fails for values with stray high bits.
  const uint32_t sameBytes = lowByte * (bytesPerPixel == 2 ? 0x0101u : bytesPerPixel == 3 ? 0x010101u : 0x01010101u);
  if (pixel == sameBytes) {
    std::memset(address, lowByte, total);
    return;
  }
  std::memcpy(address, &pixel, bytesPerPixel);
  size_t filled = bytesPerPixel;
  while (filled < total) {
    // The bytes filled so far are copied just after themselves, so source and destination never
    // overlap. Count 5 at 2 bytes gives a total of 10, and filled grows 2, 4, 8, 10, with the last
    // chunk capped at 2.
    const size_t chunk = std::min(filled, total - filled);
    std::memcpy(address + filled, address, chunk);
    filled += chunk;
  }
}

// Right and bottom are exclusive, so a rectangle may reach exactly to the bounds' right and
// bottom.
bool Inside(const SurfaceRect& rectangle, const SurfaceRect& bounds) {
  return rectangle.left >= bounds.left && rectangle.top >= bounds.top && rectangle.right <= bounds.right &&
         rectangle.bottom <= bounds.bottom;
}

// May come out inverted when the rectangles are apart; IsEmpty treats that as empty.
SurfaceRect Intersect(const SurfaceRect& a, const SurfaceRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool Overlap(const SurfaceRect& a, const SurfaceRect& b) { return !Intersect(a, b).IsEmpty(); }

// Tests a source pixel against a key, channel by channel.
class KeyTest {
 public:
  KeyTest(const ColorKey& key, const PixelFormat& format)
      : masks_{format.redMask, format.greenMask, format.blueMask}, low_(key.low), high_(key.high) {}

  // A pixel is keyed only when each of the red, green and blue channels lies within the masked low
  // and high values. Bits outside the three masks, such as alpha, are ignored, and masked values
  // compare correctly because each channel keeps its own bit position.
  bool IsKeyed(uint32_t pixel) const {
    for (uint32_t mask : masks_) {
      const uint32_t channel = pixel & mask;
      if (channel < (low_ & mask) || channel > (high_ & mask)) {
        return false;
      }
    }
    return true;
  }

 private:
  uint32_t masks_[3];
  uint32_t low_;
  uint32_t high_;
};

// One blit, after its rectangles were checked: target is the whole
// destination rectangle, visible the part of it to draw; the source
// rectangle has the target's size and maps onto it.
struct BlitJob {
  uint8_t* destination;
  int32_t destinationPitch;
  const uint8_t* source;
  int32_t sourcePitch;
  SurfaceRect target;
  SurfaceRect visible;
  SurfaceRect sourceRectangle;
  const KeyTest* key;
};

template <uint32_t Bytes>
void CopyRows(const BlitJob& job) {
  const int32_t width = job.visible.Width();
  // The source start moves by as much as clipping cut off the target: target left -10, visible
  // left 0 and source left 20 make the copy start at source column 30.
  const int32_t sourceLeft = job.sourceRectangle.left + (job.visible.left - job.target.left);
  const int32_t sourceTop = job.sourceRectangle.top + (job.visible.top - job.target.top);
  for (int32_t row = 0; row < job.visible.Height(); ++row) {
    uint8_t* to = job.destination + static_cast<size_t>(job.visible.top + row) * job.destinationPitch +
                  static_cast<size_t>(job.visible.left) * Bytes;
    const uint8_t* from = job.source + static_cast<size_t>(sourceTop + row) * job.sourcePitch +
                          static_cast<size_t>(sourceLeft) * Bytes;
    if (job.key == nullptr) {
      std::memcpy(to, from, static_cast<size_t>(width) * Bytes);
      continue;
    }
    // Keyed pixels are skipped, leaving the destination's existing pixel in place.
    for (int32_t column = 0; column < width; ++column) {
      const uint32_t pixel = LoadPixel<Bytes>(from + column * Bytes);
      if (!job.key->IsKeyed(pixel)) {
        StorePixel<Bytes>(to + column * Bytes, pixel);
      }
    }
  }
}

}  // namespace

std::unique_ptr<Surface> Surface::Create(int32_t width, int32_t height, const PixelFormat& format,
                                         MemoryKind memory, SurfaceResult& result) {
  const uint32_t bytesPerPixel = format.BytesPerPixel();
  // Format is checked before size, so a bad format reports InvalidParameters even when the size is
  // also too large.
  if (width < 1 || height < 1 || bytesPerPixel < 2 || bytesPerPixel > 4) {
    result = SurfaceResult::InvalidParameters;
    return nullptr;
  }
  if (width > kSurfaceMaximumSide || height > kSurfaceMaximumSide ||
      static_cast<size_t>(PitchFor(width, bytesPerPixel)) * static_cast<size_t>(height) > kMaximumBytes) {
    result = SurfaceResult::OutOfMemory;
    return nullptr;
  }
  result = SurfaceResult::Ok;
  return std::make_unique<Surface>(width, height, format, memory);
}

// Width and height are clamped, so direct construction stays within the side limit; the byte limit
// is only checked by Create.
Surface::Surface(int32_t width, int32_t height, const PixelFormat& format, MemoryKind memory)
    : width_(std::clamp(width, 1, kSurfaceMaximumSide)),
      height_(std::clamp(height, 1, kSurfaceMaximumSide)),
      pitch_(PitchFor(width_, format.BytesPerPixel())),
      format_(format),
      memory_(memory),
      pixels_(static_cast<size_t>(pitch_) * static_cast<size_t>(height_), 0) {}

Surface::~Surface() { openDeviceContexts -= deviceContextCount_; }

SurfaceResult Surface::IsLost() const { return lost_ ? SurfaceResult::SurfaceLost : SurfaceResult::Ok; }

SurfaceResult Surface::Restore() {
  // The back buffer is restored first whether or not this surface is lost, and its result is
  // ignored.
  if (backBuffer_ != nullptr && backBuffer_->lost_) {
    backBuffer_->Restore();
  }
  if (!lost_) {
    return SurfaceResult::Ok;
  }
  // A refusal by the display outranks the test behaviour. ReportsSuccessButStaysLost answers Ok
  // yet leaves lost_ set, so the next operation still sees SurfaceLost.
  if (restoreRefused_) {
    return SurfaceResult::WrongMode;
  }
  switch (restoreBehaviour_) {
    case RestoreBehaviour::Fails:
      return SurfaceResult::WrongMode;
    case RestoreBehaviour::ReportsSuccessButStaysLost:
      return SurfaceResult::Ok;
    case RestoreBehaviour::Succeeds:
      break;
  }
  lost_ = false;
  PixelsMayChange();
  return SurfaceResult::Ok;
}

void Surface::MarkLost() {
  if (memory_ == MemoryKind::Video) {
    lost_ = true;
  }
}

SurfaceResult Surface::CheckUsable() {
  // Lost comes before busy and does not use up a busy report. Each other call uses one: after
  // ReportBusy(2, r), two calls return r and the third returns Ok.
  if (lost_) {
    return SurfaceResult::SurfaceLost;
  }
  if (busyReports_ > 0) {
    --busyReports_;
    return busyResult_;
  }
  return SurfaceResult::Ok;
}

void Surface::NotifyChanged() const {
  if (observer_ != nullptr) {
    observer_->SurfaceChanged(*this);
  }
}

void Surface::ReportBusy(uint32_t times, SurfaceResult busyResult) {
  busyReports_ = times;
  busyResult_ = busyResult;
}

SurfaceResult Surface::Lock(SurfaceLock& lock, LockAccess access) {
  const SurfaceResult usable = CheckUsable();
  if (usable != SurfaceResult::Ok) {
    return usable;
  }
  // Writable locks drop derived data when they open and again when they close; read locks count in
  // lockCount_ only.
  if (access != LockAccess::Read) {
    PixelsMayChange();
    ++writeLockCount_;
  }
  ++lockCount_;
  lock.memory = pixels_.data();
  lock.pitch = pitch_;
  lock.width = width_;
  lock.height = height_;
  lock.format = format_;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::Unlock(LockAccess access) {
  if (lockCount_ == 0) {
    return SurfaceResult::NotLocked;
  }
  // The pixels were open to writes until now: what was derived while the
  // lock was held may be stale.
  if (access != LockAccess::Read) {
    PixelsMayChange();
    // The count floors at zero, so a write-access Unlock paired with a read Lock still succeeds.
    writeLockCount_ = writeLockCount_ > 0 ? writeLockCount_ - 1 : 0;
  }
  --lockCount_;
  NotifyChanged();
  return SurfaceResult::Ok;
}

// With a clipper the clip area itself is passed; in screen coordinates it maps onto the whole
// surface.
SurfaceResult Surface::Fill(uint32_t pixel) { return Fill(clipArea_.value_or(Bounds()), pixel); }

SurfaceResult Surface::Fill(const SurfaceRect& rectangle, uint32_t pixel) {
  const SurfaceResult usable = CheckUsable();
  if (usable != SurfaceResult::Ok) {
    return usable;
  }
  SurfaceRect area = rectangle;
  if (clipArea_) {
    // With a clipper the rectangle is in screen coordinates and is never refused, only cut. Clip
    // origin (100,50) turns {90,60,130,70} into {-10,10,30,20}, which is cut to {0,10,30,20}.
    area = Intersect({area.left - clipArea_->left, area.top - clipArea_->top, area.right - clipArea_->left,
                      area.bottom - clipArea_->top},
                     Bounds());
  } else if (rectangle.IsEmpty() || !Inside(rectangle, Bounds())) {
    return SurfaceResult::InvalidRectangle;
  }
  if (area.IsEmpty()) {
    return SurfaceResult::Ok;
  }
  PixelsMayChange();
  const uint32_t bytesPerPixel = format_.BytesPerPixel();
  // 16 bits gives 0xFFFF; 32 is handled apart because shifting 1u by 32 is undefined.
  const uint32_t storageMask = format_.bitCount >= 32 ? 0xFFFFFFFFu : (1u << format_.bitCount) - 1u;
  const size_t rowBytes = static_cast<size_t>(area.Width()) * bytesPerPixel;
  uint8_t* first = Row(area.top) + static_cast<size_t>(area.left) * bytesPerPixel;
  // Only the first row is built pixel by pixel; each later row is a plain copy of it.
  FillRow(first, static_cast<size_t>(area.Width()), pixel & storageMask, bytesPerPixel);
  for (int32_t y = area.top + 1; y < area.bottom; ++y) {
    std::memcpy(Row(y) + static_cast<size_t>(area.left) * bytesPerPixel, first, rowBytes);
  }
  NotifyChanged();
  return SurfaceResult::Ok;
}

SurfaceResult Surface::Blit(const SurfaceRect& destination, Surface& source, const SurfaceRect& sourceRectangle,
                            bool useSourceKey) {
  SurfaceResult usable = CheckUsable();
  if (usable == SurfaceResult::Ok && &source != this) {
    usable = source.CheckUsable();
  }
  if (usable != SurfaceResult::Ok) {
    return usable;
  }
  if (!(source.format_ == format_)) {
    return SurfaceResult::InvalidPixelFormat;
  }
  // The source must lie inside its own surface even when this surface has a clipper; the
  // destination only has to be non-empty at this point.
  if (sourceRectangle.IsEmpty() || !Inside(sourceRectangle, source.Bounds()) || destination.IsEmpty()) {
    return SurfaceResult::InvalidRectangle;
  }
  // Only same-size copies exist here: presentation copies the back buffer 1:1,
  // and the run-time system scales graphics with its own stretch.
  if (destination.Width() != sourceRectangle.Width() || destination.Height() != sourceRectangle.Height()) {
    return SurfaceResult::Unsupported;
  }
  SurfaceRect target = destination;
  if (clipArea_) {
    // The target is only shifted here; the cut comes below as visible, and CopyRows reads the
    // source from the offset between them.
    target = {target.left - clipArea_->left, target.top - clipArea_->top, target.right - clipArea_->left,
              target.bottom - clipArea_->top};
  } else if (!Inside(target, Bounds())) {
    return SurfaceResult::InvalidRectangle;
  }
  const SurfaceRect visible = Intersect(target, Bounds());
  if (visible.IsEmpty()) {
    return SurfaceResult::Ok;
  }
  PixelsMayChange();

  // A blit within one surface reads from a copy, so overlapping rows are safe.
  std::vector<uint8_t> sourceCopy;
  const uint8_t* sourcePixels = source.pixels_.data();
  // The test compares the shifted target in this surface's coordinates; the whole pixel vector is
  // copied only when the two really overlap.
  if (&source == this && Overlap(sourceRectangle, target)) {
    sourceCopy = pixels_;
    sourcePixels = sourceCopy.data();
  }
  std::optional<KeyTest> key;
  if (useSourceKey && source.sourceKey_) {
    // The key belongs to the source surface; format_ can be used because the formats were found
    // equal above.
    key.emplace(*source.sourceKey_, format_);
  }
  const BlitJob job{pixels_.data(), pitch_,  sourcePixels, source.pitch_, target,
                    visible,        sourceRectangle, key ? &*key : nullptr};
  switch (format_.BytesPerPixel()) {
    case 2:
      CopyRows<2>(job);
      break;
    case 3:
      CopyRows<3>(job);
      break;
    // Create admits only 2 to 4 bytes, so this case is the 4-byte one.
    default:
      CopyRows<4>(job);
      break;
  }
  NotifyChanged();
  return SurfaceResult::Ok;
}

SurfaceResult Surface::Flip(uint32_t /*flags*/) {
  if (backBuffer_ == nullptr) {
    return SurfaceResult::NotFlippable;
  }
  SurfaceResult usable = CheckUsable();
  if (usable == SurfaceResult::Ok) {
    usable = backBuffer_->CheckUsable();
  }
  if (usable != SurfaceResult::Ok) {
    return usable;
  }
  if (backBuffer_->pixels_.size() != pixels_.size() || !(backBuffer_->format_ == format_)) {
    return SurfaceResult::InvalidParameters;
  }
  // Swapping the vectors exchanges their storage, so an address handed out by an earlier Lock now
  // points into the other surface. Only this surface's observer is told of the change.
  pixels_.swap(backBuffer_->pixels_);
  PixelsMayChange();
  backBuffer_->PixelsMayChange();
  NotifyChanged();
  return SurfaceResult::Ok;
}

SurfaceResult Surface::PageLock() {
  // Takes no usability check, so it also succeeds on a lost surface.
  ++pageLockCount_;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::PageUnlock() {
  if (pageLockCount_ == 0) {
    return SurfaceResult::NotLocked;
  }
  --pageLockCount_;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::AcquireDeviceContext() {
  const SurfaceResult usable = CheckUsable();
  if (usable != SurfaceResult::Ok) {
    return usable;
  }
  PixelsMayChange();
  ++deviceContextCount_;
  ++openDeviceContexts;
  return SurfaceResult::Ok;
}

SurfaceResult Surface::ReleaseDeviceContext() {
  if (deviceContextCount_ == 0) {
    // Releasing with nothing acquired answers InvalidParameters, not NotLocked.
    return SurfaceResult::InvalidParameters;
  }
  PixelsMayChange();
  --deviceContextCount_;
  --openDeviceContexts;
  NotifyChanged();
  return SurfaceResult::Ok;
}

int32_t Surface::OpenDeviceContexts() { return openDeviceContexts; }

}  // namespace platform
