#include "editor/commands/search.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/field.h"
#include "console/line_list.h"
#include "console/screen.h"

namespace editor::commands {

namespace {

constexpr int first_panel_row = 11;
constexpr std::string_view prompt = "Enter the key switch to search based on Table 1";
constexpr int prompt_row = 14;
constexpr int field_column = 53;
constexpr std::size_t field_width = 24;
constexpr std::string_view no_match = "Match not found  -  Press Enter to resume";
constexpr int no_match_row = 16;
constexpr int no_match_column = 10;
constexpr int no_match_field_column = 60;

// The search text as the user leaves the field, whichever key leaves it.
std::string ask_search_text(CommandContext& context) {
  auto& m = context.machine;
  const auto& attributes = context.modes.attributes;
  console::clear_box(m, first_panel_row, 1, command_bar_row - 1, platform::Video::columns,
                     attributes.text);
  console::print_at(m, prompt, 0, prompt_row, 1, attributes.text);
  std::string preset = "ON";
  preset.resize(field_width, ' ');
  const auto field = console::edit_field(m, preset, false, true, attributes.text, attributes.field,
                                         prompt_row, field_column);
  return field.text.substr(0, static_cast<std::size_t>(field.length));
}

// The first of lines 1 to the last non-empty line that holds the text; an empty text is
// found on line 1 at once.
std::optional<int> first_line_holding(const Text& text, std::string search_text) {
  if (search_text.empty()) return 1;
  const int last = console::last_nonempty_line(text.lines, max_lines);
  const auto searched = std::span<const std::string>(text.lines).subspan(1);
  const int index = console::find_line(searched, last - 1, search_text);
  if (index < 0) return std::nullopt;
  return index + 1;
}

// The line above the match (line 1 for a match on line 1) at the top of the window with the
// cursor on it; near line 2000 the window stops at the last line.
void show_match(Layout& layout, int line) {
  auto& v = layout.view;
  v.cursor_line = std::max(line - 1, 1);
  v.cursor_column = 1;
  v.top_line = std::min(v.cursor_line, max_lines - layout.window.height + 1);
  v.left_column = 1;
  v.repaint = true;
}

void report_no_match(CommandContext& context) {
  auto& m = context.machine;
  const auto& attributes = context.modes.attributes;
  console::print_at(m, no_match, 0, no_match_row, no_match_column, attributes.text);
  console::edit_field(m, " ", false, true, attributes.text, attributes.field, no_match_row,
                      no_match_field_column);
}

}  // namespace

CommandEnd search(CommandContext& context) {
  const auto line = first_line_holding(context.document.text, ask_search_text(context));
  if (!line) {
    report_no_match(context);
    return CommandEnd::common_exit;
  }
  show_match(context.layout, *line);
  return CommandEnd::back_to_editing;
}

}  // namespace editor::commands
