#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

extern char** environ;

namespace testing_support {

namespace {

using namespace std::chrono_literals;

// How long the output must stay quiet, after the program has ended, to count as all read:
// the kernel hands written bytes to the master side a little later.
constexpr auto quiet_after_exit = 100ms;
constexpr auto poll_interval = 20ms;

std::string_view name_of(std::string_view assignment) {
  return assignment.substr(0, assignment.find('='));
}

std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> variables;
  for (char** v = environ; *v; ++v) variables.emplace_back(*v);
  for (const auto& change : changes) {
    std::erase_if(variables, [&](const std::string& v) { return name_of(v) == name_of(change); });
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  return variables;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& folder,
                       const std::vector<std::string>& environment)
    : errors_path_(folder + "/.stderr") {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  // Everything the child needs is made before the fork; after it only exec's preparations.
  auto arguments = argv;
  auto variables = changed_environment(environment);
  const auto argument_pointers = pointers_to(arguments);
  const auto variable_pointers = pointers_to(variables);

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    // A sanitizer report and the like go to a file, not the test's output.
    const int errors = ::open(errors_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errors >= 0) ::dup2(errors, STDERR_FILENO);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execve(argument_pointers[0], argument_pointers.data(), variable_pointers.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

bool PtyProgram::read_some(std::chrono::milliseconds wait) {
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
  return wait_until(
      [&] { return output_.find(part, std::min(from, output_.size())) != std::string::npos; },
      limit);
}

bool PtyProgram::type(const std::string& bytes) {
  return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PtyProgram::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProgram::signal(int number) {
  if (child_ > 0) ::kill(child_, number);
}

std::optional<int> PtyProgram::wait_for_exit(std::chrono::milliseconds limit) {
  if (exit_status_) return exit_status_;
  int status = 0;
  const bool ended =
      wait_until([&] { return ::waitpid(child_, &status, WNOHANG) == child_; }, limit);
  if (!ended) return std::nullopt;
  child_ = -1;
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
