#pragma once

#include <termios.h>

#include <string_view>
#include <vector>

namespace terminal {

// The signal handlers and the self-pipe they write to: the one piece of process-wide state.
// Terminating signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT), SIGWINCH and SIGCONT are written to
// the pipe
// as one byte each, for the keyboard's poll to find. Crash signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) restore the terminal in the handler, with async-signal-safe calls only,
// and then take their previous course. A second terminating signal that arrives before the
// program has taken the first does the same: a program that no longer reads its keyboard
// can still be stopped.
class SignalPipe {
 public:
  // Only one may exist at a time (std::logic_error otherwise).
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int read_fd() const;
  // The signals that arrived since the last call, in order, without waiting.
  std::vector<int> take();

  // While the terminal is in raw mode: what a handler that ends the process restores.
  void arm_restore(int output_fd, int termios_fd, const termios& original,
                   std::string_view restore_bytes);
  void disarm_restore();
  // While a child program runs it owns Ctrl-C and Ctrl-\: SIGINT and SIGQUIT are not ours.
  void set_child_running(bool running);
};

}  // namespace terminal
