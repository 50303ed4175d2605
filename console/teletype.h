#pragma once

#include <string_view>

#include "platform/machine.h"

namespace console {

// The rows that teletype output scrolls, top to bottom, inclusive.
struct TeletypeRows {
  int top = 1;
  int bottom = platform::Video::rows;
};

// Writes text as the console's character output does: each character at the cursor of the
// active page, in the attribute, the cursor moving on (past column 80 to column 1 of the next
// row). Carriage return goes to column 1, line feed down one row, backspace back one column
// (never past column 1), tab on to the next column after a multiple of 8, and bell writes
// nothing; every other byte is a character. Going down from the bottom row scrolls the rows
// top to bottom up by one, the new bottom row blank in the attribute. A cursor outside the
// rows starts at their top row.
void teletype_output(platform::Machine& m, std::string_view text, TeletypeRows rows, int attribute);

}  // namespace console
