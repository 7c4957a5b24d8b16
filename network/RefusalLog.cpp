/*
 * Rate-limits log lines: RefusalLog writes at most one refusal line a second and counts the rest,
 * and LineBudget lets a set number of lines through in each one-second window.
 */
#include "network/RefusalLog.h"

#include "network/NetworkLibrary.h"
#include "network/Sockets.h"

void RefusalLog::Refuse(const sockaddr_in& sender, const char* why) {
  ++count_;
  const Clock::time_point now = Clock::now();
  // The first refusal is always logged; five within half a second log the first and count four,
  // shown as "4 more unlogged" in the next line written.
  if (logged_ && now - last_ < std::chrono::seconds(1)) {
    ++unlogged_;
    return;
  }
  char address[kDottedAddressLength + 1];
  CopyDottedAddress(sender, address);
  PrintNetworkMessage("LumoConnection (%s): %s %s: %s (%u more unlogged)\n", label_, what_, address, why, unlogged_);
  logged_ = true;
  last_ = now;
  unlogged_ = 0;
}

bool LineBudget::Take() {
  const Clock::time_point now = Clock::now();
  if (now - windowStart_ >= std::chrono::seconds(1)) {
    windowStart_ = now;
    taken_ = 0;
  }
  // With perSecond 8, a ninth call within the same window returns false and adds one to leftOut_.
  if (taken_ >= perSecond_) {
    ++leftOut_;
    return false;
  }
  ++taken_;
  return true;
}

uint32_t LineBudget::TakeLeftOut() {
  const uint32_t leftOut = leftOut_;
  leftOut_ = 0;
  return leftOut;
}
