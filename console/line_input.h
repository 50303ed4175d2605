#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace console {

// A line typed at the keyboard, read the way a program's line-input statement reads it: the
// prompt is written at the cursor, the cursor waits right behind it and each typed character
// appears there in the attribute. Backspace takes back the last character, Enter ends the
// line and Esc ends it empty; other keys are ignored, and so is typing past the end of the
// row. The cursor then goes to the start of the next row (it stays on the last row).
std::string input_line(platform::Machine& m, std::string_view prompt, int attribute);

}  // namespace console
