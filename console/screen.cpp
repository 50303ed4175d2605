/*
 * Writes text, blanks, attributes and frames into the cells of the machine's video memory, and
 * reports a few display settings. Rows and columns count from 1, and rectangles are clipped to the
 * screen before their cells are visited. Blanking and frames go to page 0, whatever page is
 * showing, while print_at_cursor and color_box follow the active page. Nothing is stored between
 * calls except in the machine.
 */
#include "console/screen.h"

#include <algorithm>
#include <array>

#include "console/cell_access.h"

namespace console {

namespace {

using cells::low_byte;
using platform::Video;

bool keeps(int attribute) {
  return low_byte(attribute) == keep_attribute;
}

struct FrameCharacters {
  std::uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

// A style outside 1 to 4 becomes all six pieces itself: 42 draws the whole frame in asterisks. The
// low byte decides, so 257 selects style 1.
FrameCharacters frame_characters(int style) {
  switch (low_byte(style)) {
    case 1:
      return {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
    case 2:
      return {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
    case 3:
      return {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE};
    case 4:
      return {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD};
    default: {
      const auto v = low_byte(style);
      return {v, v, v, v, v, v};
    }
  }
}

// The part of a rectangle that lies on the screen; empty when first > last.
struct Span {
  int first, last;
};
// Clipping 0 to 90 against 80 gives 1 to 80. An inverted range such as 5 to 4 stays inverted, so
// the callers' loops run zero times.
Span clip(int from, int to, int limit) {
  return {std::max(from, 1), std::min(to, limit)};
}

// Calls f(row, column) for every on-screen cell of the rectangle, rows top to bottom.
template <typename F>
void for_each_cell(int top, int left, int bottom, int right, F f) {
  const auto rows = clip(top, bottom, Video::rows);
  const auto columns = clip(left, right, Video::columns);
  for (int r = rows.first; r <= rows.last; ++r)
    for (int c = columns.first; c <= columns.last; ++c) f(r, c);
}

void horizontal_line(Video& video, int row, int left, int right, const FrameCharacters& f,
                     std::uint8_t corner_left, std::uint8_t corner_right, std::uint8_t attribute,
                     bool keep) {
  cells::put(video, 0, row, left, corner_left, attribute, keep);
  const auto inner = clip(left + 1, right - 1, Video::columns);
  for (int c = inner.first; c <= inner.last; ++c)
    cells::put(video, 0, row, c, f.horizontal, attribute, keep);
  // Written last, so when left equals right this corner replaces the left one.
  cells::put(video, 0, row, right, corner_right, attribute, keep);
}

}  // namespace

void print_at_cursor(platform::Machine& m, std::string_view text, int attribute) {
  const int page = m.video.active_page();
  const auto at = m.video.cursor(page);
  cells::write_run(m.video, page, at.row, at.column, text, low_byte(attribute), keeps(attribute));
}

void print_at(platform::Machine& m, std::string_view text, int page, int row, int column,
              int attribute) {
  if (!Video::valid_page(page)) return;
  // Keeping is off here, so 255 is stored as an ordinary attribute, unlike in print_at_cursor.
  cells::write_run(m.video, page, row, column, text, low_byte(attribute), false);
}

void print_chars_at(platform::Machine& m, std::string_view text, int page, int row, int column) {
  if (!Video::valid_page(page)) return;
  cells::write_run(m.video, page, row, column, text, 0, true);
}

void clear_box(platform::Machine& m, int top, int left, int bottom, int right, int attribute) {
  const auto value = low_byte(attribute);
  const bool keep = keeps(attribute);
  for_each_cell(top, left, bottom, right,
                [&](int r, int c) { cells::put(m.video, 0, r, c, ' ', value, keep); });
}

void color_box(platform::Machine& m, int top, int left, int bottom, int right, int attribute) {
  const int page = m.video.active_page();
  const auto value = low_byte(attribute);
  // There is no keep test: 255 colours the cells like any other value. Clipping comes first, so
  // index_of gets only on-screen positions.
  for_each_cell(top, left, bottom, right,
                [&](int r, int c) { m.video.set_attribute(page, Video::index_of(r, c), value); });
}

void draw_frame(platform::Machine& m, int top, int left, int bottom, int right, int style,
                int attribute) {
  top = cells::near_screen(top, Video::rows);
  bottom = cells::near_screen(bottom, Video::rows);
  left = cells::near_screen(left, Video::columns);
  right = cells::near_screen(right, Video::columns);
  const auto f = frame_characters(style);
  const auto value = low_byte(attribute);
  const bool keep = keeps(attribute);

  horizontal_line(m.video, top, left, right, f, f.top_left, f.top_right, value, keep);
  // The sides take only the rows strictly between the two edges. With top 5 and bottom 6 the range
  // is 6 to 5, and no side is drawn.
  const auto inner = clip(top + 1, bottom - 1, Video::rows);
  for (int r = inner.first; r <= inner.last; ++r) {
    cells::put(m.video, 0, r, left, f.vertical, value, keep);
    cells::put(m.video, 0, r, right, f.vertical, value, keep);
  }
  horizontal_line(m.video, bottom, left, right, f, f.bottom_left, f.bottom_right, value, keep);
}

int display_adapter_type(platform::Machine& m) {
  return static_cast<int>(m.video.adapter());
}

VideoState get_video_state(platform::Machine& m) {
  // Only the mode and the page are read from the machine; the other three are constants of Video.
  return {m.video.video_mode(), m.video.active_page(), Video::page_size_bytes, Video::rows,
          Video::columns};
}

// Bit 7 adds 16 to the foreground and is masked out of the background. For 158 (0x9E) the
// foreground is 14 + 16 = 30 and the background 0x10 / 16 = 1.
ColourPair split_attribute(int attribute) {
  const int a = low_byte(attribute);
  const int blink = (a & 0x80) ? 16 : 0;
  return {(a & 0x0F) + blink, (a & 0x70) / 16};
}

}  // namespace console
