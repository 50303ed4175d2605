/*
 * Passes the context's last help topic to run_help, and resets the frame and view only for the
 * outcome header_shown.
 */
#include "editor/commands/help.h"

#include "editor/frame_and_view.h"

namespace editor::commands {

CommandEnd help(CommandContext& context) {
  const auto shown = run_help(context.machine, context.modes.attributes, context.last_help_topic);
  if (shown.outcome == HelpOutcome::header_shown)
    reset_frame_and_view(context.machine, context.layout, context.modes,
                         context.document.current_file_name);
  return CommandEnd::back_to_editing;
}

}  // namespace editor::commands
