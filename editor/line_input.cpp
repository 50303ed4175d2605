#include "editor/line_input.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/services.h"

namespace editor {

namespace {

constexpr int report_row = 24;
constexpr int report_column = 15;

int plain_attribute(const Attributes& attributes) {
  return attributes.plain_background * 16 + attributes.plain_foreground;
}

}  // namespace

std::string read_typed_line(platform::Machine& m, std::string_view prompt,
                            const Attributes& attributes) {
  const int attribute = plain_attribute(attributes);
  const auto at = m.video.cursor();
  const int row = at.row;
  const int first_column =
      std::min(at.column + static_cast<int>(prompt.size()), platform::Video::columns + 1);
  console::print_at(m, prompt, m.video.active_page(), row, at.column, attribute);
  std::string line;
  for (;;) {
    const int column = first_column + static_cast<int>(line.size());
    console::locate(m, row, std::min(column, platform::Video::columns));
    console::show_cursor(m);
    const console::Key key(console::read_key(m));
    if (key.is_character(console::ascii::enter)) break;
    if (key.is_character(console::ascii::backspace)) {
      if (line.empty()) continue;
      line.pop_back();
      console::print_at(m, " ", m.video.active_page(), row, column - 1, attribute);
    } else if (key.printable() && column <= platform::Video::columns) {
      const char c = static_cast<char>(key.ascii);
      console::print_at(m, std::string_view(&c, 1), m.video.active_page(), row, column, attribute);
      line.push_back(c);
    }
  }
  console::locate(m, std::min(row + 1, platform::Video::rows), 1);
  return line;
}

void report_and_wait(platform::Machine& m, std::string_view message, const Attributes& attributes) {
  console::clear_box(m, report_row, 1, report_row, platform::Video::columns, attributes.text);
  console::print_at(m, message, m.video.active_page(), report_row, report_column, attributes.error);
  console::locate(m, report_row, report_column + static_cast<int>(message.size()));
  read_typed_line(m, "", attributes);
}

}  // namespace editor
