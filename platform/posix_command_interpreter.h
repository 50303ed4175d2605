#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/keyboard.h"

namespace platform {

// The folders programs are looked up in: PATH, or the system's default when it is unset.
std::string program_search_path();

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

// Runs programs found on PATH with an argument vector and waits for them. The hooks run
// around every run: `before_run` before the program starts (a terminal suspends itself),
// `after_run` after it ends or fails to start (the terminal resumes).
class PosixCommandInterpreter : public CommandInterpreter {
 public:
  using Hook = std::function<void()>;

  explicit PosixCommandInterpreter(Hook before_run = {}, Hook after_run = {});

  RunResult run(const std::vector<std::string>& argv) override;
  void receive_type_ahead(std::vector<Keystroke> keys) override;

  // The keystrokes received at the end of the program, as they came.
  const std::vector<Keystroke>& type_ahead() const { return type_ahead_; }

 private:
  RunResult start_and_wait(const std::vector<std::string>& argv);

  Hook before_run_;
  Hook after_run_;
  std::vector<Keystroke> type_ahead_;
};

}  // namespace platform
