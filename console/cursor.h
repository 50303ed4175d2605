#pragma once

#include "platform/machine.h"

namespace console {

// The cursor of the active page, 1-based, as the programs' LOCATE statement sets it.
void locate(platform::Machine& m, int row, int column);
void set_cursor_shape(platform::Machine& m, int start_line, int end_line);
// Hides the cursor by setting bit 5 of its start line; the shape is kept otherwise.
void hide_cursor(platform::Machine& m);
// Shows the cursor with the shape it had before it was hidden.
void show_cursor(platform::Machine& m);

}  // namespace console
