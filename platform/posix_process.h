#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/environment.h"
#include "platform/signal_pipe.h"

namespace platform {

// The folders programs are looked up in: PATH, or the system's default when it is unset.
std::string program_search_path(const EnvironmentLookup& environment = process_environment);

// The host path of the executable program `name`, looked up in the folders of
// `search_path` (PATH syntax; an empty entry is the working directory). Within each folder
// the name is matched case-insensitively, its exact spelling first. A name holding '/' is
// taken as a path as it is. Nothing when no executable file answers to the name.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path);

// Starts the program at `path` with this argument vector, without a shell; the child gets
// an empty signal mask and the usual signals at their defaults. `actions` may set up its
// file descriptors. Nothing when it could not be started.
std::optional<pid_t> start_program(const std::string& path, const std::vector<std::string>& argv,
                                   const posix_spawn_file_actions_t* actions = nullptr);

// Waits for a started program, through interrupting signals: how it ended.
RunResult wait_for_program(pid_t child);
// How a started program ended, or nothing while it runs.
std::optional<RunResult> program_result_if_ended(pid_t child);

// File actions for start_program, for the life of the object.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// A pipe whose ends are closed on exec (a child gets one only through its file actions) and
// when the object goes.
class Pipe {
 public:
  Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe();
  bool ok() const { return ok_; }
  int read_end() const { return ends_[0]; }
  int write_end() const { return ends_[1]; }
  void close_read_end() { close_end(0); }
  // False when closing reported an error.
  bool close_write_end() { return close_end(1); }

 private:
  bool close_end(int which);
  int ends_[2] = {-1, -1};
  bool ok_ = false;
};

// How long a child has to end after an ending signal was passed on to it before it is killed.
inline constexpr std::chrono::milliseconds child_grace_time{2000};

// A program run as a job-control shell runs one, so that it can be stopped, continued and
// ended as a whole, and none of it outlives this process: in a process group of its own, in
// the foreground of `terminal` (a descriptor of this process's controlling terminal, or -1)
// while this process has that foreground.
//
// The wait watches the signal pipe. An ending signal (SIGTERM, SIGHUP) is passed on to the
// child's process group, which has child_grace_time to end before it is killed; the signal is
// then put back for the program to end on. A child that stops (Ctrl-Z) stops this process too,
// and both go on when it is continued. Other signals are put back as they came.
class ChildProgram {
 public:
  ChildProgram(SignalPipe& signals, int terminal) : signals_(signals), terminal_(terminal) {}

  // Starts the program and waits for it. Nothing started when it cannot be started.
  RunResult run(const std::string& path, const std::vector<std::string>& argv,
                posix_spawn_file_actions_t* actions = nullptr);

  // For a wait of the caller's own (one that reads the child's output): start() the child; poll
  // signal_fd() beside what else it waits for, at most poll_timeout_ms(), and after each poll
  // call take_signals(); once the child has ended, finish().
  std::optional<pid_t> start(const std::string& path, const std::vector<std::string>& argv,
                             posix_spawn_file_actions_t* actions = nullptr);
  int signal_fd() const { return signals_.read_fd(); }
  int poll_timeout_ms(int longest) const;
  void take_signals(pid_t child);
  void finish(pid_t child);
  // Waits for a child start() started, as run() does, and finishes.
  RunResult wait(pid_t child);

 private:
  bool has_foreground(pid_t group) const;
  void give_foreground(pid_t group) const;
  void stop_with(pid_t child);
  void continue_child(pid_t child);

  SignalPipe& signals_;
  int terminal_;
  std::vector<int> not_ours_;
  std::optional<int> ending_;
  std::optional<std::chrono::steady_clock::time_point> kill_at_;
};

}  // namespace platform
