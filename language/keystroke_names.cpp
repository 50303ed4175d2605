#include "language/keystroke_names.h"

#include <cstdint>

#include "console/key.h"
#include "language/key_names.h"
#include "language/macro_words.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

namespace scan = console::scan;

struct CodeWord {
  std::uint8_t scan;
  std::string_view word;
};

struct PairWord {
  std::uint8_t scan;
  std::uint8_t ascii;
  std::string_view word;
};

// Extended keys (ASCII 0) besides the function keys. Codes 5 and F4h come from no standard key;
// a programmed key can send them.
constexpr CodeWord extended_keys[] = {
    {0x05, key::backspace},
    {0x0E, key::backspace},  // -, Alt+Backspace
    {0x47, "7k"},
    {0x48, "8k"},  // keypad with Num Lock off
    {0x49, "9k"},
    {0x4B, "4k"},
    {0x4C, "5k"},
    {0x4D, "6k"},
    {0x4F, "1k"},
    {0x50, "2k"},
    {0x51, "3k"},
    {0x52, "0k"},
    {0x53, key::keypad_point},
    {0x4A, key::keypad_minus},  // Alt and Ctrl with keypad -
    {0x8E, key::keypad_minus},
    {0x4E, key::keypad_plus},  // Alt and Ctrl with keypad +
    {0x90, key::keypad_plus},
    {0x94, key::tab},  // Ctrl+Tab, Alt+Tab
    {0xA5, key::tab},
    {0x95, key::keypad_slash},  // Ctrl and Alt with keypad /
    {0xA4, key::keypad_slash},
    {0x37, key::keypad_star},  // Alt and Ctrl with keypad *
    {0x96, key::keypad_star},
    {0xA2, key::ins},  // Alt+Insert, Alt+Delete
    {0xA3, key::del},
    {0x97, key::home},  // Alt+Home, Alt+End
    {0x9F, key::end},
    {0x99, key::pgup},  // Alt+Page Up, Alt+Page Down
    {0xA1, key::pgdn},
    {0x98, key::up},  // Alt+Up, Alt+Down
    {0xA0, key::down},
    {0x9B, key::left},  // Alt+Left, Alt+Right
    {0x9D, key::right},
    {0xA6, key::enterk},  // Alt+keypad Enter, -
    {0xF4, key::enterk},
};

// The keypad and Tab, by scan code and ASCII code together.
constexpr PairWord keypad_keys[] = {
    {0xE0, '/', key::keypad_slash},  // keypad / (enhanced keyboard)
    {0x37, '*', key::keypad_star},
    {0x4A, '-', key::keypad_minus},
    {0x4E, '+', key::keypad_plus},
    {0x0F, 0x09, key::tab},
    {0xE0, 0x0D, key::enterk},  // keypad Enter (enhanced keyboard)
    {0xE0, 0x0A, key::enterk},  // Ctrl+keypad Enter
    {0x4F, '1', "1k"},
    {0x50, '2', "2k"},
    {0x51, '3', "3k"},
    {0x4B, '4', "4k"},
    {0x4C, '5', "5k"},
    {0x4D, '6', "6k"},
    {0x47, '7', "7k"},
    {0x48, '8', "8k"},
    {0x49, '9', "9k"},
    {0x52, '0', "0k"},
    {0x53, '.', "."},  // keypad . with Num Lock on: the word of the main keyboard's period
};

// The separate cursor block (ASCII E0h), alone and with Ctrl.
constexpr CodeWord cursor_block_keys[] = {
    {0x0D, key::enterk}, {0x47, key::home},  {0x77, key::home},  {0x48, key::up},
    {0x8D, key::up},     {0x49, key::pgup},  {0x84, key::pgup},  {0x4B, key::left},
    {0x73, key::left},   {0x4D, key::right}, {0x74, key::right}, {0x4F, key::end},
    {0x75, key::end},    {0x50, key::down},  {0x91, key::down},  {0x51, key::pgdn},
    {0x76, key::pgdn},   {0x52, key::ins},   {0x92, key::ins},   {0x53, key::del},
    {0x93, key::del},
};

// F11 and F12 alone, then with Shift, Ctrl and Alt: four pairs of codes.
constexpr int f11_f12_first = scan::f11;
constexpr int f11_f12_last = 0x8C;

std::string_view word_of(std::span<const CodeWord> table, int scan_code) {
  for (const auto& entry : table)
    if (entry.scan == scan_code) return entry.word;
  return {};
}

std::string_view function_key_word(int scan_code) {
  for (const int first : {scan::f1, scan::shift_f1, scan::ctrl_f1, scan::alt_f1})
    if (scan_code >= first && scan_code < first + 10)
      return key::function_key(scan_code - first + 1);
  if (scan_code >= f11_f12_first && scan_code <= f11_f12_last)
    return key::function_key(11 + (scan_code - f11_f12_first) % 2);
  return {};
}

std::string_view extended_key_word(int scan_code) {
  if (const auto function_key = function_key_word(scan_code); !function_key.empty())
    return function_key;
  return word_of(extended_keys, scan_code);
}

// A key typed with Alt arrives with ASCII 0 and its own scan code (the top row's digits with
// the codes 78h to 83h): written as the key it is, the Alt held being its force code.
std::string_view alt_key_word(int scan_code) {
  if (scan_code >= scan::alt_1 && scan_code <= scan::alt_equals)
    return key_name_for_scan(scan_code - scan::alt_1 + 2);
  if (is_character_key(scan_code)) return key_name_for_scan(scan_code);
  if (scan_code == scan::enter) return key::enter;
  if (scan_code == scan::esc) return key::esc;
  return {};
}

std::string_view keypad_word(int scan_code, int ascii_code) {
  for (const auto& entry : keypad_keys)
    if (entry.scan == scan_code && entry.ascii == ascii_code) return entry.word;
  return {};
}

constexpr bool is_printable(std::uint8_t c) {
  return c > console::ascii::first_printable && c != 0x7F && c != 0xFF;
}

// The keys whose entry in the key-name table is empty because they type a control character
// or a blank, by the scan code they come with (Shift+Tab, ASCII 0, among them), and the keys
// that type one with Ctrl.
std::string_view key_typing_no_character(int scan_code) {
  switch (scan_code) {
    case scan::enter:
      return key::enter;
    case scan::tab:
      return key::tab;
    case scan::backspace:
      return key::backsp;
    case scan::esc:
      return key::esc;
    case scan::space:
      return key::space;
    default:
      return is_character_key(scan_code) ? key_name_for_scan(scan_code) : std::string_view{};
  }
}

std::string lower_case(std::string_view name) {
  std::string lower(name);
  for (auto& c : lower) c = platform::lower_ascii(c);
  return lower;
}

}  // namespace

std::string_view named_key_word(platform::Keystroke stored) {
  if (stored.ascii == 0) {
    const auto extended = extended_key_word(stored.scan);
    return extended.empty() ? alt_key_word(stored.scan) : extended;
  }
  if (stored.ascii == console::ascii::cursor_block) return word_of(cursor_block_keys, stored.scan);
  return keypad_word(stored.scan, stored.ascii);
}

std::string key_name_of(platform::Keystroke stored) {
  if (stored.ascii == 0 || stored.ascii == console::ascii::cursor_block) {
    const auto named = named_key_word(stored);
    return lower_case(!named.empty() || stored.ascii != 0 ? named
                                                          : key_typing_no_character(stored.scan));
  }
  if (const auto keypad = keypad_word(stored.scan, stored.ascii); !keypad.empty()) {
    // The keypad's characters name keys of the main keyboard: the key's own name instead.
    const auto own = extended_key_word(stored.scan);
    return lower_case(own.empty() ? keypad : own);
  }
  if (is_printable(stored.ascii)) return std::string(1, static_cast<char>(stored.ascii));
  return lower_case(key_typing_no_character(stored.scan));
}

std::optional<std::string> key_name_of_burst(std::span<const platform::Keystroke> burst) {
  std::string name;
  for (const auto stroke : burst) {
    const auto one = key_name_of(stroke);
    if (one.empty()) return std::nullopt;
    name += one;
  }
  if (!is_key_name(name)) return std::nullopt;
  return name;
}

bool is_key_name(std::string_view name) {
  if (name.size() == 1) return is_printable(static_cast<std::uint8_t>(name.front()));
  return is_named_key(name);
}

}  // namespace language
