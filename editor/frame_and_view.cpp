/*
 * Keeps the frame, the text window and the cursor in step with the view. reset_frame_and_view
 * draws the frame and forgets what was shown; show_view then draws only what differs from the
 * marks, or everything when repaint is set.
 */
#include "editor/frame_and_view.h"

#include <algorithm>

#include "console/cursor.h"
#include "editor/lower_panel.h"

namespace editor {

void reset_frame_and_view(platform::Machine& m, Layout& layout, const Modes& modes,
                          std::string_view file_name) {
  const auto& window = layout.window;
  if (window.frame) {
    draw_window_frame(m, window, {frame_attribute(modes.text_attribute), modes.attributes.bar},
                      file_name);
  }
  auto& v = layout.view;
  v.cursor_line = std::min(v.cursor_line, v.top_line + window.height - 1);
  v.cursor_column = std::min(v.cursor_column, v.left_column + window.width - 1);
  auto& marks = layout.marks;
  // An empty mark differs from any number, so the next show_view writes both numbers again.
  marks.line_shown.reset();
  marks.column_shown.reset();
  marks.vertical_thumb_drawn = 0;
  marks.horizontal_thumb_drawn = 0;
  v.repaint = true;
  draw_header_text(m, modes.attributes);
}

void show_view(platform::Machine& m, Layout& layout, const Modes& modes, const Text& text) {
  auto& v = layout.view;
  auto& marks = layout.marks;
  const auto& window = layout.window;
  if (window.frame) {
    if (marks.line_shown != v.cursor_line || v.repaint)
      update_line_number(m, window, marks, v.cursor_line, text.last_line, modes.attributes.status);
    if (marks.column_shown != v.cursor_column || v.repaint)
      update_column_number(m, window, marks, v.cursor_column, modes.wrap_column,
                           modes.attributes.status);
    if (marks.left_column_marked != v.left_column)
      mark_left_column(m, window, marks, v.left_column);
  }
  if (v.repaint) {
    repaint_window(m, window, text, v, modes.text_attribute);
    // Cleared only here, as the frame updates above read the flag too.
    v.repaint = false;
  }
  const auto position = cursor_screen_position(window, v);
  // Comes last so that the cursor ends at the editing position, whatever was drawn before.
  console::locate(m, position.row, position.column);
  console::show_cursor(m);
}

}  // namespace editor
