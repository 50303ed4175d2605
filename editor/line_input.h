#pragma once

#include <string>
#include <string_view>

#include "editor/attributes.h"
#include "platform/machine.h"

namespace editor {

// A line typed at the keyboard, read at the cursor the way the editor's line prompts read
// one: the prompt is shown, typed characters are echoed after it in the colours of plain
// output up to the end of the row, Backspace takes the last one back, and Enter ends the
// line; the cursor then goes to the start of the next row. Other keys are ignored.
std::string read_typed_line(platform::Machine& m, std::string_view prompt,
                            const Attributes& attributes);

// A fault a command stops on: the message on row 24 from column 15 in the error attribute,
// the rest of the row blank, until the user types a line and presses Enter.
void report_and_wait(platform::Machine& m, std::string_view message, const Attributes& attributes);

}  // namespace editor
