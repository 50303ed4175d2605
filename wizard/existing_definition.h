#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wizard/wizard_state.h"

namespace wizard {

// The list line of the key's definition with this condition: the first definition line (first
// word ON) among lines 1 to count that begins with "ON ", the key name and the modifier text
// (trailing blanks removed), letters of either case matching and "?" in the key name matching
// any character. Failing that, the definition of the key with the empty condition "[ ]", which
// a lock or modifier key made and which answers whatever condition is chosen. Remark lines, and
// remarks after the words of a line, are never taken for a definition.
std::optional<int> find_definition(const DefinitionList& list, std::string_view key_name,
                                   std::string_view modifier_text);

// True when the ON line at `on_line` is followed, within the list, by its PRESS, RELEASE and
// DONE lines: the four lines that extending the definition writes again.
bool in_four_lines(const DefinitionList& list, int on_line);

// The macro text taken up again from an old PRESS line: the words after PRESS, then a blank.
std::string old_macro_text(std::string_view press_line);

}  // namespace wizard
