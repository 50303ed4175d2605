#pragma once

#include <span>
#include <string>

#include "console/exit_code.h"
#include "platform/machine.h"

namespace console {

struct PickResult {
  ExitCode exit = ExitCode::enter;
  int index = 1;  // 1-based item chosen after Enter; the index passed in after Esc
};

// A list window with a highlight bar; the items are shown from (row, column), `height` rows.
PickResult pick_from_list(platform::Machine& m, std::span<const std::string> items, int height,
                          int index, int normal_attribute, int bar_attribute, int row, int column);

// Paints `rows` lines from the cursor position of page 0 down, each `width` cells taken
// from character `first_column` (1-based) on, padded with blanks.
void show_lines(platform::Machine& m, std::span<const std::string> lines, int rows,
                int first_column, int width, int attribute);

// Moves a rectangle's rows up or down by `lines`; the rows that come free get blanks with
// their attributes kept. Page 255 (or -1) is the active page.
void scroll_box_up(platform::Machine& m, int top, int left, int bottom, int right, int lines,
                   int page);
void scroll_box_down(platform::Machine& m, int top, int left, int bottom, int right, int lines,
                     int page);

}  // namespace console
