#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "editor/attributes.h"
#include "platform/machine.h"

namespace editor {

inline constexpr int command_bar_row = 24;

// The editor's own version, as its screen shows it.
inline constexpr std::string_view version_text = "Version 2.0";
// The first row of the lower panel: maker, program and version.
inline constexpr std::string_view title_line =
    "                 Quillborne  QUILMAC  Definition Editor  Version 2.0";
static_assert(title_line.ends_with(version_text));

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

  // A message for the next pass to show once it has drawn the lower panel: what a command
  // that ends through the common exit, which blanks the panel, still has to say.
  void show_after_redraw(std::string message) { pending_ = std::move(message); }
  // At the entry of a pass, after the lower panel is drawn: the message left for it, if any.
  void show_pending(platform::Machine& m, const Attributes& attributes);

 private:
  bool shown_ = false;
  std::string pending_;
};

// Blanks rows 11 to 24 in the text attribute, as a command does when it ends its pass.
void clear_lower_panel(platform::Machine& m, const Attributes& attributes);

}  // namespace editor
