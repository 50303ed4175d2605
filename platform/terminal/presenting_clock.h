#pragma once

#include "platform/clock.h"
#include "platform/terminal/input_port.h"

namespace terminal {

// The real clock (CLOCK_MONOTONIC, local time of day) whose waits show the screen first, so
// that what a program drew before pausing is on the terminal during the pause.
class PresentingClock : public platform::Clock {
 public:
  explicit PresentingClock(Presenter& presenter) : presenter_(presenter) {}
  std::chrono::nanoseconds monotonic() override;
  void sleep_until(std::chrono::nanoseconds deadline) override;
  std::chrono::seconds time_of_day() override;

 private:
  Presenter& presenter_;
};

// CLOCK_MONOTONIC as a duration.
std::chrono::nanoseconds monotonic_now();

}  // namespace terminal
