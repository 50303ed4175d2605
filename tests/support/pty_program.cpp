#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace testing_support {

namespace {

using namespace std::chrono_literals;

// How long the output must stay quiet, after the program has ended, to count as all read:
// the kernel hands written bytes to the master side a little later.
constexpr auto quiet_after_exit = 100ms;
// The longest wait for output before a condition is tested again, so a change that brings no
// output is noticed too.
constexpr auto poll_interval = 20ms;

// Without a '=' the whole text is the name, which is how a bare "NAME" matches its variable.
std::string_view name_of(std::string_view assignment) {
  return assignment.substr(0, assignment.find('='));
}

// The old entry is dropped before the new one is added, so a name appears once and a later change
// overrides an earlier one.
std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> variables;
  for (char** v = environ; *v; ++v) variables.emplace_back(*v);
  for (const auto& change : changes) {
    std::erase_if(variables, [&](const std::string& v) { return name_of(v) == name_of(change); });
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  return variables;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them and stay
// unchanged. The closing null is the end mark execve needs.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct SessionStart {
  int master;  // the test's side, closed in the children
  int terminal;
  const char* errors_path;
  const char* folder;
  char* const* argv;
  char* const* environment;
  int report;  // where the program's process id goes
};

// Ignored signals and the signal mask survive execve, so both are reset here. SIGKILL and SIGSTOP
// are left out because their actions can't be changed.
void reset_signals() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) ::sigaction(s, &default_action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The program's side of the second fork: waits until its process group has the terminal.
[[noreturn]] void start_program(const SessionStart& start, int go) {
  ::setpgid(0, 0);
  char byte = 0;
  // Blocks until the leader sends its byte. If the leader dies first, the read returns 0, because
  // this process has closed its own copy of the write end, and the program is not started.
  if (::read(go, &byte, 1) != 1) ::_exit(127);
  reset_signals();
  ::execve(start.argv[0], start.argv, start.environment);
  ::_exit(127);
}

// Ends as the program ended: with its exit status, or killed by the same signal.
[[noreturn]] void end_like(int status) {
  if (WIFSIGNALED(status)) {
    // The signal must have its default action and be unblocked, or it would not end this process.
    // Should it still not do so, the exit status is 127.
    const int signal_number = WTERMSIG(status);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signal_number, &default_action, nullptr);
    sigset_t just_that;
    sigemptyset(&just_that);
    sigaddset(&just_that, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &just_that, nullptr);
    ::kill(::getpid(), signal_number);
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// In the session leader: the program its SIGHUP goes on to.
volatile pid_t hang_up_target = 0;

// As a shell on a terminal that hangs up: SIGHUP goes on to the program, and the shell ends,
// for which the kernel sends the program's process group, in the foreground, a SIGHUP of its
// own.
void forward_hang_up(int) {
  ::kill(hang_up_target, SIGHUP);
  ::_exit(128 + SIGHUP);
}

// The session leader, as a job-control shell: takes the terminal as its controlling one,
// starts the program in a process group of its own in the foreground, reports the program's
// process id and waits for it to end.
[[noreturn]] void lead_session(const SessionStart& start) {
  // Only the test holds the master side: its close is a hang-up.
  ::close(start.master);
  ::setsid();
  ::ioctl(start.terminal, TIOCSCTTY, 0);
  ::dup2(start.terminal, STDIN_FILENO);
  ::dup2(start.terminal, STDOUT_FILENO);
  // A sanitizer report and the like go to a file, not the test's output.
  const int errors = ::open(start.errors_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (errors >= 0) ::dup2(errors, STDERR_FILENO);
  if (::chdir(start.folder) != 0) ::_exit(127);
  int go[2];
  if (::pipe(go) != 0) ::_exit(127);
  const pid_t program = ::fork();
  if (program < 0) ::_exit(127);
  if (program == 0) {
    ::close(go[1]);
    start_program(start, go[0]);
  }
  ::close(go[0]);
  hang_up_target = program;
  struct sigaction forward {};
  forward.sa_handler = forward_hang_up;
  ::sigaction(SIGHUP, &forward, nullptr);
  ::setpgid(program, program);
  ::tcsetpgrp(STDIN_FILENO, program);
  [[maybe_unused]] const auto went = ::write(go[1], "g", 1);
  ::close(go[1]);
  [[maybe_unused]] const auto told = ::write(start.report, &program, sizeof program);
  ::close(start.report);
  int status = 0;
  while (::waitpid(program, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(127);
  }
  end_like(status);
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& folder,
                       const std::vector<std::string>& environment, int rows)
    : errors_path_(folder + "/.stderr") {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  // Everything the children need is made before the fork; after it only async-signal-safe
  // calls.
  auto arguments = argv;
  auto variables = changed_environment(environment);
  const auto argument_pointers = pointers_to(arguments);
  const auto variable_pointers = pointers_to(variables);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = 80;
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    ::close(report[0]);
    lead_session({master_, slave_, errors_path_.c_str(), folder.c_str(), argument_pointers.data(),
                  variable_pointers.data(), report[1]});
  }
  ::close(report[1]);
  const bool reported = ::read(report[0], &program_, sizeof program_) == sizeof program_;
  ::close(report[0]);
  if (!reported) throw std::runtime_error("the program could not be started");
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (child_ > 0) {
    ::kill(program_, SIGKILL);
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (orphan_ > 0) {
    ::kill(orphan_, SIGKILL);
    ::waitpid(orphan_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

bool PtyProgram::read_some(std::chrono::milliseconds wait) {
  if (master_ < 0) {
    ::poll(nullptr, 0, static_cast<int>(wait.count()));
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  bool got = false;
  char buffer[8192];
  for (;;) {
    const auto n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return got;
    output_.append(buffer, static_cast<std::size_t>(n));
    got = true;
  }
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// limit, and the last output read is still considered.
bool PtyProgram::wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    read_some(poll_interval);
  }
  return true;
}

bool PtyProgram::wait_for_output(const std::string& part, std::size_t from,
                                 std::chrono::milliseconds limit) {
  // Each try searches again from `from`, so a part that arrives split over two reads is found.
  return wait_until(
      [&] { return output_.find(part, std::min(from, output_.size())) != std::string::npos; },
      limit);
}

// Makes a single write and gives false if the terminal took only some of the bytes; those it took
// stay typed.
bool PtyProgram::type(const std::string& bytes) {
  return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool PtyProgram::type_all(std::string_view bytes, std::chrono::milliseconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!bytes.empty()) {
    const auto n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    // The terminal's input is full: the program may be waiting for its output to be read.
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    ::poll(&fd, 1, static_cast<int>(poll_interval.count()));
    // A program blocked on writing its output can't read its input, so the output is drained here
    // to let both move on.
    if (fd.revents & POLLIN) read_some(0ms);
  }
  return true;
}

void PtyProgram::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// Reaches the program alone, not its whole process group, and does nothing once wait_for_exit has
// seen the end.
void PtyProgram::signal(int number) {
  if (child_ > 0) ::kill(program_, number);
}

void PtyProgram::hang_up(bool close_terminal) {
  if (child_ <= 0) return;
  // The program is about to lose its parent: it is this process's to wait for.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  if (close_terminal) {
    ::close(master_);
    master_ = -1;
  } else {
    ::kill(child_, SIGHUP);
  }
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  orphan_ = program_;
}

std::string PtyProgram::process_state() const {
  const auto folder = "/proc/" + std::to_string(program_);
  std::ifstream stat(folder + "/stat");
  std::ifstream wchan(folder + "/wchan");
  std::string line, waits_in;
  std::getline(stat, line);
  std::getline(wchan, waits_in);
  return "stat: " + line + "; waits in: " + waits_in;
}

bool PtyProgram::wait_until_stopped(std::chrono::milliseconds limit) {
  const auto stat_path = "/proc/" + std::to_string(program_) + "/stat";
  return wait_until(
      [&] {
        std::ifstream stat(stat_path);
        std::string line;
        std::getline(stat, line);
        // The state follows the command name, which is in parentheses.
        const auto name_end = line.rfind(')');
        return name_end != std::string::npos && name_end + 2 < line.size() &&
               line[name_end + 2] == 'T';
      },
      limit);
}

std::optional<int> PtyProgram::wait_for_exit(std::chrono::milliseconds limit) {
  if (exit_status_) return exit_status_;
  const pid_t waited = child_ > 0 ? child_ : orphan_;
  int status = 0;
  const bool ended =
      wait_until([&] { return ::waitpid(waited, &status, WNOHANG) == waited; }, limit);
  if (!ended) return std::nullopt;
  child_ = orphan_ = -1;
  exit_status_ = status;
  while (read_some(quiet_after_exit)) {
  }
  return exit_status_;
}

std::optional<termios> PtyProgram::terminal_settings() const {
  termios settings{};
  if (::tcgetattr(slave_, &settings) != 0) return std::nullopt;
  return settings;
}

bool PtyProgram::set_terminal_settings(const termios& settings) {
  return ::tcsetattr(slave_, TCSANOW, &settings) == 0;
}

}  // namespace testing_support
