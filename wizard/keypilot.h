#pragma once

#include <optional>
#include <string_view>

#include "language/emergency_copy.h"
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
  // through; when SIGHUP or SIGTERM ends the program with definitions not saved, the list is
  // written to KEYPILOT.save in the current directory first (see emergency_copy()).
  Outcome run();

  const WizardState& state() const { return state_; }
  WizardState& state() { return state_; }
  // Where the list went when the program was made to end with definitions not saved.
  const std::optional<language::EmergencyCopy>& emergency_copy() const { return emergency_copy_; }

 private:
  Outcome run_menu();

  platform::Machine& m_;
  WizardState state_;
  std::optional<language::EmergencyCopy> emergency_copy_;
};

inline constexpr std::string_view program_name = "KEYPILOT";

// Runs KEYPILOT on the machine until the program ends.
// `note` hears where an emergency copy went.
Outcome run_keypilot(platform::Machine& machine, const language::EmergencyCopyNote& note = {});

}  // namespace wizard
