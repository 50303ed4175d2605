/*
 * Derives the tick counter, the wait for its next change and the time text from the readings of a
 * Clock.
 */
#include "platform/clock.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {
constexpr double nanoseconds_per_tick = 1e9 / ticks_per_second;
}

std::uint64_t tick_count(Clock& clock) {
  return static_cast<std::uint64_t>(static_cast<double>(clock.monotonic().count()) /
                                    nanoseconds_per_tick);
}

void wait_next_tick(Clock& clock) {
  const auto next = tick_count(clock) + 1;
  // Rounded up so that the sleep does not end just before the boundary: the first tick falls at
  // about 54925401.2 ns, so the deadline is 54925402.
  const auto deadline = std::chrono::nanoseconds(
      static_cast<std::int64_t>(std::ceil(static_cast<double>(next) * nanoseconds_per_tick)));
  clock.sleep_until(deadline);
}

std::string time_of_day_text(Clock& clock) {
  // Keeps the hours within 0 to 23.
  const auto seconds = clock.time_of_day().count() % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

}  // namespace platform
