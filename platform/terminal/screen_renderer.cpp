#include "platform/terminal/screen_renderer.h"

#include <algorithm>
#include <cassert>

#include "platform/cp437.h"

namespace terminal {

namespace {

using platform::Cell;

// Frames with this many steps or fewer are sent in an order that changes the pen least, and
// then moves the cursor least; bigger ones row by row.
constexpr std::size_t reordered_steps = 32;

// A frame that writes this many cells, or on more than this many rows, or moves rows, is
// shown whole.
constexpr int many_cells = platform::Video::columns;
constexpr int few_rows = 2;

bool flags_free(const Rendition& look) {
  return !look.bold && !look.underline && !look.reverse && !look.blink;
}

bool default_colours(const Rendition& look) {
  return look.foreground < 0 && look.background < 0;
}

// Looks numbered: the colours (each -1 to 15) and the five flags.
constexpr int look_numbers = 17 * 17 * 32;
int look_number(const Rendition& look) {
  const int flags = (look.bold ? 1 : 0) | (look.underline ? 2 : 0) | (look.blink ? 4 : 0) |
                    (look.reverse ? 8 : 0) | (look.blank ? 16 : 0);
  return (look.foreground + 1) + 17 * ((look.background + 1) + 17 * flags);
}

bool cursor_on_screen(platform::CursorPosition p, int shown_rows) {
  return p.row >= 1 && p.row <= shown_rows && p.column >= 1 && p.column <= platform::Video::columns;
}

// Bytes of a cursor move forward over `cells` cells.
int forward_move_cost(int cells) {
  ShortBytes b;
  b.append_csi(cells, 'C');
  return b.size();
}

}  // namespace

bool cursor_is_block(platform::CursorShape shape) {
  return (shape.start & 0x1F) <= shape.end / 2;
}

const std::string& ScreenRenderer::render(const Frame& frame) {
  out_.clear();
  cells_written_ = 0;
  rows_written_.reset();
  rows_moved_ = false;
  use_mode(frame.colours);
  take_frame(frame.cells);
  if (!painted_)
    start_full_paint();
  else
    move_rows();
  steps_.clear();
  for (int row = 1; row <= shown_rows_; ++row) plan_row(row);
  send_steps();
  const bool whole = cells_written_ >= many_cells ||
                     static_cast<int>(rows_written_.count()) > few_rows || rows_moved_;
  if (whole && features_.synchronized_output) {
    out_.insert(0, "\x1b[?2026h");
  } else if (whole && cursor_visible_ != false) {
    out_.insert(0, "\x1b[?25l");
    cursor_visible_ = false;
  }
  show_cursor(frame);
  if (whole && features_.synchronized_output) out_ += "\x1b[?2026l";
  painted_ = true;
  return out_;
}

void ScreenRenderer::set_shown_rows(int shown_rows) {
  shown_rows = std::clamp(shown_rows, 1, rows);
  if (shown_rows == shown_rows_) return;
  shown_rows_ = shown_rows;
  painted_ = false;
}

void ScreenRenderer::use_mode(ColourMode mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  painted_ = false;
  default_look_attribute_.reset();
  // The first attribute seen with each look, by a number for the look.
  std::array<std::int16_t, look_numbers> first_with_look{};
  first_with_look.fill(-1);
  for (int a = 0; a < 256; ++a) {
    const auto look = rendition_of(static_cast<std::uint8_t>(a), mode);
    looks_[a] = look;
    auto& first = first_with_look[look_number(look)];
    if (first < 0) first = static_cast<std::int16_t>(a);
    canonical_[a] = static_cast<std::uint8_t>(first);
    erasable_[a] = flags_free(look) && (features_.back_colour_erase || default_colours(look));
    if (look == Rendition{} && !default_look_attribute_)
      default_look_attribute_ = static_cast<std::uint8_t>(a);
    std::string utf8;
    platform::append_utf8(utf8, platform::glyph_of(static_cast<std::uint8_t>(a)));
    auto& glyph = glyphs_[a];
    glyph.size = static_cast<std::uint8_t>(utf8.size());
    std::copy(utf8.begin(), utf8.end(), glyph.bytes.begin());
  }
}

void ScreenRenderer::take_frame(const platform::Video::Page& cells) {
  for (int row = 0; row < rows; ++row) {
    const auto first = static_cast<std::size_t>(row) * columns;
    const auto* from = cells.data() + first;
    // A row the program left as it was is still canonical from the last frame.
    if (painted_ && same_cells(from, taken_.data() + first, columns)) continue;
    std::copy(from, from + columns, taken_.data() + first);
    for (std::size_t i = first; i < first + columns; ++i) {
      const auto attribute = canonical_[cells[i].attribute];
      auto character = cells[i].character;
      // Bytes 0 and 255 show as a blank, and so does every byte in a look that shows none.
      if (character == 0 || character == 0xFF || looks_[attribute].blank) character = ' ';
      wanted_[i] = Cell{character, attribute};
    }
  }
}

void ScreenRenderer::start_full_paint() {
  out_ += "\x1b[?7l";  // no autowrap: the last column never wraps or scrolls
  pen_.reset();
  pen_attribute_.reset();
  at_ = {};
  cursor_visible_.reset();
  cursor_block_.reset();
  // The screen is cleared to the look most blanks have, so that they need no writing.
  std::array<int, 256> blanks{};
  for (int i = 0; i < shown_rows_ * columns; ++i) {
    const auto cell = wanted_[static_cast<std::size_t>(i)];
    if (cell.character == ' ' && erasable_[cell.attribute]) ++blanks[cell.attribute];
  }
  const auto most = std::max_element(blanks.begin(), blanks.end());
  if (*most > 0) {
    set_pen(static_cast<std::uint8_t>(most - blanks.begin()));
  } else {
    out_ += "\x1b[0m";
    pen_ = Rendition{};
    pen_attribute_ = default_look_attribute_;
  }
  out_ += "\x1b[2J";
  const auto pen = erasable_pen();
  shown_.fill(pen ? Cell{' ', *pen} : unknown_cell);
}

std::optional<std::uint8_t> ScreenRenderer::erasable_pen() const {
  if (pen_attribute_ && erasable_[*pen_attribute_]) return pen_attribute_;
  return std::nullopt;
}

void ScreenRenderer::move_rows() {
  // A frame rarely has more than a couple of runs of moved rows.
  for (int tries = 0; tries < 4; ++tries) {
    const auto move = find_row_move(wanted_, shown_, erasable_, shown_rows_);
    if (!move || move->cells_saved <= row_move_cost(*move)) return;
    send_row_move(*move);
  }
}

int ScreenRenderer::row_move_cost(const RowMove& move) const {
  constexpr int margins = 11;  // setting and resetting the scroll region
  constexpr int pen_change = 8;
  constexpr int move_and_operation = 8;
  int cost = move_and_operation;
  if (move.bottom < shown_rows_) cost += margins;
  if (move.fill && pen_attribute_ != move.fill) cost += pen_change;
  return cost;
}

void ScreenRenderer::send_row_move(const RowMove& move) {
  if (move.fill) set_pen(*move.fill);
  // Without margins the whole terminal scrolls, which is exactly the rows shown.
  const bool margins = move.bottom < shown_rows_;
  if (margins) {
    ShortBytes region;
    region.append("\x1b[1;");
    region.append_number(move.bottom);
    region.append('r');
    out_ += region.view();
    at_ = {1, 1};  // setting the margins homes the cursor
  }
  move_to({move.top, at_.column != 0 ? at_.column : 1});
  ShortBytes operation;
  operation.append_csi(std::abs(move.by), move.by > 0 ? 'L' : 'M');
  out_ += operation.view();
  at_.column = 0;
  if (margins) {
    out_ += "\x1b[r";
    at_ = {1, 1};
  }
  apply(move, shown_);
  rows_moved_ = true;
}

void ScreenRenderer::plan_row(int row) {
  auto& edit = row_edits_[row - 1];
  edit = {};
  row_moves_pending_[row - 1] = false;
  const auto first = static_cast<std::size_t>(row - 1) * columns;
  if (same_cells(wanted_.data() + first, shown_.data() + first, columns)) return;
  edit = find_character_moves(wanted_, shown_, row, erasable_);
  row_moves_pending_[row - 1] = edit.size > 0;
  if (edit.size > 0) {
    for (int i = 0; i < edit.size; ++i) apply(row, edit.moves[i], shown_);
    steps_.push_back({row, edit.moves[0].column, edit.moves[0].column, true, false});
  }
  add_runs(row);
}

void ScreenRenderer::add_runs(int row) {
  const auto changed = [&](int column) { return wanted(row, column) != shown(row, column); };
  int column = 1;
  while (column <= columns) {
    if (!changed(column)) {
      ++column;
      continue;
    }
    const int first = column;
    int last = column;
    for (column = last + 1; column <= columns;) {
      if (changed(column)) {
        last = column++;
        continue;
      }
      // Unchanged cells in the pen's look are cheaper to write again than to move over, if
      // they are few.
      const auto look = wanted(row, last).attribute;
      int gap_end = column, bytes = 0;
      while (gap_end <= columns && !changed(gap_end) && wanted(row, gap_end).attribute == look &&
             bytes <= forward_move_cost(gap_end - column + 1))
        bytes += glyphs_[wanted(row, gap_end++).character].size;
      if (gap_end > columns || !changed(gap_end) || bytes > forward_move_cost(gap_end - column))
        break;
      last = gap_end;
      column = gap_end + 1;
    }
    steps_.push_back({row, first, last, false, false});
  }
}

void ScreenRenderer::send_steps() {
  if (steps_.size() > reordered_steps) {
    for (auto& step : steps_) send(step);
    return;
  }
  for (std::size_t sent = 0; sent < steps_.size(); ++sent) {
    Step* best = nullptr;
    int best_cost = 0;
    for (auto& step : steps_) {
      if (step.done || (!step.moves && row_moves_pending_[step.row - 1])) continue;
      const int cost = step_cost(step);
      if (!best || cost < best_cost) {
        best = &step;
        best_cost = cost;
      }
    }
    // A step is passed over only while its row's moves are pending, and then that row's moves
    // step is not done and is a candidate: while steps are left, one is found.
    assert(best != nullptr);
    send(*best);
  }
}

int ScreenRenderer::step_cost(const Step& step) const {
  // A pen change costs more than most moves; then the nearest step, roughly.
  constexpr int pen_change = 1000;
  std::optional<std::uint8_t> look;
  if (!step.moves)
    look = wanted(step.row, step.first).attribute;
  else if (row_edits_[step.row - 1].moves[0].fill)
    look = row_edits_[step.row - 1].moves[0].fill;
  const int distance = std::abs(step.row - at_.row) * columns + std::abs(step.first - at_.column);
  return (look && pen_attribute_ != look ? pen_change : 0) + distance;
}

void ScreenRenderer::send(Step& step) {
  if (step.moves)
    send_character_moves(step.row);
  else
    write_run(step.row, step.first, step.last);
  step.done = true;
}

void ScreenRenderer::send_character_moves(int row) {
  const auto& edit = row_edits_[row - 1];
  for (int i = 0; i < edit.size; ++i) {
    const auto& move = edit.moves[i];
    if (move.fill) set_pen(*move.fill);
    move_to({row, move.column});
    ShortBytes operation;
    operation.append_csi(move.count, move.kind == CharacterMove::Kind::insert ? '@' : 'P');
    out_ += operation.view();
  }
  row_moves_pending_[row - 1] = false;
}

void ScreenRenderer::write_run(int row, int first, int last) {
  move_to({row, first});
  for (int column = first; column <= last;) {
    const int blanks = erasable_blanks(row, column, last);
    if (blanks > 0) {
      erase_characters(row, column, blanks);
      column += blanks;
      if (column <= last) move_to({row, column});
      continue;
    }
    const auto cell = wanted(row, column);
    set_pen(cell.attribute);
    const auto& glyph = glyphs_[cell.character];
    out_.append(glyph.bytes.data(), glyph.size);
    shown(row, column) = cell;
    // The terminal may be exactly 80 columns wide; then the cursor stays on the last column.
    at_ = {row, column < columns ? column + 1 : 0};
    ++column;
  }
  cells_written_ += last - first + 1;
  rows_written_.set(static_cast<std::size_t>(row - 1));
}

int ScreenRenderer::erasable_blanks(int row, int first, int last) const {
  const auto blank = wanted(row, first);
  if (blank.character != ' ' || !erasable_[blank.attribute]) return 0;
  int count = 1;
  while (first + count <= last && wanted(row, first + count) == blank) ++count;
  // Erasing leaves the cursor where it is: it pays when it is shorter than the blanks and,
  // if more is written after them, the move over them.
  ShortBytes cost;
  cost.append_csi(count, 'X');
  if (first + count <= last) cost.append_csi(count, 'C');
  return cost.size() < count ? count : 0;
}

void ScreenRenderer::erase_characters(int row, int first, int count) {
  set_pen(wanted(row, first).attribute);
  ShortBytes erase;
  erase.append_csi(count, 'X');
  out_ += erase.view();
  for (int column = first; column < first + count; ++column)
    shown(row, column) = wanted(row, column);
  at_ = {row, first};
}

void ScreenRenderer::set_pen(std::uint8_t attribute) {
  if (pen_attribute_ == attribute) return;
  append_sgr_change(out_, pen_ ? &*pen_ : nullptr, looks_[attribute], *mode_);
  pen_ = looks_[attribute];
  pen_attribute_ = attribute;
}

void ScreenRenderer::move_to(CursorAt to) {
  out_ += cheapest_move(at_, to).view();
  at_ = to;
}

void ScreenRenderer::show_cursor(const Frame& frame) {
  if (frame.shape.hidden() || !cursor_on_screen(frame.cursor, shown_rows_)) {
    if (cursor_visible_ != false) out_ += "\x1b[?25l";
    cursor_visible_ = false;
    return;
  }
  move_to({frame.cursor.row, frame.cursor.column});
  const bool block = cursor_is_block(frame.shape);
  if (cursor_block_ != block) out_ += block ? "\x1b[1 q" : "\x1b[3 q";
  if (cursor_visible_ != true) out_ += "\x1b[?25h";
  cursor_block_ = block;
  cursor_visible_ = true;
}

}  // namespace terminal
