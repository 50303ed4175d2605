#pragma once

#include <chrono>

#include "platform/clock.h"

namespace platform {

// CLOCK_MONOTONIC as a duration.
std::chrono::nanoseconds monotonic_now();

// The host's clocks: CLOCK_MONOTONIC for ticks and waits, local time for the time of day.
class PosixClock : public Clock {
 public:
  std::chrono::nanoseconds monotonic() override;
  // Sleeps (never spins) until the deadline, also across signals that interrupt the sleep.
  void sleep_until(std::chrono::nanoseconds deadline) override;
  std::chrono::seconds time_of_day() override;
};

}  // namespace platform
