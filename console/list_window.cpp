#include "console/list_window.h"

#include <algorithm>

#include "console/cell_access.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/services.h"

namespace console {

namespace {

using cells::low_byte;
using platform::Video;

// The page a scroll operation works on: 255 (or -1) is the active page; nothing for a page
// that does not exist.
int scroll_page(const Video& video, int page) {
  if (low_byte(page) == 255) return video.active_page();
  return Video::valid_page(page) ? page : -1;
}

// The rectangle clipped to the screen, with the shift clamped to its height (a shift by the
// whole height or more blanks every row). Empty when there is nothing to do.
struct ScrollArea {
  int top, left, bottom, right, lines;
  bool empty() const { return lines <= 0 || top > bottom || left > right; }
};

ScrollArea scroll_area(int top, int left, int bottom, int right, int lines) {
  ScrollArea a{std::max(top, 1), std::max(left, 1), std::min(bottom, Video::rows),
               std::min(right, Video::columns), 0};
  if (a.top <= a.bottom) a.lines = std::min(lines, a.bottom - a.top + 1);
  return a;
}

void copy_row(Video& video, int page, int from_row, int to_row, int left, int right) {
  for (int c = left; c <= right; ++c)
    video.set_cell(page, Video::index_of(to_row, c),
                   video.cell(page, Video::index_of(from_row, c)));
}

void blank_row(Video& video, int page, int row, int left, int right) {
  for (int c = left; c <= right; ++c) video.set_character(page, Video::index_of(row, c), ' ');
}

// A text written from (row, column) to the end of its row at most.
void write_in_row(Video& video, int page, int row, int column, std::string_view text,
                  std::uint8_t attribute) {
  if (row < 1 || row > Video::rows || column > Video::columns) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = column + static_cast<long long>(i);
    if (c > Video::columns) return;
    cells::put(video, page, row, static_cast<int>(c), static_cast<std::uint8_t>(text[i]), attribute,
               false);
  }
}

// State of one list window: the first item shown, the bar's row and the rows in use.
struct ListState {
  int top = 0;
  int bar = 0;
  int height = 0;
  int max_top = 0;

  // Acts on a cursor key; false when the key changes nothing.
  bool move(Key key) {
    if (!key.extended()) return false;
    const ListState before = *this;
    switch (key.scan) {
      case scan::down:
        if (bar + 1 < height)
          ++bar;
        else if (top != max_top)
          ++top;
        break;
      case scan::up:
        if (bar != 0)
          --bar;
        else if (top != 0)
          --top;
        break;
      case scan::home:
        top = 0;
        bar = 0;
        break;
      case scan::end:
        top = max_top;
        bar = height - 1;
        break;
      case scan::page_up:
        top = top <= height ? 0 : top - height;
        break;
      case scan::page_down:
        top = top + height < max_top ? top + height : max_top;
        break;
      default:
        break;
    }
    return top != before.top || bar != before.bar;
  }
};

void draw_list(platform::Machine& m, std::span<const std::string> items, const ListState& s,
               std::uint8_t normal, std::uint8_t highlight, int row, int column) {
  const int page = m.video.active_page();
  for (int i = 0; i < s.height; ++i) {
    const long long r = row + static_cast<long long>(i);
    if (r < 1 || r > Video::rows) continue;
    write_in_row(m.video, page, static_cast<int>(r), column, items[s.top + i],
                 i == s.bar ? highlight : normal);
  }
}

}  // namespace

// The window shows min(height, item count) rows, so a short list cannot reach past its
// items. With no items or no rows there is nothing to choose: the call ends at once as if
// Esc had been pressed.
PickResult pick_from_list(platform::Machine& m, std::span<const std::string> items, int height,
                          int index, int normal_attribute, int bar_attribute, int row, int column) {
  const int count = static_cast<int>(std::min<std::size_t>(items.size(), 1u << 30));
  ListState s;
  s.height = std::min(height, count);
  if (s.height <= 0) return {ExitCode::esc, index};
  s.max_top = count - s.height;
  const int wanted = std::clamp(index, 1, count);
  s.top = wanted - 1;
  if (s.top > s.max_top) {
    s.bar = s.top - s.max_top;
    s.top = s.max_top;
  }
  const auto normal = low_byte(normal_attribute);
  const auto highlight = low_byte(bar_attribute);

  draw_list(m, items, s, normal, highlight, row, column);
  for (;;) {
    const Key key(read_key(m));
    if (key.is_character(ascii::enter)) return {ExitCode::enter, s.top + s.bar + 1};
    if (key.is_character(ascii::esc)) return {ExitCode::esc, index};
    if (s.move(key)) draw_list(m, items, s, normal, highlight, row, column);
  }
}

void show_lines(platform::Machine& m, std::span<const std::string> lines, int rows,
                int first_column, int width, int attribute) {
  const auto start = m.video.cursor(0);
  const auto value = low_byte(attribute);
  const bool keep = value == keep_attribute;
  // Only the rows and columns that land on the screen are walked.
  const long long first_row = std::max(0LL, 1LL - start.row);
  const long long end_row =
      std::min<long long>(rows, Video::rows - static_cast<long long>(start.row) + 1);
  const long long first_cell = std::max(0LL, 1LL - start.column);
  const long long end_cell =
      std::min<long long>(width, Video::columns - static_cast<long long>(start.column) + 1);
  const long long from = static_cast<long long>(first_column) - 1;
  for (long long r = first_row; r < end_row; ++r) {
    const std::string_view line = static_cast<std::size_t>(r) < lines.size()
                                      ? std::string_view(lines[r])
                                      : std::string_view();
    for (long long c = first_cell; c < end_cell; ++c) {
      const long long at = from + c;
      const bool inside = at >= 0 && static_cast<unsigned long long>(at) < line.size();
      const auto character = inside ? static_cast<std::uint8_t>(line[at]) : std::uint8_t{' '};
      cells::put(m.video, 0, static_cast<int>(start.row + r), static_cast<int>(start.column + c),
                 character, value, keep);
    }
  }
}

void scroll_box_up(platform::Machine& m, int top, int left, int bottom, int right, int lines,
                   int page) {
  const int p = scroll_page(m.video, page);
  const auto a = scroll_area(top, left, bottom, right, lines);
  if (p < 0 || a.empty()) return;
  for (int r = a.top; r <= a.bottom - a.lines; ++r)
    copy_row(m.video, p, r + a.lines, r, a.left, a.right);
  for (int r = a.bottom - a.lines + 1; r <= a.bottom; ++r)
    blank_row(m.video, p, r, a.left, a.right);
}

void scroll_box_down(platform::Machine& m, int top, int left, int bottom, int right, int lines,
                     int page) {
  const int p = scroll_page(m.video, page);
  const auto a = scroll_area(top, left, bottom, right, lines);
  if (p < 0 || a.empty()) return;
  for (int r = a.bottom; r >= a.top + a.lines; --r)
    copy_row(m.video, p, r - a.lines, r, a.left, a.right);
  for (int r = a.top; r < a.top + a.lines; ++r) blank_row(m.video, p, r, a.left, a.right);
}

}  // namespace console
