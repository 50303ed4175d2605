/*
 * Offers a menu of words for keys that capture cannot take as plain keystrokes, and a way to
 * abandon the definition. A pick appends its word straight to the open definition's macro text and
 * returns to capture; the help entry shows its box and loops back to the menu. The last pick is
 * kept in the program state as the place where the menu opens next.
 */
#include "wizard/special_keys.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/exit_code.h"
#include "console/field.h"
#include "console/list_window.h"
#include "console/screen.h"

namespace wizard {

namespace {

// The inside of the frame from column 58 to 80, that is columns 59 to 79.
constexpr std::size_t label_width = 21;
constexpr int single_line = 1;

// Each word brings its own leading blank, because it is appended to the macro as it stands.
struct Entry {
  std::string_view label;
  std::string_view word;  // empty for the help box and Abort
  bool lock_key;
};

// Positions in the table below, counted from 1; moving or adding entries means changing both
// numbers.
constexpr int high_ascii_help = 15;
constexpr int abort_definition = 18;

// Listed in menu order. The 18 entries fill rows 6 to 23, the whole inside of the frame.
constexpr std::array<Entry, 18> entries = {{
    {"Main Enter", " enter", false},
    {"SAVE CLEAR", " SAVE CLEAR", false},
    {"RESTORE", " RESTORE", false},
    {"Backspace", " backsp", false},
    {"Esc", " esc", false},
    {"Print Scrn", " prtsc", false},
    {"ScrollLock", " scrllock", true},
    {"Pause", " pause", true},
    {"Shift", " shift", true},
    {"Control", " ctrl", true},
    {"Alt", " alt", true},
    {"User", " user", true},
    {"User Lock", " userlock", true},
    {"Numlock", " numlock", true},
    {"High Order ASCII INFO", "", false},
    {">>Alt for High ASCII ", " >>Alt", true},
    {"<<Alt for High ASCII ", " <<Alt", true},
    {"Abort This Definition", "", false},
}};

struct HelpLine {
  int row;
  std::string_view text;
};

// The example spells 135, which is 87h, the character shown on the line before it.
constexpr HelpLine high_ascii_lines[] = {
    {7, "For high order ASCII"},      {8, "Start definition with"},  {9, ">>Alt POPUP selection"},
    {10, "then follow it with a"},    {11, "3 digit code using   "}, {12, "the right number pad."},
    {13, "Then be sure to add  "},    {14, "to end of line the   "}, {15, "POPUP selection <<Alt"},
    {16, "Example: To display \x87"}, {17, ">>Alt 1k 3k 5k <<Alt "}, {20, "Press Enter to cont. "},
};

std::vector<std::string> menu_items() {
  std::vector<std::string> items;
  for (const auto& entry : entries) {
    std::string item(entry.label);
    item.resize(label_width, ' ');
    items.push_back(std::move(item));
  }
  return items;
}

void show_high_ascii_help(platform::Machine& m, const Attributes& attributes) {
  console::clear_box(m, 6, 59, 23, 79, attributes.normal);
  console::draw_frame(m, 5, 58, 24, 80, single_line, attributes.highlight);
  for (const auto& line : high_ascii_lines) console::print_chars_at(m, line.text, 0, line.row, 59);
  // The field serves as a pause: its result is dropped, and the box stays until the user leaves
  // it.
  console::edit_field(m, " ", false, true, attributes.normal, attributes.normal, 3, 77);
}

// Gives back the four lines Program Key reserved for a new definition.
void give_back_reserved_lines(DefinitionList& list) {
  list.count -= DefinitionList::lines_per_definition;
  for (int line = list.count + 1; line <= list.count + DefinitionList::lines_per_definition; ++line)
    list.lines[line].clear();
}

}  // namespace

SpecialKeysEnd special_keys_menu(platform::Machine& m, WizardState& state) {
  const auto& attributes = state.attributes;
  auto& definition = state.definition;
  for (;;) {
    const auto items = menu_items();
    console::draw_frame(m, 5, 58, 24, 80, single_line, attributes.highlight);
    console::print_chars_at(m, "Special Keys", 0, 5, 64);
    const auto pick =
        console::pick_from_list(m, items, static_cast<int>(items.size()), state.special_keys_index,
                                attributes.normal, attributes.alert, 6, 59);
    console::clear_box(m, 5, 58, 24, 80, attributes.normal);
    if (pick.exit == console::ExitCode::esc) {
      state.special_keys_index = 0;
      return SpecialKeysEnd::back_to_macro;
    }
    state.special_keys_index = pick.index;
    // Cleared before the pick is examined, so the latest pick decides: Numlock followed by Main
    // Enter leaves it false. Esc returns earlier and keeps the old value.
    definition.lock_key = false;
    if (pick.index == high_ascii_help) {
      show_high_ascii_help(m, attributes);
      continue;
    }
    if (pick.index == abort_definition) {
      // A definition already in the list keeps its lines, which capture does not rewrite before
      // Enter.
      if (!definition.exists) give_back_reserved_lines(state.list);
      definition.exists = false;
      return SpecialKeysEnd::aborted;
    }
    const auto& entry = entries[static_cast<std::size_t>(pick.index - 1)];
    // The modifier state is not told of the word, so releasing keys adds no code for a >>Alt
    // picked here; the macro needs the <<Alt entry as well.
    definition.macro_text += entry.word;
    definition.lock_key = entry.lock_key;
    return SpecialKeysEnd::back_to_macro;
  }
}

}  // namespace wizard
