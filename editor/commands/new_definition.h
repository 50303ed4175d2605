#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F8: the definition template on the five lines after the text, the cursor and the top of the
// window on its first line. Straight back to editing; the lower panel is left alone. When the
// buffer has fewer than five lines left after the text, nothing is added and row 24 says why.
CommandEnd new_definition(CommandContext& context);

}  // namespace editor::commands
