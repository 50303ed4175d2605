#include "wizard/macro_display.h"

#include "console/cursor.h"
#include "console/screen.h"

namespace wizard {

namespace {

constexpr int first_row = 6;
constexpr int last_row = 14;
constexpr int columns = platform::Video::columns;
constexpr std::size_t cells = std::size_t{last_row - first_row + 1} * columns;

// Where the part of the text shown begins: 0, or as many whole rows in as keep the text and the
// shade after it within the cells.
std::size_t first_shown(std::size_t length) {
  if (length + 1 <= cells) return 0;
  const auto rows_left_out = (length + 1 - cells + columns - 1) / columns;
  return rows_left_out * columns;
}

}  // namespace

void write_shade(platform::Machine& m, int row, int column, const Attributes& attributes) {
  console::print_at(m, std::string_view(&shade_character, 1), 0, row, column, attributes.normal);
  console::locate(m, row + 1, 1);
}

void show_macro_text(platform::Machine& m, std::string_view macro_text,
                     const Attributes& attributes) {
  console::clear_box(m, first_row, 1, last_row, columns, attributes.normal);
  const auto shown = macro_text.substr(first_shown(macro_text.size()));
  console::print_chars_at(m, shown, 0, first_row, 1);
  const auto length = static_cast<int>(shown.size());
  write_shade(m, first_row + length / columns, length % columns + 1, attributes);
}

}  // namespace wizard
