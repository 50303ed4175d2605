/*
 * Draws the main menu, reads a choice and maps it to the function that carries it out. The caller
 * asks for a number, looks up its command and runs it on the shared program state; the MenuEnd
 * that comes back tells whether to draw the menu again or end the program. Clear and Quit ask
 * before they discard entries, Quit only when the state is not marked as saved.
 */
#include "wizard/main_menu.h"

#include <string_view>

#include "console/field.h"
#include "console/screen.h"
#include "console/services.h"
#include "wizard/definition_files.h"
#include "wizard/menu_number.h"
#include "wizard/program_key.h"
#include "wizard/startup.h"

namespace wizard {

namespace {

// Ends in a dash and a blank because the version text is appended directly when the menu is drawn.
constexpr std::string_view title_text = "Quillborne KEYPILOT key programming wizard 1989-2025 - ";
constexpr std::string_view menu_text =
    "<1>Program Key     <2>Load file     <3>Save file     <4>Clear      <6>Quit";
// Whether the shift byte of each keystroke can be trusted for right Shift and the locks.
constexpr std::string_view exact_modifiers_text = "Exact modifiers: kitty keyboard protocol";
constexpr std::string_view inferred_modifiers_text =
    "Inferred modifiers: no right Shift, locks read off";
constexpr std::string_view erase_question = "Okay to ERASE all entries (Y/N)";
constexpr std::string_view quit_question = "Okay to quit without saving file (Y/N)";
constexpr int double_line = 2;
// The plain colours the screen is left in at the end.
constexpr int plain_attribute = 0x07;

// Only the text counts, compared exactly: anything but a single capital Y, an empty field
// included, means no.
bool answered_yes(const console::FieldResult& answer) {
  return answer.text == "Y";
}

// This and the next two wrappers give the file and key functions the signature MenuCommand needs;
// each returns to the menu however its work ended.
MenuEnd program_key_command(platform::Machine& m, WizardState& state) {
  program_key(m, state);
  return MenuEnd::back_to_menu;
}

MenuEnd load_command(platform::Machine& m, WizardState& state) {
  load_file(m, state);
  return MenuEnd::back_to_menu;
}

MenuEnd save_command(platform::Machine& m, WizardState& state) {
  save_file(m, state);
  return MenuEnd::back_to_menu;
}

}  // namespace

int ask_main_menu_choice(platform::Machine& m, const Attributes& attributes,
                         std::string_view notice) {
  // Capture writes a force-down code for a lock that is on, so a lock left on here could find its
  // way into the next macro.
  console::clear_num_lock(m);
  console::clear_caps_lock(m);
  clear_screen(m, attributes.normal);
  console::print_chars_at(m, std::string(title_text) + std::string(version_text), 0, 1, 7);
  console::clear_box(m, 3, 2, 3, 79, attributes.normal);
  console::print_at(m, menu_text, 0, 3, 2, attributes.normal);
  console::draw_frame(m, 2, 1, 4, 80, double_line, attributes.normal);
  console::print_at(m,
                    m.keyboard.exact_modifiers() ? exact_modifiers_text : inferred_modifiers_text,
                    0, 5, 2, attributes.normal);
  if (!notice.empty()) console::print_at(m, notice, 0, 24, 1, attributes.normal);
  const auto field =
      console::edit_field(m, "1", true, true, attributes.normal, attributes.highlight, 3, 78);
  // An empty field gives 0, which command_for answers with nullptr just as it does 5 or 12.
  return menu_number(field.text);
}

// The result must be tested before it is called. The numbers skip 5, as the menu text does.
MenuCommand command_for(int menu_choice) {
  switch (menu_choice) {
    case choice::program_key:
      return program_key_command;
    case choice::load:
      return load_command;
    case choice::save:
      return save_command;
    case choice::clear:
      return clear_command;
    case choice::quit:
      return quit_command;
    default:
      return nullptr;
  }
}

MenuEnd clear_command(platform::Machine& m, WizardState& state) {
  const auto& attributes = state.attributes;
  console::clear_box(m, 3, 2, 3, 79, attributes.normal);
  console::print_chars_at(m, erase_question, 0, 3, 5);
  // Any other answer leaves the list as it is; the question needs no wiping, since the menu is
  // redrawn from scratch.
  if (answered_yes(
          console::edit_field(m, "Y", false, true, attributes.normal, attributes.alert, 3, 50))) {
    start_up(m, state);
  }
  return MenuEnd::back_to_menu;
}

MenuEnd quit_command(platform::Machine& m, WizardState& state) {
  const auto& attributes = state.attributes;
  if (!state.saved) {
    clear_screen(m, attributes.normal);
    console::print_at(m, quit_question, 0, 10, 20, attributes.normal);
    if (!answered_yes(
            console::edit_field(m, "Y", false, true, attributes.normal, attributes.normal, 10, 61)))
      return MenuEnd::back_to_menu;
  }
  // The flush has to come before the stuffing: earlier keystrokes would otherwise run ahead of the
  // loader command, and a later flush would throw the command away.
  console::flush_keyboard(m);
  // Both parts are needed: the command is built from the file name, and it is left only for a
  // compiled file that is ready.
  const bool loader = !state.current_file_name.empty() && state.compiled_file_ready;
  if (loader) console::stuff_keyboard(m, loader_command(state.current_file_name));
  clear_screen(m, plain_attribute);
  return loader ? MenuEnd::hand_off : MenuEnd::quit;
}

}  // namespace wizard
