/*
 * Runs the print dialogue and then the printing. Each margin field's text goes straight into the
 * shared settings, and the printer margins are worked out from those settings once all three
 * fields are done. Each outcome ends with the settings stored and leaves through the common exit.
 */
#include "editor/commands/print.h"

#include <string>
#include <string_view>

#include "console/field.h"
#include "console/screen.h"
#include "editor/commands/configuration.h"
#include "editor/printing.h"
#include "editor/wait_for_enter.h"

namespace editor::commands {

namespace {

constexpr int prompt_column = 10;

// The field shares the prompt's row, so field_column must lie past the prompt's end: the 26
// characters of the left margin prompt fill columns 10 to 35, and its field starts at 37.
struct MarginPrompt {
  std::string_view text;
  int row;
  int field_column;
};

constexpr MarginPrompt left_margin_prompt{"Enter left printer margin ", 19, 37};
constexpr MarginPrompt top_margin_prompt{"Top Margin (Number of blank lines from top of page) ", 22,
                                         64};
constexpr MarginPrompt page_length_prompt{
    "Bottom Margin (Number of lines to print from first print line ", 23, 75};
constexpr std::string_view margins_saved = "New Margins are saved as new default parameters ";

constexpr std::string_view printer_failed =
    "Printing failed: the printer cannot be reached, press enter";

// A left margin with no value of its own starts at 10. A single digit is one: the settings
// file keeps "8  " and reads back "8".
std::string preset_left_margin(std::string text) {
  // Empty text and a lone blank become "10", "7" stays "7", and text of two or more characters
  // passes unchanged.
  const bool single_digit = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
  if (text.size() < 2 && !single_digit) return "10";
  return text;
}

// The prompt and its field; every key that leaves the field goes on with what it holds.
std::string edit_margin(CommandContext& context, const MarginPrompt& prompt,
                        const std::string& text) {
  auto& m = context.machine;
  const auto& attributes = context.modes.attributes;
  console::print_at(m, prompt.text, 0, prompt.row, prompt_column, attributes.text);
  return console::edit_field(m, margin_field_text(text), true, false, attributes.text,
                             attributes.field, prompt.row, prompt.field_column)
      .text;
}

std::string stopped_at(int line) {
  return "Printing stopped at line " + std::to_string(line) + " (character 240), press enter";
}

}  // namespace

CommandEnd print(CommandContext& context) {
  auto& m = context.machine;
  auto& modes = context.modes;
  auto& settings = modes.settings;
  const auto& attributes = modes.attributes;
  clear_lower_panel(m, attributes);
  settings.left_margin =
      edit_margin(context, left_margin_prompt, preset_left_margin(settings.left_margin));
  // The setting's text and the number in use are separate values, so both are zeroed to keep them
  // in step.
  settings.wrap_column = "0";
  modes.wrap_column = 0;
  settings.top_margin = edit_margin(context, top_margin_prompt, settings.top_margin);
  settings.page_length = edit_margin(context, page_length_prompt, settings.page_length);
  console::print_at(m, margins_saved, 0, command_bar_row, prompt_column, attributes.bar);

  // Must follow the three edits, because print_margins reads what they left in settings.
  const auto printed = print_text(m.printer, context.document.text, print_margins(settings));
  if (printed.end == PrintResult::End::failed) report_and_wait(m, printer_failed, attributes);
  if (printed.end == PrintResult::End::stopped)
    report_and_wait(m, stopped_at(printed.line), attributes);
  // Also reached after a failed or stopped printing, so the margins just entered are kept either
  // way.
  store_settings(context);
  return CommandEnd::common_exit;
}

}  // namespace editor::commands
