#pragma once

#include <optional>
#include <string_view>

#include "language/compiled_definitions.h"

namespace language {

// The key a word names, after ON or as a macro word, letters in either case: a single
// printable character the key that carries it on a US keyboard ("h" and "H" the H key, "@"
// the 2 key), a named key its key ("esc", "F1", "7k", "-d" for the keypad minus). `shift`,
// `ctrl` and `alt` name the left key. Key::none for any other word.
Key key_named_by(std::string_view word);

// True for the names of the PC keyboard's key-name table that the language's own words spell
// otherwise: "-d" and "+d", the keypad minus and plus as a macro may hold them.
bool is_key_table_alias(std::string_view word);

// True for a single character that needs Shift to be typed: a capital letter or a shifted
// symbol such as "@".
bool is_shifted_character(std::string_view word);

// The name a dump shows for a key: the language's word for it in lower case ("a", "1", ";",
// "space", "f1", "7k", "enterk"), and "rshift", "rctrl", "ralt" for the right-hand keys.
std::string_view key_word_of(Key key);

// The modifier a condition or force-code name stands for, letters in either case, "Control"
// as Ctrl.
std::optional<Modifier> modifier_from_name(std::string_view name);

// The name of a modifier as the wizard writes it in conditions: "Shift", "Ctrl", ...
std::string_view modifier_word(Modifier modifier);

}  // namespace language
