/*
 * Runs one round of help in the lower panel: it draws a framed list, lets the user pick, then
 * replaces the list with a page or the header text. The topic picked is kept in the caller's
 * LastHelpTopic, so the next round starts on it. Row 24 is left alone except when the header text
 * comes back.
 */
#include "editor/help_viewer.h"

#include <string>
#include <vector>

#include "console/list_window.h"
#include "console/screen.h"
#include "editor/help_pages.h"
#include "editor/lower_panel.h"

namespace editor {

namespace {

constexpr int first_panel_row = 11;
constexpr int last_page_row = 23;

// The framed list: frame corners, its title on the top edge and the first entry inside.
constexpr int frame_top = 11, frame_left = 25, frame_bottom = 23, frame_right = 50;
constexpr int single_line_frame = 1;
constexpr int title_column = 35;
// The frame leaves rows 12 to 22 and columns 26 to 49 inside: 11 rows of 24 characters, exactly
// help_topic_count and help_topic_width. A longer or wider list needs a larger frame.
constexpr int first_entry_row = 12, entry_column = 26;

void write_row(platform::Machine& m, int row, std::string_view text, int attribute) {
  console::print_at(m, text, 0, row, 1, attribute);
}

// Blanks rows 11 to 23, the colours staying as they are.
void blank_page_rows(platform::Machine& m) {
  console::clear_box(m, first_panel_row, 1, last_page_row, platform::Video::columns,
                     console::keep_attribute);
}

// Only row 14 (up to column 79) takes the text attribute; the rest of the panel keeps its
// colours under the list.
void draw_topic_frame(platform::Machine& m, const Attributes& attributes) {
  write_row(m, 14, std::string(79, ' '), attributes.text);
  blank_page_rows(m);
  write_row(m, 12, "Use arrow keys", attributes.text);
  write_row(m, 13, "Home/End keys", attributes.text);
  write_row(m, 14, "To select help", attributes.text);
  console::draw_frame(m, frame_top, frame_left, frame_bottom, frame_right, single_line_frame,
                      console::keep_attribute);
  console::print_at(m, "Help", 0, frame_top, title_column, attributes.status);
}

console::PickResult pick_topic(platform::Machine& m, const Attributes& attributes, int start) {
  const std::vector<std::string> entries(help_topics.begin(), help_topics.end());
  return console::pick_from_list(m, entries, help_topic_count, start, attributes.text,
                                 attributes.status, first_entry_row, entry_column);
}

void write_page(platform::Machine& m, int topic, int attribute) {
  for (const auto& row : help_page(topic)) write_row(m, row.row, row.text, attribute);
}

}  // namespace

HelpResult run_help(platform::Machine& m, const Attributes& attributes, LastHelpTopic& last) {
  draw_topic_frame(m, attributes);
  const auto picked = pick_topic(m, attributes, last.topic);
  // Leaving here keeps the topic remembered from an earlier round and the list on the screen.
  if (picked.exit != console::ExitCode::enter) return {HelpOutcome::list_left, 0};

  last.topic = picked.index;
  // Pages skip rows, so parts of the list would show through without this.
  blank_page_rows(m);
  if (picked.index <= help_page_count) {
    write_page(m, picked.index, attributes.text);
    return {HelpOutcome::page_shown, picked.index};
  }
  // Topics 10 and 11 end up here; the outcome tells the caller to redraw the window.
  draw_header_text(m, attributes);
  return {HelpOutcome::header_shown, picked.index};
}

}  // namespace editor
