#include "platform/terminal/screen_renderer.h"

#include "platform/terminal/cp437.h"

namespace terminal {

namespace {

constexpr int rows = platform::Video::rows;
constexpr int columns = platform::Video::columns;
// Longest run of unchanged cells worth rewriting instead of moving over them.
constexpr int max_overwrite = 8;

std::string csi(int n, char final_byte) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final_byte;
  return s;
}

std::string cursor_address(int row, int column) {
  if (column == 1) return row == 1 ? std::string("\x1b[H") : csi(row, 'H');
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

const std::string& shortest(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

platform::Cell cell_at(const Frame& frame, int row, int column) {
  return frame.cells[platform::Video::index_of(row, column)];
}

std::string glyph_bytes(platform::Cell cell, const Rendition& look) {
  std::string out;
  append_utf8(out, look.blank ? U' ' : glyph_of(cell.character));
  return out;
}

bool cursor_on_screen(platform::CursorPosition p) {
  return p.row >= 1 && p.row <= rows && p.column >= 1 && p.column <= columns;
}

}  // namespace

bool cursor_is_block(platform::CursorShape shape) {
  return (shape.start & 0x1F) <= shape.end / 2;
}

std::string ScreenRenderer::render(const Frame& frame) {
  std::string out;
  const bool everything = !painted_ || frame.colours != mode_;
  if (everything) {
    out += "\x1b[0m\x1b[?7l\x1b[2J";  // no autowrap: the last column never wraps or scrolls
    pen_ = Rendition{};
    at_ = {};
    cursor_visible_.reset();
    cursor_block_.reset();
    mode_ = frame.colours;
  }
  for (int row = 1; row <= rows; ++row) paint_row(out, frame, row, everything);
  show_cursor(out, frame);
  painted_ = true;
  return out;
}

void ScreenRenderer::paint_row(std::string& out, const Frame& frame, int row, bool everything) {
  for (int column = 1; column <= columns; ++column) {
    const int index = platform::Video::index_of(row, column);
    const auto cell = frame.cells[index];
    if (everything) {
      // The cleared screen already shows blanks in the terminal's default look.
      shown_[index] = cell;
      const auto look = rendition_of(cell.attribute, mode_);
      if (look == Rendition{} && glyph_bytes(cell, look) == " ") continue;
    } else if (shown_[index] == cell) {
      continue;
    }
    move_to(out, frame, row, column);
    write_cell(out, frame, row, column);
  }
}

void ScreenRenderer::write_cell(std::string& out, const Frame& frame, int row, int column) {
  const auto cell = cell_at(frame, row, column);
  const auto look = rendition_of(cell.attribute, mode_);
  if (pen_ != look) {
    out += sgr_change(pen_ ? &*pen_ : nullptr, look, mode_);
    pen_ = look;
  }
  out += glyph_bytes(cell, look);
  shown_[platform::Video::index_of(row, column)] = cell;
  at_ = {row, column};
  // The terminal may be exactly 80 columns wide; then the cursor stays on the last column.
  at_.column = column < columns ? column + 1 : 0;
}

void ScreenRenderer::move_to(std::string& out, const Frame& frame, int row, int column) {
  if (at_.row == row && at_.column == column) return;
  std::string best = cursor_address(row, column);
  if (at_.row != 0) {
    std::string vertical;
    if (row == at_.row + 1)
      vertical = "\n";
    else if (row > at_.row)
      vertical = csi(row - at_.row, 'B');
    else if (row < at_.row)
      vertical = csi(at_.row - row, 'A');
    best = shortest(best, vertical + horizontal_move(frame, row, column));
  }
  out += best;
  at_ = {row, column};
}

std::string ScreenRenderer::horizontal_move(const Frame& frame, int row, int column) const {
  const int from = at_.column;
  if (from == column) return {};
  std::string best = column == 1 ? std::string("\r") : csi(column, 'G');
  if (column > 1) best = shortest(best, "\r" + csi(column - 1, 'C'));
  if (from == 0) return best;
  if (column > from) {
    best = shortest(best, csi(column - from, 'C'));
    if (pen_ && column - from <= max_overwrite) {
      // Rewriting the cells in between costs their glyphs, if they share the pen's look.
      std::string rewrite;
      bool same_look = true;
      for (int c = from; c < column && same_look; ++c) {
        const auto cell = cell_at(frame, row, c);
        const auto look = rendition_of(cell.attribute, mode_);
        same_look = look == *pen_;
        rewrite += glyph_bytes(cell, look);
      }
      if (same_look) best = shortest(best, rewrite);
    }
  } else {
    best = shortest(best, csi(from - column, 'D'));
  }
  return best;
}

void ScreenRenderer::show_cursor(std::string& out, const Frame& frame) {
  if (frame.shape.hidden() || !cursor_on_screen(frame.cursor)) {
    if (cursor_visible_ != false) out += "\x1b[?25l";
    cursor_visible_ = false;
    return;
  }
  move_to(out, frame, frame.cursor.row, frame.cursor.column);
  const bool block = cursor_is_block(frame.shape);
  if (cursor_block_ != block) out += block ? "\x1b[1 q" : "\x1b[3 q";
  if (cursor_visible_ != true) out += "\x1b[?25h";
  cursor_block_ = block;
  cursor_visible_ = true;
}

}  // namespace terminal
