#pragma once

#include "fuzz/fuzz_input.h"
#include "tests/support/scripted_keyboard.h"

namespace fuzzing {

// Scripts the next keystroke of a fuzzer's input, as a PC keyboard's BIOS stores it, or a
// pause. A byte chooses what: one of the keys the programs act on (editing, function, Ctrl and
// Alt keys), with the shift-state byte that follows; a typed character, the byte that follows;
// (254) a pause of the next byte times 5 ms, which tells one burst of keys from the next; or
// (255) any ASCII, scan and shift bytes, the three that follow.
void script_next_key(FuzzInput& input, testing_support::ScriptedKeyboard& keyboard);

// Scripts every key of the rest of the input.
void script_keys(FuzzInput& input, testing_support::ScriptedKeyboard& keyboard);

}  // namespace fuzzing
