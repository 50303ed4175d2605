#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F6: ends the program.
CommandEnd quit(CommandContext& context);

}  // namespace editor::commands
