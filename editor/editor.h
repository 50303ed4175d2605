#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "editor/document.h"
#include "editor/layout.h"
#include "editor/lower_panel.h"
#include "editor/modes.h"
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

// What the main loop hands from one pass to the next besides the document, the layout and the
// modes.
struct PassState {
  int entry_mode = 0;  // 0 for the first pass; 2 after a command's common exit
  std::string command_line_name;
  BarMessage bar_message;
};

// QUILMAC: a main loop running editor passes on one machine. It owns the document, the
// layout and the modes and hands each part to what needs it.
class Editor {
 public:
  Editor(platform::Machine& m, std::string_view command_tail,
         CommandRunner commands = run_built_in_command);

  // Runs passes until a command ends the program.
  void run();
  // One editor pass: set-up as its entry mode says, then the edit loop until a command ends it.
  PassEnd run_pass();

  Document& document() { return document_; }
  const Document& document() const { return document_; }
  Layout& layout() { return layout_; }
  const Layout& layout() const { return layout_; }
  Modes& modes() { return modes_; }
  const Modes& modes() const { return modes_; }
  const PassState& pass() const { return pass_; }
  platform::Machine& machine() { return m_; }

 private:
  void enter_pass();
  void load_command_line_file();
  void read_settings();
  void set_up_window();
  // The common exit of a command: makes the cursor visible and blanks the lower panel.
  void common_exit();

  platform::Machine& m_;
  Document document_;
  Layout layout_;
  Modes modes_;
  PassState pass_;
  CommandRunner commands_;
};

}  // namespace editor
