/*
 * Builds a definition's four lines as text. The RELEASE line comes from the same macro text as the
 * PRESS line, less its force codes. Nothing is kept between calls.
 */
#include "language/definition_layout.h"

#include "language/line_form.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

constexpr std::string_view empty_condition_rest = " ]";

// Where the search for the condition's "[" starts: after "ON " and the key name when the
// line holds them, otherwise at the line's start.
std::size_t condition_search_start(std::string_view line, std::string_view key_name) {
  // The key name's own bracket must be passed over. For "ON [ [Shift]" and key "[", the text
  // sought is "ON [", so the search starts at 4 and finds the condition at 5; accepted_on_line
  // then leaves "ON [ [ ]".
  const auto on_text = collapse_blanks(on_line(key_name, {}));
  const auto at = platform::find_ignoring_case(line, on_text);
  return at == std::string_view::npos ? 0 : at + on_text.size();
}

void remove_trailing_blanks(std::string& text) {
  const auto last = text.find_last_not_of(blank);
  // A text of blanks alone becomes empty.
  text.erase(last == std::string::npos ? 0 : last + 1);
}

std::string keyword_line(std::string_view keyword, std::string_view words) {
  std::string line(keyword);
  line += blank;
  line += words;
  return collapse_blanks(line);
}

}  // namespace

std::string on_line(std::string_view key_name, std::string_view modifier_text) {
  std::string line(keyword::on);
  line += blank;
  line += key_name;
  line += modifier_text;
  return line;
}

std::string accepted_on_line(std::string_view line, std::string_view key_name, bool lock_key) {
  auto collapsed = collapse_blanks(line);
  if (!lock_key) return collapsed;
  const auto bracket = collapsed.find(condition_open, condition_search_start(collapsed, key_name));
  if (bracket == std::string::npos) return collapsed;
  collapsed.erase(bracket + 1);
  collapsed += empty_condition_rest;
  return collapsed;
}

std::string release_words(std::string_view macro_text) {
  std::string words(macro_text);
  for (;;) {
    // The added blank gives a code at the very end something to stop at. Each round removes one
    // code and leaves the blanks around it: " >>Shift a <<Shift" ends as "  a", and release_line
    // later collapses the double blank.
    words += blank;
    auto code = words.find(force_down_prefix);
    if (code == std::string::npos) code = words.find(force_up_prefix);
    if (code == std::string::npos) break;
    const auto code_end = words.find(blank, code);  // found: a blank was just appended
    words.erase(code, code_end - code);
  }
  remove_trailing_blanks(words);
  return words;
}

std::string press_line(std::string_view macro_text) {
  return keyword_line(keyword::press, macro_text);
}

std::string release_line(std::string_view macro_text) {
  return keyword_line(keyword::release, release_words(macro_text));
}

DefinitionLines build_definition(std::string_view key_name, std::string_view modifier_text,
                                 std::string_view macro_text, bool lock_key) {
  return {accepted_on_line(on_line(key_name, modifier_text), key_name, lock_key),
          press_line(macro_text), release_line(macro_text), std::string(keyword::done)};
}

}  // namespace language
