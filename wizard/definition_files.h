#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// Load: asks for a name typed without extension and replaces the list with the lines of
// NAME.SRC, runs of blanks made one. The list stays as it was when the file cannot be read or
// holds more lines than the list.
void load_file(platform::Machine& m, WizardState& state);

// Save: asks for a name typed without extension, writes the list to NAME.SRC with the
// ENDMACROS line, runs BINDGEN on it for NAME.DEF and tells whether NAME.DEF is ready. The
// saved flag is set only when the file was written.
void save_file(platform::Machine& m, WizardState& state);

// A file name without its last four characters (its ".SRC").
std::string base_name(std::string_view file_name);

// "R ", the compiled file's name, a blank and a carriage return: the command that loads the
// compiled definitions into the keyboard.
std::string loader_command(std::string_view current_file_name);

}  // namespace wizard
