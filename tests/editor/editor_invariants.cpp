/*
 * Checks the editor's state in four steps, going from the buffer alone to the characters drawn
 * from it. Each step returns a description of the first rule it finds broken, or nothing, and the
 * public function hands on the first description it gets. The order matters: the last step indexes
 * the lines and the screen with values that the earlier steps have found to be in range.
 */
#include "tests/editor/editor_invariants.h"

#include "editor/window_view.h"

namespace editor::testing {

namespace {

std::string position(int line, int column) {
  return std::to_string(line) + ":" + std::to_string(column);
}

std::optional<std::string> broken_buffer(const Text& text) {
  // Lines count from 1 and entry 0 stays empty, so max_lines lines need max_lines + 1 entries. The
  // size is checked first because the indexing below relies on it.
  if (text.lines.size() != static_cast<std::size_t>(max_lines + 1))
    return "the buffer holds " + std::to_string(text.lines.size()) + " entries";
  if (!text.lines[0].empty()) return std::string("line 0 holds text");
  // A last line of 0 is accepted, and the loop below then wants every line to be empty. A negative
  // value would start that loop before the first entry.
  if (text.last_line < 0 || text.last_line > max_lines)
    return "the last line is " + std::to_string(text.last_line);
  for (int k = text.last_line + 1; k <= max_lines; ++k)
    if (!text.lines[k].empty())
      return "text below the last line " + std::to_string(text.last_line) + ", at line " +
             std::to_string(k);
  return std::nullopt;
}

std::optional<std::string> broken_view(const WindowGeometry& window, const View& v) {
  const auto where = "cursor " + position(v.cursor_line, v.cursor_column) + ", top line " +
                     std::to_string(v.top_line) + ", left column " + std::to_string(v.left_column) +
                     ", window " + std::to_string(window.height) + " x " +
                     std::to_string(window.width);
  if (v.cursor_line < 1 || v.cursor_line > max_lines)
    return "cursor line outside the buffer: " + where;
  if (v.top_line < 1 || v.cursor_line < v.top_line ||
      v.cursor_line > v.top_line + window.height - 1)
    return "cursor line outside the window: " + where;
  if (v.left_column < 1 || v.cursor_column < v.left_column ||
      v.cursor_column > v.left_column + window.width - 1)
    return "cursor column outside the window: " + where;
  // The position in the text may be right while its conversion to a screen position is wrong, so
  // the converted position is checked separately.
  const auto cursor = cursor_screen_position(window, v);
  if (cursor.row < window.top_row || cursor.row > window.bottom_row() ||
      cursor.column < window.left_column || cursor.column > window.right_column())
    return "cursor on the screen outside the window: " + where;
  return std::nullopt;
}

std::optional<std::string> broken_screen(const WindowGeometry& window,
                                         const platform::Video& video) {
  using platform::Video;
  // Rows and columns of the screen count from 1, and the window's edges belong to the window. The
  // cell comparison later relies on this check to stay on the screen.
  if (window.height < 1 || window.width < 1 || window.top_row < 1 ||
      window.bottom_row() > Video::rows || window.left_column < 1 ||
      window.right_column() > Video::columns)
    return "the text window is not on the screen: rows " + std::to_string(window.top_row) + "-" +
           std::to_string(window.bottom_row()) + ", columns " + std::to_string(window.left_column) +
           "-" + std::to_string(window.right_column());
  const auto cursor = video.cursor();
  if (cursor.row < 1 || cursor.row > Video::rows || cursor.column < 1 ||
      cursor.column > Video::columns)
    return "the screen's cursor is off the screen, at " + position(cursor.row, cursor.column);
  return std::nullopt;
}

bool in_window(const WindowGeometry& window, platform::CursorPosition position) {
  return position.row >= window.top_row && position.row <= window.bottom_row() &&
         position.column >= window.left_column && position.column <= window.right_column();
}

// While the program waits in the edit loop (the screen's cursor is in the text window), each row
// of the window shows its line from the left column on, and blanks after the line's end.
std::optional<std::string> broken_window_text(const Text& text, const WindowGeometry& window,
                                              const View& v, const platform::Video& video) {
  if (!in_window(window, video.cursor())) return std::nullopt;
  for (int row = 0; row < window.height; ++row) {
    const int line = v.top_line + row;
    // The window may reach below the buffer's end. Rows past max_lines have no entry to read and
    // are compared as an empty line, so they must be blank.
    const std::string_view content =
        line <= max_lines ? std::string_view(text.lines[static_cast<std::size_t>(line)]) : "";
    for (int column = 0; column < window.width; ++column) {
      // left_column counts from 1 and string offsets from 0: with left column 5, the window's
      // first column shows offset 4, which the message reports as column 5.
      const auto at = static_cast<std::size_t>(v.left_column - 1 + column);
      // Without the cast, a character above 127 would be negative where char is signed and would
      // not match the cell's value.
      const auto expected = static_cast<std::uint8_t>(at < content.size() ? content[at] : ' ');
      const auto shown = video.cell(
          0, platform::Video::index_of(window.top_row + row, window.left_column + column));
      if (shown.character != expected)
        return "the window does not show line " + std::to_string(line) + " at column " +
               std::to_string(at + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> broken_invariant(const Document& document, const Layout& layout,
                                            const platform::Video& video) {
  // The buffer's size, the window's place and the top line must hold before the text comparison
  // may use them as indexes.
  if (auto broken = broken_buffer(document.text)) return broken;
  if (auto broken = broken_screen(layout.window, video)) return broken;
  if (auto broken = broken_view(layout.window, layout.view)) return broken;
  return broken_window_text(document.text, layout.window, layout.view, video);
}

}  // namespace editor::testing
