/*
 * Turns signals into bytes on a pipe, so that the program can handle them in its normal flow: the
 * handler writes the signal number, and take() reads the numbers back. Crashes, and a termination
 * signal that arrives while an earlier one is still untaken, skip the pipe; they restore the
 * terminal if that is armed and hand the signal on. Handlers receive only a signal number, so
 * everything they need is in one static state, which limits the program to one SignalPipe at a
 * time.
 */
#include "platform/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace terminal {

namespace {

constexpr std::array terminating_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array crash_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals the program only needs to hear about: a resize, a continue after a stop.
constexpr std::array notice_signals = {SIGWINCH, SIGCONT};

bool is_terminating(int signal_number) {
  return signal_number != SIGWINCH && signal_number != SIGCONT;
}
// Sizes a table indexed directly by signal number, so every signal installed must be below it.
constexpr int max_signal = 65;

// Everything the handlers may touch. Plain data, written by the program only while the
// `armed` flag is down, so a handler never sees it half-written.
struct SharedState {
  volatile std::sig_atomic_t installed = 0;
  int pipe_read = -1;
  int pipe_write = -1;
  volatile std::sig_atomic_t armed = 0;
  int output_fd = -1;
  int termios_fd = -1;
  termios original{};
  char restore[128] = {};
  std::size_t restore_length = 0;
  volatile std::sig_atomic_t child_running = 0;
  volatile std::sig_atomic_t untaken_terminations = 0;
  struct sigaction previous[max_signal] = {};
};

SharedState shared;

void restore_terminal() {
  if (!shared.armed) return;
  // Lowered before any output, so the restore is attempted at most once per arming.
  shared.armed = 0;
  std::size_t done = 0;
  while (done < shared.restore_length) {
    const auto n = ::write(shared.output_fd, shared.restore + done, shared.restore_length - done);
    if (n < 0 && errno == EINTR) continue;
    // A failed write ends the output only; the terminal modes are still put back.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(shared.termios_fd, TCSADRAIN, &shared.original);
}

// Gives the signal back to whoever handled it before us (or the default action), raised
// again so that it is delivered as soon as this handler returns.
void pass_on(int signal_number) {
  struct sigaction previous = shared.previous[signal_number];
  // An ignored signal would let the program run on after its terminal was given back, so the
  // default action takes its place.
  if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &previous, nullptr);
  ::raise(signal_number);
}

void on_crash(int signal_number) {
  restore_terminal();
  pass_on(signal_number);
}

void on_notice(int signal_number) {
  const int saved_errno = errno;
  const bool terminating = is_terminating(signal_number);
  // The keyboard's interrupt and quit also reach a child in the foreground, so they are dropped
  // here and never queued. SIGTERM and SIGHUP still go through.
  if ((signal_number == SIGINT || signal_number == SIGQUIT) && shared.child_running) {
    errno = saved_errno;
    return;
  }
  // A first SIGINT is queued and raises the count to 1. A second one before take() ends up here,
  // so a program that no longer reads its pipe can still be stopped.
  if (terminating && shared.untaken_terminations > 0) {
    restore_terminal();
    pass_on(signal_number);
    errno = saved_errno;
    return;
  }
  if (terminating) shared.untaken_terminations = shared.untaken_terminations + 1;
  const auto byte = static_cast<unsigned char>(signal_number);
  // The pipe is non-blocking, so a full one cannot hang the handler.
  [[maybe_unused]] const auto n = ::write(shared.pipe_write, &byte, 1);
  errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  // Blocks other signals while a handler runs, so that one handler does not interrupt another
  // halfway through the shared state.
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal_number, &action, &shared.previous[signal_number]);
}

void uninstall(int signal_number) {
  ::sigaction(signal_number, &shared.previous[signal_number], nullptr);
}

}  // namespace

SignalPipe::SignalPipe() {
  if (shared.installed) throw std::logic_error("only one terminal session at a time");
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  // The pipe and counters must be ready before the first install, since a signal may arrive right
  // after it.
  shared.pipe_read = fds[0];
  shared.pipe_write = fds[1];
  shared.armed = 0;
  shared.child_running = 0;
  shared.untaken_terminations = 0;
  for (int s : terminating_signals) install(s, on_notice, SA_RESTART);
  for (int s : notice_signals) install(s, on_notice, SA_RESTART);
  for (int s : crash_signals) install(s, on_crash, SA_RESTART);
  shared.installed = 1;
}

SignalPipe::~SignalPipe() {
  // Handlers are removed before the pipe is closed, so none of them writes to a closed descriptor.
  shared.armed = 0;
  for (int s : terminating_signals) uninstall(s);
  for (int s : notice_signals) uninstall(s);
  for (int s : crash_signals) uninstall(s);
  ::close(shared.pipe_read);
  ::close(shared.pipe_write);
  shared.pipe_read = shared.pipe_write = -1;
  shared.installed = 0;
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
    // An empty pipe makes the non-blocking read fail, which is the normal way out. Signals come
    // back in the order written, repeats included.
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      signals.push_back(buffer[i]);
      if (is_terminating(buffer[i]) && shared.untaken_terminations > 0)
        shared.untaken_terminations = shared.untaken_terminations - 1;
    }
  }
  return signals;
}

void SignalPipe::arm_restore(int output_fd, int termios_fd, const termios& original,
                             std::string_view restore_bytes) {
  shared.armed = 0;
  shared.output_fd = output_fd;
  shared.termios_fd = termios_fd;
  shared.original = original;
  // Only as many bytes as the fixed buffer holds are kept, so the restore sequence has to fit in
  // 128.
  const auto length = std::min(restore_bytes.size(), sizeof shared.restore);
  std::memcpy(shared.restore, restore_bytes.data(), length);
  shared.restore_length = length;
  shared.armed = 1;
}

void SignalPipe::disarm_restore() {
  shared.armed = 0;
}

void SignalPipe::set_child_running(bool running) {
  shared.child_running = running ? 1 : 0;
}

}  // namespace terminal
