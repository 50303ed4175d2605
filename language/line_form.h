#pragma once

#include <string>
#include <string_view>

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

// The text without the blanks at both ends.
std::string_view trim_blanks(std::string_view text);

// The first word of a line: leading blanks skipped, up to the next blank or remark marker.
std::string_view first_word(std::string_view line);

LineKind classify_line(std::string_view line);

// True when the line reads ENDMACROS once blanks at both ends are removed, letters taken in
// upper case.
bool is_terminator(std::string_view line);

// Reduces every run of blanks to a single blank, at the ends as well as between words.
std::string collapse_blanks(std::string_view text);

}  // namespace language
