/*
 * Derives the text cursor's scan lines from the adapter number; set_editing_cursor relies on the
 * Display that detect_display fills.
 */
#include "editor/display.h"

#include "console/cursor.h"
#include "console/screen.h"

namespace editor {

namespace {
constexpr int cga = 3;
}

int cursor_end_line_for(int adapter) {
  switch (adapter) {
    case 5:
    case 7:
      return 7;
    case cga:
      return 4;
    default:
      return 12;
  }
}

Display detect_display(platform::Machine& m) {
  Display display;
  display.adapter = console::display_adapter_type(m);
  display.screen_rows = console::get_video_state(m).rows;
  display.cursor_end_line = cursor_end_line_for(display.adapter);
  if (display.adapter == cga) {
    console::hide_cursor(m);
    console::set_cursor_shape(m, 6, 7);
  }
  return display;
}

void set_editing_cursor(platform::Machine& m, const Display& display, bool insert_mode) {
  const int end = display.cursor_end_line;
  if (insert_mode)
    console::set_cursor_shape(m, 0, end);
  else
    console::set_cursor_shape(m, display.adapter == cga ? 4 : end - 1, end);
}

}  // namespace editor
