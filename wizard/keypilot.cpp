/*
 * Runs the wizard from start-up through the main menu until a command ends it, and rescues the
 * unsaved list when the program is interrupted. run_keypilot calls run, which wraps run_menu; an
 * interruption passes outward through both, the first writing the copy and the second reporting
 * it.
 */
#include "wizard/keypilot.h"

#include <span>
#include <string>
#include <utility>

#include "wizard/main_menu.h"
#include "wizard/startup.h"

namespace wizard {

Outcome Keypilot::run() {
  try {
    return run_menu();
  } catch (const platform::Interrupted& interrupted) {
    if (language::keeps_emergency_copy(interrupted) && state_.modified) {
      const auto& list = state_.list;
      const std::span<const std::string> lines(list.lines.data() + 1,
                                               static_cast<std::size_t>(list.count));
      const auto spare_folders = m_.disk.spare_folders();
      emergency_copy_ = language::write_emergency_copy(
          m_.disk, language::emergency_copy_names({}, program_name, spare_folders), lines);
    }
    throw;
  }
}

Outcome Keypilot::run_menu() {
  start_up(m_, state_);
  // The first menu says where an earlier run's unsaved definitions were kept.
  std::string notice;
  const auto names = language::emergency_copy_names({}, program_name);
  if (const auto copy = language::find_emergency_copy(m_.disk, names))
    notice = " Unsaved definitions of an earlier run are in " + *copy;
  // The exchange empties the notice, so only the first menu shows it. A choice without a command
  // asks again.
  for (;;) {
    const auto command =
        command_for(ask_main_menu_choice(m_, state_.attributes, std::exchange(notice, {})));
    if (!command) continue;
    switch (command(m_, state_)) {
      case MenuEnd::back_to_menu:
        break;
      case MenuEnd::quit:
        return Outcome::quit;
      case MenuEnd::hand_off:
        return Outcome::hand_off;
    }
  }
}

Outcome run_keypilot(platform::Machine& machine, const language::EmergencyCopyNote& note) {
  // Declared outside the try block so that the handler can still read where the copy went.
  Keypilot keypilot(machine);
  try {
    return keypilot.run();
  } catch (const platform::Interrupted&) {
    if (note && keypilot.emergency_copy()) note(*keypilot.emergency_copy());
    throw;
  }
}

}  // namespace wizard
