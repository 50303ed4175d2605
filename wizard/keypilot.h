#pragma once

#include "platform/command_interpreter.h"
#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// How KEYPILOT ended: the user chose Quit (quit), and Quit left the loader command typed
// ahead for the command interpreter when a compiled file was ready (hand_off).
using Outcome = platform::ProgramEnd;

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
