#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/video.h"

// Helpers shared by the toolkit's writers: every access to a cell goes through them, so no
// argument, however far off the screen, can reach outside a page.
namespace console::cells {

using platform::Video;

// Only the low byte of an attribute, style or page argument counts.
inline std::uint8_t low_byte(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

inline bool on_screen(int row, int column) {
  return row >= 1 && row <= Video::rows && column >= 1 && column <= Video::columns;
}

// Brings a row or column into a small range around the screen so that the arithmetic on it
// cannot overflow; the cells that end up on the screen are the same as without it.
inline int near_screen(int value, int limit) {
  return std::clamp(value, -2, limit + 2);
}

// Writes a character, and the attribute unless it is to be kept, into one cell of a page;
// cells off the screen are left alone.
inline void put(Video& video, int page, int row, int column, std::uint8_t character,
                std::uint8_t attribute, bool keep_attribute) {
  if (!on_screen(row, column)) return;
  const int index = Video::index_of(row, column);
  if (keep_attribute)
    video.set_character(page, index, character);
  else
    video.set_cell(page, index, {character, attribute});
}

inline platform::Cell get(const Video& video, int page, int row, int column) {
  if (!on_screen(row, column)) return {};
  return video.cell(page, Video::index_of(row, column));
}

// Writes a text into consecutive cells from (row, column); a text longer than the rest of
// its row runs on at column 1 of the next row. Cells before the page or after its last cell
// are dropped.
inline void write_run(Video& video, int page, int row, int column, std::string_view text,
                      std::uint8_t attribute, bool keep_attribute) {
  long long index = (static_cast<long long>(row) - 1) * Video::columns + (column - 1LL);
  for (const char c : text) {
    if (index >= Video::cells_per_page) return;
    if (index >= 0) {
      const auto character = static_cast<std::uint8_t>(c);
      const int i = static_cast<int>(index);
      if (keep_attribute)
        video.set_character(page, i, character);
      else
        video.set_cell(page, i, {character, attribute});
    }
    ++index;
  }
}

}  // namespace console::cells
