#include "language/keystroke_names.h"

#include <cstdint>
#include <span>

#include "console/key.h"
#include "language/key_names.h"
#include "language/macro_words.h"
#include "language/words.h"
#include "platform/ascii.h"
#include "platform/pc_keyboard.h"

namespace language {

namespace {

namespace scan = console::scan;

using platform::BiosCode;
using platform::PcKey;

// Which of a key's codes: alone, or with Shift, Ctrl or Alt held.
enum class Held { nothing, shift, ctrl, alt };

struct KeyCode {
  PcKey key;
  Held held;
  // The word when it is not the key's own.
  std::string_view word = {};

  constexpr BiosCode code() const {
    const auto& entry = platform::pc_key(key);
    switch (held) {
      case Held::nothing:
        return entry.alone;
      case Held::shift:
        return entry.with_shift;
      case Held::ctrl:
        return entry.with_ctrl;
      case Held::alt:
        return entry.with_alt;
    }
    return {};
  }
  constexpr std::string_view word_of_key() const {
    return word.empty() ? platform::pc_key(key).word : word;
  }
};

// Codes that come from no standard key; a programmed key can send them.
constexpr std::uint8_t programmed_backspace = 0x05;
constexpr std::uint8_t programmed_keypad_enter = 0xF4;
constexpr std::uint8_t programmed_cursor_block_enter = 0x0D;

// clang-format off
// Extended keys (ASCII 0) besides the function keys.
constexpr KeyCode extended_keys[] = {
    {PcKey::backspace,    Held::alt,     key::backspace},
    {PcKey::keypad_7,     Held::nothing}, {PcKey::keypad_8, Held::nothing}, {PcKey::keypad_9, Held::nothing},  // Num Lock off
    {PcKey::keypad_4,     Held::nothing}, {PcKey::keypad_5, Held::nothing}, {PcKey::keypad_6, Held::nothing},
    {PcKey::keypad_1,     Held::nothing}, {PcKey::keypad_2, Held::nothing}, {PcKey::keypad_3, Held::nothing},
    {PcKey::keypad_0,     Held::nothing}, {PcKey::keypad_point, Held::nothing},
    {PcKey::keypad_7,     Held::ctrl},    {PcKey::keypad_8, Held::ctrl},    {PcKey::keypad_9, Held::ctrl},     // with Ctrl
    {PcKey::keypad_4,     Held::ctrl},    {PcKey::keypad_5, Held::ctrl},    {PcKey::keypad_6, Held::ctrl},
    {PcKey::keypad_1,     Held::ctrl},    {PcKey::keypad_2, Held::ctrl},    {PcKey::keypad_3, Held::ctrl},
    {PcKey::keypad_0,     Held::ctrl},    {PcKey::keypad_point, Held::ctrl},
    {PcKey::keypad_minus, Held::alt},     {PcKey::keypad_minus, Held::ctrl},
    {PcKey::keypad_plus,  Held::alt},     {PcKey::keypad_plus,  Held::ctrl},
    {PcKey::tab,          Held::ctrl},    {PcKey::tab,          Held::alt},
    {PcKey::keypad_slash, Held::ctrl},    {PcKey::keypad_slash, Held::alt},
    {PcKey::keypad_star,  Held::alt},     {PcKey::keypad_star,  Held::ctrl},
    {PcKey::insert,       Held::alt},     {PcKey::del,          Held::alt},
    {PcKey::home,         Held::alt},     {PcKey::end,          Held::alt},
    {PcKey::page_up,      Held::alt},     {PcKey::page_down,    Held::alt},
    {PcKey::up,           Held::alt},     {PcKey::down,         Held::alt},
    {PcKey::left,         Held::alt},     {PcKey::right,        Held::alt},
    {PcKey::keypad_enter, Held::alt},
};

// The keypad and Tab, by scan code and ASCII code together.
constexpr KeyCode keypad_keys[] = {
    {PcKey::keypad_slash, Held::nothing}, {PcKey::keypad_star,  Held::nothing},
    {PcKey::keypad_minus, Held::nothing}, {PcKey::keypad_plus,  Held::nothing},
    {PcKey::tab,          Held::nothing},
    {PcKey::keypad_enter, Held::nothing}, {PcKey::keypad_enter, Held::ctrl},
    {PcKey::keypad_1, Held::shift}, {PcKey::keypad_2, Held::shift}, {PcKey::keypad_3, Held::shift},  // Num Lock on
    {PcKey::keypad_4, Held::shift}, {PcKey::keypad_5, Held::shift}, {PcKey::keypad_6, Held::shift},
    {PcKey::keypad_7, Held::shift}, {PcKey::keypad_8, Held::shift}, {PcKey::keypad_9, Held::shift},
    {PcKey::keypad_0, Held::shift}, {PcKey::keypad_point, Held::shift},
};

// The separate cursor block (ASCII E0h), alone and with Ctrl.
constexpr KeyCode cursor_block_keys[] = {
    {PcKey::home,      Held::nothing}, {PcKey::home,      Held::ctrl},
    {PcKey::up,        Held::nothing}, {PcKey::up,        Held::ctrl},
    {PcKey::page_up,   Held::nothing}, {PcKey::page_up,   Held::ctrl},
    {PcKey::left,      Held::nothing}, {PcKey::left,      Held::ctrl},
    {PcKey::right,     Held::nothing}, {PcKey::right,     Held::ctrl},
    {PcKey::end,       Held::nothing}, {PcKey::end,       Held::ctrl},
    {PcKey::down,      Held::nothing}, {PcKey::down,      Held::ctrl},
    {PcKey::page_down, Held::nothing}, {PcKey::page_down, Held::ctrl},
    {PcKey::insert,    Held::nothing}, {PcKey::insert,    Held::ctrl},
    {PcKey::del,       Held::nothing}, {PcKey::del,       Held::ctrl},
};
// clang-format on

constexpr PcKey function_keys[] = {PcKey::f1, PcKey::f2,  PcKey::f3,  PcKey::f4,
                                   PcKey::f5, PcKey::f6,  PcKey::f7,  PcKey::f8,
                                   PcKey::f9, PcKey::f10, PcKey::f11, PcKey::f12};

std::string_view word_of(std::span<const KeyCode> table, BiosCode code) {
  for (const auto& entry : table)
    if (entry.code() == code) return entry.word_of_key();
  return {};
}

// F1 to F12 alone and with Shift, Ctrl or Alt.
std::string_view function_key_word(int scan_code) {
  for (const auto key : function_keys) {
    const auto& entry = platform::pc_key(key);
    for (const auto code : {entry.alone, entry.with_shift, entry.with_ctrl, entry.with_alt})
      if (code.scan == scan_code) return entry.word;
  }
  return {};
}

std::string_view extended_key_word(int scan_code) {
  if (const auto function_key = function_key_word(scan_code); !function_key.empty())
    return function_key;
  if (scan_code == programmed_backspace) return key::backspace;
  if (scan_code == programmed_keypad_enter) return key::enterk;
  return word_of(extended_keys, {0, static_cast<std::uint8_t>(scan_code)});
}

// A key typed with Alt arrives with ASCII 0 and its own scan code (the top row's digits with
// codes of their own): written as the key it is, the Alt held being its force code. So is a
// character key's scan code with ASCII 0 (Ctrl+2).
std::string_view alt_key_word(int scan_code) {
  if (is_character_key(scan_code)) return key_name_for_scan(scan_code);
  for (const auto& entry : platform::pc_keys) {
    if (entry.with_alt != BiosCode{0, static_cast<std::uint8_t>(scan_code)}) continue;
    if (platform::is_character_key(entry)) return entry.name;
    if (entry.key == PcKey::enter || entry.key == PcKey::escape) return entry.word;
  }
  return {};
}

std::string_view keypad_word(int scan_code, int ascii_code) {
  return word_of(keypad_keys,
                 {static_cast<std::uint8_t>(ascii_code), static_cast<std::uint8_t>(scan_code)});
}

std::string_view cursor_block_word(int scan_code) {
  if (scan_code == programmed_cursor_block_enter) return key::enterk;
  return word_of(cursor_block_keys,
                 {console::ascii::cursor_block, static_cast<std::uint8_t>(scan_code)});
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
  if (stored.ascii == console::ascii::cursor_block) return cursor_block_word(stored.scan);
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
