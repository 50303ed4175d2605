/*
 * Draws the lower part of the screen and manages row 24, which the command bar shares with short
 * messages. BarMessage remembers whether a message covers the bar, so the bar is redrawn only when
 * needed, and holds a message for the next pass until the panel has been drawn.
 */
#include "editor/lower_panel.h"

#include <array>
#include <string>

#include "console/cursor.h"
#include "console/screen.h"

namespace editor {

namespace {

constexpr int first_panel_row = 11;
constexpr int last_screen_row = 25;

// Thirteen rows from row 11 end on row 23, just above the command bar. A fourteenth would be
// overwritten by the bar, which is drawn last.
constexpr std::array<std::string_view, 13> header_rows = {
    title_line,
    "    Refer to the Quillborne Redefinition Manual or Press F1 for help",
    "    Lines starting with // are Remark lines. Use to explain your definitions.",
    "Definition format:       ON key [Modifiers]          ",
    "                             PRESS macro",
    "                             RELEASE macro ",
    "                         DONE",
    "COMMANDS:          <<  force upcode,  >>  force downcode",
    "            [Modifiers] Select from Table 2. Always enclose in brackets",
    "          SAVE CLEAR RESTORE  control modifier states during programming",
    "         :: is the NOT operator to specify keys that must not be pressed",
    "          Be sure that a space exists between each character within a macro",
    "            A space should also be between each table 1 or 2 Entry Word",
};

// The text is 80 characters long, and draw_command_bar clears nothing first. A shorter text would
// leave the end of an old message standing on row 24.
constexpr std::string_view command_bar =
    "F1-Help F2-Config F3-Clear F4-Print F6-QUIT F7-Search  F8-NEW  F9-Load  F10-Save";

void write_row(platform::Machine& m, int row, std::string_view text, int attribute) {
  console::locate(m, row, 1);
  console::print_at_cursor(m, text, attribute);
}

}  // namespace

void draw_header_text(platform::Machine& m, const Attributes& attributes) {
  console::clear_box(m, first_panel_row, 1, last_screen_row, platform::Video::columns,
                     attributes.text);
  int row = first_panel_row;
  for (const auto text : header_rows) write_row(m, row++, text, attributes.text);
  draw_command_bar(m, attributes);
}

void draw_command_bar(platform::Machine& m, const Attributes& attributes) {
  write_row(m, command_bar_row, command_bar, attributes.bar);
}

void BarMessage::show(platform::Machine& m, std::string_view message,
                      const Attributes& attributes) {
  std::string row(message.substr(0, platform::Video::columns));
  // Padding to the full width covers the command bar beneath a short message.
  row.resize(platform::Video::columns, ' ');
  console::print_at(m, row, 0, command_bar_row, 1, attributes.error);
  shown_ = true;
}

void BarMessage::take_down(platform::Machine& m, const Attributes& attributes) {
  if (!shown_) return;
  draw_command_bar(m, attributes);
  shown_ = false;
}

void BarMessage::show_pending(platform::Machine& m, const Attributes& attributes) {
  if (pending_.empty()) return;
  show(m, pending_, attributes);
  // Emptied only after show, which reads the text through a view of pending_; the message then
  // appears once.
  pending_.clear();
}

void clear_lower_panel(platform::Machine& m, const Attributes& attributes) {
  // Row 25 is not touched here, unlike in draw_header_text.
  console::clear_box(m, first_panel_row, 1, command_bar_row, platform::Video::columns,
                     attributes.text);
}

}  // namespace editor
