#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "platform/pc_keyboard.h"

// The keystrokes a PC's enhanced keyboard BIOS stores for each key and shift state.
namespace terminal {

using platform::PcKey;

inline PcKey function_key(int n) {
  return static_cast<PcKey>(static_cast<int>(PcKey::f1) + n - 1);
}
inline PcKey keypad_digit(int n) {
  return static_cast<PcKey>(static_cast<int>(PcKey::keypad_0) + n);
}

// The keystroke for a key pressed in a shift state (bits of the BIOS shift byte, which the
// keystroke carries); nothing when the BIOS stores nothing for that combination.
// `keypad_navigation` makes a keypad digit key its cursor function whatever Num Lock says.
std::optional<platform::Keystroke> pc_keystroke(PcKey key, std::uint8_t shift,
                                                bool keypad_navigation = false);

// The keystroke for the main-block key that types `key` unshifted on a US layout (a-z, 0-9,
// punctuation, space) in a shift state, with Caps Lock, Ctrl and Alt applied as the BIOS
// applies them.
std::optional<platform::Keystroke> character_keystroke(char key, std::uint8_t shift);

// The US-layout key that types a printable ASCII character, and whether Shift is needed.
struct UsKey {
  char key;      // the key's unshifted character
  bool shifted;  // the character needs Shift
};
std::optional<UsKey> us_key_of(char typed);

// The US-layout scan code of the key that types a character, shifted or not (0: none).
std::uint8_t us_scan_code(char typed);

}  // namespace terminal
