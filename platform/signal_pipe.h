#pragma once

#include <termios.h>

#include <string_view>
#include <vector>

namespace platform {

// The signal handlers and the self-pipe they write to: the one piece of process-wide state.
//
// - SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program: the first is written to the pipe as
//   one byte, for the keyboard's poll to find, so that the program unwinds. Every later one is
//   absorbed, before the program has taken the first or after: a terminal that closes sends
//   two SIGHUPs at once, and neither they nor a SIGTERM beside them may cut short what the
//   program does on its way out (an emergency copy). Once the pipe is closed after an ending
//   signal they stay blocked, pending, until the process ends or the next pipe is made.
// - SIGWINCH, SIGCONT and SIGCHLD (which take() leaves out) are written to the pipe. So is SIGTSTP
// while the terminal is in raw
//   mode, for the program to give the terminal back before it stops (stop_process); at any
//   other time SIGTSTP stops the process at once, as it does by default.
// - Every other signal whose default action ends the process (a crash, SIGUSR1, SIGALRM, the
//   real-time signals and the rest) restores the terminal in the handler, with
//   async-signal-safe calls only, and then takes its previous course.
// - SIGPIPE is ignored: a write to a closed pipe fails with EPIPE instead.
// But for the crashes, a signal that is not at its default action when the pipe is made
// (ignored since the program started, or handled by something else in it) is left alone.
class SignalPipe {
 public:
  // Only one may exist at a time (std::logic_error otherwise).
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // SIGINT, SIGTERM, SIGHUP and SIGQUIT.
  static bool ends_program(int signal_number);

  int read_fd() const;
  // The signals that arrived since the last call, in order, without waiting.
  std::vector<int> take();
  // Signals taken by a wait that did not act on them, for the next take().
  void put_back(const std::vector<int>& signals);

  // While the terminal is in raw mode: what a handler that ends the process restores. With
  // `termios_fd` -1 the handler writes the bytes only (up to 8 KiB): the key engine's daemon
  // arms the up of every key it has down.
  void arm_restore(int output_fd, int termios_fd, const termios& original,
                   std::string_view restore_bytes);
  void disarm_restore();
  // While a child program runs it owns Ctrl-C and Ctrl-\: SIGINT and SIGQUIT are not ours.
  void set_child_running(bool running);
  // Stops the process as SIGTSTP does by default and returns once it is continued (at once
  // in an orphaned process group, which no one could continue).
  void stop_process();
};

}  // namespace platform
