/*
 * Looks up a key's entry in the platform's key table, picks the code for the shift state and turns
 * it into a keystroke. Both keystroke functions go through code_in_state() and then keystroke(),
 * which gives nothing for combinations that are not stored.
 */
#include "platform/terminal/pc_keys.h"

namespace terminal {

namespace {

using namespace platform::shift_bits;
using platform::BiosCode;
using platform::PcKeyEntry;
using platform::SwappingLock;

bool any_shift(std::uint8_t shift) {
  return (shift & (left_shift | right_shift)) != 0;
}

bool lock_on(SwappingLock lock, std::uint8_t shift) {
  switch (lock) {
    case SwappingLock::caps_lock:
      return (shift & caps_lock) != 0;
    case SwappingLock::num_lock:
      return (shift & num_lock) != 0;
    case SwappingLock::none:
      return false;
  }
  return false;
}

// `unlocked`: the key's lock counts as off (a keypad digit key kept to its cursor function).
BiosCode code_in_state(const PcKeyEntry& entry, std::uint8_t shift, bool unlocked) {
  // The order decides combinations: with Ctrl and Alt both down the Alt code is used, and either
  // one overrides Shift and the locks.
  if (shift & alt) return entry.with_alt;
  if (shift & ctrl) return entry.with_ctrl;
  if (unlocked && entry.lock == SwappingLock::num_lock) return entry.alone;
  // Shift and the key's lock cancel out: a Caps Lock key with both on gives its plain code.
  return any_shift(shift) != lock_on(entry.lock, shift) ? entry.with_shift : entry.alone;
}

std::optional<platform::Keystroke> keystroke(BiosCode code, std::uint8_t shift) {
  if (!code.stored()) return std::nullopt;
  return platform::Keystroke{code.ascii, code.scan, shift};
}

}  // namespace

std::optional<platform::Keystroke> pc_keystroke(PcKey key, std::uint8_t shift,
                                                bool keypad_navigation) {
  return keystroke(code_in_state(platform::pc_key(key), shift, keypad_navigation), shift);
}

std::optional<platform::Keystroke> character_keystroke(char key, std::uint8_t shift) {
  const auto* entry = platform::pc_key_typing(key);
  // The lookup also finds a key by its shifted character, which is refused here: A gives nothing,
  // while a can give a keystroke.
  if (entry == nullptr || entry->character != key) return std::nullopt;
  return keystroke(code_in_state(*entry, shift, false), shift);
}

std::optional<UsKey> us_key_of(char typed) {
  const auto* entry = platform::pc_key_typing(typed);
  if (entry == nullptr) return std::nullopt;
  return UsKey{entry->character, entry->character != typed};
}

std::uint8_t us_scan_code(char typed) {
  const auto* entry = platform::pc_key_typing(typed);
  return entry ? entry->scan : 0;
}

}  // namespace terminal
