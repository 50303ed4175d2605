#pragma once

#include <string>
#include <string_view>

namespace language {

// What a word after PRESS or RELEASE is.
enum class MacroWordKind {
  key,          // a single character or a named key
  force_down,   // ">>" and a modifier name in one word
  force_up,     // "<<" and a modifier name in one word
  down_arrows,  // ">>" alone: the modifier name is the next word
  up_arrows,    // "<<" alone
  save,
  clear,
  restore,
};

struct MacroWordForm {
  MacroWordKind kind = MacroWordKind::key;
  // The name after the arrows of a force code in one word; empty for the other kinds.
  std::string_view modifier_name;
};

// Letters in either case: ">>Shift" is ">>shift", "save" is SAVE.
MacroWordForm macro_word_form(std::string_view word);

// The modifier a name stands for, in its condition spelling ("Shift", "Ctrl", ...), letters in
// either case, "Control" as "Ctrl"; empty when the name is no modifier.
std::string_view modifier_named(std::string_view name);

// True for the named keys of the language (space, enter, F1, 7k, -k, capslock ...), letters in
// either case.
bool is_named_key(std::string_view word);

// True for a single character, for the named keys of the language and for the names of the
// key-name table ("HOME", "-d"), letters in either case.
bool is_key_word(std::string_view word);

// The key a word stands for, the same for every spelling of it: a character gives the key
// that carries it ("h" and "H" the H key, "@" the 2 key), a named key its name in capitals.
std::string key_identity(std::string_view word);

}  // namespace language
