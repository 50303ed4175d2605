#pragma once

#include <string_view>

#include "editor/attributes.h"
#include "platform/machine.h"

namespace editor {

inline constexpr int command_bar_row = 24;

// The first row of the lower panel: maker, program and version.
inline constexpr std::string_view title_line =
    "                 Quillborne  QUILMAC  Definition Editor  Version 2.0";

// Rows 11 to 25 blanked in the text attribute, the summary of the definition language on rows
// 11 to 23 and the command bar on row 24.
void draw_header_text(platform::Machine& m, const Attributes& attributes);

// The command bar alone, as the header text has it.
void draw_command_bar(platform::Machine& m, const Attributes& attributes);

// Row 24 while editing: the command bar, or a message that stands in its place until the
// next key.
class BarMessage {
 public:
  // A short message across row 24 in the error attribute.
  void show(platform::Machine& m, std::string_view message, const Attributes& attributes);
  // Before a key is handled: the command bar comes back if a message stands on row 24.
  void take_down(platform::Machine& m, const Attributes& attributes);
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// Blanks rows 11 to 24 in the text attribute, as a command does when it ends its pass.
void clear_lower_panel(platform::Machine& m, const Attributes& attributes);

}  // namespace editor
