#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

// Keystrokes as an enhanced keyboard's BIOS stores them, for scripting tests.
namespace testing_support::keys {

using platform::Keystroke;

// US layout scan code of the key that types a character (0 when there is none).
std::uint8_t scan_code_of(char c);

// A typed character with its usual scan code; Shift is recorded for shifted characters.
Keystroke ch(char c, std::uint8_t shift = 0);
// One keystroke per character of the text.
std::vector<Keystroke> text(std::string_view characters);

Keystroke enter();
Keystroke keypad_enter();
Keystroke esc();
Keystroke tab();
Keystroke back_tab();  // Shift+Tab: ASCII 0, scan 0Fh
Keystroke backspace();
Keystroke ctrl(char letter);  // Ctrl+letter: ASCII 1-26
Keystroke alt(char letter);   // Alt+letter: ASCII 0, the letter's scan code
Keystroke f(int n);           // F1-F10 (scan 3Bh-44h), F11 and F12 (85h, 86h)
Keystroke shift_f(int n);     // Shift+F1-F10: scan 54h-5Dh; Shift+F11 and F12: 87h, 88h
Keystroke ctrl_f(int n);      // Ctrl+F1-F10: scan 5Eh-67h; Ctrl+F11 and F12: 89h, 8Ah
Keystroke alt_f(int n);       // Alt+F1-F10: scan 68h-71h; Alt+F11 and F12: 8Bh, 8Ch
Keystroke extended(std::uint8_t scan, std::uint8_t shift = 0);  // ASCII 0

// The numeric keypad: the key that types `c` ('0' to '9', '.', '*', '-', '+', '/'), with its
// character (the digits and the point as Num Lock on gives them); keypad / has scan E0h.
Keystroke keypad(char c, std::uint8_t shift = 0);
// A keypad digit or point key as a cursor key (Num Lock off): ASCII 0.
Keystroke keypad_cursor(char c, std::uint8_t shift = 0);

// The separate cursor block: ASCII E0h.
Keystroke up(std::uint8_t shift = 0);
Keystroke down(std::uint8_t shift = 0);
Keystroke left(std::uint8_t shift = 0);
Keystroke right(std::uint8_t shift = 0);
Keystroke home(std::uint8_t shift = 0);
Keystroke end(std::uint8_t shift = 0);
Keystroke page_up(std::uint8_t shift = 0);
Keystroke page_down(std::uint8_t shift = 0);
Keystroke insert(std::uint8_t shift = 0);
Keystroke del(std::uint8_t shift = 0);
Keystroke ctrl_left();
Keystroke ctrl_right();
Keystroke ctrl_home();
Keystroke ctrl_end();
Keystroke ctrl_page_up();
Keystroke ctrl_page_down();

}  // namespace testing_support::keys
