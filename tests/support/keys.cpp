/*
 * Builds keystrokes from three values: character byte, scan code and shift state. ch, ctrl and alt
 * get the scan code through scan_code_of, which searches rows laid out as on the keyboard; the
 * keypad functions use a table of their own, and the remaining keys have fixed or computed codes.
 * text runs ch over a string.
 */
#include "tests/support/keys.h"

#include <cctype>
#include <string_view>

namespace testing_support::keys {

namespace {

using namespace platform::shift_bits;

// Position matters: the index in a row is added to the row's first scan code, and a character and
// its shifted form share an index.
constexpr std::string_view unshifted_rows[] = {"`1234567890-=", "qwertyuiop[]", "asdfghjkl;'",
                                               "zxcvbnm,./"};
constexpr std::string_view shifted_rows[] = {"~!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"",
                                             "ZXCVBNM<>?"};
constexpr std::uint8_t row_start_scan[] = {0x29, 0x10, 0x1E, 0x2C};

// Scan code of a character in the rows above; the first row's backquote breaks the run.
std::uint8_t scan_in_rows(const std::string_view (&rows)[4], char c) {
  for (int r = 0; r < 4; ++r) {
    const auto at = rows[r].find(c);
    if (at == std::string_view::npos) continue;
    // Backquote has 29h, while the keys after it run on from 02h: '1' at index 1 gives 01h + 1 =
    // 02h, and '=' at index 12 gives 0Dh.
    if (r == 0) return at == 0 ? 0x29 : static_cast<std::uint8_t>(0x01 + at);
    return static_cast<std::uint8_t>(row_start_scan[r] + at);
  }
  return 0;
}

bool is_shifted(char c) {
  for (auto row : shifted_rows)
    if (row.find(c) != std::string_view::npos) return true;
  return false;
}

// The keypad's scan codes, by the character each key types.
std::uint8_t keypad_scan(char c) {
  // Both lists must keep the same order, as the index found in one reads the other: '5' is at
  // index 5 and gives 4Ch.
  constexpr std::string_view keys = "789-456+1230.*/";
  constexpr std::uint8_t scans[] = {0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E,
                                    0x4F, 0x50, 0x51, 0x52, 0x53, 0x37, 0xE0};
  const auto at = keys.find(c);
  return at == std::string_view::npos ? 0 : scans[at];
}

Keystroke cursor_block(std::uint8_t scan, std::uint8_t shift) {
  return {0xE0, scan, shift};
}

}  // namespace

std::uint8_t scan_code_of(char c) {
  if (c == ' ') return 0x39;
  if (c == '\\' || c == '|') return 0x2B;
  // Zero stands for not found, so the shifted rows are searched only when the unshifted ones lack
  // the character.
  if (const auto s = scan_in_rows(unshifted_rows, c)) return s;
  return scan_in_rows(shifted_rows, c);
}

Keystroke ch(char c, std::uint8_t shift) {
  // Only a zero shift is filled in; a state given by the caller is kept as it is, even for a
  // capital.
  if (shift == 0 && is_shifted(c)) shift = left_shift;
  return {static_cast<std::uint8_t>(c), scan_code_of(c), shift};
}

std::vector<Keystroke> text(std::string_view characters) {
  std::vector<Keystroke> out;
  for (char c : characters) out.push_back(ch(c));
  return out;
}

Keystroke enter() {
  return {0x0D, 0x1C, 0};
}
Keystroke keypad_enter() {
  return {0x0D, 0xE0, 0};
}
Keystroke esc() {
  return {0x1B, 0x01, 0};
}
Keystroke tab() {
  return {0x09, 0x0F, 0};
}
Keystroke back_tab() {
  return {0x00, 0x0F, left_shift};
}
Keystroke backspace() {
  return {0x08, 0x0E, 0};
}
Keystroke ctrl(char letter) {
  // For Ctrl+C, 'C' is 43h, less 40h for '@' gives 3, and the lower-case 'c' is found at 2Ch + 2 =
  // 2Eh.
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  return {static_cast<std::uint8_t>(upper - '@'),
          scan_code_of(static_cast<char>(std::tolower(upper))), platform::shift_bits::ctrl};
}
Keystroke alt(char letter) {
  return {0x00, scan_code_of(static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))),
          platform::shift_bits::alt};
}
Keystroke f(int n) {
  // F11 and F12 lie outside the run 3Ah + n, which holds for 1 to 10, so they are picked out
  // first.
  if (n == 11) return {0x00, 0x85, 0};
  if (n == 12) return {0x00, 0x86, 0};
  return {0x00, static_cast<std::uint8_t>(0x3A + n), 0};
}
Keystroke shift_f(int n) {
  // Subtracting 11 restarts the count: F12 gives 87h + 1 = 88h, while F10 gives 53h + 10 = 5Dh.
  if (n >= 11) return {0x00, static_cast<std::uint8_t>(0x87 + n - 11), left_shift};
  return {0x00, static_cast<std::uint8_t>(0x53 + n), left_shift};
}

Keystroke ctrl_f(int n) {
  if (n >= 11) return {0x00, static_cast<std::uint8_t>(0x89 + n - 11), platform::shift_bits::ctrl};
  return {0x00, static_cast<std::uint8_t>(0x5D + n), platform::shift_bits::ctrl};
}

Keystroke alt_f(int n) {
  if (n >= 11) return {0x00, static_cast<std::uint8_t>(0x8B + n - 11), platform::shift_bits::alt};
  return {0x00, static_cast<std::uint8_t>(0x67 + n), platform::shift_bits::alt};
}

Keystroke keypad(char c, std::uint8_t shift) {
  return {static_cast<std::uint8_t>(c), keypad_scan(c), shift};
}

Keystroke keypad_cursor(char c, std::uint8_t shift) {
  return {0x00, keypad_scan(c), shift};
}
Keystroke extended(std::uint8_t scan, std::uint8_t shift) {
  return {0x00, scan, shift};
}

Keystroke up(std::uint8_t shift) {
  return cursor_block(0x48, shift);
}
Keystroke down(std::uint8_t shift) {
  return cursor_block(0x50, shift);
}
Keystroke left(std::uint8_t shift) {
  return cursor_block(0x4B, shift);
}
Keystroke right(std::uint8_t shift) {
  return cursor_block(0x4D, shift);
}
Keystroke home(std::uint8_t shift) {
  return cursor_block(0x47, shift);
}
Keystroke end(std::uint8_t shift) {
  return cursor_block(0x4F, shift);
}
Keystroke page_up(std::uint8_t shift) {
  return cursor_block(0x49, shift);
}
Keystroke page_down(std::uint8_t shift) {
  return cursor_block(0x51, shift);
}
Keystroke insert(std::uint8_t shift) {
  return cursor_block(0x52, shift);
}
Keystroke del(std::uint8_t shift) {
  return cursor_block(0x53, shift);
}
Keystroke ctrl_left() {
  // With Ctrl the key has a scan code of its own, 73h instead of the 4Bh that left() passes.
  return cursor_block(0x73, platform::shift_bits::ctrl);
}
Keystroke ctrl_right() {
  return cursor_block(0x74, platform::shift_bits::ctrl);
}
Keystroke ctrl_home() {
  return cursor_block(0x77, platform::shift_bits::ctrl);
}
Keystroke ctrl_end() {
  return cursor_block(0x75, platform::shift_bits::ctrl);
}
Keystroke ctrl_page_up() {
  return cursor_block(0x84, platform::shift_bits::ctrl);
}
Keystroke ctrl_page_down() {
  return cursor_block(0x76, platform::shift_bits::ctrl);
}

}  // namespace testing_support::keys
