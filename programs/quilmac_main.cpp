// QUILMAC, the definition editor, on the terminal.
#include "editor/lower_panel.h"
#include "editor/quilmac.h"
#include "programs/program_options.h"
#include "programs/terminal_machine.h"

namespace {

constexpr programs::ProgramDescription quilmac = {
    "quilmac",
    "Usage: quilmac [FILE]\n"
    "       quilmac --help | --version\n"
    "\n"
    "Edit a key definition source file (.SRC) on an 80 x 25 PC text screen in this\n"
    "terminal. FILE is a DOS file name such as KEYS.SRC or C:\\KEYS\\MINE.SRC, matched\n"
    "without regard to case; without it the editor starts empty.\n"
    "\n"
    "F1 Help  F2 Config  F3 Clear  F4 Print  F6 Quit  F7 Search  F8 New  F9 Load\n"
    "F10 Save: writes the file and QUIL.BAT, which runs BINDGEN on it, pauses, and\n"
    "starts QUILMAC again on the same file.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See quilmac(1).\n",
    editor::version_text,
};

}  // namespace

int main(int argc, char** argv) {
  // The condition asks whether a status is present, not whether it is nonzero, so the 0 of a
  // successful --help also returns here, before the terminal is taken over.
  if (const auto status = programs::answer_standard_option(argc, argv, quilmac)) return *status;
  const auto tail = programs::command_tail(argc, argv);
  // The lambda holds the tail by reference, which is sound because the call runs it to its end
  // before main returns. An argument list of "my" and "file" reaches the editor as "my file".
  return programs::run_keeping_work_on_terminal(
      quilmac.name, [&](platform::Machine& machine, const language::EmergencyCopyNote& note) {
        return editor::run_quilmac(machine, tail, note);
      });
}
