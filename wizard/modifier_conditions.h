#pragma once

#include <array>
#include <string_view>

namespace wizard {

// The sixteen modifier conditions a key can be programmed with, by menu number 1 to 16. Each
// but the four locks names the modifiers that must be held before "::" and the others of
// Shift, Ctrl, Alt and User after it, so that the definition applies to exactly that
// combination. Each text begins with a blank.
inline constexpr std::array<std::string_view, 16> modifier_texts = {
    " [::Shift User Ctrl Alt]",    // 1 No Modifier
    " [Shift::Ctrl User Alt]",     // 2 Shift
    " [Ctrl::Alt User Shift]",     // 3 Ctrl
    " [Alt::shift User Ctrl]",     // 4 Alt
    " [Capslock]",                 // 5 Capslock
    " [Numlock]",                  // 6 Numlock
    " [Scrllock]",                 // 7 Scrllock
    " [User::Shift Ctrl Alt]",     // 8 User
    " [Userlock]",                 // 9 Userlock
    " [Shift Ctrl::Alt User]",     // 10 ShiftCtrl
    " [Shift Alt::Ctrl User]",     // 11 ShiftAlt
    " [Shift Alt Control::User]",  // 12 ShiftAltCtrl
    " [Ctrl Alt::Shift User]",     // 13 CtrlAlt
    " [Shift User::Ctrl Alt]",     // 14 ShiftUser
    " [Shift Alt User::Ctrl]",     // 15 ShiftAltUser
    " [Shift Ctrl User::Alt]",     // 16 ShiftCtrlUser
};

// The condition of an empty pair of brackets, which a definition made by a lock or modifier
// key has whatever condition was chosen.
inline constexpr std::string_view empty_condition = " [ ]";

// The modifier text of a menu number; empty for a number outside 1 to 16.
constexpr std::string_view modifier_text(int number) {
  return number >= 1 && number <= static_cast<int>(modifier_texts.size())
             ? modifier_texts[number - 1]
             : std::string_view{};
}

}  // namespace wizard
