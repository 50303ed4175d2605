#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace platform {

// An outside program of the DOS world that the suite brings its own program for: the name a
// command line gives it, the name the suite installs it under (none that a common command
// has), and the variable that names another program to run instead.
struct SuiteProgram {
  std::string_view command;
  std::string_view installed_name;
  const char* variable;
};

// BINDGEN, the compiler of definition files, and R, the loader of compiled ones.
inline constexpr SuiteProgram suite_compiler{"BINDGEN", "keysuite-bindgen", "KEYSUITE_BINDGEN"};
inline constexpr SuiteProgram suite_loader{"R", "keysuite-load", "KEYSUITE_R"};

// The suite program a command name stands for, letters in either case.
std::optional<SuiteProgram> suite_program_for(std::string_view command);

// The folder of this process's executable, where the suite's own programs of the same build
// lie; nothing when the system does not tell.
std::optional<std::string> own_program_folder();

// The host program that runs for a suite program: the one its variable names when it is set
// and not empty (a path, or a name looked up on PATH), else the suite's own beside the running
// program, else the suite's own on PATH. Never a program of the DOS name on PATH (an unrelated
// `bindgen` is a common tool). Nothing when none is there.
std::optional<std::string> suite_program_path(const SuiteProgram& program,
                                              const EnvironmentLookup& environment,
                                              const std::optional<std::string>& own_folder);

}  // namespace platform
