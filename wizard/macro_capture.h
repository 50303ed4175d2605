#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// Waits for a keystroke and takes it: the shift flags that came with it, its codes as stored,
// and its key name text (the key-name table entry for a scan code below 84, otherwise the
// keystroke as received). Any keystroke ends the wait, one with scan code 0 and no shift flag
// (a character typed with Alt and the keypad digits) too.
SampledKeystroke sample_keystroke(platform::Machine& m);

// "Key Codes    -    Shift: ..." for the keystroke, each number after a blank.
std::string key_codes_line(const SampledKeystroke& key);

// The macro text without its last word (everything from its last blank on).
std::string without_last_word(std::string_view macro_text);

// Writes the open definition into the list: the ON line collapsed (and emptied to "[ ]" after
// a lock or modifier key), then the PRESS, RELEASE and DONE lines after it. The current line
// ends on the DONE line.
void accept_definition(WizardState& state);

// Takes keystrokes into the open definition's macro until Enter accepts it or the special
// keys menu abandons it. A keystroke or special key that would make the PRESS line longer than
// an editor's line is left out, with a message on row 24; Enter then accepts the macro as it
// stood.
void capture_macro(platform::Machine& m, WizardState& state);

}  // namespace wizard
