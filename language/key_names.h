#pragma once

#include <string_view>

#include "platform/pc_keyboard.h"

namespace language {

// The key-name table of the PC keyboard, by scan code 1 to 83: the word a keystroke's key
// is written as in a macro (capital letters, digits, punctuation) and the name shown for
// the other keys. Scan code 0, the keys without an entry and codes from 84 up give an
// empty name.
inline constexpr int key_name_count = platform::key_name_count;
std::string_view key_name_for_scan(int scan_code);

// True for the scan code of a key that types an ordinary character (a letter, a digit or a
// punctuation mark): its key-name table entry is its macro word.
bool is_character_key(int scan_code);

// The word for the key that carries a typed character on that keyboard: a letter of either
// case gives its capital, a shifted symbol gives its key ("!" gives "1", "?" gives "/"), the
// blank gives "space". Empty for a character no printable key carries.
std::string_view key_word_for_character(char character);

}  // namespace language
