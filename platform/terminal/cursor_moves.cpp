/*
 * Builds the shortest byte sequence that moves the cursor between two positions counted from 1. An
 * absolute move competes with a vertical step followed by a horizontal one. A row or column of 0
 * as the start means unknown and rules out moves relative to it.
 */
#include "platform/terminal/cursor_moves.h"

#include <charconv>

namespace terminal {

namespace {

ShortBytes absolute_move(CursorAt to) {
  ShortBytes b;
  b.append("\x1b[");
  // Omitted parameters default to 1: row 5, column 1 becomes ESC[5H, and the home position ESC[H.
  if (to.row != 1 || to.column != 1) b.append_number(to.row);
  if (to.column != 1) {
    b.append(';');
    b.append_number(to.column);
  }
  b.append('H');
  return b;
}

void append_vertical(ShortBytes& b, int from, int to) {
  const int down = to - from;
  // Four line feeds are no longer than ESC[4B. They must reach the terminal untranslated, since
  // the horizontal step relies on an unchanged column.
  if (down > 0 && down <= 4)
    for (int i = 0; i < down; ++i) b.append('\n');
  else if (down > 0)
    b.append_csi(down, 'B');
  else if (down == -1)
    b.append("\x1bM");  // reverse index; the top margin is row 1, so it never scrolls here
  else if (down < 0)
    b.append_csi(-down, 'A');
}

ShortBytes shorter(const ShortBytes& a, const ShortBytes& b) {
  return b.size() < a.size() ? b : a;
}

// The shortest horizontal move once the row is right; `from` 0 when the column is unknown.
ShortBytes horizontal_move(int from, int to) {
  ShortBytes best;
  if (from == to) return best;
  if (to == 1)
    best.append('\r');
  else
    best.append_csi(to, 'G');
  if (from == 0) return best;
  ShortBytes relative;
  if (to > from) {
    relative.append_csi(to - from, 'C');
  } else if (from - to <= 3) {
    for (int i = to; i < from; ++i) relative.append('\b');
  } else {
    relative.append_csi(from - to, 'D');
  }
  return shorter(best, relative);
}

}  // namespace

void ShortBytes::append(std::string_view s) {
  for (char c : s) append(c);
}

void ShortBytes::append_number(int n) {
  char* start = data_.data() + size_;
  size_ = static_cast<int>(std::to_chars(start, data_.data() + data_.size(), n).ptr - data_.data());
}

void ShortBytes::append_csi(int n, char final_byte) {
  append("\x1b[");
  if (n != 1) append_number(n);
  append(final_byte);
}

ShortBytes cheapest_move(CursorAt from, CursorAt to) {
  if (from == to) return {};
  ShortBytes best = absolute_move(to);
  if (from.row == 0) return best;
  ShortBytes relative;
  append_vertical(relative, from.row, to.row);
  relative.append(horizontal_move(from.column, to.column).view());
  // From row 5, column 10 to row 6, column 1, LF and CR take two bytes against four for ESC[6H.
  return shorter(best, relative);
}

}  // namespace terminal
