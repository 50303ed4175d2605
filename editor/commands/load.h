#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F9: asks for a file name and replaces the buffer with that file, its ENDMACROS terminator
// left out; the cursor and the view stay where they were. A file over the buffer's size
// loads its first 2000 lines, is remembered as cut, and the next pass says so on row 24.
// Ends through the common exit, also when the user gives up.
CommandEnd load(CommandContext& context);

}  // namespace editor::commands
