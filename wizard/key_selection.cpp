/*
 * Picks the key and condition to program and leaves state.definition and the list ready for macro
 * capture. The flow is select_key_and_condition, then read_key_to_program,
 * choose_modifier_condition and open_definition, which either takes up a definition found in the
 * list or reserves lines for a new one. Both ways leave the list's current line on the ON line,
 * where accept_definition starts writing. The file's functions share the WizardState, and the key
 * name and modifier text must be in it before open_definition searches.
 */
#include "wizard/key_selection.h"

#include <vector>

#include "console/cursor.h"
#include "console/field.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/services.h"
#include "language/definition_layout.h"
#include "language/keystroke_names.h"
#include "wizard/bottom_row.h"
#include "wizard/existing_definition.h"
#include "wizard/macro_display.h"
#include "wizard/menu_number.h"
#include "wizard/modifier_conditions.h"
#include "wizard/reconciliation.h"

namespace wizard {

namespace {

constexpr std::string_view press_key_text = "Press key to program on Quillborne Keyboard";
constexpr int key_name_column = 50;
// Printed where the longer prompt stood; without the trailing blanks the end of the prompt would
// stay on the row.
constexpr std::string_view being_programmed_text = "      Key being programmed                 ";
constexpr std::string_view already_exists_text = "Definition already exists ";
constexpr std::string_view no_key_name_text =
    "These keys name no key: press the key to program alone - Press Enter";
// A burst longer than this names no key: the longest key name has fewer characters.
constexpr std::size_t longest_burst = 16;
constexpr std::string_view list_full_text =
    "The list is full (1500 lines): no new definition - Press Enter";
constexpr std::string_view not_four_lines_text =
    "Definition is not in 4 lines: extend it in QUILMAC - Press Enter";
constexpr int double_line = 2;

struct ScreenText {
  int row;
  int column;
  std::string_view text;
};

// Rows 14 to 22, inside or on the frame drawn from row 14 to 23. The numbers shown must agree with
// those that modifier_text answers for.
constexpr ScreenText modifier_screen[] = {
    {14, 30, " Modifier Selection "},
    {15, 2, "Modifiers are keys that are pressed with the key to program such as the Shift."},
    {16, 2, "A key that is pressed alone to actuate its macro does not use a Modifier."},
    {17, 2, "Numlock on the Tessapad and Shift on Vantoboard use the USER Modifier."},
    {18, 2, "    <1>No Modifier  <2>Shift  <3>Ctrl  <4>Alt  <5>Capslock  <6>Numlock"},
    {19, 2, "    <7>Scrllock     <8>User   <9>Userlock  <10>ShiftCtrl  <11>ShiftAlt"},
    {20, 2, "    <12>ShiftAltCtrl  <13>CtrlAlt  <14>ShiftUser  <15>ShiftAltUser"},
    {21, 2, "    <16>ShiftCtrlUser"},
    {22, 30, "Selection Please"},
};

// Needs an ON line that in_four_lines has passed, since it reads the PRESS line just after it. The
// modifier state is worked out from the old macro text, so that keystrokes added later are
// reconciled with the modifiers as that text leaves them.
void take_up_existing(platform::Machine& m, WizardState& state, int on_line) {
  auto& definition = state.definition;
  state.list.current_line = on_line;
  definition.exists = true;
  console::print_at(m, already_exists_text, 0, 3, 2, state.attributes.normal);
  definition.macro_text = old_macro_text(state.list.lines[on_line + 1]);
  show_macro_text(m, definition.macro_text, state.attributes);
  definition.modifier_state = modifier_state_of(definition.macro_text);
}

void reserve_new(WizardState& state) {
  auto& list = state.list;
  list.current_line = list.count + 1;
  list.count += DefinitionList::lines_per_definition;
  list.lines[list.current_line] =
      language::on_line(state.definition.key_name, state.definition.modifier_text);
  state.modified = true;
}

}  // namespace

std::optional<std::string> read_key_to_program(platform::Machine& m, const Attributes& attributes) {
  for (;;) {
    console::clear_box(m, 3, 2, 3, 79, attributes.normal);
    console::print_chars_at(m, press_key_text, 0, 3, 2);
    write_shade(m, 3, key_name_column, attributes);
    std::vector<platform::Keystroke> burst;
    bool too_long = false;
    // Keystrokes past the limit are still read, though not kept; left unread, the rest of a long
    // burst would be taken as the next key.
    do {
      const auto stroke = m.keyboard.read();
      if (console::Key(stroke).is_character(console::ascii::esc)) return std::nullopt;
      if (burst.size() < longest_burst)
        burst.push_back(stroke);
      else
        too_long = true;
    } while (m.keyboard.wait_for_key(quiet_wait));
    auto key_name = too_long ? std::nullopt : language::key_name_of_burst(burst);
    if (!key_name) {
      tell_centred(m, no_key_name_text, attributes);
      continue;
    }
    console::print_at(m, *key_name, 0, 3, key_name_column, attributes.highlight);
    console::print_chars_at(m, being_programmed_text, 0, 3, 2);
    console::locate(m, 3, key_name_column);
    return key_name;
  }
}

std::optional<std::string_view> choose_modifier_condition(platform::Machine& m,
                                                          const Attributes& attributes) {
  for (;;) {
    console::clear_box(m, 6, 1, 23, 80, attributes.normal);
    console::draw_frame(m, 14, 1, 23, 80, double_line, attributes.normal);
    for (const auto& line : modifier_screen)
      console::print_chars_at(m, line.text, 0, line.row, line.column);
    const auto field =
        console::edit_field(m, "1 ", true, true, attributes.normal, attributes.highlight, 22, 49);
    if (field.exit != console::ExitCode::enter) return std::nullopt;
    // An empty text means the number is not on the menu, so the screen is drawn and asked again.
    if (const auto text = modifier_text(menu_number(field.text)); !text.empty()) return text;
  }
}

bool open_definition(platform::Machine& m, WizardState& state) {
  auto& definition = state.definition;
  // What the previous definition left is cleared first, because a new definition starts with an
  // empty macro and take_up_existing sets only some of these fields.
  definition.modifier_state.clear();
  definition.macro_text.clear();
  definition.exists = false;
  definition.lock_key = false;
  const auto found = find_definition(state.list, definition.key_name, definition.modifier_text);
  console::locate(m, 3, 60);
  console::clear_box(m, 13, 1, 23, 80, state.attributes.normal);
  if (found) {
    // Accepting the macro overwrites the three lines after the ON line, so a definition laid out
    // otherwise would lose lines of its own or of its neighbour.
    if (!in_four_lines(state.list, *found)) {
      tell_centred(m, not_four_lines_text, state.attributes);
      return false;
    }
    take_up_existing(m, state, *found);
    return true;
  }
  // Checked only when nothing was found: extending an existing definition adds no lines, so it
  // works in a full list too.
  if (!state.list.has_room_for_a_definition()) {
    tell_centred(m, list_full_text, state.attributes);
    return false;
  }
  reserve_new(state);
  return true;
}

bool select_key_and_condition(platform::Machine& m, WizardState& state) {
  state.saved = false;
  const auto key_name = read_key_to_program(m, state.attributes);
  if (!key_name) return false;
  const auto modifier = choose_modifier_condition(m, state.attributes);
  if (!modifier) return false;
  // Stored only once both answers are in, so giving up at either question keeps the former key
  // name and modifier text.
  auto& definition = state.definition;
  definition.key_name = *key_name;
  definition.modifier_text = *modifier;
  console::print_at(m, definition.key_name + definition.modifier_text, 0, 3,
                    35 + static_cast<int>(definition.key_name.size()), state.attributes.normal);
  write_shade(m, 6, 1, state.attributes);
  return open_definition(m, state);
}

}  // namespace wizard
