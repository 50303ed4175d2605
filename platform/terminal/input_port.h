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

// What the keyboard waits on: the terminal's input and the signals.
class InputPort : public Presenter {
 public:
  struct Arrival {
    std::string bytes;
    std::optional<int> signal;  // a terminating signal that arrived
    bool closed = false;        // the terminal is gone (end of file, hang-up)
    bool redraw = false;        // the terminal lost the screen (a resize, a stop): present again
  };
  // What a wait listens for. While the type-ahead is full the terminal is not read, so that
  // the kernel holds the writer back; signals are still heard.
  enum class Listen { input_and_signals, signals_only };

  // Waits until something arrives or the deadline passes, whichever is first; no deadline
  // waits as long as it takes, a deadline in the past only looks.
  virtual Arrival wait(std::optional<std::chrono::nanoseconds> deadline, Listen listen) = 0;
  virtual std::chrono::nanoseconds now() = 0;
  // False while the terminal is too small to show the screen.
  virtual bool screen_fits() = 0;
};

}  // namespace terminal
