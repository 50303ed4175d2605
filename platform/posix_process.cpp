#include "platform/posix_process.h"

#include <fcntl.h>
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
  std::sort(others.begin(), others.end());
  // A folder that cannot be listed may still hold the exact name.
  if (exact || !listed) others.insert(others.begin(), std::string(name));
  return others;
}

std::vector<std::string> search_folders(std::string_view search_path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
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

class SpawnAttributes {
 public:
  SpawnAttributes() {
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
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

RunResult result_of(int status) {
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
  if (WIFSIGNALED(status)) return {true, 128 + WTERMSIG(status), WTERMSIG(status)};
  return {true, -1, 0};
}

}  // namespace

std::string program_search_path(const EnvironmentLookup& environment) {
  if (const char* path = environment("PATH")) return path;
  const auto size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string path(size, '\0');
  confstr(_CS_PATH, path.data(), size);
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
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  // posix_spawn takes char* for C's sake and writes through none of them.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast)
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  // NOLINTEND(cppcoreguidelines-pro-type-const-cast)
  arguments.push_back(nullptr);
  const SpawnAttributes attributes;
  pid_t child = 0;
  if (posix_spawn(&child, path.c_str(), actions, attributes.get(), arguments.data(), environ) != 0)
    return std::nullopt;
  return child;
}

RunResult wait_for_program(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {true, -1, 0};
  }
  return result_of(status);
}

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
  if (!ok_ || ends_[which] < 0) return true;
  const bool closed = ::close(ends_[which]) == 0;
  ends_[which] = -1;
  return closed;
}

}  // namespace platform
