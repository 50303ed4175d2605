/*
 * Finds the definition of a key and condition in the list and takes its macro text back out. A
 * caller searches first, then confirms the four-line layout with in_four_lines, and only then
 * reads the PRESS line that follows the ON line.
 */
#include "wizard/existing_definition.h"

#include "console/line_list.h"
#include "language/definition_layout.h"
#include "language/line_form.h"
#include "language/words.h"
#include "wizard/modifier_conditions.h"

namespace wizard {

namespace {

using language::LineKind;

// A text of blanks alone becomes empty, since find_last_not_of then gives npos and the erase
// starts at 0.
std::string without_trailing_blanks(std::string text) {
  const auto last = text.find_last_not_of(language::blank);
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

// The line from its first word on, when that word is ON.
std::optional<std::string_view> definition_words(std::string_view line) {
  if (language::classify_line(line) != LineKind::on) return std::nullopt;
  return line.substr(line.find_first_not_of(language::blank));
}

bool begins_with(std::string_view words, std::string_view on_text) {
  // The length test keeps a shorter line from matching. The line is cut to the length of on_text,
  // so whatever follows it, such as a remark, plays no part.
  return words.size() >= on_text.size() &&
         console::count_matches(words.substr(0, on_text.size()), on_text) == 1;
}

std::optional<int> first_line_beginning_with(const DefinitionList& list, std::string_view on_text) {
  for (int line = 1; line <= list.count; ++line) {
    const auto words = definition_words(list.lines[line]);
    if (words && begins_with(*words, on_text)) return line;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> find_definition(const DefinitionList& list, std::string_view key_name,
                                   std::string_view modifier_text) {
  if (const auto line = first_line_beginning_with(
          list, without_trailing_blanks(language::on_line(key_name, modifier_text))))
    return line;
  // The second search runs only when no line has the exact condition, so a definition made for
  // that condition wins even if the "[ ]" one stands earlier.
  return first_line_beginning_with(list, without_trailing_blanks(language::on_line(
                                             language::trim_blanks(key_name), empty_condition)));
}

bool in_four_lines(const DefinitionList& list, int on_line) {
  if (on_line < 1 || on_line + 3 > list.count) return false;
  const auto kind = [&](int offset) {
    return language::classify_line(list.lines[on_line + offset]);
  };
  return kind(0) == LineKind::on && kind(1) == LineKind::press && kind(2) == LineKind::release &&
         kind(3) == LineKind::done;
}

std::string old_macro_text(std::string_view press_line) {
  const auto keyword = language::first_word(press_line);
  std::string macro;
  // The offset of the rest comes from pointer subtraction, so first_word has to return a view into
  // press_line itself. The blank after the keyword stays: "PRESS abc" gives " abc ".
  if (!keyword.empty())
    macro = press_line.substr(static_cast<std::size_t>(keyword.data() - press_line.data()) +
                              keyword.size());
  macro += language::blank;
  return macro;
}

}  // namespace wizard
