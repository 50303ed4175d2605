/*
 * Splits single lines of a definition file into words and tells what kind of line each one is. The
 * functions keep no state between lines. Words are separated after before_remark has cut the
 * remark off, whereas is_terminator looks at the whole line. The views returned point into the
 * caller's text, which must outlive them; only collapse_blanks builds a new string.
 */
#include "language/line_form.h"

#include <algorithm>

#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

std::string_view skip_leading_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(blank);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blank);
  return text.substr(first, last - first + 1);
}

std::string_view first_word(std::string_view line) {
  const auto rest = skip_leading_blanks(line);
  // Tested before the remark is cut off, because the cut would leave nothing and the line would
  // pass for a blank one. Returning the marker alone lets classify_line recognize a remark whose
  // text follows without a blank.
  if (rest.starts_with(remark_marker)) return rest.substr(0, remark_marker.size());
  const auto code = before_remark(rest);
  return code.substr(0, code.find(blank));
}

LineKind classify_line(std::string_view line) {
  const auto word = first_word(line);
  if (word.empty()) return LineKind::blank;
  if (word == remark_marker) return LineKind::remark;
  if (platform::equal_ignoring_case(word, keyword::on)) return LineKind::on;
  if (platform::equal_ignoring_case(word, keyword::press)) return LineKind::press;
  if (platform::equal_ignoring_case(word, keyword::release)) return LineKind::release;
  if (platform::equal_ignoring_case(word, keyword::done)) return LineKind::done;
  // Judged on the whole line, so ENDMACROS followed by another word or a remark is
  // LineKind::other.
  if (is_terminator(line)) return LineKind::terminator;
  return LineKind::other;
}

std::string_view before_remark(std::string_view line) {
  return line.substr(0, line.find(remark_marker));
}

std::vector<LineWord> line_words(std::string_view line) {
  const auto code = before_remark(line);
  std::vector<LineWord> words;
  std::size_t start = code.find_first_not_of(blank);
  while (start != std::string_view::npos) {
    // With no blank after the last word, find gives npos and the minimum turns it into the end of
    // the code. "ab  c" gives "ab" at column 1 and "c" at column 5.
    const auto end = std::min(code.find(blank, start), code.size());
    words.push_back({code.substr(start, end - start), static_cast<int>(start) + 1});
    start = code.find_first_not_of(blank, end);
  }
  return words;
}

bool is_terminator(std::string_view line) {
  return platform::equal_ignoring_case(trim_blanks(line), terminator);
}

std::string collapse_blanks(std::string_view text) {
  std::string collapsed;
  collapsed.reserve(text.size());
  for (const char c : text)
    if (c != blank || collapsed.empty() || collapsed.back() != blank) collapsed.push_back(c);
  return collapsed;
}

}  // namespace language
