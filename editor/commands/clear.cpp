#include "editor/commands/clear.h"

#include "console/screen.h"
#include "editor/commands/clear_confirmation.h"

namespace editor::commands {

namespace {

// Rows 2 to 11, columns 2 to 79: the text window and the frame's bottom edge, which the next
// pass draws again.
void blank_window_area(CommandContext& context) {
  console::clear_box(context.machine, 2, 2, 11, 79, context.modes.text_attribute);
}

}  // namespace

CommandEnd clear(CommandContext& context) {
  if (!okay_to_clear(context)) return CommandEnd::common_exit;
  blank_window_area(context);
  auto& document = context.document;
  document.text.clear();
  context.layout.view = View{};
  document.current_file_name.clear();
  document.truncated_load.reset();
  document.modified = false;
  return CommandEnd::common_exit;
}

}  // namespace editor::commands
