#pragma once

#include <optional>
#include <string_view>

#include "editor/text_state.h"
#include "platform/machine.h"

namespace editor {

// Where the text window stands on the screen.
struct WindowGeometry {
  int top_row = 2;
  int left_column = 2;
  int height = 8;
  int width = 78;
  bool frame = true;

  int bottom_row() const { return top_row + height - 1; }
  int right_column() const { return left_column + width - 1; }
};

// What the frame shows now, so that only what changed is drawn again.
struct FrameMarks {
  std::optional<int> line_shown;
  std::optional<int> column_shown;
  std::optional<int> left_column_marked;
  int vertical_thumb = 0;
  int vertical_thumb_drawn = 0;
  int horizontal_thumb = 0;
  int horizontal_thumb_drawn = 0;
};

struct FrameColours {
  int frame = 15;
  int bar = 15;
};

// The border, scroll bars and file name; the two position numbers are left to the updates.
void draw_window_frame(platform::Machine& m, const WindowGeometry& window,
                       const FrameColours& colours, std::string_view file_name);

// The cursor line number and the vertical thumb.
void update_line_number(platform::Machine& m, const WindowGeometry& window, FrameMarks& marks,
                        int cursor_line, int last_line, int status_attribute);
// The cursor column number and the horizontal thumb.
void update_column_number(platform::Machine& m, const WindowGeometry& window, FrameMarks& marks,
                          int cursor_column, int wrap_column, int status_attribute);
// Shades the top border's left arrow once the view has been scrolled sideways.
void mark_left_column(platform::Machine& m, const WindowGeometry& window, FrameMarks& marks,
                      int left_column);

// Every row of the window from the top line and the left column.
void repaint_window(platform::Machine& m, const WindowGeometry& window, const Text& text,
                    const View& view, int text_attribute);
// The cursor line only.
void repaint_cursor_line(platform::Machine& m, const WindowGeometry& window, const Text& text,
                         const View& view, int text_attribute);

// The cursor has just moved one line below the window: the window moves up one row and shows
// the new cursor line at the bottom.
void scroll_window_down(platform::Machine& m, const WindowGeometry& window, const Text& text,
                        View& view);
// The cursor has just moved one line above the window.
void scroll_window_up(platform::Machine& m, const WindowGeometry& window, const Text& text,
                      View& view);

// Moves the view sideways the least that brings the cursor column into the window; the
// window is then to be repainted.
void keep_cursor_column_in_window(const WindowGeometry& window, View& view);

// Screen row and column of the cursor, kept on the screen.
struct ScreenPosition {
  int row;
  int column;
};
ScreenPosition cursor_screen_position(const WindowGeometry& window, const View& view);

}  // namespace editor
