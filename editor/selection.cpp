#include "editor/selection.h"

#include <algorithm>
#include <climits>

#include "console/screen.h"
#include "editor/attributes.h"
#include "editor/block_edit.h"
#include "editor/window_view.h"
#include "editor/word_wrap.h"

namespace editor {

namespace {

namespace ascii = console::ascii;
namespace scan = console::scan;
using console::Key;

// The movement key a key read with Shift held selects with: the cursor keys and the word
// moves, and the keypad's digits, which Shift turns into digits while Num Lock is off.
std::optional<Key> selecting_move(Key key) {
  if (key.extended()) {
    switch (key.scan) {
      case scan::ctrl_left:
      case scan::ctrl_right:
      case scan::end:
      case scan::down:
      case scan::page_down:
      case scan::left:
      case scan::right:
      case scan::home:
      case scan::up:
      case scan::page_up:
        return key;
      default:
        return std::nullopt;
    }
  }
  constexpr std::uint8_t keypad_digit_moves[] = {scan::end,  scan::down, scan::page_down,
                                                 scan::left, 0,          scan::right,
                                                 scan::home, scan::up,   scan::page_up};
  if (key.ascii < '1' || key.ascii > '9') return std::nullopt;
  const auto move = keypad_digit_moves[key.ascii - '1'];
  if (move == 0) return std::nullopt;
  return Key(0, move);
}

// Shift with Ins, or with the keypad's 0 (its Ins key while Num Lock is off).
bool pastes(Key key, bool shift) {
  return shift && (key.is(scan::insert) || key.is_character('0'));
}

// Del, or Shift with the keypad's point (its Del key while Num Lock is off).
bool cuts(Key key, bool shift) {
  return key.is(scan::del) || (shift && key.is_character('.'));
}

bool keeps_selection(Key key) {
  return key.is(scan::f1) || key.is(scan::ctrl_2);
}

struct ColumnSpan {
  int first;
  int last;
};

// The columns of a line that belong to the block.
std::optional<ColumnSpan> block_columns(const BlockBounds& block, int line) {
  if (line < block.top_line || line > block.bottom_line) return std::nullopt;
  if (block.rectangular || block.top_line == block.bottom_line)
    return ColumnSpan{block.left_column, block.right_column};
  if (line == block.top_line) return ColumnSpan{block.left_column, INT_MAX};
  if (line == block.bottom_line) return ColumnSpan{1, block.right_column};
  return ColumnSpan{1, INT_MAX};
}

void clear_highlight(platform::Machine& m, const WindowGeometry& window, int text_attribute) {
  console::color_box(m, window.top_row, window.left_column, window.bottom_row(),
                     window.right_column(), text_attribute);
}

// Every cell of the window that belongs to the block gets the reverse attribute, every other
// the text attribute; painting the whole window each turn keeps the highlight right through
// scrolls and repaints.
void paint_highlight(platform::Machine& m, const WindowGeometry& window, const View& view,
                     const BlockBounds& block, int text_attribute) {
  clear_highlight(m, window, text_attribute);
  const int last_visible = view.left_column + window.width - 1;
  for (int row = 0; row < window.height; ++row) {
    const auto span = block_columns(block, view.top_line + row);
    if (!span) continue;
    const int first = std::max(span->first, view.left_column);
    const int last = std::min(span->last, last_visible);
    if (first > last) continue;
    const int screen_row = window.top_row + row;
    console::color_box(m, screen_row, window.left_column + first - view.left_column, screen_row,
                       window.left_column + last - view.left_column, reverse_attribute);
  }
}

}  // namespace

void BlockKeys::show_highlight() {
  if (!selection_.active) return;
  work_out_block();
  paint_highlight(m_, layout_.window, layout_.view, selection_.block, modes_.text_attribute);
}

std::optional<Key> BlockKeys::handle(Key key, bool shift) {
  auto& s = selection_;
  if (shift) {
    if (const auto move = selecting_move(key)) {
      if (!s.active) start_selection();
      s.last_move = move->scan;
      return move;
    }
  }
  if (!s.active) {
    if (!pastes(key, shift)) return key;
    paste();
    return std::nullopt;
  }
  s.last_move.reset();
  if (keeps_selection(key)) return key;
  if (key.is_character(ascii::esc)) {
    end_selection();
    return std::nullopt;
  }
  if (cuts(key, shift)) {
    cut();
    return std::nullopt;
  }
  if (key.is_character(ascii::ctrl_y)) {
    // The cursor line takes the selection's place: deleting it puts it into the block buffer.
    const int line = layout_.view.cursor_line;
    s.block = whole_line(doc_.text.lines[line], line);
    end_selection();
    return key;
  }
  capture();
  end_selection();
  return key;
}

void BlockKeys::start_selection() {
  auto& s = selection_;
  const auto& v = layout_.view;
  s.active = true;
  s.first_turn = true;
  s.anchor_line = v.cursor_line;
  s.anchor_column = v.cursor_column;
  s.start_top_line = v.top_line;
  s.start_left_column = v.left_column;
}

void BlockKeys::work_out_block() {
  auto& s = selection_;
  auto& b = s.block;
  const int line = layout_.view.cursor_line;
  const int column = layout_.view.cursor_column;
  if (s.first_turn) {
    b.rectangular = line == s.anchor_line;
    s.first_turn = false;
  }
  // A move sideways onto or across the block's left edge makes it a run of lines for good. On
  // a first turn that edge is the one the previous selection left.
  const bool rightwards = s.last_move == scan::right || s.last_move == scan::ctrl_right;
  const bool leftwards = s.last_move == scan::left || s.last_move == scan::ctrl_left;
  if ((rightwards && b.left_column >= column) || (leftwards && b.left_column <= column))
    b.rectangular = false;
  b.top_line = std::min(line, s.anchor_line);
  b.bottom_line = std::max(line, s.anchor_line);
  if (b.rectangular || line == s.anchor_line) {
    b.left_column = std::min(column, s.anchor_column);
    b.right_column = std::max(column - 1, s.anchor_column);
  } else if (line < s.anchor_line) {
    b.left_column = column;
    b.right_column = s.anchor_column;
  } else {
    b.left_column = s.anchor_column;
    b.right_column = column - 1;
  }
}

void BlockKeys::end_selection() {
  selection_.active = false;
  clear_highlight(m_, layout_.window, modes_.text_attribute);
  layout_.view.repaint = true;
}

void BlockKeys::capture() {
  doc_.block = capture_block(doc_.text, selection_.block);
}

void BlockKeys::cut() {
  const auto& s = selection_;
  const auto block = s.block;
  capture();
  delete_block(doc_.text, block);
  doc_.modified = true;
  end_selection();

  // The view the selection started from, moved the least that keeps the cursor in the window
  // when the block reached above or beside it.
  auto& v = layout_.view;
  const auto& window = layout_.window;
  v.cursor_line = block.top_line;
  v.cursor_column = block.left_column;
  v.top_line = s.start_top_line;
  v.left_column = s.start_left_column;
  if (v.cursor_line < v.top_line)
    v.top_line = v.cursor_line;
  else if (v.cursor_line > v.top_line + window.height - 1)
    v.top_line = v.cursor_line - window.height + 1;
  keep_cursor_column_in_window(window, v);
  v.repaint = true;
  if (modes_.wrapping()) {
    const auto geometry = wrap_geometry(layout_, modes_.wrap_column);
    wrap_forward(doc_.text, v, geometry, v.cursor_line);
    pull_up(doc_.text, v, geometry, v.cursor_line);
  }
}

void BlockKeys::paste() {
  if (doc_.block.empty()) return;
  if (paste_block(doc_.text, layout_.view, wrap_geometry(layout_, modes_.wrap_column), doc_.block))
    doc_.modified = true;
  else
    bar_message_.show(m_, paste_refused_message, modes_.attributes);
}

}  // namespace editor
