#include "platform/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

// Signals the program ends on, by unwinding.
constexpr std::array ending_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Signals the program only needs to hear about: a resize, a continue after a stop.
// A child that ends or stops (SIGCHLD) only wakes a wait for it: take() drops it.
constexpr std::array notice_signals = {SIGWINCH, SIGCONT, SIGCHLD};
// Faults: the terminal is restored whatever the signal's disposition was.
constexpr std::array crash_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process, but the real-time ones.
constexpr int other_fatal_signals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

static_assert(std::atomic<int>::is_always_lock_free, "the handlers use atomic flags");

// Everything the handlers may touch. The plain fields are written by the program only while
// `armed` is down; the atomic store that raises it publishes them to the handlers.
struct SharedState {
  std::atomic<int> installed{0};
  int pipe_read = -1;
  int pipe_write = -1;
  std::atomic<int> armed{0};
  int output_fd = -1;
  int termios_fd = -1;
  termios original{};
  char restore[8192] = {};
  std::size_t restore_length = 0;
  std::atomic<int> child_running{0};
  // Raised by the first ending signal, the only one written to the pipe.
  std::atomic<int> ending{0};
  // The ending signals were blocked when the last pipe was closed, for this one to take.
  bool ending_blocked = false;
  struct sigaction previous[NSIG] = {};
  bool handled[NSIG] = {};
};

// The one global: a signal handler can reach nothing else.
SharedState shared;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void restore_terminal() {
  if (shared.armed.exchange(0) == 0) return;
  if (shared.termios_fd >= 0) ::tcsetattr(shared.termios_fd, TCSADRAIN, &shared.original);
  std::size_t done = 0;
  while (done < shared.restore_length) {
    const auto n = ::write(shared.output_fd, shared.restore + done, shared.restore_length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// Gives the signal back to whoever handled it before us (or the default action), raised
// again so that it is delivered as soon as this handler returns.
void pass_on(int signal_number) {
  struct sigaction previous = shared.previous[signal_number];
  if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &previous, nullptr);
  ::raise(signal_number);
}

void write_to_pipe(int signal_number) {
  const auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const auto n = ::write(shared.pipe_write, &byte, 1);
}

// SIGTSTP's default action, from a handler or from the program: the stop happens inside
// raise, or not at all where the kernel discards it (an orphaned process group).
void stop_by_default() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &default_action, &ours);
  sigset_t stop_signal, mask_before;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_signal, &mask_before);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

void on_fatal(int signal_number) {
  restore_terminal();
  pass_on(signal_number);
}

void on_ending(int signal_number) {
  const int saved_errno = errno;
  const bool childs = signal_number == SIGINT || signal_number == SIGQUIT;
  if (childs && shared.child_running.load()) {
    errno = saved_errno;
    return;
  }
  // The program ends on the first; a later one (the second SIGHUP of a terminal that closes, a
  // SIGTERM after it) must not cut short what it does on its way out, such as writing an
  // emergency copy. SIGKILL is still there for a program stuck on that way.
  if (shared.ending.exchange(1) == 0) write_to_pipe(signal_number);
  errno = saved_errno;
}

void on_notice(int signal_number) {
  const int saved_errno = errno;
  write_to_pipe(signal_number);
  errno = saved_errno;
}

void on_stop_request(int signal_number) {
  const int saved_errno = errno;
  if (shared.armed.load())
    write_to_pipe(signal_number);
  else
    stop_by_default();
  errno = saved_errno;
}

bool at_default_action(int signal_number) {
  struct sigaction current {};
  ::sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_DFL;
}

void set_action(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(signal_number, &action, &shared.previous[signal_number]) == 0)
    shared.handled[signal_number] = true;
}

// A signal ignored since the program started, or handled by something else in it, is left
// as it is: its default action would not end the process.
void set_action_if_default(int signal_number, void (*handler)(int)) {
  if (at_default_action(signal_number)) set_action(signal_number, handler);
}

void install_handlers() {
  for (int s : ending_signals) set_action_if_default(s, on_ending);
  for (int s : notice_signals) set_action(s, on_notice);
  set_action_if_default(SIGTSTP, on_stop_request);
  for (int s : crash_signals) set_action(s, on_fatal);
  for (int s : other_fatal_signals) set_action_if_default(s, on_fatal);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) set_action_if_default(s, on_fatal);
  set_action_if_default(SIGPIPE, SIG_IGN);
}

void set_ending_signals_blocked(bool blocked) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals) sigaddset(&set, s);
  ::sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
  shared.ending_blocked = blocked;
}

void uninstall_handlers() {
  for (int s = 1; s < NSIG; ++s) {
    if (!shared.handled[s]) continue;
    ::sigaction(s, &shared.previous[s], nullptr);
    shared.handled[s] = false;
  }
}

}  // namespace

SignalPipe::SignalPipe() {
  if (shared.installed.load()) throw std::logic_error("only one terminal session at a time");
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  shared.pipe_read = fds[0];
  shared.pipe_write = fds[1];
  shared.armed.store(0);
  shared.child_running.store(0);
  shared.ending.store(0);
  // The handlers see the pipe once they are installed.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  install_handlers();
  shared.installed.store(1);
  // One that came after the last pipe was closed is this one's to take.
  if (shared.ending_blocked) set_ending_signals_blocked(false);
}

SignalPipe::~SignalPipe() {
  shared.armed.store(0);
  // A program that is ending on a signal takes no more of them while it winds up (the report of
  // its emergency copy is still to come); they stay pending, and end with the process.
  if (shared.ending.load()) set_ending_signals_blocked(true);
  uninstall_handlers();
  ::close(shared.pipe_read);
  ::close(shared.pipe_write);
  shared.pipe_read = shared.pipe_write = -1;
  shared.installed.store(0);
}

bool SignalPipe::ends_program(int signal_number) {
  return std::find(ending_signals.begin(), ending_signals.end(), signal_number) !=
         ending_signals.end();
}

int SignalPipe::read_fd() const {
  return shared.pipe_read;
}

std::vector<int> SignalPipe::take() {
  std::vector<int> signals;
  unsigned char buffer[64];
  for (;;) {
    const auto n = ::read(shared.pipe_read, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i)
      if (buffer[i] != SIGCHLD) signals.push_back(buffer[i]);
  }
  return signals;
}

void SignalPipe::put_back(const std::vector<int>& signals) {
  for (const int s : signals) write_to_pipe(s);
}

void SignalPipe::arm_restore(int output_fd, int termios_fd, const termios& original,
                             std::string_view restore_bytes) {
  shared.armed.store(0);
  shared.output_fd = output_fd;
  shared.termios_fd = termios_fd;
  shared.original = original;
  const auto length = std::min(restore_bytes.size(), sizeof shared.restore);
  std::copy_n(restore_bytes.begin(), length, shared.restore);
  shared.restore_length = length;
  shared.armed.store(1);
}

void SignalPipe::disarm_restore() {
  shared.armed.store(0);
}

void SignalPipe::set_child_running(bool running) {
  shared.child_running.store(running ? 1 : 0);
}

void SignalPipe::stop_process() {
  stop_by_default();
}

}  // namespace platform
