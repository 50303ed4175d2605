#pragma once

#include <string_view>

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// How a command of the main menu hands control back.
enum class MenuEnd {
  back_to_menu,  // the menu is drawn again from scratch
  quit,          // the program ends
  hand_off,      // the program ends with the loader command typed ahead
};

// A choice of the main menu; it runs to completion on the program state.
using MenuCommand = MenuEnd (*)(platform::Machine&, WizardState&);

// The numbers of the main menu's choices.
namespace choice {
inline constexpr int program_key = 1;
inline constexpr int load = 2;
inline constexpr int save = 3;
inline constexpr int clear = 4;
inline constexpr int quit = 6;
}  // namespace choice

// Switches Num Lock and Caps Lock off, draws the main menu from scratch (with `notice` on row 24
// when there is one) and returns the number its field holds when the user leaves it, whatever
// key ended the field.
int ask_main_menu_choice(platform::Machine& m, const Attributes& attributes,
                         std::string_view notice = {});

// The command of a menu number; nothing for a number that is no choice (the menu is drawn
// again).
MenuCommand command_for(int menu_choice);

// Empties the definition list after the question and shows the start screen again.
MenuEnd clear_command(platform::Machine& m, WizardState& state);
// Ends the program, after a question when the list has not been saved, leaving the loader
// command of the current file typed ahead when its compiled file is ready.
MenuEnd quit_command(platform::Machine& m, WizardState& state);

}  // namespace wizard
