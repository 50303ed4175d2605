/*
 * Clears the screen, then homes and shows the cursor before ending the program, but only once
 * okay_to_clear agrees; a refusal skips all of this.
 */
#include "editor/commands/quit.h"

#include "console/cursor.h"
#include "console/screen.h"
#include "editor/commands/clear_confirmation.h"

namespace editor::commands {

CommandEnd quit(CommandContext& context) {
  if (!okay_to_clear(context)) return CommandEnd::common_exit;
  auto& m = context.machine;
  console::clear_box(m, 1, 1, platform::Video::rows, platform::Video::columns,
                     plain_attribute(context.modes.attributes));
  console::locate(m, 1, 1);
  console::show_cursor(m);
  return CommandEnd::end_program;
}

}  // namespace editor::commands
