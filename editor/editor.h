#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/commands/command_table.h"
#include "editor/document.h"
#include "editor/emergency_save.h"
#include "editor/help_viewer.h"
#include "editor/layout.h"
#include "editor/lower_panel.h"
#include "editor/modes.h"
#include "editor/outcome.h"
#include "editor/selection.h"
#include "editor/undo_history.h"
#include "language/emergency_copy.h"
#include "platform/machine.h"

namespace editor {

// How a pass begins: the first pass loads the file named on the command line and sets up the
// window; a pass after a command's common exit (its result code, 2) only re-reads the settings
// and redraws.
enum class EntryMode { first_pass = 0, after_command = 2 };

// The pass's own state, kept for the whole run: the entry mode the main loop gives it, the name
// the first pass loads, row 24 while editing, the help topic chosen last and the block being
// selected.
struct PassState {
  EntryMode entry_mode = EntryMode::first_pass;
  std::string command_line_name;
  BarMessage bar_message;
  LastHelpTopic last_help_topic;
  Selection selection;
};

// QUILMAC: a main loop running editor passes on one machine. It owns the document, the
// layout and the modes and hands each part to what needs it: the editing keys, and the
// commands of its command table (tests give it a table of their own).
class Editor {
 public:
  Editor(platform::Machine& m, std::string_view command_tail,
         CommandTable commands = built_in_commands());

  // Runs passes until a command ends the program. When SIGHUP or SIGTERM ends it instead
  // (platform::Interrupted), unsaved changes are first written to an emergency copy.
  Outcome run();
  // One editor pass: set-up as its entry mode says, then the edit loop until a command ends
  // the pass (nothing: the next pass follows) or the program (how it ended).
  std::optional<Outcome> run_pass();

  Document& document() { return document_; }
  const Document& document() const { return document_; }
  Layout& layout() { return layout_; }
  const Layout& layout() const { return layout_; }
  Modes& modes() { return modes_; }
  const Modes& modes() const { return modes_; }
  const PassState& pass() const { return pass_; }
  const UndoHistory& history() const { return history_; }
  // Where the unsaved changes went when a signal ended the run; nothing when none was written.
  const std::optional<language::EmergencyCopy>& emergency_copy() const { return emergency_copy_; }

 private:
  void enter_pass();
  // The message the start-up leaves for row 24, if any: an earlier run's emergency copy, or
  // what stopped the load.
  std::optional<std::string> start_up_message();
  // The message the load leaves for row 24, if any.
  std::optional<std::string> load_command_line_file();
  // True when the settings file is damaged.
  bool read_settings();
  void set_up_window();
  // The common exit of a command: makes the cursor visible and blanks the lower panel.
  void common_exit();
  // Ctrl+Z and Ctrl+R: one step back or forward, the cursor brought back to the change.
  void undo();
  void redo();
  void go_to_change(CursorPlace place);
  void bring_cursor_into_view();
  // A paste taken whole: its lines put in at the cursor, or refused with a message.
  void paste(std::string_view text);
  CursorPlace cursor_place() const;

  platform::Machine& m_;
  Document document_;
  Layout layout_;
  Modes modes_;
  PassState pass_;
  CommandTable commands_;
  std::optional<language::EmergencyCopy> emergency_copy_;
  UndoHistory history_;
};

}  // namespace editor
