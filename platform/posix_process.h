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

// File actions for posix_spawn, destroyed with the object.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Starts the program at `path` with this argument vector, without a shell; the child gets
// an empty signal mask and the usual signals at their defaults. `actions` may set up its
// file descriptors. Nothing when it could not be started.
std::optional<pid_t> start_program(const std::string& path, const std::vector<std::string>& argv,
                                   const posix_spawn_file_actions_t* actions = nullptr);

// Waits for a started program, through interrupting signals: how it ended.
RunResult wait_for_program(pid_t child);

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

  // Nothing started when the program cannot be started.
  RunResult run(const std::string& path, const std::vector<std::string>& argv,
                posix_spawn_file_actions_t* actions = nullptr);

 private:
  RunResult wait(pid_t child);
  bool has_foreground(pid_t group) const;
  void give_foreground(pid_t group) const;
  void stop_with(pid_t child);
  void continue_child(pid_t child);

  SignalPipe& signals_;
  int terminal_;
};

}  // namespace platform
