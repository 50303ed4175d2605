/*
 * Turns the raw bytes a program wrote to its terminal into a screen that tests can compare.
 * screen_after replays the bytes through a fresh TerminalModel and copies each row twice, as
 * glyphs for work by column and as UTF-8 for comparing text, together with the model's errors.
 * kitty_key serves the other direction and builds the bytes of a key event for a test to type.
 */
#include "tests/programs/pty_screen.h"

#include "tests/terminal/terminal_model.h"

namespace testing_support {

std::string Screen::text() const {
  std::string all;
  for (const auto& row : rows) all += row + "\n";
  return all;
}

std::string utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes reach up to U+FFFF. The frame's │, U+2502, becomes E2 94 82.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

Screen screen_after(std::string bytes, int rows, int columns) {
  // The model knows the private queries, not the device attributes one.
  for (auto at = bytes.find(attributes_query); at != std::string::npos;
       at = bytes.find(attributes_query, at))
    bytes.erase(at, attributes_query.size());
  TerminalModel model(rows, columns);
  model.feed(bytes);
  Screen screen{{}, {}, model.errors()};
  // The model counts rows from 1, the vectors from 0: row 24 of the terminal is rows[23].
  for (int row = 1; row <= rows; ++row) {
    screen.glyphs.push_back(model.row_text(row));
    screen.rows.push_back(utf8(screen.glyphs.back()));
  }
  return screen;
}

std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::string kitty_key(int code, int modifiers, int event, const std::string& tail) {
  return "\x1b[" + std::to_string(code) + ";" + std::to_string(modifiers) + ":" +
         std::to_string(event) + tail;
}

}  // namespace testing_support
