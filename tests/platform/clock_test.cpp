/*
 * Drives the tick counter, the wait for a tick and the time text from a virtual clock, so exact
 * instants can be tested without real waiting.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/virtual_clock.h"

namespace {

using namespace std::chrono_literals;
using testing_support::VirtualClock;

constexpr auto first_tick = std::chrono::nanoseconds(54'925'402);  // 65536 / 1193182 s, rounded up

TEST(TickCount, CountsEighteenPointTwoTicksASecond) {
  struct Case {
    std::chrono::nanoseconds at;
    std::uint64_t ticks;
  };
  // Ticks are whole ones that have passed: a second holds about 18.2 and gives 18. The hour shows
  // up a rounded rate, since 3600 times 18.2 would be 65520 and not 65543.
  const Case cases[] = {
      {0ns, 0}, {first_tick - 1ns, 0}, {first_tick, 1}, {1s, 18}, {10s, 182}, {3600s, 65543},
  };
  for (const auto& c : cases) {
    VirtualClock clock;
    clock.advance(c.at);
    EXPECT_EQ(platform::tick_count(clock), c.ticks) << c.at.count();
  }
}

TEST(WaitNextTick, EndsAtTheStartOfTheNextTick) {
  VirtualClock clock;
  platform::wait_next_tick(clock);
  EXPECT_EQ(clock.monotonic(), first_tick);
  EXPECT_EQ(platform::tick_count(clock), 1u);

  // Halfway into a tick the wait must last only for the remaining half.
  clock.advance(first_tick / 2);
  platform::wait_next_tick(clock);
  EXPECT_EQ(platform::tick_count(clock), 2u);
  // first_tick is rounded up, so the second tick begins just before twice its value.
  EXPECT_LT(clock.monotonic(), 2 * first_tick);
  // One sleep for each wait, so the wait does not poll.
  EXPECT_EQ(clock.sleeps(), 2);
}

TEST(TimeOfDayText, ShowsHoursMinutesSecondsAndWrapsAtMidnight) {
  struct Case {
    std::chrono::seconds since_midnight;
    const char* text;
  };
  const Case cases[] = {
      {0s, "00:00:00"},
      {3661s, "01:01:01"},
      {86399s, "23:59:59"},
      {86400s, "00:00:00"},
  };
  for (const auto& c : cases) {
    VirtualClock clock;
    clock.set_time_of_day(c.since_midnight);
    EXPECT_EQ(platform::time_of_day_text(clock), c.text);
  }
}

}  // namespace
