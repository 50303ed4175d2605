/*
 * Appends the template behind the last non-empty line and moves the cursor and view to its start;
 * the room is checked before anything changes.
 */
#include "editor/commands/new_definition.h"

#include <array>
#include <string_view>

#include "console/line_list.h"

namespace editor::commands {

namespace {

constexpr std::array<std::string_view, 5> definition_template = {"//", "ON     []", "PRESS",
                                                                 "RELEASE", "DONE"};
constexpr int template_lines = static_cast<int>(definition_template.size());

constexpr std::string_view no_room_message =
    " No room for a new definition: it needs 5 free lines after the text.";

}  // namespace

CommandEnd new_definition(CommandContext& context) {
  auto& text = context.document.text;
  const int last = console::last_nonempty_line(text.lines, max_lines);
  if (last + template_lines > max_lines) {
    context.bar_message.show(context.machine, no_room_message, context.modes.attributes);
    return CommandEnd::back_to_editing;
  }
  int line = last;
  for (const auto template_line : definition_template)
    text.lines[++line] = std::string(template_line) + context.modes.line_end_mark;
  text.last_line = line;
  context.document.modified = true;

  auto& view = context.layout.view;
  view.cursor_line = last + 1;
  view.cursor_column = 1;
  view.top_line = last + 1;
  view.left_column = 1;
  view.repaint = true;
  return CommandEnd::back_to_editing;
}

}  // namespace editor::commands
