#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// The keystrokes a programmable key sends arrive in one burst; the burst, and with it the key
// name, ends when no further character has come for this long. A tenth of a second is far
// longer than a terminal or a keyboard takes between the characters of one key, and far shorter
// than a person takes to press the next key.
inline constexpr std::chrono::milliseconds quiet_wait{100};

// Asks for the key to program on row 3 and reads one burst as its key name (see
// language::key_name_of_burst). A burst that names no key is refused on row 24 and the key
// asked for again. Nothing when Esc comes, alone or as any keystroke of the burst.
std::optional<std::string> read_key_to_program(platform::Machine& m, const Attributes& attributes);

// Shows the modifier selection until a number from 1 to 16 is entered, and returns its
// modifier text; nothing when the field is left other than with Enter.
std::optional<std::string_view> choose_modifier_condition(platform::Machine& m,
                                                          const Attributes& attributes);

// Opens the definition of the key and condition chosen: the existing one, its macro taken up
// again, or four lines reserved at the end of the list. False, after a message on row 24, when
// the existing definition is not in four lines or a new one finds no four free lines; the list
// is then unchanged.
bool open_definition(platform::Machine& m, WizardState& state);

// The steps of Program Key before the macro: the key, the condition, the definition opened.
// False when the user gave up or the definition could not be opened.
bool select_key_and_condition(platform::Machine& m, WizardState& state);

}  // namespace wizard
