/*
 * Turns a key and a BIOS shift byte into an ASCII byte and a scan code, with the shift byte passed
 * along unchanged. Named keys enter through pc_keystroke, which picks a table or formula by the
 * key's place in the enum; keys that type a character enter through character_keystroke, which
 * finds them by position in the US layout rows. When several shift states are held, Alt wins over
 * Ctrl and Ctrl over Shift. The reverse lookup, from a typed character to its key, reads the same
 * rows, so both directions agree. There is no state beyond constant tables.
 */
#include "platform/terminal/pc_keys.h"

#include <array>
#include <string_view>

namespace terminal {

namespace {

using namespace platform::shift_bits;

constexpr std::string_view unshifted_rows[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'",
                                               "zxcvbnm,./"};
// Same row and same position mean the same key in both tables, so each row must keep the length of
// its unshifted partner: a position found in one indexes the other.
constexpr std::string_view shifted_rows[] = {"~!@#$%^&*()_+", "QWERTYUIOP{}|", "ASDFGHJKL:\"",
                                             "ZXCVBNM<>?"};
// Scan codes of the first key of each row ("`" breaks the run of its row: 29h, then 02h on).
constexpr std::uint8_t row_start_scan[] = {0x01, 0x10, 0x1E, 0x2C};

constexpr std::uint8_t scan_space = 0x39;

bool any_shift(std::uint8_t shift) {
  return (shift & (left_shift | right_shift)) != 0;
}
bool is_letter(char c) {
  return c >= 'a' && c <= 'z';
}

// A key's scan code is its row's start plus its position, so 'd', third in its row, gives 1Eh + 2
// = 20h. Characters outside the unshifted rows, capitals included, give 0, which callers take as
// no such key.
std::uint8_t scan_of_key(char key) {
  if (key == ' ') return scan_space;
  // These two must come before the loop: by position "`" would get 01h, the code of Escape, and
  // the backslash 10h + 12 = 1Ch, the code of Enter.
  if (key == '`') return 0x29;
  if (key == '\\') return 0x2B;
  for (int r = 0; r < 4; ++r) {
    const auto at = unshifted_rows[r].find(key);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row_start_scan[r] + at);
  }
  return 0;
}

char shifted_of_key(char key) {
  if (key == ' ') return ' ';
  for (int r = 0; r < 4; ++r) {
    const auto at = unshifted_rows[r].find(key);
    if (at != std::string_view::npos) return shifted_rows[r][at];
  }
  return key;
}

platform::Keystroke stroke(int ascii, int scan, std::uint8_t shift) {
  return {static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan), shift};
}

// The ASCII byte is 0 except for space, so a program tells these keys by scan code alone. The
// digit row gets codes of its own, running on from 78h: '1' gives 78h, '9' 80h, '0' 81h.
std::optional<platform::Keystroke> alt_character(char key, std::uint8_t shift) {
  const auto scan = scan_of_key(key);
  if (key == ' ') return stroke(' ', scan, shift);
  if (key >= '1' && key <= '9') return stroke(0, 0x78 + (key - '1'), shift);
  if (key == '0') return stroke(0, 0x81, shift);
  if (key == '-') return stroke(0, 0x82, shift);
  if (key == '=') return stroke(0, 0x83, shift);
  return stroke(0, scan, shift);
}

// Letters become control codes 1 to 26, so 'c' gives 03h with its usual scan code 2Eh. Keys
// outside the cases below store nothing with Ctrl.
std::optional<platform::Keystroke> ctrl_character(char key, std::uint8_t shift) {
  const auto scan = scan_of_key(key);
  if (is_letter(key)) return stroke(key - 'a' + 1, scan, shift);
  switch (key) {
    case ' ':
      return stroke(' ', scan, shift);
    case '[':
      return stroke(0x1B, scan, shift);
    case '\\':
      return stroke(0x1C, scan, shift);
    case ']':
      return stroke(0x1D, scan, shift);
    case '2':
      // The ASCII byte is a real NUL here; the scan code 03h still identifies the key.
      return stroke(0x00, scan, shift);
    case '6':
      return stroke(0x1E, scan, shift);
    case '-':
      return stroke(0x1F, scan, shift);
    default:
      return std::nullopt;
  }
}

// There is no field for Alt, because block_keystroke derives that code from the normal one.
struct BlockScans {
  std::uint8_t normal, ctrl;
};

// insert, del, home, end, page_up, page_down, up, down, left, right
constexpr std::array<BlockScans, 10> cursor_block = {{{0x52, 0x92},
                                                      {0x53, 0x93},
                                                      {0x47, 0x77},
                                                      {0x4F, 0x75},
                                                      {0x49, 0x84},
                                                      {0x51, 0x76},
                                                      {0x48, 0x8D},
                                                      {0x50, 0x91},
                                                      {0x4B, 0x73},
                                                      {0x4D, 0x74}}};

// keypad 0-9 and the point: digit, scan, scan with Ctrl
struct KeypadScans {
  char digit;
  std::uint8_t normal, ctrl;
};
// Indexed by distance from PcKey::keypad_0, so the order must follow the enum. Apart from '5',
// each pair of codes equals that of the cursor-block key with the same function: '7' has those of
// Home.
constexpr std::array<KeypadScans, 11> keypad = {{{'0', 0x52, 0x92},
                                                 {'1', 0x4F, 0x75},
                                                 {'2', 0x50, 0x91},
                                                 {'3', 0x51, 0x76},
                                                 {'4', 0x4B, 0x73},
                                                 {'5', 0x4C, 0x8F},
                                                 {'6', 0x4D, 0x74},
                                                 {'7', 0x47, 0x77},
                                                 {'8', 0x48, 0x8D},
                                                 {'9', 0x49, 0x84},
                                                 {'.', 0x53, 0x93}}};

// F1 to F10 and F11 to F12 are two separate runs of codes in every shift state, hence two bases
// each time. Shift+F3 gives 54h + 2 = 56h and Ctrl+F12 gives 89h + 1 = 8Ah. n must be 1 to 12.
std::optional<platform::Keystroke> function_keystroke(int n, std::uint8_t shift) {
  const bool low = n <= 10;
  const int plain = low ? 0x3B + n - 1 : 0x85 + n - 11;
  if (shift & alt) return stroke(0, low ? 0x68 + n - 1 : 0x8B + n - 11, shift);
  if (shift & ctrl) return stroke(0, low ? 0x5E + n - 1 : 0x89 + n - 11, shift);
  if (any_shift(shift)) return stroke(0, low ? 0x54 + n - 1 : 0x87 + n - 11, shift);
  return stroke(0, plain, shift);
}

// The ASCII byte E0h tells these keys from the keypad keys, which share their scan codes but carry
// 0 or a digit. With Alt the code is the normal one plus 50h, as in Insert: 52h + 50h = A2h. Shift
// alone changes nothing but the shift byte.
std::optional<platform::Keystroke> block_keystroke(BlockScans scans, std::uint8_t shift) {
  if (shift & alt) return stroke(0, scans.normal + 0x50, shift);
  if (shift & ctrl) return stroke(0xE0, scans.ctrl, shift);
  return stroke(0xE0, scans.normal, shift);
}

std::optional<platform::Keystroke> keypad_keystroke(KeypadScans scans, std::uint8_t shift,
                                                    bool navigation) {
  if (shift & alt) return std::nullopt;  // Alt + keypad digits builds a character code
  if (shift & ctrl) return stroke(0, scans.ctrl, shift);
  // Shift reverses Num Lock, so exactly one of them must be on for a digit. With Num Lock on,
  // keypad 7 gives '7' with 47h; adding Shift gives 0 with 47h, the Home function.
  const bool digits = !navigation && (((shift & num_lock) != 0) != any_shift(shift));
  if (digits) return stroke(scans.digit, scans.normal, shift);
  return stroke(0, scans.normal, shift);
}

}  // namespace

std::optional<platform::Keystroke> pc_keystroke(PcKey key, std::uint8_t shift,
                                                bool keypad_navigation) {
  const bool with_alt = (shift & alt) != 0;
  const bool with_ctrl = (shift & ctrl) != 0;
  const int k = static_cast<int>(key);
  // The range tests and subtractions rely on the enum listing these groups without gaps and in
  // table order. A key inserted inside a group needs its table entry at the same place.
  if (key >= PcKey::f1 && key <= PcKey::f12)
    return function_keystroke(k - static_cast<int>(PcKey::f1) + 1, shift);
  if (key >= PcKey::insert && key <= PcKey::right)
    return block_keystroke(cursor_block[k - static_cast<int>(PcKey::insert)], shift);
  if (key >= PcKey::keypad_0 && key <= PcKey::keypad_point)
    return keypad_keystroke(keypad[k - static_cast<int>(PcKey::keypad_0)], shift,
                            keypad_navigation);
  switch (key) {
    case PcKey::escape:
      return with_alt ? stroke(0, 0x01, shift) : stroke(0x1B, 0x01, shift);
    case PcKey::enter:
      if (with_alt) return stroke(0, 0x1C, shift);
      return stroke(with_ctrl ? 0x0A : 0x0D, 0x1C, shift);
    case PcKey::tab:
      if (with_alt) return stroke(0, 0xA5, shift);
      if (with_ctrl) return stroke(0, 0x94, shift);
      return any_shift(shift) ? stroke(0, 0x0F, shift) : stroke(0x09, 0x0F, shift);
    case PcKey::backspace:
      if (with_alt) return stroke(0, 0x0E, shift);
      return stroke(with_ctrl ? 0x7F : 0x08, 0x0E, shift);
    case PcKey::keypad_enter:
      if (with_alt) return stroke(0, 0xA6, shift);
      // E0h stands in the scan byte here, which tells this key from the main Enter and its 1Ch;
      // the slash below differs from the main one in the same way. With Alt both have a scan code
      // of their own instead.
      return stroke(with_ctrl ? 0x0A : 0x0D, 0xE0, shift);
    case PcKey::keypad_slash:
      if (with_alt) return stroke(0, 0xA4, shift);
      if (with_ctrl) return stroke(0, 0x95, shift);
      return stroke('/', 0xE0, shift);
    case PcKey::keypad_star:
      if (with_alt) return stroke(0, 0x37, shift);
      if (with_ctrl) return stroke(0, 0x96, shift);
      return stroke('*', 0x37, shift);
    case PcKey::keypad_minus:
      if (with_alt) return stroke(0, 0x4A, shift);
      if (with_ctrl) return stroke(0, 0x8E, shift);
      return stroke('-', 0x4A, shift);
    case PcKey::keypad_plus:
      if (with_alt) return stroke(0, 0x4E, shift);
      if (with_ctrl) return stroke(0, 0x90, shift);
      return stroke('+', 0x4E, shift);
    default:
      return std::nullopt;
  }
}

// Only unshifted characters name a key: 'A' or '!' has no scan code and yields nothing. This test
// also guarantees that the Alt, Ctrl and Shift lookups below get a key that is in the rows.
std::optional<platform::Keystroke> character_keystroke(char key, std::uint8_t shift) {
  const auto scan = scan_of_key(key);
  if (scan == 0) return std::nullopt;
  if (shift & alt) return alt_character(key, shift);
  if (shift & ctrl) return ctrl_character(key, shift);
  bool upper = any_shift(shift);
  // Caps Lock affects letters only and cancels against Shift: with both on, 'a' stays 'a', while
  // '1' still becomes '!'.
  if (is_letter(key) && (shift & caps_lock)) upper = !upper;
  return stroke(upper ? shifted_of_key(key) : key, scan, shift);
}

// No character stands in both sets of rows, so the search order does not affect the answer. '?' is
// found at position 9 of the last shifted row and gives '/' with Shift. Control and non-ASCII
// characters give nothing.
std::optional<UsKey> us_key_of(char typed) {
  if (typed == ' ') return UsKey{' ', false};
  for (int r = 0; r < 4; ++r) {
    if (const auto at = unshifted_rows[r].find(typed); at != std::string_view::npos)
      return UsKey{typed, false};
    if (const auto at = shifted_rows[r].find(typed); at != std::string_view::npos)
      return UsKey{unshifted_rows[r][at], true};
  }
  return std::nullopt;
}

// Goes through the unshifted key because scan_of_key knows no shifted characters: '?' becomes '/',
// then 2Ch + 9 = 35h.
std::uint8_t us_scan_code(char typed) {
  const auto key = us_key_of(typed);
  return key ? scan_of_key(key->key) : 0;
}

}  // namespace terminal
