#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/signal_pipe.h"
#include "platform/terminal/input_port.h"
#include "platform/terminal/presenting_clock.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_environment.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/tty.h"
#include "platform/video.h"

namespace terminal {

class NotATerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The terminal is one the screen cannot be shown on (it cannot address the cursor).
class UnusableTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PC screen, keyboard and clock on the terminal of standard input and output, for the
// life of the object. Only one may exist at a time.
class TerminalSession {
 public:
  // Checks that standard input and output are terminals (NotATerminal otherwise) and that TERM
  // names one that can address the cursor (UnusableTerminal otherwise, before anything is sent
  // to it), enters raw mode and the alternate screen, installs the signal handlers, asks whether
  // the terminal speaks the kitty keyboard protocol (and turns it on if so) and whether it has
  // synchronized output (mode 2026, used for frames of many cells if so), and tells the programs
  // a colour VGA adapter, or a monochrome one under NO_COLOR or on a terminal without colours.
  TerminalSession();
  // Restores the terminal: keyboard protocol, cursor, attributes, main screen, termios.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  platform::Video& video() { return video_; }
  platform::Keyboard& keyboard() { return keyboard_; }
  platform::Clock& clock() { return clock_; }
  // For a wait on a child program, which passes an ending signal on to it.
  platform::SignalPipe& signals() { return signals_; }

  // Sends the cells changed since the last time (or a full frame after a resize or resume).
  void present();
  // Before a child program runs: the terminal as it was before the session.
  void suspend();
  // After it: raw mode, alternate screen and keyboard protocol again, fully repainted.
  void resume();

  bool kitty_protocol() const { return keyboard_.kitty_protocol(); }

  // The rows of the PC screen a terminal must show: the programs leave the 25th blank, so a
  // terminal of 24 rows shows all they draw.
  static constexpr int rows_needed = platform::Video::rows - 1;
  // What a terminal smaller than that shows: the size needed, its own size and the way out,
  // in lines that fit its width (no more of them than it has rows).
  static std::vector<std::string> too_small_message(int rows, int columns);

 private:
  class Port : public InputPort {
   public:
    explicit Port(TerminalSession& session) : session_(session) {}
    void present() override { session_.present(); }
    Arrival wait(std::optional<std::chrono::nanoseconds> deadline, Listen listen) override;
    std::chrono::nanoseconds now() override { return platform::monotonic_now(); }
    bool screen_fits() override { return session_.screen_fits(); }

   private:
    TerminalSession& session_;
  };

  void enter(bool probe);
  void leave() noexcept;
  // Writes to the terminal; a write that fails marks the terminal as gone.
  void send(std::string_view bytes);
  void repaint_all();
  bool screen_fits() const;
  // The terminal's size as it is now, and how much of the screen it shows.
  void take_size(WindowSize size);
  // Acts on the signals that arrived: a burst of resizes is one repaint; a terminating
  // signal is handed on in the arrival.
  void take_signals(InputPort::Arrival& arrival);
  // The screen repainted in full at the current size at the next present, and after a
  // continue raw mode again (the shell may have put its own settings back).
  void refresh_after_signal(bool continued);
  // SIGTSTP: the terminal as it was before the session while the process is stopped, then
  // the session's again.
  void stop_for_job_control();
  std::string restore_sequence() const;

  int in_;
  int out_;
  termios original_{};
  TerminalTraits traits_;
  platform::SignalPipe signals_;
  platform::Video video_;
  ScreenRenderer renderer_;
  Port port_{*this};
  TerminalKeyboard keyboard_{port_};
  PresentingClock clock_{port_};
  bool active_ = false;
  bool output_lost_ = false;
  WindowSize size_{platform::Video::rows, platform::Video::columns};
  bool showing_too_small_ = false;
  bool synchronized_output_ = false;
  std::optional<std::uint64_t> presented_generation_;
  ColourMode presented_mode_ = ColourMode::ansi16;
};

}  // namespace terminal
