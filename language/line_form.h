#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace language {

enum class LineKind {
  blank,   // empty, or blanks only
  remark,  // the first word starts with "//"
  on,      // first word ON, PRESS, RELEASE or DONE, letters in either case
  press,
  release,
  done,
  terminator,  // ENDMACROS, see is_terminator
  other,       // anything else, such as the words of a definition continued on its own line
};

// The longest line the editor holds, in characters.
inline constexpr int longest_line = 255;

// A word of a line and the column it starts at, counted from 1.
struct LineWord {
  std::string_view text;
  int column = 0;

  bool operator==(const LineWord&) const = default;
};

// The text without the blanks at both ends.
std::string_view trim_blanks(std::string_view text);

// The first word of a line: leading blanks skipped, up to the next blank or remark marker.
std::string_view first_word(std::string_view line);

LineKind classify_line(std::string_view line);

// The line up to its remark marker; the whole line when it has no remark.
std::string_view before_remark(std::string_view line);

// The words of a line before its remark, as blanks separate them.
std::vector<LineWord> line_words(std::string_view line);

// True when the line reads ENDMACROS once blanks at both ends are removed, letters taken in
// upper case.
bool is_terminator(std::string_view line);

// Reduces every run of blanks to a single blank, at the ends as well as between words.
std::string collapse_blanks(std::string_view text);

}  // namespace language
