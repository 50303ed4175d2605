#pragma once

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// How the special keys menu ends.
enum class SpecialKeysEnd {
  back_to_macro,  // an entry was added, or nothing (Esc)
  aborted,        // the definition was abandoned
};

// The menu of the keys that cannot be typed into a macro, at the right edge of the screen:
// the chosen entry's word is added to the macro text; the high-ASCII entry shows its help box;
// the last entry abandons the definition, giving back the four lines a new one reserved.
SpecialKeysEnd special_keys_menu(platform::Machine& m, WizardState& state);

}  // namespace wizard
