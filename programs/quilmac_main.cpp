// QUILMAC, the definition editor, on the terminal.
#include <string>

#include "editor/quilmac.h"
#include "programs/terminal_machine.h"

namespace {

std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  const auto tail = command_tail(argc, argv);
  return programs::run_on_terminal(
      "quilmac", [&](platform::Machine& machine) { editor::run_quilmac(machine, tail); });
}
