#include "editor/commands/configuration.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/cursor.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "console/services.h"
#include "editor/settings_writer.h"
#include "editor/wait_for_enter.h"
#include "language/line_form.h"
#include "platform/ascii.h"

namespace editor::commands {

namespace {

constexpr std::string_view choices = "<C>olor     <M>onochrome";
constexpr int choices_row = 20;
constexpr int choices_column = 25;
// The 24 characters of choices run from column 25 to 48, so the question mark stands after two
// blank columns.
constexpr int answer_column = 51;
constexpr std::string_view drive_not_ready = "Disc not ready for write, check then press enter";

// The question on the cleared lower panel: the colour set for C, the monochrome set for M
// (either case), nothing for any other answer.
std::optional<bool> ask_colour(CommandContext& context) {
  auto& m = context.machine;
  const auto& attributes = context.modes.attributes;
  clear_lower_panel(m, attributes);
  console::print_at(m, choices, 0, choices_row, choices_column, attributes.bar);
  console::locate(m, choices_row, answer_column);
  const auto answer = platform::upper_ascii(
      language::trim_blanks(console::input_line(m, "? ", plain_attribute(attributes))));
  if (answer == "C") return true;
  if (answer == "M") return false;
  // An empty answer and a whole word such as "color" both end here.
  return std::nullopt;
}

std::string not_written(platform::DiskStatus status) {
  return std::string(settings_file_name) + " not saved (" + platform::describe(status) +
         "), press enter";
}

}  // namespace

CommandEnd configuration(CommandContext& context) {
  if (const auto colour = ask_colour(context)) {
    context.modes.colour = *colour;
    store_settings(context);
  }
  return CommandEnd::common_exit;
}

void store_settings(CommandContext& context) {
  auto& m = context.machine;
  auto& modes = context.modes;
  for (;;) {
    if (console::drive_ready(m, "")) {
      // Only an unready drive is tried again; a write that fails is reported once and ends the
      // loop, with the choice still in modes.
      const auto status = write_settings(m, {modes.colour, modes.settings});
      if (status != platform::DiskStatus::ok)
        report_and_wait(m, not_written(status), modes.attributes);
      return;
    }
    report_and_wait(m, drive_not_ready, modes.attributes);
    const auto colour = ask_colour(context);
    if (!colour) return;
    modes.colour = *colour;
  }
}

}  // namespace editor::commands
