/*
 * Sorts macro words into force codes, modifier commands and keys, and reduces the spellings of a
 * modifier or key to a single one. The functions keep no state between calls. macro_word_form does
 * not check the name after the arrows, so its caller has to pass that name to modifier_named.
 */
#include "language/macro_words.h"

#include <algorithm>
#include <array>

#include "language/key_names.h"
#include "language/key_words.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

constexpr std::array modifiers = {
    modifier::shift,    modifier::ctrl,    modifier::alt,      modifier::user,
    modifier::capslock, modifier::numlock, modifier::scrllock, modifier::userlock,
};

bool matches(std::string_view word, std::string_view known) {
  return platform::equal_ignoring_case(word, known);
}

}  // namespace

MacroWordForm macro_word_form(std::string_view word) {
  // Bare arrows are tested before the prefixes; otherwise ">>" would become a force_down with an
  // empty name.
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

// Returns the constant's spelling, not the caller's, so results for "SHIFT" and "shift" compare
// equal and outlive the argument.
std::string_view modifier_named(std::string_view name) {
  if (matches(name, modifier::control)) return modifier::ctrl;
  for (const auto known : modifiers)
    if (matches(name, known)) return known;
  return {};
}

bool is_named_key(std::string_view word) {
  return word.size() > 1 && !is_key_table_alias(word) && key_named_by(word) != Key::none;
}

bool is_key_word(std::string_view word) {
  return key_named_by(word) != Key::none;
}

std::string key_identity(std::string_view word) {
  if (word.size() == 1) {
    // A character without a key word stands for itself, in upper case if it is a letter.
    const auto key = key_word_for_character(word.front());
    return platform::upper_ascii(key.empty() ? word : key);
  }
  return platform::upper_ascii(word);
}

}  // namespace language
