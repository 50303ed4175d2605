#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "platform/clock.h"

namespace testing_support {

// A clock whose time moves only when the program waits or a test advances it.
class VirtualClock : public platform::Clock {
 public:
  std::chrono::nanoseconds monotonic() override { return now_; }
  void sleep_until(std::chrono::nanoseconds deadline) override {
    if (before_sleep_) before_sleep_();
    if (deadline > now_) now_ = deadline;
    ++sleeps_;
  }
  std::chrono::seconds time_of_day() override {
    return start_of_day_ + std::chrono::duration_cast<std::chrono::seconds>(now_);
  }

  void advance(std::chrono::nanoseconds by) { now_ += by; }
  void set_time_of_day(std::chrono::seconds since_midnight) { start_of_day_ = since_midnight; }
  int sleeps() const { return sleeps_; }
  // Called whenever the program waits, before the time moves: a test can look at the screen
  // as the user sees it while the program waits.
  void before_each_sleep(std::function<void()> look) { before_sleep_ = std::move(look); }

 private:
  std::chrono::nanoseconds now_{0};
  std::chrono::seconds start_of_day_{12 * 3600};
  int sleeps_ = 0;
  std::function<void()> before_sleep_;
};

}  // namespace testing_support
