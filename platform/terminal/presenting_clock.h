#pragma once

#include "platform/clock.h"
#include "platform/posix_clock.h"
#include "platform/terminal/input_port.h"

namespace terminal {

// The host's clock whose waits show the screen first, so that what a program drew before
// pausing is on the terminal during the pause.
class PresentingClock : public platform::Clock {
 public:
  explicit PresentingClock(Presenter& presenter) : presenter_(presenter) {}
  std::chrono::nanoseconds monotonic() override { return host_.monotonic(); }
  void sleep_until(std::chrono::nanoseconds deadline) override;
  std::chrono::seconds time_of_day() override { return host_.time_of_day(); }

 private:
  Presenter& presenter_;
  platform::PosixClock host_;
};

}  // namespace terminal
