#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "editor/editor_state.h"
#include "platform/machine.h"

namespace editor {

class Editor;

// How a command started by a function key hands control back.
enum class CommandEnd {
  back_to_editing,  // the edit loop carries on in the same pass
  common_exit,      // the pass ends with result code 2; the next pass redraws everything
  end_program,
};

// Runs the command of a function key (its scan code) on the editor.
using CommandRunner = std::function<CommandEnd(Editor&, std::uint8_t scan_code)>;

// The commands built so far: F6 ends the program; the other command keys do nothing yet.
CommandEnd run_built_in_command(Editor& editor, std::uint8_t scan_code);

enum class PassEnd { next_pass, end_program };

// QUILMAC: a main loop running editor passes on one machine.
class Editor {
 public:
  Editor(platform::Machine& m, std::string_view command_tail,
         CommandRunner commands = run_built_in_command);

  // Runs passes until a command ends the program.
  void run();
  // One editor pass: set-up as its entry mode says, then the edit loop until a command ends it.
  PassEnd run_pass();

  // The common exit of a command: makes the cursor visible and blanks the lower panel.
  void common_exit();

  const EditorState& state() const { return state_; }
  EditorState& state() { return state_; }
  platform::Machine& machine() { return m_; }

 private:
  void enter_pass();
  // The message the load leaves for row 24, if any.
  std::optional<std::string> load_command_line_file();
  void read_settings();
  void set_up_window();
  void reset_frame_and_view();
  void display_step();

  platform::Machine& m_;
  EditorState state_;
  CommandRunner commands_;
};

}  // namespace editor
