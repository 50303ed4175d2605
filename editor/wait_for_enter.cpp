#include "editor/wait_for_enter.h"

#include "console/cursor.h"
#include "console/line_input.h"
#include "console/screen.h"

namespace editor {

namespace {

constexpr int message_row = 24;
constexpr int report_column = 15;

}  // namespace

void show_and_wait_for_enter(platform::Machine& m, std::string_view message, int column,
                             int attribute, const Attributes& attributes) {
  console::clear_box(m, message_row, 1, message_row, platform::Video::columns, attributes.text);
  console::print_at(m, message, m.video.active_page(), message_row, column, attribute);
  console::locate(m, message_row, column + static_cast<int>(message.size()));
  console::input_line(m, "", plain_attribute(attributes));
}

void report_and_wait(platform::Machine& m, std::string_view message, const Attributes& attributes) {
  show_and_wait_for_enter(m, message, report_column, attributes.error, attributes);
}

}  // namespace editor
