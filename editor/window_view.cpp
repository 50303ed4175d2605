/*
 * Draws the edit window: frame, scroll bars, line and column numbers, and text. draw_window_frame
 * lays down the fixed parts, and the update functions then overwrite cells of it, with FrameMarks
 * remembering where each thumb was last drawn so that it can be erased. Text is repainted whole,
 * repainted for the cursor line alone, or scrolled by one line with only the new row written. The
 * frame lies one cell outside the text area.
 */
#include "editor/window_view.h"

#include <algorithm>
#include <span>
#include <string>

#include "console/cursor.h"
#include "console/list_window.h"
#include "console/screen.h"
#include "editor/attributes.h"

namespace editor {

namespace {

namespace glyph {
constexpr char top_left = '\xDA';
constexpr char top_right = '\xBF';
constexpr char bottom_left = '\xC0';
constexpr char vertical = '\xB3';
constexpr char light_shade = '\xB0';
constexpr char medium_shade = '\xB1';
constexpr char left_arrow = '\x1B';
constexpr char right_arrow = '\x1A';
constexpr char up_arrow = '\x18';
constexpr char down_arrow = '\x19';
constexpr char up_down_arrow = '\x12';
constexpr char thumb = '\x04';
}  // namespace glyph

constexpr std::string_view file_name_label = "File Name: ";
constexpr int line_number_width = 4;
constexpr int column_number_width = 3;

void put(platform::Machine& m, int row, int column, char c, int attribute) {
  console::print_at(m, std::string_view(&c, 1), 0, row, column, attribute);
}

// A number right-justified in a field; one too wide for it shows as the field's largest value.
std::string right_justified(long long value, int width) {
  long long largest = 1;
  for (int k = 0; k < width; ++k) largest *= 10;
  // Clamping first makes the digits fit, so the padding below cannot be negative: in a field of 3,
  // 42 gets one blank and 1234 becomes 999.
  auto digits = std::to_string(std::clamp(value, 0LL, largest - 1));
  return std::string(width - static_cast<int>(digits.size()), ' ') + digits;
}

// Characters of a line from a 1-based column, cut or padded with blanks to the width.
std::string window_slice(std::string_view line, int first_column, int width) {
  // Starting from all blanks lets a short line, or a first column past its end, wipe whatever the
  // row showed before.
  std::string slice(static_cast<std::size_t>(std::max(width, 0)), ' ');
  const auto from = static_cast<std::size_t>(std::max(first_column, 1) - 1);
  if (from < line.size()) {
    const auto count = std::min(slice.size(), line.size() - from);
    line.copy(slice.data(), count, from);
  }
  return slice;
}

std::string_view line_of(const Text& text, int line) {
  if (line < 0 || line >= static_cast<int>(text.lines.size())) return {};
  return text.lines[line];
}

// Writes the cursor line's visible characters at a window row, keeping the attributes there.
void write_visible_characters(platform::Machine& m, const WindowGeometry& window, const Text& text,
                              const View& view, int row) {
  const auto line = line_of(text, view.cursor_line);
  const auto from = static_cast<std::size_t>(std::max(view.left_column, 1) - 1);
  if (from >= line.size()) return;
  const auto visible = line.substr(from, static_cast<std::size_t>(window.width));
  console::print_chars_at(m, visible, 0, row, window.left_column);
}

}  // namespace

void draw_window_frame(platform::Machine& m, const WindowGeometry& window,
                       const FrameColours& colours, std::string_view file_name) {
  const int t = window.top_row, l = window.left_column, h = window.height, w = window.width;
  const int top = t - 1, bottom = t + h;

  put(m, top, l - 1, glyph::top_left, colours.frame);
  console::print_at(m, std::string(1, glyph::left_arrow) + std::string(w - 1, glyph::light_shade),
                    0, top, l, reverse_attribute);
  // The name may not run past the top border into the corner.
  const int label_column = w - 40;
  // With l = 2 and w = 78 the label starts at column 38 and has 42 cells, up to column 79, just
  // before the corner at 80. Its fixed part takes 11 of them.
  const int room = std::max(0, l + w - label_column);
  const auto label = (std::string(file_name_label) + std::string(file_name)).substr(0, room);
  console::print_at(m, label, 0, top, label_column, colours.bar);
  put(m, top, l + w, glyph::top_right, colours.frame);

  for (int row = t; row < t + h; ++row) put(m, row, l - 1, glyph::vertical, colours.frame);
  put(m, t, l + w, glyph::up_arrow, reverse_attribute);
  for (int row = t + 1; row <= t + h - 2; ++row)
    put(m, row, l + w, glyph::light_shade, reverse_attribute);
  put(m, t + h - 1, l + w, glyph::down_arrow, reverse_attribute);

  put(m, bottom, l - 1, glyph::bottom_left, colours.frame);
  // The line number takes the 4 cells before this colon and the column number the 3 after it,
  // which is why the bar starts at l + 8.
  put(m, bottom, l + line_number_width, ':', colours.bar);
  console::print_at(m,
                    std::string(1, glyph::left_arrow) + std::string(w - 10, glyph::light_shade) +
                        std::string(1, glyph::right_arrow),
                    0, bottom, l + 8, reverse_attribute);
  put(m, bottom, l + w, glyph::up_down_arrow, colours.frame);
}

void update_line_number(platform::Machine& m, const WindowGeometry& window, FrameMarks& marks,
                        int cursor_line, int last_line, int status_attribute) {
  const int t = window.top_row, l = window.left_column, h = window.height, w = window.width;
  console::locate(m, t + h, l);
  console::hide_cursor(m);
  console::print_at_cursor(m, right_justified(cursor_line, line_number_width), status_attribute);
  marks.line_shown = cursor_line;
  // A text shorter than the window leaves the thumb where it was. With h above 0, this also keeps
  // a last_line of 0 out of the division.
  if (h <= last_line) {
    const long long position = static_cast<long long>(cursor_line) * (h - 3) / last_line;
    marks.vertical_thumb = static_cast<int>(std::min<long long>(position, h - 3));
  }
  // The old place is shaded before the thumb is drawn, so a thumb that has not moved is still
  // there afterwards.
  put(m, t + 1 + marks.vertical_thumb_drawn, l + w, glyph::light_shade, reverse_attribute);
  put(m, t + 1 + marks.vertical_thumb, l + w, glyph::thumb, reverse_attribute);
  marks.vertical_thumb_drawn = marks.vertical_thumb;
}

void update_column_number(platform::Machine& m, const WindowGeometry& window, FrameMarks& marks,
                          int cursor_column, int wrap_column, int status_attribute) {
  const int l = window.left_column, w = window.width, bottom = window.top_row + window.height;
  console::locate(m, bottom, l + 5);
  console::hide_cursor(m);
  console::print_at_cursor(m, right_justified(cursor_column, column_number_width),
                           status_attribute);
  marks.column_shown = cursor_column;
  // The bar's scale is the wrap column plus 1, or 256 with wrapping off. For w = 78, column 36 and
  // wrap 72 the thumb is at 36 * 68 / 73 = 33; a column beyond the scale is held at w - 11, the
  // last shaded cell.
  const long long scale = wrap_column == 0 ? 256 : wrap_column + 1;
  const long long position = static_cast<long long>(cursor_column) * (w - 10) / scale;
  marks.horizontal_thumb = static_cast<int>(std::clamp<long long>(position, 0, w - 11));
  put(m, bottom, l + 9 + marks.horizontal_thumb_drawn, glyph::light_shade, reverse_attribute);
  put(m, bottom, l + 9 + marks.horizontal_thumb, glyph::thumb, reverse_attribute);
  marks.horizontal_thumb_drawn = marks.horizontal_thumb;
}

void mark_left_column(platform::Machine& m, const WindowGeometry& window, FrameMarks& marks,
                      int left_column) {
  put(m, window.top_row - 1, window.left_column, glyph::medium_shade, reverse_attribute);
  marks.left_column_marked = left_column;
}

void repaint_window(platform::Machine& m, const WindowGeometry& window, const Text& text,
                    const View& view, int text_attribute) {
  console::locate(m, window.top_row, window.left_column);
  console::hide_cursor(m);
  // The buffer has max_lines + 1 entries, so this limit keeps the span's start inside it with at
  // least one entry left.
  const auto top = static_cast<std::size_t>(std::clamp(view.top_line, 0, max_lines));
  const std::span<const std::string> shown(text.lines.data() + top, text.lines.size() - top);
  console::show_lines(m, shown, window.height, view.left_column, window.width, text_attribute);
}

void repaint_cursor_line(platform::Machine& m, const WindowGeometry& window, const Text& text,
                         const View& view, int text_attribute) {
  const int row = window.top_row + view.cursor_line - view.top_line;
  console::print_at(m,
                    window_slice(line_of(text, view.cursor_line), view.left_column, window.width),
                    0, row, window.left_column, text_attribute);
}

void scroll_window_down(platform::Machine& m, const WindowGeometry& window, const Text& text,
                        View& view) {
  // The row that comes into view is filled from cursor_line, so the cursor must already be on the
  // new bottom line when this is called.
  ++view.top_line;
  console::scroll_box_up(m, window.top_row, window.left_column, window.bottom_row(),
                         window.right_column(), 1, 0);
  write_visible_characters(m, window, text, view, window.bottom_row());
}

void scroll_window_up(platform::Machine& m, const WindowGeometry& window, const Text& text,
                      View& view) {
  // Here the cursor must already be on the line above the old top, which becomes the new top row.
  --view.top_line;
  console::scroll_box_down(m, window.top_row, window.left_column, window.bottom_row(),
                           window.right_column(), 1, 0);
  write_visible_characters(m, window, text, view, window.top_row);
}

void keep_cursor_column_in_window(const WindowGeometry& window, View& view) {
  if (view.cursor_column < view.left_column) {
    view.left_column = view.cursor_column;
    view.repaint = true;
  } else if (view.cursor_column > view.left_column + window.width - 1) {
    // Moves the view just far enough to put the cursor in the last column: with width 78, cursor
    // column 79 gives left column 2.
    view.left_column = view.cursor_column - window.width + 1;
    view.repaint = true;
  }
}

ScreenPosition cursor_screen_position(const WindowGeometry& window, const View& view) {
  // Summed as long long so that extreme positions cannot overflow before the clamp brings them
  // onto the screen.
  const long long row = static_cast<long long>(window.top_row) + view.cursor_line - view.top_line;
  const long long column =
      static_cast<long long>(window.left_column) + view.cursor_column - view.left_column;
  return {static_cast<int>(std::clamp<long long>(row, 1, platform::Video::rows)),
          static_cast<int>(std::clamp<long long>(column, 1, platform::Video::columns))};
}

}  // namespace editor
