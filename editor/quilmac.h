#pragma once

#include <string_view>

#include "editor/outcome.h"
#include "language/emergency_copy.h"
#include "platform/machine.h"

namespace editor {

// Runs QUILMAC on the machine with the command tail (its arguments joined by blanks) until the
// program ends. Exceptions of the keyboard (platform::Interrupted) pass through; when SIGHUP or
// SIGTERM ends the program with unsaved changes, they are written to an emergency copy first
// and `note` hears where.
Outcome run_quilmac(platform::Machine& machine, std::string_view command_tail,
                    const language::EmergencyCopyNote& note = {});

}  // namespace editor
