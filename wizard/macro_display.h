#pragma once

#include <string_view>

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// The shade character that marks where the next word goes.
inline constexpr char shade_character = '\xB1';

// Writes a shade character at (row, column) and puts the cursor at the start of the next row.
void write_shade(platform::Machine& m, int row, int column, const Attributes& attributes);

// Shows the macro text on rows 6 to 14, followed by the shade character. A text too long for
// those 720 cells leaves out whole rows of its start, so that its end and the shade stay on
// them; the list keeps the whole text.
void show_macro_text(platform::Machine& m, std::string_view macro_text,
                     const Attributes& attributes);

}  // namespace wizard
