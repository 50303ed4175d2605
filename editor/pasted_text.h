#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/text_state.h"

namespace editor {

inline constexpr std::string_view paste_line_too_long_message =
    " The paste is refused: a line would pass 255 characters.";
inline constexpr std::string_view paste_past_last_line_message =
    " The paste is refused: the text would pass line 2000.";
inline constexpr std::string_view paste_characters_left_out_message =
    " Characters that code page 437 cannot hold were left out of the paste.";

// A pasted text as lines of code page 437: CR, LF and CR LF end a line, a tab is as many
// blanks as the Tab key moves the cursor, and a character with no code page 437 byte (or a
// control character, or bytes that are not UTF-8) is left out.
struct PastedLines {
  std::vector<std::string> lines;  // one more than the line ends in the text
  bool characters_left_out = false;
};
PastedLines pasted_lines(std::string_view utf8, int tab_width);

enum class PasteEnd { pasted, line_too_long, past_last_line };

// Puts the lines into the text at the cursor, whatever the mode: the cursor line is split
// there, the first pasted line ends its front part, the last one goes before the rest of it.
// Every hard line end the paste makes gets `hard_end` (the line-end mark while wrapping).
// The cursor ends after the pasted text. A result line longer than longest_line, or text
// that would pass line 2000, refuses the paste and changes nothing.
PasteEnd insert_pasted_lines(Text& text, View& view, const std::vector<std::string>& lines,
                             std::string_view hard_end, int longest_line);

}  // namespace editor
