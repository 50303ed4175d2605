#pragma once

#include <string_view>

#include "platform/machine.h"

namespace console {

// Attribute argument that stores characters only, keeping each cell's attribute, in the
// writers that honour it (print_at_cursor, clear_box, draw_frame, show_lines). Only the
// low byte of an attribute argument counts, so -1 means the same.
inline constexpr int keep_attribute = 255;

// Writes text from the cursor of the active page on; a long text runs on to the next row.
// The cursor does not move.
void print_at_cursor(platform::Machine& m, std::string_view text, int attribute);
// Writes text with the attribute from (row, column) of a page 0-3; other pages: nothing.
void print_at(platform::Machine& m, std::string_view text, int page, int row, int column,
              int attribute);
// As print_at, characters only.
void print_chars_at(platform::Machine& m, std::string_view text, int page, int row, int column);
// Blanks a rectangle of page 0 in the attribute.
void clear_box(platform::Machine& m, int top, int left, int bottom, int right, int attribute);
// Sets the attribute of every cell of a rectangle of the active page; characters stay.
void color_box(platform::Machine& m, int top, int left, int bottom, int right, int attribute);
// Draws a frame of style 1-4 (or of the character `style`) on page 0; the inside stays.
void draw_frame(platform::Machine& m, int top, int left, int bottom, int right, int style,
                int attribute);

// Adapter code 1-7.
int display_adapter_type(platform::Machine& m);

struct VideoState {
  int mode = 3;
  int page = 0;
  int page_size = 4096;
  int rows = 25;
  int columns = 80;
};
VideoState get_video_state(platform::Machine& m);

struct ColourPair {
  int foreground = 0;  // 16-31 means blinking
  int background = 0;
};
ColourPair split_attribute(int attribute);

}  // namespace console
