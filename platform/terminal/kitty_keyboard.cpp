/*
 * Turns the codes and modifiers of key reports into PC keys, shift bits and keystrokes. The code
 * lookups tell table keys, modifier keys and foreign keys apart. KittyModifiers carries state
 * between reports: key events set the held flags, shift_bits() clears those a later report
 * contradicts, and locks() stores the reported locks that clear_locks() works from.
 * kitty_character() keeps no state and takes a shift byte already built.
 */
#include "platform/terminal/kitty_keyboard.h"

#include "platform/cp437.h"
#include "platform/terminal/pc_keys.h"

namespace terminal {

namespace {

using namespace platform::shift_bits;
using platform::PcKey;

namespace code {
constexpr long private_use_first = 57344;
constexpr long private_use_last = 63743;
// is_modifier_code() tests the whole range from left_shift to iso_level5_shift, so the codes
// between them that have no name here count as modifiers too.
constexpr long left_shift = 57441;
constexpr long left_control = 57442;
constexpr long left_alt = 57443;
constexpr long right_shift = 57447;
constexpr long right_control = 57448;
constexpr long right_alt = 57449;
constexpr long iso_level5_shift = 57454;
}  // namespace code

struct CodedEntry {
  long code = 0;
  CodedKey key;
};

// clang-format off
// The C0 codes that modifyOtherKeys and the kitty protocol report for keys of their own, and
// the protocol's codes for the keypad (the cursor functions are Num Lock off).
constexpr CodedEntry coded_keys[] = {
    {27,    {PcKey::escape}},
    {13,    {PcKey::enter}},
    {9,     {PcKey::tab}},
    {127,   {PcKey::backspace}},
    {8,     {PcKey::backspace}},
    {57399, {PcKey::keypad_0}},
    {57400, {PcKey::keypad_1}},
    {57401, {PcKey::keypad_2}},
    {57402, {PcKey::keypad_3}},
    {57403, {PcKey::keypad_4}},
    {57404, {PcKey::keypad_5}},
    {57405, {PcKey::keypad_6}},
    {57406, {PcKey::keypad_7}},
    {57407, {PcKey::keypad_8}},
    {57408, {PcKey::keypad_9}},
    {57409, {PcKey::keypad_point}},
    {57410, {PcKey::keypad_slash}},
    {57411, {PcKey::keypad_star}},
    {57412, {PcKey::keypad_minus}},
    {57413, {PcKey::keypad_plus}},
    {57414, {PcKey::keypad_enter}},
    {57417, {PcKey::keypad_4, true}},      // keypad Left
    {57418, {PcKey::keypad_6, true}},      // keypad Right
    {57419, {PcKey::keypad_8, true}},      // keypad Up
    {57420, {PcKey::keypad_2, true}},      // keypad Down
    {57421, {PcKey::keypad_9, true}},      // keypad Page Up
    {57422, {PcKey::keypad_3, true}},      // keypad Page Down
    {57423, {PcKey::keypad_7, true}},      // keypad Home
    {57424, {PcKey::keypad_1, true}},      // keypad End
    {57425, {PcKey::keypad_0, true}},      // keypad Insert
    {57426, {PcKey::keypad_point, true}},  // keypad Delete
    {kitty_code::keypad_begin, {PcKey::keypad_5, true}},
};
// clang-format on

bool is_ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<CodedKey> coded_key(long code) {
  for (const auto& entry : coded_keys)
    if (entry.code == code) return entry.key;
  return std::nullopt;
}

bool is_foreign_key_code(long code) {
  // Modifier and lock codes lie in this range and are not in the table, so they give true as well:
  // 57441 does. A caller that treats them apart has to ask is_modifier_code() first.
  return code >= code::private_use_first && code <= code::private_use_last && !coded_key(code);
}

bool is_modifier_code(long code) {
  return code == kitty_code::caps_lock || code == kitty_code::scroll_lock ||
         code == kitty_code::num_lock ||
         (code >= code::left_shift && code <= code::iso_level5_shift);
}

bool KittyModifiers::modifier_key(long code, KeyEventType event) {
  // A repeat counts as held; only a release clears the flag.
  const bool down = event != KeyEventType::release;
  switch (code) {
    case code::left_shift:
      left_shift_ = down;
      break;
    case code::right_shift:
      right_shift_ = down;
      break;
    case code::left_control:
      left_ctrl_ = down;
      break;
    case code::right_control:
      right_ctrl_ = down;
      break;
    case code::left_alt:
      left_alt_ = down;
      break;
    case code::right_alt:
      right_alt_ = down;
      break;
    // Known keys, but nothing is stored: lock state comes from a report's modifiers through
    // locks().
    case kitty_code::scroll_lock:
    case kitty_code::caps_lock:
    case kitty_code::num_lock:
      break;
    default:
      return false;
  }
  return true;
}

std::uint8_t KittyModifiers::held() const {
  std::uint8_t shift = 0;
  if (left_shift_) shift |= left_shift;
  if (right_shift_) shift |= right_shift;
  // Both Ctrl keys share one bit, so it stays set until neither is down.
  if (left_ctrl_ || right_ctrl_) shift |= ctrl;
  if (alt_held()) shift |= alt;
  return shift;
}

std::optional<std::uint8_t> KittyModifiers::take_alt_keypad_character() {
  // The code waits while either Alt is down; shift_bits() can also end that wait, when a report
  // says Alt is up.
  if (alt_held() || !alt_keypad_code_) return std::nullopt;
  // Codes reach 999 but only the low byte is kept: 300 gives 44.
  const auto character = static_cast<std::uint8_t>(*alt_keypad_code_ & 0xFF);
  alt_keypad_code_.reset();
  return character;
}

void KittyModifiers::add_alt_keypad_digit(int digit) {
  // Only the last three digits count: 1, 2, 3, 4 ends as 1234 % 1000 = 234.
  alt_keypad_code_ = (alt_keypad_code_.value_or(0) * 10 + digit) % 1000;
}

std::uint8_t KittyModifiers::shift_bits(int modifiers) {
  // Clearing here keeps a key from staying held when its release event never arrived.
  if (!(modifiers & report_modifier::shift)) left_shift_ = right_shift_ = false;
  if (!(modifiers & report_modifier::ctrl)) left_ctrl_ = right_ctrl_ = false;
  if (!(modifiers & report_modifier::alt)) left_alt_ = right_alt_ = false;
  std::uint8_t held = 0;
  if (modifiers & report_modifier::shift) {
    held = (left_shift_ ? left_shift : 0) | (right_shift_ ? right_shift : 0);
    // Shift is reported but no press of it was seen, so the left one stands in.
    if (held == 0) held = left_shift;
  }
  return held;
}

std::uint8_t KittyModifiers::locks(int modifiers) {
  reported_locks_ = ((modifiers & report_modifier::caps_lock) ? caps_lock : 0) |
                    ((modifiers & report_modifier::num_lock) ? num_lock : 0);
  return reported_locks_ ^ lock_inversion_;
}

void KittyModifiers::clear_locks(std::uint8_t bits) {
  const auto effective = static_cast<std::uint8_t>(reported_locks_ ^ lock_inversion_);
  // Only locks that now read on are flipped. With Caps Lock reported on, its inversion bit becomes
  // 1 and 1 ^ 1 reads off; once the user toggles it, 0 ^ 1 reads on.
  lock_inversion_ ^= effective & bits & (caps_lock | num_lock);
}

std::optional<platform::Keystroke> kitty_character(const KeyReport& r, std::uint8_t shift) {
  const long physical = r.base > 0 ? r.base : r.code;
  const bool ascii_key = physical >= 0x20 && physical < 0x7F;
  if (shift & (ctrl | alt)) {
    // A key outside printable ASCII has no US position to look up, so with Ctrl or Alt it gives
    // nothing.
    if (!ascii_key) return std::nullopt;
    const auto key = us_key_of(static_cast<char>(physical));
    return key ? character_keystroke(key->key, shift) : std::nullopt;
  }
  const bool shifted = (shift & (left_shift | right_shift)) != 0;
  char32_t typed = static_cast<char32_t>(r.code);
  if (!r.text.empty()) {
    typed = static_cast<char32_t>(r.text.front());
  } else if (shifted && r.shifted > 0) {
    typed = static_cast<char32_t>(r.shifted);
  } else if (shifted && r.code >= 0x20 && r.code < 0x7F) {
    // Without a reported shifted character the US layout supplies it: 1 gives !. Caps Lock is left
    // out of the state because letter case is settled below.
    if (const auto key = us_key_of(static_cast<char>(r.code)))
      if (const auto s = character_keystroke(key->key, left_shift)) typed = s->ascii;
  }
  if (is_ascii_letter(typed)) {
    // The case follows Shift and Caps Lock as this keyboard sees them (a lock the program
    // switched off reads off even though the terminal's own lock is on).
    const bool upper = shifted != ((shift & caps_lock) != 0);
    // ASCII cases differ only in bit 20h: a is 61h, A is 41h. Shift with Caps Lock on makes upper
    // false, so the letter is lower case.
    typed = upper ? (typed & ~0x20u) : (typed | 0x20u);
  }
  std::optional<std::uint8_t> byte;
  if (typed >= 0x20 && typed < 0x7F)
    byte = static_cast<std::uint8_t>(typed);
  else
    byte = platform::cp437_of(typed);
  if (!byte) return platform::character_not_in_code_page(typed, shift);
  // A typed E0h (alpha) with a scan code would read as a cursor-block key; as the BIOS stores
  // a character entered without a key of its own, it gets scan code 0.
  const bool reads_as_cursor_block = *byte == 0xE0;
  const std::uint8_t scan =
      ascii_key && !reads_as_cursor_block ? us_scan_code(static_cast<char>(physical)) : 0;
  return platform::Keystroke{*byte, scan, shift};
}

}  // namespace terminal
