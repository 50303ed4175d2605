#include "wizard/macro_tables.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "console/key.h"
#include "language/key_names.h"
#include "language/words.h"

namespace wizard {

namespace {

namespace scan = console::scan;
namespace word = language::key;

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
    {0x05, word::backspace},
    {0x0E, word::backspace},  // -, Alt+Backspace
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
    {0x53, word::keypad_point},
    {0x4A, word::keypad_minus},  // Alt and Ctrl with keypad -
    {0x8E, word::keypad_minus},
    {0x4E, word::keypad_plus},  // Alt and Ctrl with keypad +
    {0x90, word::keypad_plus},
    {0x94, word::tab},  // Ctrl+Tab, Alt+Tab
    {0xA5, word::tab},
    {0x95, word::keypad_slash},  // Ctrl and Alt with keypad /
    {0xA4, word::keypad_slash},
    {0x37, word::keypad_star},  // Alt and Ctrl with keypad *
    {0x96, word::keypad_star},
    {0xA2, word::ins},  // Alt+Insert, Alt+Delete
    {0xA3, word::del},
    {0x97, word::home},  // Alt+Home, Alt+End
    {0x9F, word::end},
    {0x99, word::pgup},  // Alt+Page Up, Alt+Page Down
    {0xA1, word::pgdn},
    {0x98, word::up},  // Alt+Up, Alt+Down
    {0xA0, word::down},
    {0x9B, word::left},  // Alt+Left, Alt+Right
    {0x9D, word::right},
    {0xA6, word::enterk},  // Alt+keypad Enter, -
    {0xF4, word::enterk},
};

// The keypad and Tab, by scan code and ASCII code together.
constexpr PairWord keypad_keys[] = {
    {0xE0, '/', word::keypad_slash},  // keypad / (enhanced keyboard)
    {0x37, '*', word::keypad_star},
    {0x4A, '-', word::keypad_minus},
    {0x4E, '+', word::keypad_plus},
    {0x0F, 0x09, word::tab},
    {0xE0, 0x0D, word::enterk},  // keypad Enter (enhanced keyboard)
    {0xE0, 0x0A, word::enterk},  // Ctrl+keypad Enter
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
    {0x0D, word::enterk}, {0x47, word::home},  {0x77, word::home},  {0x48, word::up},
    {0x8D, word::up},     {0x49, word::pgup},  {0x84, word::pgup},  {0x4B, word::left},
    {0x73, word::left},   {0x4D, word::right}, {0x74, word::right}, {0x4F, word::end},
    {0x75, word::end},    {0x50, word::down},  {0x91, word::down},  {0x51, word::pgdn},
    {0x76, word::pgdn},   {0x52, word::ins},   {0x92, word::ins},   {0x53, word::del},
    {0x93, word::del},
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
      return word::function_key(scan_code - first + 1);
  if (scan_code >= f11_f12_first && scan_code <= f11_f12_last)
    return word::function_key(11 + (scan_code - f11_f12_first) % 2);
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
    return language::key_name_for_scan(scan_code - scan::alt_1 + 2);
  if (language::is_character_key(scan_code)) return language::key_name_for_scan(scan_code);
  if (scan_code == scan::enter) return word::enter;
  if (scan_code == scan::esc) return word::esc;
  return {};
}

std::string_view keypad_word(int scan_code, int ascii_code) {
  for (const auto& entry : keypad_keys)
    if (entry.scan == scan_code && entry.ascii == ascii_code) return entry.word;
  return {};
}

void append_word(std::string& words, std::string_view word) {
  if (word.empty()) return;
  words += language::blank;
  words += word;
}

// A key that types a character and that no table named: Space, the keys that act, or its key
// name.
void character_key(const SampledKeystroke& key, Translation& t) {
  switch (key.scan) {
    case scan::space:
      append_word(t.words, word::space);
      break;
    case scan::enter:
      t.action = KeyAction::accept;
      break;
    case scan::backspace:
      t.action = KeyAction::erase_last_word;
      break;
    case scan::esc:
      t.action = KeyAction::special_keys;
      break;
    default:
      t.words += language::blank;
      t.words += key.key_name_text;
      break;
  }
}

}  // namespace

Translation translate_keystroke(const SampledKeystroke& key) {
  Translation t;
  if (key.ascii == 0) {
    const auto extended = extended_key_word(key.scan);
    append_word(t.words, extended.empty() ? alt_key_word(key.scan) : extended);
    return t;
  }
  const auto keypad = keypad_word(key.scan, key.ascii);
  append_word(t.words, keypad);
  if (key.ascii == console::ascii::cursor_block)
    append_word(t.words, word_of(cursor_block_keys, key.scan));
  else if (keypad.empty())
    character_key(key, t);
  return t;
}

}  // namespace wizard
