// KEYPILOT, the whole program, on the in-memory machine: any definition files to load and any
// keystrokes with any shift flags and pauses (a pause ends the burst of a key to program).
// Whenever the program asks for a key its invariants must hold (the definition list within
// its 1500 lines, filled from line 1 without gaps, its current line inside it or on the line
// given back just after it; the screen's cursor inside 80 x 25); a crash, a hang or a sanitizer
// report is a finding too. A run that ends (Quit) starts the program again on the same disk with
// the keys that are left.
//
// Input: [set-up: bit 0 monochrome adapter, bit 3 repeat the text][the text of FUZZ.SRC, as
// fuzzing::file_text takes it][keystrokes...].
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_keys.h"
#include "tests/support/test_machine.h"
#include "wizard/keypilot.h"
#include "wizard/startup.h"

namespace {

using fuzzing::require;

constexpr int most_runs = 4;

void check(const wizard::WizardState& state, const platform::Video& video) {
  const auto& list = state.list;
  const auto capacity = wizard::DefinitionList::capacity;
  require(list.lines.size() == static_cast<std::size_t>(capacity + 1),
          "the definition list has the wrong number of entries");
  require(list.count >= 0 && list.count <= capacity, "the definition list over its limit");
  require(list.lines[0].empty(), "entry 0 of the definition list holds text");
  for (int k = list.count + 1; k <= capacity; ++k)
    require(list.lines[k].empty(), "text after the definition list's last line");
  // Aborting a new definition gives its four lines back but leaves the current line on its
  // ON line, emptied, just after the list.
  require(list.current_line >= 0 && list.current_line <= list.count + 1,
          "the current line outside the definition list");
  require(list.current_line <= list.count || list.lines[list.current_line].empty(),
          "the current line after the definition list holds text");
  const auto cursor = video.cursor();
  require(cursor.row >= 1 && cursor.row <= platform::Video::rows && cursor.column >= 1 &&
              cursor.column <= platform::Video::columns,
          "the screen's cursor is off the screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto setup = input.byte();
  testing_support::TestMachine machine((setup & 1) != 0 ? platform::AdapterType::vga_mono
                                                        : platform::AdapterType::vga_colour);
  machine.disk.put("FUZZ.SRC", fuzzing::file_text(input, (setup & 8) != 0));
  auto& keyboard = machine.keyboard;
  keyboard.pause(wizard::start_screen_time);
  fuzzing::script_keys(input, keyboard);

  bool ended = false;
  for (int round = 0; round < most_runs && !keyboard.script_done(); ++round) {
    wizard::Keypilot keypilot(machine);
    keyboard.before_each_read([&] { check(keypilot.state(), machine.video); });
    try {
      keypilot.run();
      ended = true;
    } catch (const testing_support::ScriptExhausted&) {
      ended = false;
    }
    keyboard.before_each_read({});
    check(keypilot.state(), machine.video);
    if (!ended) break;
    keyboard.take_type_ahead();
  }
  require(ended || keyboard.script_done(), "the program stopped before the keys ran out");
  return 0;
}
