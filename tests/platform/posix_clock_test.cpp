/*
 * Checks the real clock with short waits, so the sleeping tests bound only the side that matters
 * and allow for delays by the host.
 */
#include "platform/posix_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(PosixClock, SleepUntilReturnsNoEarlierThanTheDeadline) {
  platform::PosixClock clock;
  for (const auto wait : {1ms, 3ms}) {
    const auto deadline = clock.monotonic() + wait;
    clock.sleep_until(deadline);
    EXPECT_GE(clock.monotonic(), deadline);
  }
}

TEST(PosixClock, SleepUntilAPassedDeadlineReturnsAtOnce) {
  platform::PosixClock clock;
  const auto start = clock.monotonic();
  clock.sleep_until(start - 1s);
  // Sleeping for the one second between the two times would overrun this bound.
  EXPECT_LT(clock.monotonic() - start, 500ms);
}

TEST(PosixClock, TimeOfDayIsWithinADay) {
  platform::PosixClock clock;
  const auto now = clock.time_of_day();
  EXPECT_GE(now, 0s);
  // 86400 is 24 * 60 * 60 seconds, and the bound itself is accepted.
  EXPECT_LE(now, 86400s);
  EXPECT_EQ(platform::time_of_day_text(clock).size(), 8u);
}

}  // namespace
