#pragma once

#include "editor/commands/command.h"

namespace editor::commands {

// F2: asks for the colour or the monochrome set of attributes and stores the choice with the
// other settings; the next pass shows it.
CommandEnd configuration(CommandContext& context);

// Writes the colour choice, the margins and the wrap column to colrstat.mnu. While the current
// drive is not ready it says so and asks the colour question again: a C or M answer stores,
// any other gives up. A file that cannot be written is reported; the old one stays.
void store_settings(CommandContext& context);

}  // namespace editor::commands
