#pragma once

#include <string>
#include <string_view>

#include "console/exit_code.h"
#include "platform/machine.h"

namespace console {

struct FieldResult {
  std::string text;  // the field's contents, as long as the text passed in
  int length = 0;    // position of its last non-blank character, 0 when blank
  ExitCode exit = ExitCode::enter;
};

// Single-line field editor working on the screen cells at (row, column), one cell per
// character of `text`.
FieldResult edit_field(platform::Machine& m, std::string text, bool numeric_only, bool upper_case,
                       int done_attribute, int edit_attribute, int row, int column);

struct YesNoResult {
  std::string answer;  // first character: the default, or Y / N as answered
  ExitCode exit = ExitCode::enter;
};

// Writes the prompt and waits in the answer cell right behind it for Y, N or an exit key.
YesNoResult ask_yes_no(platform::Machine& m, std::string answer, std::string_view prompt,
                       int prompt_attribute, int answer_attribute, int row, int column);

}  // namespace console
