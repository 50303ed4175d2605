#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "platform/terminal/key_report.h"

// The kitty keyboard protocol: its codes for keys without a character, the modifier and lock
// state its press and release events report exactly, and the character a text key types.
namespace terminal {

namespace kitty_code {
inline constexpr long caps_lock = 57358;
inline constexpr long scroll_lock = 57359;
inline constexpr long num_lock = 57360;
inline constexpr long keypad_begin = 57427;
}  // namespace kitty_code

// A key report's code that stands for a PC key without a character of its own (Esc, Enter,
// the keypad ...), and whether a keypad key is its cursor function.
struct CodedKey {
  platform::PcKey key{};
  bool keypad_navigation = false;
};
std::optional<CodedKey> coded_key(long code);
// A functional code of the protocol that no PC key has (media keys, F13 and up).
bool is_foreign_key_code(long code);
// The code of a modifier or lock key.
bool is_modifier_code(long code);

// What the protocol's events say is held: the modifier keys (left and right told apart), the
// locks, and the character code being built with Alt and the keypad digits.
class KittyModifiers {
 public:
  // A modifier or lock key went down or up. False for a key that means nothing to a PC
  // (Super, Hyper, Meta, the level shifts).
  bool modifier_key(long code, KeyEventType event);
  // The Shift, Ctrl and Alt bits of the modifier keys held.
  std::uint8_t held() const;
  // The character Alt and the keypad digits built, once Alt is up; taken only once.
  std::optional<std::uint8_t> take_alt_keypad_character();
  void add_alt_keypad_digit(int digit);

  // The Shift bits for a key report's modifiers. The report is the truth: a modifier it says
  // is up is forgotten; the press events tell which Shift is down.
  std::uint8_t shift_bits(int modifiers);
  // Caps Lock and Num Lock as the program sees them, from the report's modifiers.
  std::uint8_t locks(int modifiers);
  // The program switched these locks off: they read off until the user switches them again.
  void clear_locks(std::uint8_t bits);

 private:
  bool alt_held() const { return left_alt_ || right_alt_; }

  bool left_shift_ = false, right_shift_ = false;
  bool left_ctrl_ = false, right_ctrl_ = false;
  bool left_alt_ = false, right_alt_ = false;
  std::uint8_t reported_locks_ = 0;
  std::uint8_t lock_inversion_ = 0;
  std::optional<int> alt_keypad_code_;
};

// The keystroke of a key report whose key types a character, in the shift state given:
// the text it typed, or its shifted or plain code point, in the case Shift and Caps Lock
// give; with Ctrl or Alt, the key of its US-layout position. For a character code page 437
// lacks, the keystroke that says so.
std::optional<platform::Keystroke> kitty_character(const KeyReport& report, std::uint8_t shift);

}  // namespace terminal
