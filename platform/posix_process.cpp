/*
 * Finds executables on a search path, spawns them without a shell, and turns their wait status
 * into a RunResult. The plain route is find_program, start_program and then one of the two waiting
 * functions, with the child left in this process's group. ChildProgram instead gives the child its
 * own process group and loops over waitpid, a poll of the signal pipe and take_signals, until
 * finish takes the terminal back and returns the held signals to the pipe. Its ending signal and
 * kill deadline last for one child, from start to finish.
 */
#include "platform/posix_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ascii.h"
#include "platform/dos_names.h"

extern char** environ;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): POSIX's own

namespace platform {

namespace {

// Folders usually pass the X_OK test too, so the regular-file check keeps them out. stat follows
// symbolic links, so a link to a program counts.
bool is_executable_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Entries of the folder that answer to `name` ignoring case: the exact spelling first, then
// the others in byte order.
std::vector<std::string> spellings_in_folder(const std::string& folder, std::string_view name) {
  std::vector<std::string> others;
  bool exact = false;
  const bool listed = for_each_entry(folder, [&](std::string_view entry) {
    if (entry == name)
      exact = true;
    else if (equal_ignoring_case(entry, name))
      others.emplace_back(entry);
  });
  // Folder listings come in no fixed order; sorting makes the choice between, say, "LP" and "Lp"
  // repeatable.
  std::sort(others.begin(), others.end());
  // A folder that cannot be listed may still hold the exact name.
  if (exact || !listed) others.insert(others.begin(), std::string(name));
  return others;
}

std::vector<std::string> search_folders(std::string_view search_path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // "/bin::/usr" gives "/bin", "." and "/usr"; an empty path gives just ".".
  while (true) {
    const auto end = search_path.find(':', start);
    const auto folder =
        search_path.substr(start, end == std::string_view::npos ? end : end - start);
    folders.emplace_back(folder.empty() ? "." : folder);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return folders;
}

// The signal mask and ignored signals survive an exec. Without these resets a child would inherit,
// for example, the SIGPIPE that SignalPipe sets to be ignored.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(bool own_process_group = false) {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal_number :
         {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH})
      sigaddset(&defaults, signal_number);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (own_process_group) {
      // Group 0 means a new group whose id is the child's own pid, which is why ChildProgram can
      // signal -child and compare the terminal's group with child.
      posix_spawnattr_setpgroup(&attributes_, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes_, flags);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

std::optional<pid_t> spawn(const std::string& path, const std::vector<std::string>& argv,
                           const posix_spawn_file_actions_t* actions,
                           const SpawnAttributes& attributes) {
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  // posix_spawn takes char* for C's sake and writes through none of them.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast)
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  // NOLINTEND(cppcoreguidelines-pro-type-const-cast)
  arguments.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, path.c_str(), actions, attributes.get(), arguments.data(), environ) != 0)
    return std::nullopt;
  return child;
}

// An exit with 3 gives status 3 and signal 0; death by SIGTERM (15) gives status 143 and signal
// 15, as shells report it.
RunResult result_of(int status) {
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
  if (WIFSIGNALED(status)) return {true, 128 + WTERMSIG(status), WTERMSIG(status)};
  return {true, -1, 0};
}

// Rounded up, so that a poll does not wake just before the deadline and spin: 0.4 ms left gives 1,
// a time already past gives 0.
int milliseconds_until(std::chrono::steady_clock::time_point when) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

std::string program_search_path(const EnvironmentLookup& environment) {
  if (const char* path = environment("PATH")) return path;
  const auto size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string path(size, '\0');
  confstr(_CS_PATH, path.data(), size);
  // confstr counts the closing null in its size; it must not stay in the string.
  path.resize(size - 1);
  return path;
}

std::optional<std::string> find_program(std::string_view name, std::string_view search_path) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    if (is_executable_file(path)) return path;
    return std::nullopt;
  }
  for (const auto& folder : search_folders(search_path)) {
    for (const auto& spelling : spellings_in_folder(folder, name)) {
      auto path = join_host_path(folder, spelling);
      if (is_executable_file(path)) return path;
    }
  }
  return std::nullopt;
}

std::optional<pid_t> start_program(const std::string& path, const std::vector<std::string>& argv,
                                   const posix_spawn_file_actions_t* actions) {
  return spawn(path, argv, actions, SpawnAttributes());
}

RunResult wait_for_program(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {true, -1, 0};
  }
  return result_of(status);
}

// A result also reaps the child, so ask no more after one: a further waitpid fails and gives
// status -1.
std::optional<RunResult> program_result_if_ended(pid_t child) {
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) < 0) {
    if (errno != EINTR) return RunResult{true, -1, 0};
  }
  if (ended == 0) return std::nullopt;
  return result_of(status);
}

Pipe::Pipe() : ok_(pipe2(ends_, O_CLOEXEC) == 0) {}

Pipe::~Pipe() {
  close_read_end();
  close_write_end();
}

bool Pipe::close_end(int which) {
  // An end already closed counts as success. The descriptor is forgotten even when close fails, so
  // a later call cannot close an unrelated file that has taken its number.
  if (!ok_ || ends_[which] < 0) return true;
  const bool closed = ::close(ends_[which]) == 0;
  ends_[which] = -1;
  return closed;
}

RunResult ChildProgram::run(const std::string& path, const std::vector<std::string>& argv,
                            posix_spawn_file_actions_t* actions) {
  const auto child = start(path, argv, actions);
  if (!child) return {};
  return wait(*child);
}

// The terminal step is appended to the caller's own actions, after those already there, so use a
// fresh set for each start.
std::optional<pid_t> ChildProgram::start(const std::string& path,
                                         const std::vector<std::string>& argv,
                                         posix_spawn_file_actions_t* actions) {
  FileActions own_actions;
  if (actions == nullptr) actions = own_actions.get();
  // The child takes the terminal before it runs, so that it never meets it in the background.
  if (has_foreground(::getpgrp())) posix_spawn_file_actions_addtcsetpgrp_np(actions, terminal_);
  return spawn(path, argv, actions, SpawnAttributes(true));
}

RunResult ChildProgram::wait(pid_t child) {
  RunResult result{true, -1, 0};
  for (;;) {
    int status = 0;
    // WUNTRACED reports stops as well as ends. A child that changes state between this check and
    // the poll is not missed: SIGCHLD leaves a byte in the pipe, which wakes the poll.
    const pid_t changed = ::waitpid(child, &status, WNOHANG | WUNTRACED);
    if (changed == child && WIFSTOPPED(status)) {
      stop_with(child);
      continue;
    }
    if (changed == child) {
      result = result_of(status);
      break;
    }
    if (changed < 0 && errno != EINTR) break;
    pollfd fd{signal_fd(), POLLIN, 0};
    ::poll(&fd, 1, poll_timeout_ms(-1));
    take_signals(child);
  }
  finish(child);
  return result;
}

// A negative `longest` means no limit. With 1800 ms until the kill, -1 gives 1800 and 500 stays
// 500.
int ChildProgram::poll_timeout_ms(int longest) const {
  if (!kill_at_) return longest;
  const int until_kill = milliseconds_until(*kill_at_);
  return longest < 0 ? until_kill : std::min(longest, until_kill);
}

void ChildProgram::take_signals(pid_t child) {
  for (const int s : signals_.take()) {
    // Only the first ending signal is passed on and starts the grace time; later ones are dropped.
    if (SignalPipe::ends_program(s) && !ending_) {
      ending_ = s;
      ::kill(-child, s);
      ::kill(-child, SIGCONT);  // a stopped child must be able to act on it
      kill_at_ = std::chrono::steady_clock::now() + child_grace_time;
    } else if (s == SIGCONT) {
      // The child is in another group, so a SIGCONT sent to this process's group does not reach
      // it.
      continue_child(child);
      // Held until finish: put back now, it would wake the next poll at once and be taken again,
      // without end.
      not_ours_.push_back(s);
    } else if (!SignalPipe::ends_program(s)) {
      not_ours_.push_back(s);
    }
  }
  // Checked on every call, since a poll that timed out brings no signal.
  if (kill_at_ && std::chrono::steady_clock::now() >= *kill_at_) {
    ::kill(-child, SIGKILL);
    kill_at_.reset();
  }
}

void ChildProgram::finish(pid_t child) {
  // Nothing of a child told to end stays behind.
  if (ending_) ::kill(-child, SIGKILL);
  // Taken back only from the child's group, so a foreground that has passed to some other group is
  // left alone.
  if (has_foreground(child)) give_foreground(::getpgrp());
  if (ending_) not_ours_.push_back(*ending_);
  signals_.put_back(not_ours_);
  not_ours_.clear();
  ending_.reset();
  kill_at_.reset();
}

bool ChildProgram::has_foreground(pid_t group) const {
  return terminal_ >= 0 && ::tcgetpgrp(terminal_) == group;
}

void ChildProgram::give_foreground(pid_t group) const {
  // From the background, tcsetpgrp raises SIGTTOU unless it is blocked.
  sigset_t ttou, before;
  // While the child has the foreground this process is in the background, where SIGTTOU would stop
  // it by default.
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
  ::tcsetpgrp(terminal_, group);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// A child stopped (Ctrl-Z, or reading a terminal it does not have): without a terminal to give
// back, it is only continued; else this process stops with it, as a shell's job does, and they
// go on together.
void ChildProgram::stop_with(pid_t child) {
  if (terminal_ >= 0) {
    // Taken back before the stop; stop_process returns once this process is continued.
    if (has_foreground(child)) give_foreground(::getpgrp());
    signals_.stop_process();
  }
  continue_child(child);
}

void ChildProgram::continue_child(pid_t child) {
  // The foreground goes first, so that the child does not wake in the background and stop again on
  // its first read. If this process was continued in the background, the child stays there too.
  if (has_foreground(::getpgrp())) give_foreground(child);
  ::kill(-child, SIGCONT);
}

}  // namespace platform
