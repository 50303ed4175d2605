#pragma once

#include <optional>
#include <vector>

#include "platform/pc_keyboard.h"

namespace terminal {

// Modifier bits of the xterm and kitty encodings (the parameter minus one).
namespace report_modifier {
inline constexpr int shift = 1;
inline constexpr int alt = 2;
inline constexpr int ctrl = 4;
inline constexpr int caps_lock = 64;
inline constexpr int num_lock = 128;
}  // namespace report_modifier

// What a key report says happened to its key.
enum class KeyEventType : long { press = 1, repeat = 2, release = 3 };

// One key as a CSI sequence reports it: the legacy xterm and rxvt forms (a named key with a
// modifier parameter), xterm's modifyOtherKeys and the kitty keyboard protocol (a code).
struct KeyReport {
  std::optional<platform::PcKey> key;  // a named key; otherwise `code`
  long code = 0;                       // the unshifted key's code point, or a functional code
  long shifted = 0;                    // kitty: the shifted key's code point
  long base = 0;                       // kitty: the key's code point on a US layout
  int modifiers = 0;                   // report_modifier bits
  KeyEventType event = KeyEventType::press;
  std::vector<long> text;  // kitty: the text the key typed
  bool keypad_navigation = false;
};

}  // namespace terminal
