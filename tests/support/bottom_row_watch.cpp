/*
 * Hangs the same look on two hooks of the test machine, one before a key read and one before a
 * sleep.
 */
#include "tests/support/bottom_row_watch.h"

#include "tests/support/screen_reader.h"

namespace testing_support {

namespace {

constexpr int bottom_row = platform::Video::rows;

// Bytes 0 and 255 show as a blank, as the blank itself does.
bool shows_blank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 0xFF;
}

}  // namespace

BottomRowWatch::BottomRowWatch(TestMachine& tm) : video_(tm.video) {
  // The hooks keep `this`, so the watch must stay alive and in place while the machine can call
  // them.
  tm.keyboard.before_each_read([this] { look(); });
  tm.clock.before_each_sleep([this] { look(); });
}

void BottomRowWatch::look() {
  ++looks_;
  // Looks are still counted after a hit.
  if (first_shown_) return;
  bool shown = !video_.cursor_shape().hidden() && video_.cursor(0).row == bottom_row;
  for (int column = 1; column <= platform::Video::columns && !shown; ++column)
    shown = !shows_blank(character_at(video_, bottom_row, column));
  if (shown) first_shown_ = "look " + std::to_string(looks_) + ":\n" + screen_dump(video_);
}

}  // namespace testing_support
