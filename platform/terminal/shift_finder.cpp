/*
 * Looks for shifts the terminal can do itself, so that fewer cells have to be sent. For rows, each
 * vertical offset gets its best run of rows from cell match counts, and the move that saves the
 * most cells wins. For characters, candidate edits are tried on a copy of the row and kept only
 * when they cost fewer bytes than writing the changed cells. The apply functions replay a move on
 * a page held in memory, leaving unknown_cell where the erased content cannot be predicted. Row
 * numbers are 1-based, while indexes into a row's cells are 0-based.
 */
#include "platform/terminal/shift_finder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace terminal {

namespace {

using platform::Cell;
constexpr int rows = platform::Video::rows;
constexpr int columns = platform::Video::columns;
using Row = std::array<Cell, columns>;

// Rough costs of the output, in bytes, for choosing between ways of drawing a row.
constexpr int cursor_move_cost = 5;
// An insert or delete sequence with a one-digit count is four bytes, such as ESC [ 3 @, and the
// cursor has to be placed first.
constexpr int character_move_cost = cursor_move_cost + 4;

const Cell* row_of(const Page& page, int row) {
  return page.data() + static_cast<std::ptrdiff_t>(row - 1) * columns;
}

Cell* row_of(Page& page, int row) {
  return page.data() + static_cast<std::ptrdiff_t>(row - 1) * columns;
}

// Without a fill the cell becomes unknown_cell, which equals no canonical cell, so it counts as
// changed and gets written later.
Cell erased(std::optional<std::uint8_t> fill) {
  return fill ? Cell{' ', *fill} : unknown_cell;
}

int matching_cells(const Cell* a, const Cell* b) {
  // Compared as 16-bit words, which the compiler compares many at a time.
  static_assert(sizeof(Cell) == sizeof(std::uint16_t));
  std::array<std::uint16_t, columns> x{};
  std::array<std::uint16_t, columns> y{};
  std::memcpy(x.data(), a, sizeof x);
  std::memcpy(y.data(), b, sizeof y);
  int n = 0;
  for (int c = 0; c < columns; ++c) n += x[c] == y[c] ? 1 : 0;
  return n;
}

// Whether a frame row may be a shown row moved: most of a few cells spread over the row
// match. Moves that no changed row passes this for are not looked at further.
bool may_have_moved(const Cell* wanted, const Cell* shown) {
  // Nine samples, so five must match: 5 * 2 > 9 passes, 4 * 2 does not. The highest index, 76, has
  // to stay below `columns`.
  constexpr int spread[] = {4, 13, 22, 31, 40, 49, 58, 67, 76};
  int matching = 0;
  for (int c : spread) matching += wanted[c] == shown[c] ? 1 : 0;
  return matching * 2 > static_cast<int>(std::size(spread));
}

// How many cells of each frame row equal each shown row, worked out when first asked.
class RowMatches {
 public:
  // -1 marks a pair not yet counted. Counts are kept in an int8_t, so a row may have at most 127
  // cells. The pages are held by reference and must not change while this object is in use.
  RowMatches(const Page& wanted, const Page& shown) : wanted_(wanted), shown_(shown) {
    for (auto& row : memo_) row.fill(-1);
  }
  int operator()(int wanted_row, int shown_row) {
    auto& m = memo_[wanted_row - 1][shown_row - 1];
    if (m < 0)
      m = static_cast<std::int8_t>(
          matching_cells(row_of(wanted_, wanted_row), row_of(shown_, shown_row)));
    return m;
  }

 private:
  const Page& wanted_;
  const Page& shown_;
  std::array<std::array<std::int8_t, rows>, rows> memo_{};
};

struct Fill {
  std::optional<std::uint8_t> attribute;
  int cells = 0;  // frame cells of the erased rows that the fill already shows
};

// The attribute to erase rows first..last to: the one most of their blanks have.
Fill best_fill(const Page& wanted, int first, int last, const Erasable& erasable) {
  // Blanks are counted per attribute, leaving out those whose erase result is not predictable. On
  // a tie max_element picks the lowest attribute; with no usable blank the result has no attribute
  // and the erased rows count as unknown.
  std::array<int, 256> blanks{};
  for (int row = first; row <= last; ++row)
    for (int c = 0; c < columns; ++c) {
      const Cell cell = row_of(wanted, row)[c];
      if (cell.character == ' ' && erasable[cell.attribute]) ++blanks[cell.attribute];
    }
  const auto most = std::max_element(blanks.begin(), blanks.end());
  if (*most == 0) return {};
  return {static_cast<std::uint8_t>(most - blanks.begin()), *most};
}

struct Segment {
  int first = 0, last = 0;
  int gain = 0;
};

// The run of frame rows that gains most from showing the rows `by` above them (Kadane).
Segment best_segment(RowMatches& matches, int first, int last, int by) {
  Segment best, current;
  for (int row = first; row <= last; ++row) {
    // The gain is the cells right after the move less those right already. With gains of -5, 60,
    // -10 and 40, the run restarts at the second row and grows through 60 and 50 to 90, so rows
    // two to four win. If no gain is positive, the result keeps gain 0, which the caller rejects.
    const int gain = matches(row, row - by) - matches(row, row);
    if (current.gain <= 0)
      current = {row, row, gain};
    else
      current = {current.first, row, current.gain + gain};
    if (current.gain > best.gain) best = current;
  }
  return best;
}

std::optional<RowMove> move_for(const Page& wanted, RowMatches& matches, const Segment& moved,
                                int by, const Erasable& erasable) {
  RowMove move;
  // `moved` names the destination rows, so the scrolled range must also take in their sources. For
  // rows 5 to 10 and `by` 2, the range is 3 to 10 and rows 3 and 4 are erased; for `by` -2 it is 5
  // to 12 and rows 11 and 12 are erased.
  move.by = by;
  int first_erased = 0;
  int last_erased = 0;
  if (by > 0) {
    move.top = first_erased = moved.first - by;
    last_erased = moved.first - 1;
    move.bottom = moved.last;
  } else {
    move.top = moved.first;
    first_erased = moved.last + 1;
    move.bottom = last_erased = moved.last - by;
  }
  const auto fill = best_fill(wanted, first_erased, last_erased, erasable);
  int lost = 0;
  // Erasing also destroys cells that were already right in the uncovered rows. A gain of 150 with
  // 70 cells matched by the fill and 30 lost saves 190.
  for (int row = first_erased; row <= last_erased; ++row) lost += matches(row, row);
  move.fill = fill.attribute;
  move.cells_saved = moved.gain + fill.cells - lost;
  if (move.cells_saved <= 0) return std::nullopt;
  return move;
}

void apply_to_row(Cell* row, const CharacterMove& move) {
  const int at = move.column - 1;
  // The count is cut to what is left of the row, so the copies below stay inside it. Source and
  // target overlap, which is why an insert copies from the right end and a delete from the left.
  const int count = std::min(move.count, columns - at);
  if (move.kind == CharacterMove::Kind::insert) {
    std::copy_backward(row + at, row + columns - count, row + columns);
    std::fill(row + at, row + at + count, erased(move.fill));
  } else {
    std::copy(row + at + count, row + columns, row + at);
    std::fill(row + columns - count, row + columns, erased(move.fill));
  }
}

// A rough count of the bytes that bring `shown` to `wanted`: a move per run of changed cells
// and a byte per cell.
int writing_cost(const Cell* wanted, const Cell* shown) {
  // Two separate runs of 3 and 1 changed cells cost (5 + 3) + (5 + 1) = 14.
  int cost = 0;
  bool in_run = false;
  for (int c = 0; c < columns; ++c) {
    const bool changed = wanted[c] != shown[c];
    if (changed && !in_run) cost += cursor_move_cost;
    if (changed) ++cost;
    in_run = changed;
  }
  return cost;
}

int cost_with(const Cell* wanted, const Cell* shown, const RowEdit& edit) {
  Row row;
  std::copy(shown, shown + columns, row.begin());
  // The moves are applied in their sending order, because the second one's column refers to the
  // row as the first one left it.
  for (int i = 0; i < edit.size; ++i) apply_to_row(row.data(), edit.moves[i]);
  return edit.size * character_move_cost + writing_cost(wanted, row.data());
}

// The attribute of wanted cells first..last (0-based) if all are erasable blanks in one.
std::optional<std::uint8_t> blank_fill(const Cell* wanted, int first, int last,
                                       const Erasable& erasable) {
  const auto attribute = wanted[first].attribute;
  if (!erasable[attribute]) return std::nullopt;
  for (int c = first; c <= last; ++c)
    if (wanted[c] != Cell{' ', attribute}) return std::nullopt;
  return attribute;
}

}  // namespace

bool same_cells(const Cell* a, const Cell* b, int count) {
  static_assert(sizeof(Cell) == 2, "cells compare as their two bytes");
  return std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

void apply(const RowMove& move, Page& screen) {
  const Cell fill = erased(move.fill);
  if (move.by > 0) {
    // Going down, rows are copied from the bottom up, so each source is read before it is
    // overwritten; going up needs the opposite order.
    for (int row = move.bottom; row >= move.top + move.by; --row)
      std::copy(row_of(screen, row - move.by), row_of(screen, row - move.by) + columns,
                row_of(screen, row));
    for (int row = move.top; row < move.top + move.by; ++row)
      std::fill(row_of(screen, row), row_of(screen, row) + columns, fill);
  } else {
    const int up = -move.by;
    for (int row = move.top; row <= move.bottom - up; ++row)
      std::copy(row_of(screen, row + up), row_of(screen, row + up) + columns, row_of(screen, row));
    for (int row = move.bottom - up + 1; row <= move.bottom; ++row)
      std::fill(row_of(screen, row), row_of(screen, row) + columns, fill);
  }
}

void apply(int row, const CharacterMove& move, Page& screen) {
  apply_to_row(row_of(screen, row), move);
}

std::optional<RowMove> find_row_move(const Page& wanted, const Page& shown,
                                     const Erasable& erasable, int shown_rows) {
  // One entry more than there are rows, so that 1-based row numbers index it directly; `first`
  // being 0 can then mean that no changed row has been met.
  std::array<bool, rows + 1> changed{};
  int first = 0, last = 0, count = 0;
  for (int row = 1; row <= shown_rows; ++row) {
    changed[row] = !same_cells(row_of(wanted, row), row_of(shown, row), columns);
    if (!changed[row]) continue;
    if (first == 0) first = row;
    last = row;
    ++count;
  }
  if (count < 2) return std::nullopt;
  RowMatches matches(wanted, shown);
  std::optional<RowMove> best;
  for (int by = -(shown_rows - 1); by < shown_rows; ++by) {
    if (by == 0) continue;
    // Frame rows whose source row, `by` rows away, is on the screen.
    const int lowest = std::max(first, 1 + std::max(by, 0));
    // With 25 shown rows and changed rows 2 to 24, `by` 3 leaves 4 to 24 and `by` -3 leaves 2 to
    // 22. These limits also keep the rows a move uncovers on the shown screen.
    const int highest = std::min(last, shown_rows + std::min(by, 0));
    bool worth_a_look = false;
    for (int row = lowest; row <= highest && !worth_a_look; ++row)
      worth_a_look = changed[row] && may_have_moved(row_of(wanted, row), row_of(shown, row - by));
    if (!worth_a_look) continue;
    const auto moved = best_segment(matches, lowest, highest, by);
    if (moved.gain <= 0) continue;
    const auto move = move_for(wanted, matches, moved, by, erasable);
    // Only a strictly larger saving replaces the best, so on a tie the offset tried first stays,
    // and upward moves are tried before downward ones.
    if (move && (!best || move->cells_saved > best->cells_saved)) best = move;
  }
  return best;
}

RowEdit find_character_moves(const Page& wanted_page, const Page& shown_page, int row,
                             const Erasable& erasable) {
  const Cell* wanted = row_of(wanted_page, row);
  const Cell* shown = row_of(shown_page, row);
  int first = 0;
  while (first < columns && wanted[first] == shown[first]) ++first;
  int last = columns - 1;
  while (last > first && wanted[last] == shown[last]) --last;
  // Equal rows end with `last` below `first`, and a single changed cell with both the same;
  // neither has anything to shift.
  if (last - first < 1) return {};
  using Kind = CharacterMove::Kind;
  std::vector<RowEdit> options;
  for (int by = 1; by <= last - first && options.empty(); ++by) {
    // The cells that survive a shift by `by`; at least one, given the loop's limit. The smallest
    // shift that explains the whole changed part ends the search.
    const int kept = last - first + 1 - by;
    const bool inserted =
        wanted[first + by] == shown[first] && same_cells(wanted + first + by, shown + first, kept);
    const bool removed =
        wanted[first] == shown[first + by] && same_cells(wanted + first, shown + first + by, kept);
    // 1-based columns: where the run starts, and where the cells after it begin.
    const int start = first + 1, end = last - by + 2;
    if (inserted) {
      options.push_back({{CharacterMove{Kind::insert, start, by, std::nullopt}}, 1});
      // Deleting first makes room, so the insert pushes the tail back to its old place instead of
      // off the row. If "cdef" in columns 3 to 6 becomes "Xcde", column 6 is deleted and then one
      // cell is inserted at column 3.
      if (last < columns - 1)
        options.push_back({{CharacterMove{Kind::remove, end, by, std::nullopt},
                            CharacterMove{Kind::insert, start, by, std::nullopt}},
                           2});
    }
    if (removed) {
      // If the frame ends in matching blanks, the cells the delete brings in at the row's end need
      // no writing.
      const auto row_end_fill = blank_fill(wanted, columns - by, columns - 1, erasable);
      options.push_back({{CharacterMove{Kind::remove, start, by, row_end_fill}}, 1});
      if (last < columns - 1)
        options.push_back(
            {{CharacterMove{Kind::remove, start, by, std::nullopt},
              CharacterMove{Kind::insert, end, by, blank_fill(wanted, end - 1, last, erasable)}},
             2});
    }
  }
  RowEdit best;
  // Plain writing is the price to beat. For 41 changed cells in one run it is 46, while a two-move
  // edit that leaves one cell to write costs 18 + 6 = 24.
  int best_cost = writing_cost(wanted, shown);
  for (const auto& option : options) {
    const int cost = cost_with(wanted, shown, option);
    if (cost < best_cost) {
      best = option;
      best_cost = cost;
    }
  }
  return best;
}

}  // namespace terminal
