/*
 * Passes cursor requests on to the machine's video state. Hiding and showing read the current
 * shape, change one bit of its start line and write it back, so repeating either call changes
 * nothing further.
 */
#include "console/cursor.h"

#include <cstdint>

namespace console {

namespace {
constexpr std::uint8_t hidden_bit = 0x20;
}

void locate(platform::Machine& m, int row, int column) {
  m.video.set_cursor({row, column});
}

void set_cursor_shape(platform::Machine& m, int start_line, int end_line) {
  // Only the low byte of each line number counts: 256 becomes 0.
  m.video.set_cursor_shape(
      {static_cast<std::uint8_t>(start_line & 0xFF), static_cast<std::uint8_t>(end_line & 0xFF)});
}

void hide_cursor(platform::Machine& m) {
  auto shape = m.video.cursor_shape();
  shape.start = static_cast<std::uint8_t>(shape.start | hidden_bit);
  m.video.set_cursor_shape(shape);
}

void show_cursor(platform::Machine& m) {
  auto shape = m.video.cursor_shape();
  shape.start = static_cast<std::uint8_t>(shape.start & ~hidden_bit);
  m.video.set_cursor_shape(shape);
}

}  // namespace console
