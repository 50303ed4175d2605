#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

// What a keystroke is called in a definition file: the words of the named keys in a macro,
// and the key name after ON. Keystrokes come as an enhanced keyboard stores them: ASCII 0 for
// an extended key, ASCII E0h for a key of the separate cursor block, scan code E0h for keypad
// Enter and keypad slash.
namespace language {

// The word of a keystroke that no character names: a function, cursor, keypad or editing key
// by its word ("F5", "up", "7k", "enterk"), a key typed with Alt as the key it is ("Q", "1",
// "enter"). Empty for a keystroke that types a character of its own (a letter, Space, Enter,
// Tab ...; their words depend on what the key does) and for an extended key that no table
// names.
std::string_view named_key_word(platform::Keystroke stored);

// The name the key of one keystroke is written as after ON. A printable character stands for
// itself, as it was typed ("g", "G", "!"); every other keystroke is written as its key's name
// in lower case ("f5", "up", "enter", "tab", "backsp", "space", "a" for Ctrl+A, "q" for Alt+Q),
// and so are the keys of the keypad, whose characters would name keys of the main keyboard
// ("7k", "-k", ".k", "enterk"). Empty for a keystroke that names no key. Never holds a
// control character, a blank or a byte above 127 other than a typed character's.
std::string key_name_of(platform::Keystroke stored);

// The key name of the keystrokes that arrived in one burst for the key to program: each
// keystroke's name in turn, joined. A keyboard that types its keys' names (the key "-k" sending
// "-" and "k") gives that name; a single keystroke gives its own. Nothing when the joined
// names are not one key name (two keys typed at once, a paste, a keystroke that names no key):
// such a name could never be matched to a key.
std::optional<std::string> key_name_of_burst(std::span<const platform::Keystroke> burst);

// True for a name that stands for one key after ON: a single printable character (not a
// blank), or a named key of the language ("f1" to "f12", "esc", "capslock", "-k", "enterk",
// ...), letters in either case. Every name key_name_of gives is one.
bool is_key_name(std::string_view name);

}  // namespace language
