// KEYPILOT, the key programming wizard, on the terminal.
#include "programs/terminal_machine.h"
#include "wizard/keypilot.h"

int main() {
  return programs::run_on_terminal(
      "keypilot", [](platform::Machine& machine) { wizard::run_keypilot(machine); });
}
