#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// The question Clear and Quit share: the lower panel blanked and "OKAY TO CLEAR (Y/N)" on row
// 24, answered N unless the user says otherwise. True only for Y.
bool okay_to_clear(CommandContext& context);

}  // namespace editor::commands
