#pragma once

#include "platform/machine.h"

namespace editor {

// How QUILMAC ended: the user left it (quit), or Save left the command that runs QUIL.BAT
// typed ahead for the command interpreter (hand_off).
using Outcome = platform::ProgramEnd;

}  // namespace editor
