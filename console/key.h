#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "platform/pc_keyboard.h"

// The keys as the programs see them: one vocabulary for the editor's keys, its commands, and
// every menu and field of the toolkit.
namespace console {

// Scan codes of the keys the programs act on, as the standard BIOS read reports them: an
// extended key (ASCII 0) is told by its scan code alone, the separate cursor block giving the
// same codes as the keypad.
namespace scan {
namespace detail {
using platform::PcKey;
constexpr std::uint8_t alone(PcKey key) {
  return platform::pc_key(key).alone.scan;
}
constexpr std::uint8_t with_shift(PcKey key) {
  return platform::pc_key(key).with_shift.scan;
}
constexpr std::uint8_t with_ctrl(PcKey key) {
  return platform::pc_key(key).with_ctrl.scan;
}
constexpr std::uint8_t with_alt(PcKey key) {
  return platform::pc_key(key).with_alt.scan;
}
}  // namespace detail

// Keys that also type an ASCII code.
inline constexpr std::uint8_t esc = detail::alone(platform::PcKey::escape);
inline constexpr std::uint8_t backspace = detail::alone(platform::PcKey::backspace);
inline constexpr std::uint8_t tab = detail::alone(platform::PcKey::tab);  // with ASCII 0: Shift+Tab
inline constexpr std::uint8_t enter = detail::alone(platform::PcKey::enter);
inline constexpr std::uint8_t space = detail::alone(platform::PcKey::space);

// Extended code 5: no standard key sends it; a programmed key can. The editor's back-tab.
inline constexpr std::uint8_t back_tab = 0x05;
// A character typed that code page 437 cannot hold (see platform/keyboard.h).
inline constexpr std::uint8_t character_not_in_code_page =
    platform::character_not_in_code_page_scan;
// Ctrl+2: extended code 3.
inline constexpr std::uint8_t ctrl_2 = detail::with_ctrl(platform::PcKey::digit_2);

inline constexpr std::uint8_t alt_r = detail::with_alt(platform::PcKey::r);
inline constexpr std::uint8_t alt_e = detail::with_alt(platform::PcKey::e);
inline constexpr std::uint8_t alt_i = detail::with_alt(platform::PcKey::i);
inline constexpr std::uint8_t alt_l = detail::with_alt(platform::PcKey::l);
inline constexpr std::uint8_t alt_c = detail::with_alt(platform::PcKey::c);

inline constexpr std::uint8_t f1 = detail::alone(platform::PcKey::f1);
inline constexpr std::uint8_t f2 = detail::alone(platform::PcKey::f2);
inline constexpr std::uint8_t f3 = detail::alone(platform::PcKey::f3);
inline constexpr std::uint8_t f4 = detail::alone(platform::PcKey::f4);
inline constexpr std::uint8_t f5 = detail::alone(platform::PcKey::f5);
inline constexpr std::uint8_t f6 = detail::alone(platform::PcKey::f6);
inline constexpr std::uint8_t f7 = detail::alone(platform::PcKey::f7);
inline constexpr std::uint8_t f8 = detail::alone(platform::PcKey::f8);
inline constexpr std::uint8_t f9 = detail::alone(platform::PcKey::f9);
inline constexpr std::uint8_t f10 = detail::alone(platform::PcKey::f10);
inline constexpr std::uint8_t f11 = detail::alone(platform::PcKey::f11);
inline constexpr std::uint8_t f12 = detail::alone(platform::PcKey::f12);

// F1 to F10 held with Shift, Ctrl or Alt: three runs of ten codes.
inline constexpr std::uint8_t shift_f1 = detail::with_shift(platform::PcKey::f1);
inline constexpr std::uint8_t ctrl_f1 = detail::with_ctrl(platform::PcKey::f1);
inline constexpr std::uint8_t alt_f1 = detail::with_alt(platform::PcKey::f1);

// The keypad's codes, which the separate cursor block shares.
inline constexpr std::uint8_t home = detail::alone(platform::PcKey::keypad_7);
inline constexpr std::uint8_t up = detail::alone(platform::PcKey::keypad_8);
inline constexpr std::uint8_t page_up = detail::alone(platform::PcKey::keypad_9);
inline constexpr std::uint8_t left = detail::alone(platform::PcKey::keypad_4);
inline constexpr std::uint8_t right = detail::alone(platform::PcKey::keypad_6);
inline constexpr std::uint8_t end = detail::alone(platform::PcKey::keypad_1);
inline constexpr std::uint8_t down = detail::alone(platform::PcKey::keypad_2);
inline constexpr std::uint8_t page_down = detail::alone(platform::PcKey::keypad_3);
inline constexpr std::uint8_t insert = detail::alone(platform::PcKey::keypad_0);
inline constexpr std::uint8_t del = detail::alone(platform::PcKey::keypad_point);

inline constexpr std::uint8_t ctrl_left = detail::with_ctrl(platform::PcKey::keypad_4);
inline constexpr std::uint8_t ctrl_right = detail::with_ctrl(platform::PcKey::keypad_6);
inline constexpr std::uint8_t ctrl_end = detail::with_ctrl(platform::PcKey::keypad_1);
inline constexpr std::uint8_t ctrl_page_down = detail::with_ctrl(platform::PcKey::keypad_3);
inline constexpr std::uint8_t ctrl_home = detail::with_ctrl(platform::PcKey::keypad_7);
inline constexpr std::uint8_t ctrl_page_up = detail::with_ctrl(platform::PcKey::keypad_9);

// Alt with the keys 1 to = of the top row: a run of twelve codes.
inline constexpr std::uint8_t alt_1 = detail::with_alt(platform::PcKey::digit_1);
inline constexpr std::uint8_t alt_equals = detail::with_alt(platform::PcKey::equals);
}  // namespace scan

// ASCII codes of the keys that do not type a character.
namespace ascii {
inline constexpr std::uint8_t backspace = platform::pc_key(platform::PcKey::backspace).alone.ascii;
inline constexpr std::uint8_t tab = platform::pc_key(platform::PcKey::tab).alone.ascii;
inline constexpr std::uint8_t line_feed =  // Ctrl+Enter
    platform::pc_key(platform::PcKey::enter).with_ctrl.ascii;
inline constexpr std::uint8_t enter = platform::pc_key(platform::PcKey::enter).alone.ascii;
inline constexpr std::uint8_t ctrl_n = platform::pc_key(platform::PcKey::n).with_ctrl.ascii;
inline constexpr std::uint8_t ctrl_y = platform::pc_key(platform::PcKey::y).with_ctrl.ascii;
inline constexpr std::uint8_t ctrl_r = platform::pc_key(platform::PcKey::r).with_ctrl.ascii;
inline constexpr std::uint8_t ctrl_z = platform::pc_key(platform::PcKey::z).with_ctrl.ascii;
inline constexpr std::uint8_t esc = platform::pc_key(platform::PcKey::escape).alone.ascii;
inline constexpr std::uint8_t first_printable = 0x20;
// What an enhanced keyboard stores for a key of the separate cursor block, as stored (before
// the standard read makes it 0).
inline constexpr std::uint8_t cursor_block = platform::pc_key(platform::PcKey::home).alone.ascii;
}  // namespace ascii

// One keystroke as the standard BIOS read reports it: its ASCII code, 0 for an extended key,
// and its scan code. The shift state is not part of it (ask the keyboard, see services.h).
struct Key {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;

  constexpr Key() = default;
  constexpr Key(std::uint8_t ascii_code, std::uint8_t scan_code)
      : ascii(ascii_code), scan(scan_code) {}
  // The keystroke in its standard form: a key of the separate cursor block reads as the
  // keypad's, with ASCII 0.
  explicit Key(platform::Keystroke stroke) {
    const auto standard = platform::standard_form(stroke);
    ascii = standard.ascii;
    scan = standard.scan;
  }

  // Cursor keys, function keys, Alt combinations: no ASCII code, only the scan code counts.
  constexpr bool extended() const { return ascii == 0; }
  // The extended key of this scan code. A typed character never is one, whatever its scan
  // code (keypad 8 with Num Lock on carries the scan code of Up).
  constexpr bool is(std::uint8_t scan_code) const { return extended() && scan == scan_code; }
  // A key that gives this ASCII code (Enter, Esc, Ctrl+N, a letter ...).
  constexpr bool is_character(std::uint8_t code) const { return !extended() && ascii == code; }
  // A character to be typed: codes 32 to 255.
  constexpr bool printable() const { return ascii >= console::ascii::first_printable; }
  // 1 to 10 for plain F1 to F10; nothing for every other key, F1 to F10 held with Shift,
  // Ctrl or Alt and F11 and F12 among them.
  constexpr std::optional<int> function_key_number() const {
    if (!extended() || scan < console::scan::f1 || scan > console::scan::f10) return std::nullopt;
    return scan - console::scan::f1 + 1;
  }

  friend constexpr bool operator==(Key, Key) = default;
};

}  // namespace console
