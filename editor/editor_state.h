#pragma once

#include <optional>
#include <string>

#include "editor/attributes.h"
#include "editor/block_buffer.h"
#include "editor/display.h"
#include "editor/settings.h"
#include "editor/startup_load.h"
#include "editor/text_state.h"
#include "editor/window_view.h"

namespace editor {

inline constexpr int longest_typed_line = 255;
inline constexpr int rightmost_cursor_column = 255;

// Everything the editor keeps. The first group is what the main loop hands to every pass; the
// rest the pass keeps for itself from one pass to the next.
struct EditorState {
  Text text;
  int window_width = 78;
  int window_height = 7;
  int wrap_column = 0;  // 0: wrapping off
  bool frame = true;
  int text_attribute = 15;
  int entry_mode = 0;
  std::string command_line_name;

  View view;
  bool insert_mode = false;
  BlockBuffer block;
  std::string current_file_name;
  SettingsTexts settings;
  Attributes attributes;
  std::string line_end_mark;  // the mark while wrapping is on, else empty
  int tab_width = 5;
  Display display;
  int window_top_row = 2;
  int window_left_column = 2;
  FrameMarks marks;
  // Set when the command-line file was cut to the buffer's size; see TruncatedLoad.
  std::optional<TruncatedLoad> truncated_load;
  // A message stands on row 24 in place of the command bar until the next key.
  bool bar_message_shown = false;

  WindowGeometry window() const {
    return {window_top_row, window_left_column, window_height, window_width, frame};
  }
  WrapGeometry wrap_geometry() const { return {wrap_column, window_width, window_height}; }
  bool wrapping() const { return wrap_column != 0; }
};

}  // namespace editor
