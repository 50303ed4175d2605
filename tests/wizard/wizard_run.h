#pragma once

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_machine.h"
#include "wizard/keypilot.h"
#include "wizard/wizard_state.h"

namespace wizard::testing {

namespace keys = testing_support::keys;
using platform::Keystroke;
namespace bits = platform::shift_bits;

// Keys for KEYPILOT on the in-memory machine, and the program (or Program Key alone) run on
// them. The script starts once the start screen has gone; each key to program is one burst
// followed by a pause well over the quiet wait.
class WizardRun {
 public:
  explicit WizardRun(platform::AdapterType adapter = platform::AdapterType::vga_colour);

  testing_support::TestMachine& machine() { return tm_; }
  testing_support::ScriptedKeyboard& keyboard() { return tm_.keyboard; }
  const platform::Video& video() const { return tm_.video; }

  WizardRun& type(Keystroke key);
  WizardRun& type(std::span<const Keystroke> keys);
  WizardRun& type(std::initializer_list<Keystroke> keys);
  WizardRun& type_text(std::string_view text);
  WizardRun& pause(std::chrono::nanoseconds gap);

  // A number into the main menu's field, then Enter.
  WizardRun& menu(int choice);
  // The keystrokes of the key to program, as one burst, and the pause after it.
  WizardRun& key_to_program(std::span<const Keystroke> burst);
  WizardRun& key_to_program(std::string_view burst);
  // A number into the modifier field, then Enter.
  WizardRun& condition(int number);
  // Menu choice 1, the key to program and the condition.
  WizardRun& program(std::string_view key_name, int condition_number);
  // Esc in the macro, then entry n of the special keys menu, reached from its top.
  WizardRun& special_key(int entry);
  // A name typed over the preset of a file name field (Alt+C blanks it first), then Enter.
  WizardRun& file_name(std::string_view name);

  // The whole program, until it ends (true) or the keys run out (false).
  bool run();
  // How the program ended, once it has.
  std::optional<Outcome> outcome() const { return outcome_; }
  // The keystrokes left typed ahead, as text.
  std::string type_ahead();
  // Program Key alone on the state the test prepared, until it returns (true) or the keys run
  // out (false).
  bool run_program_key();

  // The state of the program run, or the one prepared for Program Key.
  WizardState& state();
  // Sets the list to these lines, from line 1.
  void preset_list(const std::vector<std::string>& lines);
  std::vector<std::string> lines(int first, int count);

  std::string row(int r) const;
  std::string trimmed_row(int r) const;
  std::string text_at(int r, int c, int length) const;
  std::uint8_t attribute_at(int r, int c) const;
  std::string dump() const;

 private:
  testing_support::TestMachine tm_;
  std::unique_ptr<Keypilot> keypilot_;
  std::optional<Outcome> outcome_;
  WizardState prepared_;
};

// The four definition lines of the list from line `first`.
std::vector<std::string> definition_at(WizardRun& run, int first);

}  // namespace wizard::testing
