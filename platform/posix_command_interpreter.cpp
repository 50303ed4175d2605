#include "platform/posix_command_interpreter.h"

#include <unistd.h>

#include <utility>

#include "platform/posix_process.h"

namespace platform {

PosixCommandInterpreter::PosixCommandInterpreter(Hook before_run, Hook after_run,
                                                 EnvironmentLookup environment, SignalPipe* signals)
    : before_run_(std::move(before_run)),
      after_run_(std::move(after_run)),
      environment_(std::move(environment)),
      signals_(signals) {}

RunResult PosixCommandInterpreter::run(const std::vector<std::string>& argv) {
  if (before_run_) before_run_();
  RunResult result;
  try {
    result = start_and_wait(argv);
  } catch (...) {
    if (after_run_) after_run_();
    throw;
  }
  if (after_run_) after_run_();
  return result;
}

RunResult PosixCommandInterpreter::start_and_wait(const std::vector<std::string>& argv) {
  if (argv.empty()) return {};
  const auto path = find_program(argv.front(), program_search_path(environment_));
  if (!path) return {};
  if (signals_) {
    const int terminal = ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    return ChildProgram(*signals_, terminal).run(*path, argv);
  }
  const auto child = start_program(*path, argv);
  if (!child) return {};
  return wait_for_program(*child);
}

void PosixCommandInterpreter::receive_type_ahead(std::vector<Keystroke> keys) {
  type_ahead_ = std::move(keys);
}

}  // namespace platform
