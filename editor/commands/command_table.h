#pragma once

#include <cstdint>
#include <map>

#include "console/key.h"
#include "editor/commands/command.h"

namespace editor {

// The commands of the function keys, by scan code. A key read while editing whose scan code is
// in the table runs its command; every other key is an editing key. Only the codes of the
// plain function keys are in it: F5 and the function keys held with Shift, Ctrl or Alt have
// other codes and start nothing.
class CommandTable {
 public:
  // The command a key starts, or nothing for a key that starts none.
  const Command* find(console::Key key) const;
  // Puts a command on the extended key of this scan code, in place of the one it had.
  void set(std::uint8_t scan_code, Command command);

 private:
  std::map<std::uint8_t, Command> commands_;
};

// F1 Help, F2 Configuration, F3 Clear, F4 Print, F6 Quit, F7 Search, F8 New, F9 Load and F10
// Save. A command not built yet goes straight back to editing.
CommandTable built_in_commands();

}  // namespace editor
