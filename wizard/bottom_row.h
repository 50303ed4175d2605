#pragma once

#include <string_view>

#include "console/exit_code.h"
#include "platform/machine.h"
#include "wizard/wizard_state.h"

// Row 24, where the wizard's messages stand, each held until the user presses a key.
namespace wizard {

inline constexpr int bottom_row = 24;

// Blanks row 24 in the normal attribute.
void clear_bottom_row(platform::Machine& m, const Attributes& attributes);

// A "press Enter" pause: a one-character field holding a blank at (row 24, column), edited in
// `edit_attribute` (0 hides the waiting cell). How it was left.
console::ExitCode pause_at(platform::Machine& m, int column, int edit_attribute,
                           const Attributes& attributes);

// A message at (row 24, column) in the alert attribute, and the pause at `pause_column`.
console::ExitCode tell(platform::Machine& m, std::string_view message, int column, int pause_column,
                       int pause_attribute, const Attributes& attributes);

// A message of the wizard's own on a clear row 24, centred, in the alert attribute, with the
// pause right after it; row 24 is blank again afterwards.
void tell_centred(platform::Machine& m, std::string_view message, const Attributes& attributes);

}  // namespace wizard
