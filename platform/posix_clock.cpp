/*
 * Reads the host's clocks and sleeps on the monotonic one. Deadlines for sleep_until must be on
 * the same scale as monotonic, not the time of day.
 */
#include "platform/posix_clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

std::chrono::nanoseconds monotonic_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds PosixClock::monotonic() {
  return monotonic_now();
}

void PosixClock::sleep_until(std::chrono::nanoseconds deadline) {
  if (deadline <= monotonic()) return;
  // A timespec needs its nanoseconds below one second: 2.5 s becomes tv_sec 2 and tv_nsec
  // 500000000.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline);
  timespec until{};
  until.tv_sec = static_cast<time_t>(seconds.count());
  until.tv_nsec = static_cast<long>((deadline - seconds).count());
  // The deadline is absolute, so restarting after a signal does not lengthen the wait. The error
  // comes back as the return value, not in errno.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

std::chrono::seconds PosixClock::time_of_day() {
  const time_t now = time(nullptr);
  tm local{};
  // If the local time cannot be worked out, midnight is reported.
  if (localtime_r(&now, &local) == nullptr) return std::chrono::seconds(0);
  return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec);
}

}  // namespace platform
