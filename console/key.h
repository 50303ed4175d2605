#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

// The keys as the programs see them: one vocabulary for the editor's keys, its commands, and
// every menu and field of the toolkit.
namespace console {

// Scan codes of the keys the programs act on, as the standard BIOS read reports them: an
// extended key (ASCII 0) is told by its scan code alone, the separate cursor block giving the
// same codes as the keypad.
namespace scan {
// Keys that also type an ASCII code.
inline constexpr std::uint8_t esc = 0x01;
inline constexpr std::uint8_t backspace = 0x0E;
inline constexpr std::uint8_t tab = 0x0F;  // with ASCII 0: Shift+Tab
inline constexpr std::uint8_t enter = 0x1C;
inline constexpr std::uint8_t space = 0x39;

// Extended code 5: no standard key sends it; a programmed key can. The editor's back-tab.
inline constexpr std::uint8_t back_tab = 0x05;
// Ctrl+2: extended code 3.
inline constexpr std::uint8_t ctrl_2 = 0x03;

inline constexpr std::uint8_t alt_r = 0x13;
inline constexpr std::uint8_t alt_e = 0x12;
inline constexpr std::uint8_t alt_i = 0x17;
inline constexpr std::uint8_t alt_l = 0x26;
inline constexpr std::uint8_t alt_c = 0x2E;

inline constexpr std::uint8_t f1 = 0x3B;
inline constexpr std::uint8_t f2 = 0x3C;
inline constexpr std::uint8_t f3 = 0x3D;
inline constexpr std::uint8_t f4 = 0x3E;
inline constexpr std::uint8_t f5 = 0x3F;
inline constexpr std::uint8_t f6 = 0x40;
inline constexpr std::uint8_t f7 = 0x41;
inline constexpr std::uint8_t f8 = 0x42;
inline constexpr std::uint8_t f9 = 0x43;
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;

// F1 to F10 held with Shift, Ctrl or Alt: three runs of ten codes.
inline constexpr std::uint8_t shift_f1 = 0x54;
inline constexpr std::uint8_t ctrl_f1 = 0x5E;
inline constexpr std::uint8_t alt_f1 = 0x68;

inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;

inline constexpr std::uint8_t ctrl_left = 0x73;
inline constexpr std::uint8_t ctrl_right = 0x74;
inline constexpr std::uint8_t ctrl_end = 0x75;
inline constexpr std::uint8_t ctrl_page_down = 0x76;
inline constexpr std::uint8_t ctrl_home = 0x77;
inline constexpr std::uint8_t ctrl_page_up = 0x84;

// Alt with the keys 1 to = of the top row: a run of twelve codes.
inline constexpr std::uint8_t alt_1 = 0x78;
inline constexpr std::uint8_t alt_equals = 0x83;
}  // namespace scan

// ASCII codes of the keys that do not type a character.
namespace ascii {
inline constexpr std::uint8_t backspace = 0x08;
inline constexpr std::uint8_t tab = 0x09;
inline constexpr std::uint8_t line_feed = 0x0A;  // Ctrl+Enter
inline constexpr std::uint8_t enter = 0x0D;
inline constexpr std::uint8_t ctrl_n = 0x0E;
inline constexpr std::uint8_t ctrl_y = 0x19;
inline constexpr std::uint8_t esc = 0x1B;
inline constexpr std::uint8_t first_printable = 0x20;
// What an enhanced keyboard stores for a key of the separate cursor block, as stored (before
// the standard read makes it 0).
inline constexpr std::uint8_t cursor_block = 0xE0;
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
