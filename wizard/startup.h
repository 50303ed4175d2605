#pragma once

#include <chrono>

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// How long the start screen stays up before the main menu.
inline constexpr std::chrono::seconds start_screen_time{1};

// Monochrome adapters (codes 1, 2, 3, 4, 6) get 7, 70h and 70h; colour EGA and VGA (5, 7)
// white on blue, bright white on blue and bright white on red.
Attributes attributes_for_adapter(int adapter_code);

// The start screen: the program's name, the maker's notice and the version.
void show_start_screen(platform::Machine& m, const Attributes& attributes);

// Blanks the whole screen in the attribute and puts the cursor at the top left.
void clear_screen(platform::Machine& m, int attribute);

// Start-up from the display detection on: the attributes, the start screen for a moment, an
// empty definition list and no definition open. Clear runs it again.
void start_up(platform::Machine& m, WizardState& state);

}  // namespace wizard
