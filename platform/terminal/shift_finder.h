#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "platform/video.h"

namespace terminal {

// Finding what moved between what the terminal shows and the frame to show, so that the
// terminal can move it (scroll regions with insert and delete line, insert and delete
// character) instead of having every moved cell written again.
//
// Both screens hold cells in their canonical form (see ScreenRenderer): equal cells look the
// same, and no canonical cell is unknown_cell.

using Page = platform::Video::Page;

// A cell of the terminal's screen whose content is not known.
inline constexpr platform::Cell unknown_cell{0, 0};

// The attributes whose pen erases to a known blank: the cells an erase uncovers then show a
// blank in that attribute.
using Erasable = std::bitset<256>;

// The rows top..bottom (1-based, inclusive) move `by` rows, down when positive; the rows the
// move uncovers at the top or bottom of the range are erased.
struct RowMove {
  int top = 0;
  int bottom = 0;
  int by = 0;
  std::optional<std::uint8_t> fill;  // the attribute the uncovered rows show; none: unknown
  int cells_saved = 0;               // cells that need no writing once the rows have moved
  friend bool operator==(const RowMove&, const RowMove&) = default;
};

// Characters of one row inserted (the rest of the row moving right, off its end) or deleted
// (the rest moving left, `fill` coming in at the end).
struct CharacterMove {
  enum class Kind { insert, remove };
  Kind kind = Kind::insert;
  int column = 0;
  int count = 0;
  std::optional<std::uint8_t> fill;  // the attribute the uncovered cells show; none: unknown
  friend bool operator==(const CharacterMove&, const CharacterMove&) = default;
};

// At most two moves: one shifts the changed part of a row, the other keeps what follows it.
struct RowEdit {
  std::array<CharacterMove, 2> moves{};
  int size = 0;
};

// Whether `count` cells from a and from b are equal.
bool same_cells(const platform::Cell* a, const platform::Cell* b, int count);

// What the terminal does to its screen for each move.
void apply(const RowMove& move, Page& screen);
void apply(int row, const CharacterMove& move, Page& screen);

// The move of a run of rows that leaves the most cells equal to the frame, if any leaves
// more than it disturbs. Only rows 1 to `shown_rows` are looked at, moved or uncovered.
std::optional<RowMove> find_row_move(const Page& wanted, const Page& shown,
                                     const Erasable& erasable,
                                     int shown_rows = platform::Video::rows);

// The character moves that make a changed row cheapest to bring up to date: a run of cells
// that moved sideways by the same count, the rest of the row unchanged.
RowEdit find_character_moves(const Page& wanted, const Page& shown, int row,
                             const Erasable& erasable);

}  // namespace terminal
