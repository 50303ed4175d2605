/*
 * Replays terminal output into a grid of cells, keeping the cursor, pen, margins and modes that
 * later bytes depend on. feed() splits the stream into characters, single controls and escape
 * sequences, and hands complete control sequences to control_sequence(), which moves the cursor,
 * edits cells or passes on colours and margins. Written glyphs take the current pen; blanked cells
 * come from erased(). Bytes that stop in mid-sequence wait in pending_ for the next feed().
 * Unsupported input is added to errors_ and the replay goes on.
 */
#include "tests/terminal/terminal_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Gives -1 for an omitted number, so that callers can tell it from a written 0: "5;;7" becomes {5,
// -1, 7} and an empty string {-1}. A private marker has to be cut off first, since atoi would read
// "?1000" as 0.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  std::string current;
  for (char c : params) {
    if (c == ';') {
      out.push_back(current.empty() ? -1 : std::atoi(current.c_str()));
      current.clear();
    } else {
      current += c;
    }
  }
  out.push_back(current.empty() ? -1 : std::atoi(current.c_str()));
  return out;
}

int first_or(const std::vector<int>& n, int fallback) {
  return n.empty() || n[0] < 0 ? fallback : n[0];
}

}  // namespace

TerminalModel::TerminalModel(int rows, int columns, bool back_colour_erase)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns)),
      back_colour_erase_(back_colour_erase),
      bottom_margin_(rows) {}

// Cells lie row after row, so on 80 columns row 2, column 1 is index 80. The range is not checked
// here.
const TerminalModel::Cell& TerminalModel::at(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

std::u32string TerminalModel::row_text(int row) const {
  std::u32string text;
  for (int c = 1; c <= columns_; ++c) text += at(row, c).glyph;
  return text;
}

void TerminalModel::feed(std::string_view bytes) {
  // The unfinished tail of the last call comes first, so a sequence may be cut anywhere: after
  // "\x1b[3" the loop stops with i still at the ESC, and "1m" in the next call completes SGR 31.
  // Each break below relies on i still being at the start of the unfinished item.
  pending_ += bytes;
  std::size_t i = 0;
  while (i < pending_.size()) {
    const auto b = static_cast<unsigned char>(pending_[i]);
    if (b == 0x1B) {
      if (i + 1 >= pending_.size()) break;
      if (pending_[i + 1] == 'M') {
        reverse_index();
        i += 2;
        continue;
      }
      if (pending_[i + 1] == '=' || pending_[i + 1] == '>') {
        set_mode(keypad_mode, pending_[i + 1] == '=');
        i += 2;
        continue;
      }
      if (pending_[i + 1] != '[') {
        error("ESC not followed by [ or M");
        i += 1;
        continue;
      }
      std::size_t j = i + 2;
      while (j < pending_.size() && static_cast<unsigned char>(pending_[j]) >= 0x30 &&
             static_cast<unsigned char>(pending_[j]) <= 0x3F)
        ++j;
      const std::size_t intermediates_at = j;
      while (j < pending_.size() && static_cast<unsigned char>(pending_[j]) >= 0x20 &&
             static_cast<unsigned char>(pending_[j]) <= 0x2F)
        ++j;
      if (j >= pending_.size()) break;
      const auto final_byte = static_cast<unsigned char>(pending_[j]);
      if (final_byte < 0x40 || final_byte > 0x7E) {
        error("malformed control sequence");
        // Resume at the offending byte, not after it, so that an ESC which cuts a sequence short
        // still starts its own.
        i = j;
        continue;
      }
      // Both views point into pending_, so nothing called from here may change it; consumed bytes
      // are erased only after the loop.
      control_sequence(std::string_view(pending_).substr(i + 2, intermediates_at - i - 2),
                       std::string_view(pending_).substr(intermediates_at, j - intermediates_at),
                       static_cast<char>(final_byte));
      i = j + 1;
    } else if (b == '\r') {
      column_ = 1;
      ++i;
    } else if (b == '\n') {
      if (row_ == bottom_margin_ || row_ == rows_)
        error("line feed scrolled the screen");
      else
        ++row_;
      ++i;
    } else if (b == '\b') {
      column_ = std::max(1, column_ - 1);
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      error("control character " + std::to_string(b));
      ++i;
    } else if (b < 0x80) {
      print(b);
      ++i;
    } else {
      const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
      if (length == 0) {
        error("stray UTF-8 continuation byte");
        ++i;
        continue;
      }
      if (i + length > pending_.size()) break;
      // The mask keeps the lead byte's payload bits. For E2 95 94 the length is 3 and 0xFF >> 4
      // leaves 2; six bits from each following byte then give 0x95 and 0x2554, the glyph ╔.
      char32_t cp = b & (0xFF >> (length + 1));
      for (int k = 1; k < length; ++k) cp = (cp << 6) | (pending_[i + k] & 0x3F);
      if (cp >= 0x80 && cp < 0xA0) error("C1 control character");
      print(cp);
      i += static_cast<std::size_t>(length);
    }
  }
  pending_.erase(0, i);
}

// The cursor stays on the last column once there, and a further glyph overwrites that cell. With
// autowrap on, filling the last column is already an error, before any wrap.
void TerminalModel::print(char32_t glyph) {
  cell(row_, column_) = {glyph, pen_};
  if (column_ < columns_)
    ++column_;
  else if (autowrap_)
    error("wrote into the last column with autowrap on");
}

// Modes with a field of their own, such as 25 and 1049, are matched before this check and left out
// here, so a list like "?25;1000h" is refused.
bool TerminalModel::is_input_mode(int mode) {
  static const std::set<int> modes = {1,    9,    1000, 1001, 1002, 1003,
                                      1004, 1005, 1006, 1015, 1016, 2004};
  return modes.count(mode) > 0;
}

void TerminalModel::control_sequence(std::string_view params, std::string_view intermediates,
                                     char final_byte) {
  const bool is_private = !params.empty() && (params[0] == '?' || params[0] == '>' ||
                                              params[0] == '<' || params[0] == '=');
  if (intermediates == " " && final_byte == 'q') {
    cursor_style_ = first_or(numbers(params), 0);
    return;
  }
  if (intermediates == "$" && final_byte == 'p' && is_private) return;  // a mode query
  if (!intermediates.empty()) return error("unknown intermediates");
  if (is_private) {
    const std::string p = std::string(params) + final_byte;
    if (p == "?25l")
      cursor_visible_ = false;
    else if (p == "?25h")
      cursor_visible_ = true;
    else if (p == "?7l")
      autowrap_ = false;
    else if (p == "?7h")
      autowrap_ = true;
    else if (p == "?1049h")
      alternate_ = true;
    else if (p == "?1049l")
      alternate_ = false;
    else if (p == "?2026h") {
      if (synchronized_) error("synchronized update begun twice");
      synchronized_ = true;
      ++synchronized_updates_;
    } else if (p == "?2026l") {
      synchronized_ = false;  // also sent when restoring the terminal
    } else if (final_byte == 'u' || final_byte == 'c') {
      return;  // keyboard protocol, attributes
    } else if (params[0] == '?' && (final_byte == 'h' || final_byte == 'l')) {
      // One sequence can carry several modes: "?1000;1006h" turns on both. An unknown mode stops
      // the list, with those before it already applied.
      for (const int mode : numbers(params.substr(1))) {
        if (!is_input_mode(mode)) return error("unknown private sequence " + p);
        set_mode(mode, final_byte == 'h');
      }
    } else {
      error("unknown private sequence " + p);
    }
    return;
  }
  const auto n = numbers(params);
  // An omitted count and a written 0 both mean 1.
  const int count = std::max(1, first_or(n, 1));
  switch (final_byte) {
    case 'H':
      row_ = std::clamp(first_or(n, 1), 1, rows_);
      column_ = std::clamp(n.size() > 1 && n[1] > 0 ? n[1] : 1, 1, columns_);
      break;
    case 'G':
      column_ = std::clamp(first_or(n, 1), 1, columns_);
      break;
    case 'A':
      row_ = std::max(1, row_ - count);
      break;
    case 'B':
      row_ = std::min(rows_, row_ + count);
      break;
    case 'C':
      column_ = std::min(columns_, column_ + count);
      break;
    case 'D':
      column_ = std::max(1, column_ - count);
      break;
    case 'J':
      // A missing number means 0, a partial erase, so only an explicit 2 clears. The cursor stays
      // where it is.
      if (first_or(n, 0) != 2) return error("partial erase");
      for (auto& cell : cells_) cell = erased();
      break;
    case 'r':
      set_margins(n);
      break;
    case 'L':
      insert_lines(count);
      break;
    case 'M':
      delete_lines(count);
      break;
    case '@':
      insert_characters(count);
      break;
    case 'P':
      delete_characters(count);
      break;
    case 'X':
      for (int c = column_; c < column_ + count && c <= columns_; ++c) cell(row_, c) = erased();
      break;
    case 'm':
      select_graphic_rendition(params);
      break;
    case 'c':
      break;  // the device attributes query
    default:
      error(std::string("unknown control sequence ") + final_byte);
  }
}

void TerminalModel::select_graphic_rendition(std::string_view params) {
  const auto n = numbers(params);
  for (std::size_t i = 0; i < n.size(); ++i) {
    // An omitted code is a reset, so a bare "m" clears the pen.
    const int p = n[i] < 0 ? 0 : n[i];
    if (p == 0)
      pen_ = Look{};
    else if (p == 1)
      pen_.bold = true;
    else if (p == 4)
      pen_.underline = true;
    else if (p == 5)
      pen_.blink = true;
    else if (p == 7)
      pen_.reverse = true;
    else if (p == 22)
      pen_.bold = false;
    else if (p == 24)
      pen_.underline = false;
    else if (p == 25)
      pen_.blink = false;
    else if (p == 27)
      pen_.reverse = false;
    else if (p == 39)
      pen_.foreground = "default";
    else if (p == 49)
      pen_.background = "default";
    else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97))
      pen_.foreground = "ansi:" + std::to_string(p);
    else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107))
      pen_.background = "ansi:" + std::to_string(p);
    else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      const auto rgb = "rgb:" + std::to_string(n[i + 2]) + ',' + std::to_string(n[i + 3]) + ',' +
                       std::to_string(n[i + 4]);
      (p == 38 ? pen_.foreground : pen_.background) = rgb;
      // Steps over the 2 and the three components; the loop's own increment does the rest. In
      // "38;2;255;0;0;1" i goes from 0 to 4, then to 5, which is bold.
      i += 4;
    } else {
      error("unknown SGR " + std::to_string(p));
    }
  }
}

// Foreground, bold, underline, blink and reverse stay at their defaults even when the pen has them
// set.
TerminalModel::Cell TerminalModel::erased() const {
  Cell blank;
  if (back_colour_erase_) blank.look.background = pen_.background;
  return blank;
}

// Omitted numbers mean the full screen. A region needs at least two rows; a rejected one leaves
// margins and cursor as they were, an accepted one sends the cursor home.
void TerminalModel::set_margins(const std::vector<int>& n) {
  const int top = first_or(n, 1);
  const int bottom = n.size() > 1 && n[1] > 0 ? n[1] : rows_;
  if (top < 1 || bottom > rows_ || top >= bottom) return error("bad scroll region");
  top_margin_ = top;
  bottom_margin_ = bottom;
  row_ = column_ = 1;
}

void TerminalModel::insert_lines(int count) {
  if (row_ < top_margin_ || row_ > bottom_margin_) return error("insert line outside margins");
  // Runs from the bottom up, so that each source row is read before it is overwritten. With the
  // cursor on row 5, a bottom margin of 10 and a count of 2, row 10 takes row 8, row 7 takes row
  // 5, and rows 5 and 6 are blanked.
  for (int r = bottom_margin_; r >= row_; --r)
    for (int c = 1; c <= columns_; ++c)
      cell(r, c) = r - count >= row_ ? cell(r - count, c) : erased();
  column_ = 1;
}

void TerminalModel::delete_lines(int count) {
  if (row_ < top_margin_ || row_ > bottom_margin_) return error("delete line outside margins");
  // Runs top down, as the sources lie below: with cursor row 5, margin 10 and count 2, row 5 takes
  // row 7, row 8 takes row 10, and rows 9 and 10 are blanked.
  for (int r = row_; r <= bottom_margin_; ++r)
    for (int c = 1; c <= columns_; ++c)
      cell(r, c) = r + count <= bottom_margin_ ? cell(r + count, c) : erased();
  column_ = 1;
}

void TerminalModel::insert_characters(int count) {
  // Goes right to left so that cells are read before they are overwritten. Characters pushed past
  // the last column are lost, and the cursor does not move.
  for (int c = columns_; c >= column_; --c)
    cell(row_, c) = c - count >= column_ ? cell(row_, c - count) : erased();
}

void TerminalModel::delete_characters(int count) {
  for (int c = column_; c <= columns_; ++c)
    cell(row_, c) = c + count <= columns_ ? cell(row_, c + count) : erased();
}

void TerminalModel::reverse_index() {
  if (row_ == top_margin_) return error("reverse index scrolled the screen");
  --row_;
}
