#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/environment.h"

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

}  // namespace platform
