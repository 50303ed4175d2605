#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F7: asks for the text of a definition's first line, "ON" and a key name, and brings the
// first line holding it to the top of the window with the line above it, which by custom holds
// the definition's remark. A miss is reported and ends through the common exit.
CommandEnd search(CommandContext& context);

}  // namespace editor::commands
