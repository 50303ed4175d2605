#pragma once

#include <string>

#include "wizard/wizard_state.h"

namespace wizard {

// What a keystroke of the macro capture does besides adding its words.
enum class KeyAction {
  add_words,        // nothing more
  accept,           // Enter: the definition is written into the list
  erase_last_word,  // Backspace
  special_keys,     // Esc: the special keys menu
};

struct Translation {
  std::string words;  // each word after a blank
  KeyAction action = KeyAction::add_words;
};

// The words of one keystroke, its force codes apart, as an enhanced keyboard stores it: ASCII 0
// for an extended key, ASCII E0h for a key of the separate cursor block, scan code E0h for
// keypad Enter and keypad slash. A key that types a character is written as its key's name,
// a capital letter whatever the Shift state; function, cursor, keypad and other named keys by
// their words; Space as "space". Enter, Backspace and Esc act instead. An extended key that
// no table names and that types no character adds nothing.
Translation translate_keystroke(const SampledKeystroke& key);

}  // namespace wizard
