#pragma once

#include <functional>

#include "editor/document.h"
#include "editor/help_viewer.h"
#include "editor/layout.h"
#include "editor/lower_panel.h"
#include "editor/modes.h"
#include "platform/machine.h"

// The commands of the function keys: each in a file of its own in editor/commands/, in namespace
// editor::commands, a function from a CommandContext to a CommandEnd; the CommandTable
// (command_table.h) says which key starts which.
namespace editor {

// How a command hands control back to the edit loop.
enum class CommandEnd {
  // Straight back to editing: the edit loop carries on in the same pass and redraws what the
  // command changed in the view; the lower panel keeps what the command left in it.
  back_to_editing,
  // The common exit: the cursor is made visible, rows 11 to 24 are blanked and the pass ends
  // with result code 2; the next pass, with entry mode 2, reads the settings again and redraws
  // everything, the document, the view and insert mode carrying over.
  common_exit,
  // The program ends; the screen stays as the command left it.
  end_program,
  // The program ends, the screen staying as it is, and what it left typed ahead is the
  // command interpreter's next command line (Save's compile hand-off).
  hand_off,
};

// What a command works on: the machine and the parts of the editor's state. A command owns
// the keyboard while it runs (through the toolkit's fields and prompts) and uses the lower
// panel for its prompts and messages.
struct CommandContext {
  platform::Machine& machine;
  Document& document;
  Layout& layout;
  Modes& modes;
  BarMessage& bar_message;  // row 24 for one key, when the command goes straight back
  LastHelpTopic& last_help_topic;
};

using Command = std::function<CommandEnd(CommandContext&)>;

}  // namespace editor
