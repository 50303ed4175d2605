#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

// The PC clock: a tick counter at 18.2 ticks a second and the time of day.
// Every wait blocks; nothing spins.
class Clock {
 public:
  virtual ~Clock() = default;
  // Time since an arbitrary fixed start; never goes backwards.
  virtual std::chrono::nanoseconds monotonic() = 0;
  // Blocks until monotonic() has reached the deadline (returns at once if it has).
  virtual void sleep_until(std::chrono::nanoseconds deadline) = 0;
  // Local time of day, seconds since midnight.
  virtual std::chrono::seconds time_of_day() = 0;
};

// The BIOS timer runs at 1193182 / 65536 Hz.
inline constexpr double ticks_per_second = 1193182.0 / 65536.0;

// Ticks counted on the monotonic clock since its start.
std::uint64_t tick_count(Clock& clock);
// Blocks until the tick counter next changes.
void wait_next_tick(Clock& clock);
// "HH:MM:SS".
std::string time_of_day_text(Clock& clock);

}  // namespace platform
