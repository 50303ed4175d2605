#pragma once

#include "editor/display.h"
#include "editor/text_state.h"
#include "editor/window_view.h"

namespace editor {

// Where things stand on the screen: the text window and its frame, what the frame shows, the
// display found at the first pass, and the view of the text (cursor, top line, left column).
// Kept from pass to pass; the first pass sets the window up.
struct Layout {
  // As the main loop starts: every pass sets the height to 8 before the window is set up.
  WindowGeometry window{.top_row = 2, .left_column = 2, .height = 7, .width = 78, .frame = true};
  FrameMarks marks;
  Display display;
  View view;
};

// What the wrap operations need of the window, with the wrap column (0: wrapping off).
inline WrapGeometry wrap_geometry(const Layout& layout, int wrap_column) {
  return {wrap_column, layout.window.width, layout.window.height};
}

}  // namespace editor
