#include "editor/commands/quit.h"

namespace editor::commands {

CommandEnd quit(CommandContext&) {
  return CommandEnd::end_program;
}

}  // namespace editor::commands
