#pragma once

#include <chrono>

#include "platform/clock.h"

namespace testing_support {

// A clock whose time moves only when the program waits or a test advances it.
class VirtualClock : public platform::Clock {
 public:
  std::chrono::nanoseconds monotonic() override { return now_; }
  void sleep_until(std::chrono::nanoseconds deadline) override {
    if (deadline > now_) now_ = deadline;
    ++sleeps_;
  }
  std::chrono::seconds time_of_day() override {
    return start_of_day_ + std::chrono::duration_cast<std::chrono::seconds>(now_);
  }

  void advance(std::chrono::nanoseconds by) { now_ += by; }
  void set_time_of_day(std::chrono::seconds since_midnight) { start_of_day_ = since_midnight; }
  int sleeps() const { return sleeps_; }

 private:
  std::chrono::nanoseconds now_{0};
  std::chrono::seconds start_of_day_{12 * 3600};
  int sleeps_ = 0;
};

}  // namespace testing_support
