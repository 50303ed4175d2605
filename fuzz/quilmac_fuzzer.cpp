// QUILMAC, the whole program, on the in-memory machine: any file to start on, any settings,
// and any keystrokes with any shift flags, function keys and their prompts included. Whenever
// the program asks for a key its invariants must hold (the buffer within its limits, the
// cursor inside the text window, the screen inside 80 x 25); a crash, a hang or a sanitizer
// report is a finding too. A run that ends (Quit, Save's hand-off) starts the program again on
// the same disk with the keys that are left.
//
// Input: [set-up: bit 0 monochrome adapter, bit 1 start on FUZZ.SRC, bit 2 a settings file,
// bit 3 repeat the file's text][settings: wrap column choice, bit 7 colour][how often to repeat
// the text, in sixteens][length of the text, two bytes][the text][keystrokes...].
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_keys.h"
#include "tests/editor/editor_invariants.h"
#include "tests/editor/editor_run.h"

namespace {

using editor::testing::EditorRun;
using fuzzing::require;

constexpr int most_runs = 4;
constexpr std::array<const char*, 10> wrap_columns = {"0",  "10", "11", "12", "20",
                                                      "40", "78", "79", "80", "255"};

void check(EditorRun& run, std::string_view when) {
  if (const auto broken =
          editor::testing::broken_invariant(run.document(), run.layout(), run.video()))
    fuzzing::fail(std::string(when) + ": " + *broken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto setup = input.byte();
  const auto settings = input.byte();
  EditorRun run((setup & 1) != 0 ? platform::AdapterType::vga_mono
                                 : platform::AdapterType::vga_colour);
  if ((setup & 4) != 0)
    run.disk().put("COLRSTAT.MNU", editor::testing::settings_bytes(
                                       (settings & 0x80) != 0 ? "1" : "0",
                                       wrap_columns[(settings & 0x7F) % wrap_columns.size()]));
  run.disk().put("FUZZ.SRC", fuzzing::file_text(input, (setup & 8) != 0));
  auto& keyboard = run.machine().keyboard;
  fuzzing::script_keys(input, keyboard);
  keyboard.before_each_read([&] { check(run, "waiting for a key"); });
  const std::string_view tail = (setup & 2) != 0 ? "FUZZ.SRC" : "";
  for (int round = 0; round < most_runs && !keyboard.script_done(); ++round) {
    if (!run.run(tail)) break;
    check(run, "at the end of the run");
    run.take_type_ahead();
  }
  require(run.outcome() || keyboard.script_done(), "the program stopped before the keys ran out");
  return 0;
}
