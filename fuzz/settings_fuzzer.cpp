// The settings file colrstat.mnu on any bytes. What must hold: every value read is a number
// within the limits the rest of the editor relies on (a text that is not one gives way to the
// default; only an empty left margin stays empty, as Print offers 10 for it), the wrap column is
// off or 10 to 255, and settings written back read back as the same numbers. (Not always as the
// same texts: a default is held with the blanks it is shown with, and a value read loses its
// blanks.)
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "editor/settings.h"
#include "editor/settings_writer.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/test_machine.h"

namespace {

using fuzzing::require;

void check_value(const std::string& text) {
  const auto value = editor::settings_number(text);
  require(value.has_value(), "a settings value kept that is not a number");
  require(std::isfinite(*value) && std::fabs(*value) <= 1e9, "a settings value out of bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  testing_support::TestMachine machine;
  const std::string input_text(input.rest());
  machine.disk.put(editor::settings_file_name, input_text);

  if (const auto any = editor::settings_number(input_text))
    require(std::isfinite(*any) && std::fabs(*any) <= 1e9, "a number out of bounds");
  const auto settings = editor::read_settings(machine);
  require(settings.has_value(), "the settings file there but not read");
  const auto& texts = settings->texts;
  if (!texts.left_margin.empty()) check_value(texts.left_margin);
  for (const auto* text : {&texts.wrap_column, &texts.top_margin, &texts.page_length})
    check_value(*text);
  const int wrap_column = editor::wrap_column_from(texts.wrap_column);
  require(wrap_column == 0 || (wrap_column >= 10 && wrap_column <= 255),
          "a wrap column out of bounds");

  require(editor::write_settings(machine, *settings) == platform::DiskStatus::ok,
          "the settings could not be written");
  const auto again = editor::read_settings(machine);
  require(again && again->colour == settings->colour, "the colour flag does not read back");
  const auto& texts_again = again->texts;
  for (const auto& [before, after] : {std::pair{&texts.left_margin, &texts_again.left_margin},
                                      std::pair{&texts.wrap_column, &texts_again.wrap_column},
                                      std::pair{&texts.top_margin, &texts_again.top_margin},
                                      std::pair{&texts.page_length, &texts_again.page_length}})
    require(editor::number_in(*before) == editor::number_in(*after),
            "a settings value written does not read back the same");
  return 0;
}
