#pragma once

#include <string>
#include <vector>

namespace editor {

// Lines 1 to max_lines hold the text; line 0 is never used.
inline constexpr int max_lines = 2000;
// Ends a paragraph (a hard line end) while wrapping is on; shows as a blank.
inline constexpr char line_end_mark = '\xFF';

// The line buffer and the editor's running record of its highest used line.
struct Text {
  std::vector<std::string> lines = std::vector<std::string>(max_lines + 1);
  int last_line = 0;

  // Every line empty.
  void clear() {
    for (auto& line : lines) line.clear();
    last_line = 0;
  }
};

// Where the cursor and the window stand. The cursor line is always within the window:
// top_line .. top_line + window height - 1.
struct View {
  int cursor_line = 1;
  int cursor_column = 1;
  int top_line = 1;
  int left_column = 1;
  bool repaint = false;  // the whole text window is to be redrawn at the next turn
};

// What the wrap operations need to know of the window.
struct WrapGeometry {
  int wrap_column = 0;  // 0: wrapping off
  int window_width = 78;
  int window_height = 8;
};

}  // namespace editor
