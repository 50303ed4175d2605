#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace terminal {

// Shows the screen as it is now; the keyboard and the clock call it before they wait.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void present() = 0;
};

// What the keyboard waits on: the terminal's input and the terminating signals.
class InputPort : public Presenter {
 public:
  struct Arrival {
    std::string bytes;
    std::optional<int> signal;  // a terminating signal that arrived
    bool closed = false;        // the terminal is gone (end of file, hang-up)
  };
  // Waits until input or a signal arrives or the deadline passes, whichever is first; no
  // deadline waits as long as it takes, a deadline in the past only looks.
  virtual Arrival wait(std::optional<std::chrono::nanoseconds> deadline) = 0;
  virtual std::chrono::nanoseconds now() = 0;
};

}  // namespace terminal
