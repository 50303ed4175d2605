#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F1: the help topic list, and the page of the chosen topic. The last two topics bring the
// header text back, with the frame and the text window drawn again. Always straight back to
// editing.
CommandEnd help(CommandContext& context);

}  // namespace editor::commands
