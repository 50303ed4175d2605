#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F6: asks first; a Y clears the whole screen and ends the program, nothing saved. Any other
// answer goes back through the common exit.
CommandEnd quit(CommandContext& context);

}  // namespace editor::commands
