#include "wizard/keypilot.h"

#include "wizard/main_menu.h"
#include "wizard/startup.h"

namespace wizard {

Outcome Keypilot::run() {
  start_up(m_, state_);
  for (;;) {
    const auto command = command_for(ask_main_menu_choice(m_, state_.attributes));
    if (command && command(m_, state_) == MenuEnd::end_program) return Outcome::quit;
  }
}

Outcome run_keypilot(platform::Machine& machine) {
  Keypilot keypilot(machine);
  return keypilot.run();
}

}  // namespace wizard
