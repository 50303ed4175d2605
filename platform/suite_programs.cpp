#include "platform/suite_programs.h"

#include <limits.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/posix_process.h"

namespace platform {

std::optional<SuiteProgram> suite_program_for(std::string_view command) {
  for (const auto& program : {suite_compiler, suite_loader})
    if (equal_ignoring_case(command, program.command)) return program;
  return std::nullopt;
}

std::optional<std::string> own_program_folder() {
  char path[PATH_MAX];
  const auto length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::nullopt;
  const std::string executable(path, static_cast<std::size_t>(length));
  const auto slash = executable.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return slash == 0 ? "/" : executable.substr(0, slash);
}

std::optional<std::string> suite_program_path(const SuiteProgram& program,
                                              const EnvironmentLookup& environment,
                                              const std::optional<std::string>& own_folder) {
  const auto search_path = program_search_path(environment);
  if (const char* named = environment(program.variable); named != nullptr && *named != '\0')
    return find_program(named, search_path);
  if (own_folder) {
    const auto beside = *own_folder + "/" + std::string(program.installed_name);
    if (::access(beside.c_str(), X_OK) == 0) return beside;
  }
  return find_program(program.installed_name, search_path);
}

}  // namespace platform
