#pragma once

#include <array>
#include <string_view>

// The words of the definition language, in the spellings this suite writes.
namespace language {

inline constexpr std::string_view terminator = "ENDMACROS";
inline constexpr std::string_view remark_marker = "//";
inline constexpr std::string_view force_down_prefix = ">>";
inline constexpr std::string_view force_up_prefix = "<<";
// A modifier condition stands between these brackets.
inline constexpr char condition_open = '[';
inline constexpr char condition_close = ']';
// Inside a modifier condition: the names after it must not be held.
inline constexpr std::string_view not_operator = "::";
inline constexpr char blank = ' ';

namespace keyword {
inline constexpr std::string_view on = "ON";
inline constexpr std::string_view press = "PRESS";
inline constexpr std::string_view release = "RELEASE";
inline constexpr std::string_view done = "DONE";
// Modifier-state commands.
inline constexpr std::string_view save = "SAVE";
inline constexpr std::string_view clear = "CLEAR";
inline constexpr std::string_view restore = "RESTORE";
}  // namespace keyword

// Modifier names as written inside a condition's brackets.
namespace modifier {
inline constexpr std::string_view shift = "Shift";
inline constexpr std::string_view ctrl = "Ctrl";
inline constexpr std::string_view control = "Control";
inline constexpr std::string_view alt = "Alt";
inline constexpr std::string_view user = "User";
inline constexpr std::string_view capslock = "Capslock";
inline constexpr std::string_view numlock = "Numlock";
inline constexpr std::string_view scrllock = "Scrllock";
inline constexpr std::string_view userlock = "Userlock";
}  // namespace modifier

// Force codes as macro words. The lock codes are two words: the arrows, a blank, the name.
namespace force {
inline constexpr std::string_view shift_down = ">>shift";
inline constexpr std::string_view shift_up = "<<shift";
inline constexpr std::string_view ctrl_down = ">>ctrl";
inline constexpr std::string_view ctrl_up = "<<ctrl";
inline constexpr std::string_view alt_down = ">>alt";
inline constexpr std::string_view alt_up = "<<alt";
// Bracket the keypad digits of a character above 127.
inline constexpr std::string_view high_ascii_down = ">>Alt";
inline constexpr std::string_view high_ascii_up = "<<Alt";
inline constexpr std::string_view numlock_down = ">> numlock";
inline constexpr std::string_view numlock_up = "<< numlock";
inline constexpr std::string_view capslock_down = ">> capslock";
inline constexpr std::string_view capslock_up = "<< capslock";
}  // namespace force

// Named keys as macro words.
namespace key {
inline constexpr std::string_view space = "space";
inline constexpr std::string_view enter = "enter";
inline constexpr std::string_view enterk = "enterk";
inline constexpr std::string_view esc = "esc";
inline constexpr std::string_view backsp = "backsp";
// Backspace that arrived as an extended keystroke.
inline constexpr std::string_view backspace = "backspace";
inline constexpr std::string_view tab = "tab";
inline constexpr std::array<std::string_view, 12> function_keys = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
inline constexpr std::string_view home = "home";
inline constexpr std::string_view end = "end";
inline constexpr std::string_view pgup = "pgup";
inline constexpr std::string_view pgdn = "pgdn";
inline constexpr std::string_view up = "up";
inline constexpr std::string_view down = "down";
inline constexpr std::string_view left = "left";
inline constexpr std::string_view right = "right";
inline constexpr std::string_view ins = "ins";
inline constexpr std::string_view del = "del";
inline constexpr std::array<std::string_view, 10> keypad_digits = {"0k", "1k", "2k", "3k", "4k",
                                                                   "5k", "6k", "7k", "8k", "9k"};
inline constexpr std::string_view keypad_point = ".k";
inline constexpr std::string_view keypad_minus = "-k";
inline constexpr std::string_view keypad_plus = "+k";
inline constexpr std::string_view keypad_star = "*k";
inline constexpr std::string_view keypad_slash = "/k";
inline constexpr std::string_view prtsc = "prtsc";
inline constexpr std::string_view scrllock = "scrllock";
inline constexpr std::string_view pause = "pause";
inline constexpr std::string_view shift = "shift";
inline constexpr std::string_view ctrl = "ctrl";
inline constexpr std::string_view alt = "alt";
inline constexpr std::string_view user = "user";
inline constexpr std::string_view userlock = "userlock";
inline constexpr std::string_view numlock = "numlock";
inline constexpr std::string_view capslock = "capslock";

// "F1" for 1 up to "F12" for 12; empty for any other number.
constexpr std::string_view function_key(int number) {
  return number >= 1 && number <= 12 ? function_keys[number - 1] : std::string_view{};
}
// "0k" for 0 up to "9k" for 9; empty for any other number.
constexpr std::string_view keypad_digit(int digit) {
  return digit >= 0 && digit <= 9 ? keypad_digits[digit] : std::string_view{};
}
}  // namespace key

}  // namespace language
