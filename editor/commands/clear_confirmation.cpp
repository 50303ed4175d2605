/*
 * Blanks the lower panel, asks one yes/no question there and reduces the reply to a bool.
 */
#include "editor/commands/clear_confirmation.h"

#include <string_view>

#include "console/field.h"

namespace editor::commands {

namespace {

constexpr std::string_view question = "   OKAY TO CLEAR (Y/N)   ";
constexpr int question_row = 24;
constexpr int question_column = 30;

}  // namespace

bool okay_to_clear(CommandContext& context) {
  const auto& attributes = context.modes.attributes;
  clear_lower_panel(context.machine, attributes);
  const auto reply = console::ask_yes_no(context.machine, "N", question, attributes.text,
                                         attributes.field, question_row, question_column);
  // Both tests count: leaving the field other than by Enter means no, even with a Y in it.
  return reply.exit == console::ExitCode::enter && reply.answer.starts_with('Y');
}

}  // namespace editor::commands
