#include "language/key_words.h"

#include <array>
#include <utility>

#include "language/key_names.h"
#include "language/macro_words.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

struct NamedKey {
  std::string_view word;
  Key key;
};

// The first spelling of each key is the one a dump shows.
constexpr std::array named_keys = {
    NamedKey{key::space, Key::space},
    NamedKey{key::enter, Key::enter},
    NamedKey{key::enterk, Key::keypad_enter},
    NamedKey{key::esc, Key::esc},
    NamedKey{key::backsp, Key::backspace},
    NamedKey{key::backspace, Key::backspace},
    NamedKey{key::tab, Key::tab},
    NamedKey{"f1", Key::f1},
    NamedKey{"f2", Key::f2},
    NamedKey{"f3", Key::f3},
    NamedKey{"f4", Key::f4},
    NamedKey{"f5", Key::f5},
    NamedKey{"f6", Key::f6},
    NamedKey{"f7", Key::f7},
    NamedKey{"f8", Key::f8},
    NamedKey{"f9", Key::f9},
    NamedKey{"f10", Key::f10},
    NamedKey{"f11", Key::f11},
    NamedKey{"f12", Key::f12},
    NamedKey{key::home, Key::home},
    NamedKey{key::end, Key::end},
    NamedKey{key::pgup, Key::page_up},
    NamedKey{key::pgdn, Key::page_down},
    NamedKey{key::up, Key::up},
    NamedKey{key::down, Key::down},
    NamedKey{key::left, Key::left},
    NamedKey{key::right, Key::right},
    NamedKey{key::ins, Key::insert},
    NamedKey{key::del, Key::del},
    NamedKey{"0k", Key::keypad_0},
    NamedKey{"1k", Key::keypad_1},
    NamedKey{"2k", Key::keypad_2},
    NamedKey{"3k", Key::keypad_3},
    NamedKey{"4k", Key::keypad_4},
    NamedKey{"5k", Key::keypad_5},
    NamedKey{"6k", Key::keypad_6},
    NamedKey{"7k", Key::keypad_7},
    NamedKey{"8k", Key::keypad_8},
    NamedKey{"9k", Key::keypad_9},
    NamedKey{key::keypad_point, Key::keypad_point},
    NamedKey{key::keypad_minus, Key::keypad_minus},
    NamedKey{"-d", Key::keypad_minus},
    NamedKey{key::keypad_plus, Key::keypad_plus},
    NamedKey{"+d", Key::keypad_plus},
    NamedKey{key::keypad_star, Key::keypad_star},
    NamedKey{key::keypad_slash, Key::keypad_slash},
    NamedKey{key::prtsc, Key::print_screen},
    NamedKey{key::scrllock, Key::scroll_lock},
    NamedKey{key::pause, Key::pause},
    NamedKey{key::shift, Key::left_shift},
    NamedKey{"rshift", Key::right_shift},
    NamedKey{key::ctrl, Key::left_ctrl},
    NamedKey{"rctrl", Key::right_ctrl},
    NamedKey{key::alt, Key::left_alt},
    NamedKey{"ralt", Key::right_alt},
    NamedKey{key::user, Key::user},
    NamedKey{key::userlock, Key::user_lock},
    NamedKey{key::numlock, Key::num_lock},
    NamedKey{key::capslock, Key::caps_lock},
};

// Only a dump shows these: the language has no word for the right-hand keys.
bool is_dump_only(std::string_view word) {
  return word == "rshift" || word == "rctrl" || word == "ralt";
}

// The main-block key that carries a character; its scan code is its Key.
Key character_key(char character) {
  const auto word = key_word_for_character(character);
  if (word == key::space) return Key::space;
  if (word.empty()) return Key::none;
  for (int scan = 1; scan < key_name_count; ++scan)
    if (is_character_key(scan) && key_name_for_scan(scan) == word) return static_cast<Key>(scan);
  return Key::none;
}

constexpr std::array modifier_words = {
    std::pair{Modifier::shift, modifier::shift},
    std::pair{Modifier::ctrl, modifier::ctrl},
    std::pair{Modifier::alt, modifier::alt},
    std::pair{Modifier::user, modifier::user},
    std::pair{Modifier::caps_lock, modifier::capslock},
    std::pair{Modifier::num_lock, modifier::numlock},
    std::pair{Modifier::scroll_lock, modifier::scrllock},
    std::pair{Modifier::user_lock, modifier::userlock},
};

}  // namespace

bool is_key_table_alias(std::string_view word) {
  return word == "-d" || word == "+d" || word == "-D" || word == "+D";
}

Key key_named_by(std::string_view word) {
  if (word.size() == 1) {
    const auto byte = static_cast<unsigned char>(word.front());
    return byte > ' ' && byte < 127 ? character_key(word.front()) : Key::none;
  }
  for (const auto& named : named_keys)
    if (!is_dump_only(named.word) && platform::equal_ignoring_case(word, named.word))
      return named.key;
  return Key::none;
}

bool is_shifted_character(std::string_view word) {
  if (word.size() != 1 || word == " ") return false;
  const char character = word.front();
  if (platform::is_ascii_letter(character)) return character >= 'A' && character <= 'Z';
  const auto key = key_word_for_character(character);
  return !key.empty() && key.front() != character;
}

std::string_view key_word_of(Key key) {
  for (const auto& named : named_keys)
    if (named.key == key) return named.word;
  const auto scan = static_cast<int>(key);
  if (scan > 0 && scan < key_name_count && is_character_key(scan)) {
    static constexpr std::string_view lower = "abcdefghijklmnopqrstuvwxyz";
    const auto name = key_name_for_scan(scan);
    if (platform::is_ascii_letter(name.front()))
      return lower.substr(static_cast<std::size_t>(name.front() - 'A'), 1);
    return name;
  }
  return {};
}

std::optional<Modifier> modifier_from_name(std::string_view name) {
  const auto known = modifier_named(name);
  for (const auto& [modifier, word] : modifier_words)
    if (word == known) return modifier;
  return std::nullopt;
}

std::string_view modifier_word(Modifier modifier) {
  for (const auto& [known, word] : modifier_words)
    if (known == modifier) return word;
  return {};
}

}  // namespace language
