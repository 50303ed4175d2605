#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F3: asks first; a Y empties the buffer, puts the cursor and the view back on line 1,
// column 1 and forgets the file name. Ends through the common exit whatever the answer.
CommandEnd clear(CommandContext& context);

}  // namespace editor::commands
