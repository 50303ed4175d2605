#pragma once

#include <string>
#include <string_view>

namespace language {

// One definition in the four-line layout the wizard writes.
struct DefinitionLines {
  std::string on;
  std::string press;
  std::string release;
  std::string done;

  bool operator==(const DefinitionLines&) const = default;
};

// "ON " + key name + modifier text, as the ON line is first reserved; the modifier text
// begins with its own blank.
std::string on_line(std::string_view key_name, std::string_view modifier_text);

// The ON line as written when a definition is accepted: blanks collapsed and, for a macro
// that ends with a lock or modifier key, the condition emptied to "[ ]". The condition is
// the first "[" after the key name, so a key named "[" keeps its name.
std::string accepted_on_line(std::string_view line, std::string_view key_name, bool lock_key);

// The macro text with every force code removed: each piece from ">>" or "<<" up to the next
// blank goes, so of the two-word lock codes only the arrows go. Trailing blanks removed.
std::string release_words(std::string_view macro_text);

// "PRESS " + macro text, blanks collapsed; an empty macro leaves "PRESS ".
std::string press_line(std::string_view macro_text);
// "RELEASE " + the release words, blanks collapsed; an empty macro leaves "RELEASE ".
std::string release_line(std::string_view macro_text);

// The four lines of a new definition. The macro text is empty or starts with a blank, each
// word preceded by one.
DefinitionLines build_definition(std::string_view key_name, std::string_view modifier_text,
                                 std::string_view macro_text, bool lock_key);

}  // namespace language
