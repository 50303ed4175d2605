#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F4: asks for the left margin, the top margin and the page length, prints the text with
// them and keeps them as the new defaults in the settings file. Wrapping is off afterwards.
CommandEnd print(CommandContext& context);

}  // namespace editor::commands
