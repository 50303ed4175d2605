#include "editor/commands/file_name_prompt.h"

#include "console/cursor.h"
#include "console/field.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "console/services.h"
#include "editor/wait_for_enter.h"
#include "language/line_form.h"
#include "platform/ascii.h"

namespace editor::commands {

namespace {

constexpr int hint_column = 10;
constexpr std::size_t field_width = 30;
constexpr int field_row = 21;
constexpr int field_column = 35;
constexpr int message_row = 24;
constexpr int question_column = 10;
constexpr int name_message_column = 25;

constexpr std::string_view invalid_name_message = "Not a valid file name format";

// An empty name becomes 30 blanks and a 40-character name its first 30 characters.
std::string padded(std::string_view text) {
  std::string field(text.substr(0, field_width));
  field.resize(field_width, ' ');
  return field;
}

}  // namespace

void open_file_name_panel(CommandContext& context, std::span<const PanelText> texts) {
  clear_lower_panel(context.machine, context.modes.attributes);
  for (const auto& text : texts)
    console::print_at(context.machine, text.text, 0, text.row, hint_column,
                      context.modes.text_attribute);
}

// The order of the members matters: shown_ is declared before preset_shown_ and so is built first,
// and preset_shown_ is made from it.
FileNameField::FileNameField(std::string_view preset)
    : shown_(padded(preset)),
      preset_(platform::upper_ascii(preset)),
      preset_shown_(platform::upper_ascii(shown_)) {}

std::optional<std::string> FileNameField::edit(CommandContext& context) {
  const auto& attributes = context.modes.attributes;
  for (;;) {
    const auto entry = console::edit_field(context.machine, padded(shown_), false, true,
                                           context.modes.text_attribute, attributes.field,
                                           field_row, field_column);
    if (entry.exit == console::ExitCode::esc) return std::nullopt;
    // Kept before the name is checked, so that a refused entry comes back for correction, in this
    // loop or in a later call.
    shown_ = entry.text;
    // A 40-character preset shows only 30; if those come back unchanged, all 40 are meant. With
    // one character altered, the visible 30 are the whole entry.
    const bool whole_preset = shown_ == preset_shown_ && preset_.size() > field_width;
    const std::string name(whole_preset ? preset_ : language::trim_blanks(shown_));
    if (console::valid_file_name(name)) return name;
    show_message(context, invalid_name_message, name_message_column, attributes.error);
  }
}

void blank_message_row(CommandContext& context) {
  console::clear_box(context.machine, message_row, 1, message_row, platform::Video::columns,
                     context.modes.text_attribute);
}

void show_message(CommandContext& context, std::string_view message, int column, int attribute) {
  blank_message_row(context);
  console::print_at(context.machine, message, 0, message_row, column, attribute);
}

bool answered_yes(CommandContext& context, std::string_view question) {
  console::locate(context.machine, message_row, question_column);
  const auto reply = console::input_line(context.machine, std::string(question) + "? ",
                                         plain_attribute(context.modes.attributes));
  // The reply is compared as a whole, so "yes" and an empty line both count as no.
  return platform::upper_ascii(reply) == "Y";
}

void show_message_and_wait(CommandContext& context, std::string_view message, int column,
                           int attribute) {
  show_and_wait_for_enter(context.machine, message, column, attribute, context.modes.attributes);
}

}  // namespace editor::commands
