#pragma once

#include <string_view>

#include "platform/machine.h"

namespace editor {

// How QUILMAC ended: the user left it (quit), or Save left the command that runs QUIL.BAT
// typed ahead for the command interpreter (hand_off).
using Outcome = platform::ProgramEnd;

// Runs QUILMAC on the machine with the command tail (its arguments joined by blanks) until the
// program ends. Exceptions of the keyboard (platform::Interrupted) pass through.
Outcome run_quilmac(platform::Machine& machine, std::string_view command_tail);

}  // namespace editor
