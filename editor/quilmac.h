#pragma once

#include <string_view>

#include "platform/machine.h"

namespace editor {

// How QUILMAC ended.
enum class Outcome {
  quit,      // the user left the editor
  hand_off,  // Save left the command that compiles the file typed ahead for the interpreter
};

// Runs QUILMAC on the machine with the command tail (its arguments joined by blanks) until the
// program ends. Exceptions of the keyboard (platform::Interrupted) pass through.
Outcome run_quilmac(platform::Machine& machine, std::string_view command_tail);

}  // namespace editor
