// Stands in for a program whose run ends by handing keystrokes to the command interpreter, as
// QUILMAC's Save does: it leaves the bytes of its first argument typed ahead ("Quil \r") and
// ends. With a second argument "quit" it quits instead, leaving the same keys behind.
#include <string_view>

#include "console/services.h"
#include "programs/terminal_machine.h"

int main(int argc, char** argv) {
  const std::string_view keys = argc > 1 ? argv[1] : "";
  const bool quits = argc > 2 && std::string_view(argv[2]) == "quit";
  return programs::run_on_terminal("handoff_program", [&](platform::Machine& machine) {
    console::stuff_keyboard(machine, keys);
    return quits ? platform::ProgramEnd::quit : platform::ProgramEnd::hand_off;
  });
}
