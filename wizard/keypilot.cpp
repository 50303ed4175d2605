#include "wizard/keypilot.h"

#include "wizard/main_menu.h"
#include "wizard/startup.h"

namespace wizard {

Outcome Keypilot::run() {
  start_up(m_, state_);
  for (;;) {
    const auto command = command_for(ask_main_menu_choice(m_, state_.attributes));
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

Outcome run_keypilot(platform::Machine& machine) {
  Keypilot keypilot(machine);
  return keypilot.run();
}

}  // namespace wizard
