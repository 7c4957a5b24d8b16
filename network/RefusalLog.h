#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>

// Logs datagrams a thread drops, at most one line a second: a flood of
// hostile datagrams must not flood the debug log too. Used by one thread.
class RefusalLog {
 public:
  // `what` names the deed, followed by the address: "dropped a datagram
  // from" unless given.
  explicit RefusalLog(const char* label, const char* what = "dropped a datagram from")
      : label_(label), what_(what) {}
  // Logs "LumoConnection (<label>): <what> <address>: <why>", with the
  // number left unlogged since the last line.
  void Refuse(const sockaddr_in& sender, const char* why);
  // How many were dropped in all.
  uint32_t Count() const { return count_; }

 private:
  using Clock = std::chrono::steady_clock;
  const char* label_;
  const char* what_;
  Clock::time_point last_{};
  bool logged_ = false;
  uint32_t unlogged_ = 0;
  uint32_t count_ = 0;
};

// Lets at most so many lines a second through and counts the rest: lines
// each started by a datagram (a connect-back's trace and its failure) would
// otherwise grow with whatever a flood of forged senders asks for. Used by
// one thread.
class LineBudget {
 public:
  explicit LineBudget(uint32_t perSecond) : perSecond_(perSecond) {}
  // True when a line may be written now; otherwise it is counted as left
  // out.
  bool Take();
  // The lines left out since the last call.
  uint32_t TakeLeftOut();

 private:
  using Clock = std::chrono::steady_clock;
  uint32_t perSecond_;
  Clock::time_point windowStart_{};
  uint32_t taken_ = 0;
  uint32_t leftOut_ = 0;
};
