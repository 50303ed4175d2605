#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F10: asks for a .SRC name, writes the buffer to it with its ENDMACROS terminator, and hands
// over to the compile: QUIL.BAT and the command that runs it typed ahead, then the program
// ends. A file that cannot be written is reported on row 24 and another name asked for; the
// old file, the buffer and the type-ahead stay as they were. Giving up, or declining to
// replace a file, ends through the common exit.
CommandEnd save(CommandContext& context);

}  // namespace editor::commands
