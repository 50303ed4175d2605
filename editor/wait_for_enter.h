#pragma once

#include <string_view>

#include "editor/attributes.h"
#include "platform/machine.h"

namespace editor {

// A message on row 24 from `column` in `attribute`, the rest of the row blank, until the user
// types a line (read in the colours of plain output, then discarded) and presses Enter.
void show_and_wait_for_enter(platform::Machine& m, std::string_view message, int column,
                             int attribute, const Attributes& attributes);

// A fault a command stops on: the message on row 24 from column 15 in the error attribute.
void report_and_wait(platform::Machine& m, std::string_view message, const Attributes& attributes);

}  // namespace editor
