#pragma once

#include "platform/machine.h"

namespace editor {

// What the first pass finds out about the screen.
struct Display {
  int adapter = 7;  // 1 MDA ... 6 VGA monochrome, 7 VGA colour
  int screen_rows = 25;
  int cursor_end_line = 7;  // lowest scan line of the text cursor
};

int cursor_end_line_for(int adapter);

// Finds the adapter and the screen rows; on a CGA the cursor is also hidden and given scan
// lines 6 to 7.
Display detect_display(platform::Machine& m);

// A block for insert mode, an underline for typeover.
void set_editing_cursor(platform::Machine& m, const Display& display, bool insert_mode);

}  // namespace editor
