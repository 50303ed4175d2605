#pragma once

#include <string>
#include <vector>

#include "platform/terminal_modes.h"

// What a program on a pseudo-terminal shows, read back through the terminal model, and the
// terminal's side of the start-up queries.
namespace testing_support {

// Queries the programs send on start, and the answers of the two kinds of terminal.
inline const std::string kitty_query = "\x1b[?u";
inline const std::string attributes_query = "\x1b[c";
inline const std::string kitty_answer = "\x1b[?0u";
inline const std::string attributes_answer = "\x1b[?62;22c";
inline const std::string push_kitty_flags = "\x1b[>31u";
inline const std::string pop_kitty_flags = "\x1b[<u";
inline const std::string leave_alternate_screen = "\x1b[?1049l";
// What the programs send last as they give the terminal back: the normal screen, and then the
// input modes a program may have left on turned off (with the normal screen's keyboard flags
// on a terminal that speaks the kitty protocol).
inline const std::string give_back =
    leave_alternate_screen + std::string(platform::reset_input_modes);
inline const std::string give_back_kitty =
    pop_kitty_flags + give_back + std::string(platform::reset_kitty_flags);

// The screen a terminal of the given size shows after the bytes: rows as UTF-8 text (index 0
// is the top row), and what the model could not take.
struct Screen {
  std::vector<std::string> rows;
  std::vector<std::u32string> glyphs;  // the same rows, one glyph per column
  std::vector<std::string> errors;

  bool row_starts_with(std::size_t row, const std::string& text) const {
    return row < rows.size() && rows[row].starts_with(text);
  }
  std::string text() const;
};

Screen screen_after(std::string bytes, int rows = 25, int columns = 80);

std::string utf8(const std::u32string& text);
std::string trimmed(std::string row);

// A kitty key event: code, modifiers (1 + Shift 1, ...), event type (1 press, 3 release).
std::string kitty_key(int code, int modifiers, int event, const std::string& tail = "u");

}  // namespace testing_support
