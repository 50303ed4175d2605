// KEYPILOT, the key programming wizard, on the terminal.
#include "programs/program_options.h"
#include "programs/terminal_machine.h"
#include "wizard/keypilot.h"
#include "wizard/wizard_state.h"

namespace {

constexpr programs::ProgramDescription keypilot = {
    "keypilot",
    "Usage: keypilot\n"
    "       keypilot --help | --version\n"
    "\n"
    "Program the keys of a programmable keyboard from a menu on an 80 x 25 PC text\n"
    "screen in this terminal: press the key to program, choose one of sixteen modifier\n"
    "conditions and type the macro. Save writes NAME.SRC and runs BINDGEN on it; Quit\n"
    "leaves \"R NAME.DEF\" for the command interpreter, which loads the compiled file.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See keypilot(1).\n",
    wizard::version_text,
};

}  // namespace

// A lone --help or --version is answered before the terminal is taken over; other arguments are
// not looked at, and the wizard starts.
int main(int argc, char** argv) {
  if (const auto status = programs::answer_standard_option(argc, argv, keypilot)) return *status;
  return programs::run_keeping_work_on_terminal(
      keypilot.name, [](platform::Machine& machine, const language::EmergencyCopyNote& note) {
        // The machine lives only until this call has returned. The value returned decides whether
        // keys left typed ahead are run as a command line or only shown.
        return wizard::run_keypilot(machine, note);
      });
}
