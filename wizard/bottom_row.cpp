/*
 * Puts the wizard's messages on row 24 and waits at each one in a one-character edit field. A
 * caller of tell clears the row itself, while tell_centred clears it before and after.
 */
#include "wizard/bottom_row.h"

#include <algorithm>

#include "console/field.h"
#include "console/screen.h"

namespace wizard {

void clear_bottom_row(platform::Machine& m, const Attributes& attributes) {
  console::clear_box(m, bottom_row, 1, bottom_row, platform::Video::columns, attributes.normal);
}

console::ExitCode pause_at(platform::Machine& m, int column, int edit_attribute,
                           const Attributes& attributes) {
  return console::edit_field(m, " ", false, true, attributes.normal, edit_attribute, bottom_row,
                             column)
      .exit;
}

console::ExitCode tell(platform::Machine& m, std::string_view message, int column, int pause_column,
                       int pause_attribute, const Attributes& attributes) {
  console::print_at(m, message, 0, bottom_row, column, attributes.alert);
  return pause_at(m, pause_column, pause_attribute, attributes);
}

void tell_centred(platform::Machine& m, std::string_view message, const Attributes& attributes) {
  const int length = static_cast<int>(message.size());
  // On an 80-column screen a 39-character message starts at (79 - 39) / 2 = 20 and its pause
  // stands at 60. A message too long to centre starts at column 1, and the pause is held to the
  // last column.
  const int column = std::max(1, (platform::Video::columns - 1 - length) / 2);
  clear_bottom_row(m, attributes);
  tell(m, message, column, std::min(column + length + 1, platform::Video::columns),
       attributes.normal, attributes);
  clear_bottom_row(m, attributes);
}

}  // namespace wizard
