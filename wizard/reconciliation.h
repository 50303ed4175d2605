#pragma once

#include <string>
#include <string_view>

namespace wizard {

// The force codes that bring the macro from its modifier state to the shift flags of the next
// keystroke, each after a blank, in the order Shift, Ctrl, Alt, Num Lock, Caps Lock: a
// force-down code for a modifier held (or a lock on) that the state does not hold, a force-up
// code for one the state holds that is no longer held (or on). The state takes them in: a
// released modifier's force-down code leaves it, the new codes are appended. Only the left
// Shift counts; the right Shift, Scroll Lock and Insert add nothing.
std::string reconcile_modifiers(int shift_flags, std::string& modifier_state);

// The modifier state at the end of an old macro: every force-down code that no matching
// force-up code follows, each after a blank. A lock's code is its two words, the arrows and the
// name.
std::string modifier_state_of(std::string_view macro_text);

}  // namespace wizard
