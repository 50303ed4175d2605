#pragma once

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// How KEYPILOT ended.
enum class Outcome {
  quit,      // the user chose Quit
  hand_off,  // Quit left the loader command typed ahead for the command interpreter
};

// KEYPILOT: start-up, then the main menu, each choice running to completion, until Quit.
class Keypilot {
 public:
  explicit Keypilot(platform::Machine& m) : m_(m) {}

  // Runs the program until Quit. Exceptions of the keyboard (platform::Interrupted) pass
  // through.
  Outcome run();

  const WizardState& state() const { return state_; }
  WizardState& state() { return state_; }

 private:
  platform::Machine& m_;
  WizardState state_;
};

// Runs KEYPILOT on the machine until the program ends.
Outcome run_keypilot(platform::Machine& machine);

}  // namespace wizard
