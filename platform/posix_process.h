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

}  // namespace platform
