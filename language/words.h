#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/pc_keyboard.h"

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

// Named keys as macro words: the words of the PC keyboard's table.
namespace key {
namespace detail {
constexpr std::string_view word(platform::PcKey key) {
  return platform::pc_key(key).word;
}
template <platform::PcKey first, std::size_t count>
constexpr std::array<std::string_view, count> words() {
  std::array<std::string_view, count> run{};
  for (std::size_t i = 0; i < count; ++i)
    run[i] = word(static_cast<platform::PcKey>(static_cast<std::size_t>(first) + i));
  return run;
}
}  // namespace detail

inline constexpr std::string_view space = detail::word(platform::PcKey::space);
inline constexpr std::string_view enter = detail::word(platform::PcKey::enter);
inline constexpr std::string_view enterk = detail::word(platform::PcKey::keypad_enter);
inline constexpr std::string_view esc = detail::word(platform::PcKey::escape);
inline constexpr std::string_view backsp = detail::word(platform::PcKey::backspace);
// Backspace that arrived as an extended keystroke.
inline constexpr std::string_view backspace = "backspace";
inline constexpr std::string_view tab = detail::word(platform::PcKey::tab);
inline constexpr auto function_keys = detail::words<platform::PcKey::f1, 12>();
inline constexpr std::string_view home = detail::word(platform::PcKey::home);
inline constexpr std::string_view end = detail::word(platform::PcKey::end);
inline constexpr std::string_view pgup = detail::word(platform::PcKey::page_up);
inline constexpr std::string_view pgdn = detail::word(platform::PcKey::page_down);
inline constexpr std::string_view up = detail::word(platform::PcKey::up);
inline constexpr std::string_view down = detail::word(platform::PcKey::down);
inline constexpr std::string_view left = detail::word(platform::PcKey::left);
inline constexpr std::string_view right = detail::word(platform::PcKey::right);
inline constexpr std::string_view ins = detail::word(platform::PcKey::insert);
inline constexpr std::string_view del = detail::word(platform::PcKey::del);
inline constexpr auto keypad_digits = detail::words<platform::PcKey::keypad_0, 10>();
inline constexpr std::string_view keypad_point = detail::word(platform::PcKey::keypad_point);
inline constexpr std::string_view keypad_minus = detail::word(platform::PcKey::keypad_minus);
inline constexpr std::string_view keypad_plus = detail::word(platform::PcKey::keypad_plus);
inline constexpr std::string_view keypad_star = detail::word(platform::PcKey::keypad_star);
inline constexpr std::string_view keypad_slash = detail::word(platform::PcKey::keypad_slash);
inline constexpr std::string_view prtsc = detail::word(platform::PcKey::print_screen);
inline constexpr std::string_view scrllock = detail::word(platform::PcKey::scroll_lock);
inline constexpr std::string_view pause = detail::word(platform::PcKey::pause);
inline constexpr std::string_view shift = detail::word(platform::PcKey::left_shift);
inline constexpr std::string_view ctrl = detail::word(platform::PcKey::left_ctrl);
inline constexpr std::string_view alt = detail::word(platform::PcKey::left_alt);
inline constexpr std::string_view user = detail::word(platform::PcKey::user);
inline constexpr std::string_view userlock = detail::word(platform::PcKey::user_lock);
inline constexpr std::string_view numlock = detail::word(platform::PcKey::num_lock);
inline constexpr std::string_view capslock = detail::word(platform::PcKey::caps_lock);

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
