/*
 * Turns one key press into a cursor move or an edit of the text. handle looks the key up in a
 * fixed table and runs the method bound to it; a printable key without a binding is typed. The
 * methods share the document's text and the view, both counted from 1. A change within one line
 * can be painted at once, while a larger one sets the view's repaint flag and leaves the drawing
 * for later. With wrapping on, edits that lengthen or shorten lines call wrap_forward or pull_up,
 * which work from the cursor line and so depend on it being set first.
 */
#include "editor/editing_keys.h"

#include <algorithm>
#include <span>
#include <string>

#include "console/line_list.h"
#include "console/screen.h"
#include "console/services.h"
#include "editor/lower_panel.h"
#include "editor/text_lines.h"
#include "editor/word_wrap.h"

namespace editor {

namespace {

constexpr char blank = ' ';

namespace ascii = console::ascii;
namespace scan = console::scan;

// The cap of 2 to the power 30 keeps the cast within int and leaves room for the additions callers
// make to the result.
int length_of(const std::string& line) {
  return static_cast<int>(std::min<std::size_t>(line.size(), 1u << 30));
}

// The character at a 1-based column; a column beyond the line's end counts as a non-blank.
bool blank_at(const std::string& line, int column) {
  // The range test comes first, so the string is not read outside its characters; column 0 gives
  // false too.
  return column >= 1 && column <= length_of(line) && line[column - 1] == blank;
}

}  // namespace

// Characters and extended keys have separate code ranges, so the extended flag picks the test for
// each row. The table is static, which keeps the returned pointer valid after the call; nullptr
// means the key has no binding.
const EditingKeys::Binding* EditingKeys::binding_for(console::Key key) {
  // clang-format off
  static constexpr Binding bindings[] = {
      {false, ascii::backspace,                 &EditingKeys::backspace},
      {false, ascii::tab,                       &EditingKeys::tab},
      {false, ascii::enter,                     &EditingKeys::enter},
      {false, ascii::ctrl_n,                    &EditingKeys::insert_line},
      {false, ascii::ctrl_y,                    &EditingKeys::delete_line_to_block_buffer},
      {true,  scan::alt_i,                      &EditingKeys::insert_line},
      {true,  scan::alt_l,                      &EditingKeys::delete_line},
      {true,  scan::up,                         &EditingKeys::cursor_up},
      {true,  scan::down,                       &EditingKeys::cursor_down},
      {true,  scan::left,                       &EditingKeys::cursor_left},
      {true,  scan::right,                      &EditingKeys::cursor_right},
      {true,  scan::ctrl_left,                  &EditingKeys::word_left},
      {true,  scan::ctrl_right,                 &EditingKeys::word_right},
      {true,  scan::home,                       &EditingKeys::home},
      {true,  scan::end,                        &EditingKeys::end},
      {true,  scan::ctrl_home,                  &EditingKeys::top_of_window},
      {true,  scan::ctrl_end,                   &EditingKeys::bottom_of_window},
      {true,  scan::page_up,                    &EditingKeys::page_up},
      {true,  scan::page_down,                  &EditingKeys::page_down},
      {true,  scan::ctrl_page_up,               &EditingKeys::start_of_text},
      {true,  scan::ctrl_page_down,             &EditingKeys::last_line},
      {true,  scan::insert,                     &EditingKeys::switch_insert_mode},
      {true,  scan::del,                        &EditingKeys::delete_character},
      {true,  scan::back_tab,                   &EditingKeys::back_tab},
      {true,  scan::character_not_in_code_page, &EditingKeys::refuse_character_not_in_code_page},
  };
  // clang-format on
  for (const auto& binding : bindings)
    if (binding.extended ? key.is(binding.code) : key.is_character(binding.code)) return &binding;
  return nullptr;
}

void EditingKeys::handle(console::Key key) {
  if (const auto* binding = binding_for(key)) {
    (this->*binding->action)();
    return;
  }
  // Alt-E, F5 and every other extended key not bound do nothing.
  if (key.printable()) type_character(static_cast<char>(key.ascii));
}

// ---- helpers

void EditingKeys::refuse_character_not_in_code_page() {
  bar_message_.show(m_, not_in_code_page_message, modes_.attributes);
}

// The reference belongs to the line the cursor is on at the time of the call. After cursor_line
// changes it still names the old line, so it has to be fetched again.
std::string& EditingKeys::cursor_line_text() {
  return doc_.text.lines[layout_.view.cursor_line];
}

int EditingKeys::cursor_line_length() {
  return length_of(cursor_line_text());
}

// A line can be added only while the last line of the buffer is free; otherwise adding one
// would push the text of line 2000 out of the buffer.
bool EditingKeys::line_has_room_below() const {
  return doc_.text.lines[max_lines].empty();
}

void EditingKeys::refuse_full_buffer() {
  bar_message_.show(m_, buffer_full_message, modes_.attributes);
}

// Enough when the change stays within the cursor line and the view has not moved; otherwise the
// repaint flag is needed.
void EditingKeys::repaint_line() {
  repaint_cursor_line(m_, layout_.window, doc_.text, layout_.view, modes_.text_attribute);
}

void EditingKeys::wrap_forward() {
  // The editor:: prefix is required: inside the class the plain name finds this member and hides
  // the free function.
  editor::wrap_forward(doc_.text, layout_.view, wrap_geometry(layout_, modes_.wrap_column),
                       layout_.view.cursor_line);
}

void EditingKeys::pull_up(int from) {
  editor::pull_up(doc_.text, layout_.view, wrap_geometry(layout_, modes_.wrap_column), from);
}

void EditingKeys::keep_cursor_column_visible() {
  keep_cursor_column_in_window(layout_.window, layout_.view);
}

// ---- cursor motion

void EditingKeys::cursor_up() {
  auto& v = layout_.view;
  if (v.cursor_line <= 1) return;
  --v.cursor_line;
  // The cursor moves first, so the test compares its new line with the top of the window.
  if (v.cursor_line < v.top_line) scroll_window_up(m_, layout_.window, doc_.text, v);
}

void EditingKeys::cursor_down() {
  auto& v = layout_.view;
  // The limit is the end of the buffer, not last_line, so the cursor can go into the unused lines
  // below the text.
  if (v.cursor_line >= max_lines) return;
  ++v.cursor_line;
  if (v.cursor_line > v.top_line + layout_.window.height - 1)
    scroll_window_down(m_, layout_.window, doc_.text, v);
}

// Does not check for column 1 itself; both callers make sure the cursor is beyond it.
void EditingKeys::step_left() {
  auto& v = layout_.view;
  --v.cursor_column;
  if (v.cursor_column < v.left_column) {
    v.left_column = v.cursor_column;
    v.repaint = true;
  }
}

void EditingKeys::cursor_left() {
  auto& v = layout_.view;
  if (v.cursor_column > 1) {
    step_left();
    return;
  }
  // With wrapping on, going left from column 1 leads to the wrap column of the line above. For
  // wrap column 100 and a window 78 wide, left_column becomes 23, so columns 23 to 100 show.
  if (!modes_.wrapping() || v.cursor_line <= 1) return;
  v.cursor_column = modes_.wrap_column;
  v.left_column = std::max(1, modes_.wrap_column - layout_.window.width + 1);
  v.repaint = true;
  cursor_up();
}

void EditingKeys::cursor_right() {
  auto& v = layout_.view;
  // Column 255 is as far as the cursor goes; the view then keeps it in sight.
  v.cursor_column = std::min(v.cursor_column + 1, rightmost_cursor_column);
  keep_cursor_column_visible();
  // With wrap column 60, a step from 60 gives 61 and so column 1 of the next line. On the buffer's
  // last line cursor_down does nothing and the cursor returns to column 1 of the same line.
  if (modes_.wrapping() && v.cursor_column > modes_.wrap_column) {
    v.cursor_column = 1;
    v.left_column = 1;
    v.repaint = true;
    cursor_down();
  }
}

// Skips blanks to the left, then the word before them. In "one two six" from column 9, the cursor
// goes to 8, over the blank to 7, and through "two" to the blank at 4; the last step puts it on
// column 5, the start of "two".
void EditingKeys::word_left() {
  auto& v = layout_.view;
  for (bool changed_line = true; changed_line;) {
    changed_line = false;
    const auto& line = cursor_line_text();
    if (v.cursor_column > 1) {
      --v.cursor_column;
      while (blank_at(line, v.cursor_column) && v.cursor_column > 1) --v.cursor_column;
      while (!blank_at(line, v.cursor_column) && v.cursor_column > 1) --v.cursor_column;
      if (v.cursor_column > 1) ++v.cursor_column;
    } else if (v.cursor_line > 1) {
      v.cursor_column = std::max(1, length_of(doc_.text.lines[v.cursor_line - 1]));
      v.left_column = std::max(1, v.cursor_column - layout_.window.width + 1);
      v.repaint = true;
      cursor_up();
      changed_line = true;
    }
  }
  if (v.cursor_column < v.left_column) {
    v.left_column = v.cursor_column;
    v.repaint = true;
  }
}

// Leaves the current word and then the blanks after it: in "one two six" from column 1 the cursor
// goes to 4, then 5. Columns past the line's end count as non-blank, so the bound n is what stops
// the first loop there.
void EditingKeys::word_right() {
  auto& v = layout_.view;
  for (bool changed_line = true; changed_line;) {
    changed_line = false;
    const auto& line = cursor_line_text();
    const int n = length_of(line);
    while (!blank_at(line, v.cursor_column) && v.cursor_column < n) ++v.cursor_column;
    while (blank_at(line, v.cursor_column) && v.cursor_column < n) ++v.cursor_column;
    if (v.cursor_line < doc_.text.last_line && v.cursor_column >= n) {
      v.cursor_column = 1;
      v.left_column = 1;
      v.repaint = true;
      cursor_down();
      // A line that starts with a blank needs another pass to reach its first word. An empty line
      // does not count as blank, so the cursor stops there.
      changed_line = blank_at(cursor_line_text(), 1);
    }
  }
  if (v.cursor_column > v.left_column + layout_.window.width - 1) {
    v.left_column = v.cursor_column - layout_.window.width + 1;
    v.repaint = true;
  }
}

void EditingKeys::home() {
  const auto& line = cursor_line_text();
  // For "  ON" the index 2 gives column 3. A line of five blanks puts the cursor behind them, at
  // column 6.
  const auto first = line.find_first_not_of(blank);
  if (line.empty())
    layout_.view.cursor_column = 1;
  else if (first == std::string::npos)
    layout_.view.cursor_column = length_of(line) + 1;
  else
    layout_.view.cursor_column = static_cast<int>(first) + 1;
  keep_cursor_column_visible();
}

void EditingKeys::end() {
  auto& v = layout_.view;
  // One past the last character and not capped, so on a very long line the cursor can stand beyond
  // rightmost_cursor_column; type_character and tab allow for that.
  v.cursor_column = cursor_line_length() + 1;
  const int width = layout_.window.width;
  if (v.cursor_column < v.left_column) {
    // The view returns to column 1 when the cursor fits there; otherwise the cursor gets the
    // window's right edge. With width 78 and cursor column 100 the view starts at 23.
    v.left_column = v.cursor_column <= width ? 1 : v.cursor_column - width + 1;
    v.repaint = true;
  } else if (v.cursor_column > v.left_column + width - 1) {
    v.left_column = v.cursor_column - width + 1;
    v.repaint = true;
  }
}

void EditingKeys::top_of_window() {
  layout_.view.cursor_line = layout_.view.top_line;
}

void EditingKeys::bottom_of_window() {
  // The view does not move, so no repaint is needed. The line may lie below the end of the text.
  layout_.view.cursor_line = layout_.view.top_line + layout_.window.height - 1;
}

void EditingKeys::page_up() {
  auto& v = layout_.view;
  if (v.top_line <= 1) return;
  const int new_top = std::max(1, v.top_line - layout_.window.height);
  v.cursor_line -= v.top_line - new_top;
  v.top_line = new_top;
  v.repaint = true;
}

void EditingKeys::page_down() {
  auto& v = layout_.view;
  const int h = layout_.window.height;
  // Near the buffer's end the window is set on its last full page. With height 20, a top line
  // above 1960 becomes 1981, and the row saved beforehand keeps the cursor at the same height on
  // the screen.
  if (v.top_line > max_lines - 2 * h) {
    const int row = v.cursor_line - v.top_line;
    v.top_line = max_lines - h + 1;
    v.cursor_line = v.top_line + row;
  } else {
    v.top_line += h;
    v.cursor_line += h;
  }
  v.repaint = true;
}

void EditingKeys::start_of_text() {
  layout_.view.cursor_line = layout_.view.cursor_column = layout_.view.top_line =
      layout_.view.left_column = 1;
  layout_.view.repaint = true;
}

void EditingKeys::last_line() {
  auto& v = layout_.view;
  const int last = doc_.text.last_line;
  const int h = layout_.window.height;
  if (last <= 0 || v.top_line > max_lines - h) return;
  v.cursor_line = last;
  if (last <= v.top_line || last >= v.top_line + h) {
    v.top_line = std::max(1, last - h + 1);
    v.repaint = true;
  }
}

void EditingKeys::switch_insert_mode() {
  modes_.insert_mode = !modes_.insert_mode;
  set_editing_cursor(m_, layout_.display, modes_.insert_mode);
}

// ---- editing

void EditingKeys::type_character(char c) {
  // Set ahead of the length check, so a key that adds nothing marks the text as well; the flag
  // says no more than that the text may differ.
  doc_.modified = true;
  auto& v = layout_.view;
  const int n = cursor_line_length();
  // Nothing goes past column 255, not even from a cursor left at column 256.
  if (n >= longest_typed_line || v.cursor_column > longest_typed_line) return;
  // In the last visible column the view moves on by one, so the cursor is still inside the window
  // after its step to the right.
  if (v.cursor_column == v.left_column + layout_.window.width - 1) {
    ++v.left_column;
    v.repaint = true;
  }
  auto& line = cursor_line_text();
  // Fills the gap up to and including the cursor's column. With 3 characters and the cursor at 6
  // the line grows to 6, and the last blank is then overwritten.
  if (n < v.cursor_column) line.resize(static_cast<std::size_t>(v.cursor_column), blank);
  doc_.text.last_line = std::max(doc_.text.last_line, v.cursor_line);
  const auto at = static_cast<std::size_t>(v.cursor_column - 1);
  // n is still the length before padding, so typing behind the line's end takes the overwrite
  // branch in insert mode too.
  if (modes_.insert_mode && n >= v.cursor_column) {
    line.insert(at, 1, c);
    repaint_line();
    if (modes_.wrapping()) wrap_forward();
  } else {
    line[at] = c;
    const auto position = cursor_screen_position(layout_.window, v);
    console::print_at(m_, std::string_view(&c, 1), 0, position.row, position.column,
                      modes_.text_attribute);
    // Overwriting does not push other text along, so wrapping matters only once the character
    // itself lands past the wrap column. An insertion can push the line's tail over it, hence the
    // unconditional call above.
    if (modes_.wrapping() && v.cursor_column > modes_.wrap_column) wrap_forward();
  }
  ++v.cursor_column;
  // A wrap that carried the cursor to the next line put the view on the cursor's band of
  // columns; the step after the typed character may leave that band.
  keep_cursor_column_visible();
}

void EditingKeys::backspace() {
  doc_.modified = true;
  auto& v = layout_.view;
  if (v.cursor_column > 1) {
    // Moves first, so the cursor stands on the character to remove. From column 3 of "abcd",
    // insert mode gives "acd" and typeover gives "a cd"; behind the line's end the cursor just
    // moves.
    step_left();
    auto& line = cursor_line_text();
    const int n = length_of(line);
    const auto at = static_cast<std::size_t>(v.cursor_column - 1);
    if (modes_.insert_mode) {
      if (v.cursor_column <= n) line.erase(at, 1);
      if (modes_.wrapping()) pull_up(v.cursor_line);
    } else if (v.cursor_column == n) {
      line.pop_back();
    } else if (v.cursor_column < n) {
      line[at] = blank;
    }
    repaint_line();
    return;
  }
  if (v.cursor_line <= 1) return;

  // Joining with the line above: only a line-end mark at its end goes, never a character.
  auto& above = doc_.text.lines[v.cursor_line - 1];
  const bool ends_with_mark = !above.empty() && above.back() == line_end_mark;
  if (ends_with_mark) above.pop_back();
  // Taken before the lines are joined, so the cursor lands on the seam: "abc" above gives column
  // 4.
  v.cursor_column = length_of(above) + 1;
  keep_cursor_column_visible();
  above += cursor_line_text();
  if (v.cursor_line <= doc_.text.last_line)
    remove_text_line(doc_.text, v.cursor_line);
  else
    cursor_line_text().clear();
  // Has to come before wrap_forward, which starts at the cursor line and must find the joined line
  // there.
  cursor_up();
  v.repaint = true;
  if (modes_.wrapping()) wrap_forward();
}

void EditingKeys::delete_character() {
  doc_.modified = true;
  auto& v = layout_.view;
  auto& line = cursor_line_text();
  if (v.cursor_column - 1 > length_of(line))
    line.resize(static_cast<std::size_t>(v.cursor_column - 1), blank);
  const int n = length_of(line);
  // From the last character on, the line is cut in front of the cursor and the line below is
  // appended. For a cursor further out, the padding above makes the joined text start at the
  // cursor's column.
  if (v.cursor_column >= n) {
    line.resize(static_cast<std::size_t>(v.cursor_column - 1));
    if (v.cursor_line < max_lines) line += doc_.text.lines[v.cursor_line + 1];
    // The line below was copied first and can now go. Within the text the later lines close up;
    // below last_line there is nothing to move, so the slot is emptied.
    if (v.cursor_line < doc_.text.last_line)
      remove_text_line(doc_.text, v.cursor_line + 1);
    else if (v.cursor_line < max_lines)
      doc_.text.lines[v.cursor_line + 1].clear();
    v.repaint = true;
    if (modes_.wrapping()) wrap_forward();
  } else {
    line.erase(static_cast<std::size_t>(v.cursor_column - 1), 1);
    repaint_line();
  }
  // Blanks put in front of the cursor make the line a used one.
  if (!cursor_line_text().empty())
    doc_.text.last_line = std::max(doc_.text.last_line, v.cursor_line);
  if (modes_.wrapping()) pull_up(v.cursor_line);
}

void EditingKeys::enter() {
  doc_.modified = true;
  auto& v = layout_.view;
  auto& text = doc_.text;
  auto& line = cursor_line_text();
  const int n = length_of(line);
  // In typeover mode inside a line, Enter changes no text and goes to column 1 of the next line.
  const bool split = modes_.insert_mode || v.cursor_column >= n;
  if (split && !line_has_room_below()) {
    refuse_full_buffer();
    return;
  }
  // Line 2000 has no line below: the cursor cannot go down and no line is split off.
  if (v.cursor_line >= max_lines) return;
  if (split) {
    // The lower bound of the two covers a cursor behind the line's end, where the tail is empty.
    // With the cursor at column 4 of "abcdef" the tail is "def", and "abc" stays with the mark
    // added.
    const auto at = std::min(static_cast<std::size_t>(v.cursor_column - 1), line.size());
    std::string tail = line.substr(at);
    line.erase(at);
    line += modes_.line_end_mark;
    // A cursor below the last line makes its own line and the new one the last lines.
    const int old_last = std::max(text.last_line, v.cursor_line);
    text.last_line = std::min(old_last + 1, max_lines);
    const int new_line = v.cursor_line + 1;
    if (new_line < text.last_line)
      console::insert_line(lines_from(text, new_line), tail, text.last_line - new_line);
    else
      text.lines[new_line] = std::move(tail);
  }
  v.cursor_column = 1;
  v.left_column = 1;
  ++v.cursor_line;
  // One step is enough, since the cursor moved by one line; the repaint below draws the new view.
  if (v.cursor_line > v.top_line + layout_.window.height - 1) ++v.top_line;
  if (modes_.wrapping()) pull_up(v.cursor_line);
  v.repaint = true;
}

void EditingKeys::tab() {
  doc_.modified = true;
  auto& v = layout_.view;
  const int tab_width = modes_.tab_width;
  const int n = cursor_line_length();
  // Blanks go in only when there is text after the cursor to push along; otherwise Tab just moves
  // the cursor. It moves by a fixed distance, not to tab stops: width 8 takes column 3 to 11.
  if (modes_.insert_mode && n > v.cursor_column && n < longest_typed_line) {
    cursor_line_text().insert(static_cast<std::size_t>(v.cursor_column - 1),
                              static_cast<std::size_t>(tab_width), blank);
    if (modes_.wrapping()) wrap_forward();
  }
  v.cursor_column = std::min(v.cursor_column + tab_width, rightmost_cursor_column);
  if (v.cursor_column > v.left_column + layout_.window.width - 1) {
    v.left_column += tab_width;
    keep_cursor_column_visible();
    v.repaint = true;
  } else if (v.cursor_column < v.left_column) {
    // From beyond column 255 of a long line the cursor comes back to 255, left of the view.
    keep_cursor_column_visible();
  } else {
    repaint_line();
  }
}

void EditingKeys::back_tab() {
  doc_.modified = true;
  auto& v = layout_.view;
  // Limited so that the cursor cannot pass column 1: with tab width 8, column 5 gives distance 4
  // and column 20 gives 8.
  const int distance =
      v.cursor_column <= modes_.tab_width + 1 ? v.cursor_column - 1 : modes_.tab_width;
  auto& line = cursor_line_text();
  if (modes_.insert_mode && v.cursor_column <= length_of(line)) {
    // Removes the characters in front of the cursor, whatever they are, and must run while
    // cursor_column still holds the old position.
    line.erase(static_cast<std::size_t>(v.cursor_column - 1 - distance),
               static_cast<std::size_t>(distance));
    if (modes_.wrapping()) pull_up(v.cursor_line);
  }
  v.cursor_column -= distance;
  if (v.cursor_column < v.left_column) {
    v.left_column = std::max(1, v.left_column - distance);
    keep_cursor_column_visible();
    v.repaint = true;
  } else {
    repaint_line();
  }
}

void EditingKeys::delete_line_to_block_buffer() {
  remove_cursor_line(true);
}

void EditingKeys::delete_line() {
  remove_cursor_line(false);
}

void EditingKeys::remove_cursor_line(bool into_block_buffer) {
  doc_.modified = true;
  auto& v = layout_.view;
  // Captured before the line is removed and before the range check, so Ctrl-Y below the text
  // replaces the block though no line goes.
  if (into_block_buffer) doc_.block = whole_line_block(cursor_line_text(), v.cursor_line);
  if (v.cursor_line > doc_.text.last_line) return;
  const auto position = cursor_screen_position(layout_.window, v);
  // Shows the line in reverse for one tick as it goes. The text is already changed by then, but
  // the screen keeps the old row until the repaint.
  console::color_box(m_, position.row, layout_.window.left_column, position.row,
                     layout_.window.left_column + layout_.window.width - 1, reverse_attribute);
  remove_text_line(doc_.text, v.cursor_line);
  console::wait_ticks(m_, 1);
  v.repaint = true;
}

void EditingKeys::insert_line() {
  doc_.modified = true;
  auto& v = layout_.view;
  auto& text = doc_.text;
  if (v.cursor_line > text.last_line) return;
  if (!line_has_room_below()) {
    refuse_full_buffer();
    return;
  }
  if (v.cursor_line >= max_lines) return;
  text.last_line = std::min(text.last_line + 1, max_lines);
  if (text.last_line > v.cursor_line) {
    std::string empty;
    console::insert_line(lines_from(text, v.cursor_line), empty, text.last_line - v.cursor_line);
  }
  v.repaint = true;
}

}  // namespace editor
