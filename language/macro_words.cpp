#include "language/macro_words.h"

#include <algorithm>
#include <array>

#include "language/key_names.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

constexpr std::array named_keys = {
    key::space,       key::enter,        key::enterk,       key::esc,          key::backsp,
    key::backspace,   key::tab,          key::home,         key::end,          key::pgup,
    key::pgdn,        key::up,           key::down,         key::left,         key::right,
    key::ins,         key::del,          key::keypad_point, key::keypad_minus, key::keypad_plus,
    key::keypad_star, key::keypad_slash, key::prtsc,        key::scrllock,     key::pause,
    key::shift,       key::ctrl,         key::alt,          key::user,         key::userlock,
    key::numlock,     key::capslock,
};

constexpr std::array modifiers = {
    modifier::shift,    modifier::ctrl,    modifier::alt,      modifier::user,
    modifier::capslock, modifier::numlock, modifier::scrllock, modifier::userlock,
};

bool matches(std::string_view word, std::string_view known) {
  return platform::equal_ignoring_case(word, known);
}

template <typename Words>
bool is_among(std::string_view word, const Words& known) {
  return std::any_of(known.begin(), known.end(),
                     [&](std::string_view k) { return matches(word, k); });
}

// The names of the PC keyboard's key-name table, such as "HOME" or "-d", that a keystroke
// can leave in a macro.
bool is_key_table_name(std::string_view word) {
  if (word.empty()) return false;
  for (int scan = 0; scan < key_name_count; ++scan)
    if (matches(word, key_name_for_scan(scan))) return true;
  return false;
}

}  // namespace

MacroWordForm macro_word_form(std::string_view word) {
  if (word == force_down_prefix) return {MacroWordKind::down_arrows, {}};
  if (word == force_up_prefix) return {MacroWordKind::up_arrows, {}};
  if (word.starts_with(force_down_prefix))
    return {MacroWordKind::force_down, word.substr(force_down_prefix.size())};
  if (word.starts_with(force_up_prefix))
    return {MacroWordKind::force_up, word.substr(force_up_prefix.size())};
  if (matches(word, keyword::save)) return {MacroWordKind::save, {}};
  if (matches(word, keyword::clear)) return {MacroWordKind::clear, {}};
  if (matches(word, keyword::restore)) return {MacroWordKind::restore, {}};
  return {MacroWordKind::key, {}};
}

std::string_view modifier_named(std::string_view name) {
  if (matches(name, modifier::control)) return modifier::ctrl;
  for (const auto known : modifiers)
    if (matches(name, known)) return known;
  return {};
}

bool is_named_key(std::string_view word) {
  return is_among(word, named_keys) || is_among(word, key::function_keys) ||
         is_among(word, key::keypad_digits);
}

bool is_key_word(std::string_view word) {
  return word.size() == 1 || is_named_key(word) || is_key_table_name(word);
}

std::string key_identity(std::string_view word) {
  if (word.size() == 1) {
    const auto key = key_word_for_character(word.front());
    return platform::upper_ascii(key.empty() ? word : key);
  }
  return platform::upper_ascii(word);
}

}  // namespace language
