/*
 * Words how a run ended: signal 0 means it exited, and a signal strsignal cannot describe gets a
 * fixed phrase.
 */
#include "platform/command_interpreter.h"

#include <cstring>

namespace platform {

std::string how_it_ended(const RunResult& run) {
  if (run.signal == 0) return "ended with exit status " + std::to_string(run.exit_status);
  const char* description = strsignal(run.signal);
  return "was ended by signal " + std::to_string(run.signal) + " (" +
         (description != nullptr ? description : "unknown signal") + ")";
}

}  // namespace platform
