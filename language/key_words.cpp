#include "language/key_words.h"

#include <array>
#include <utility>

#include "language/key_names.h"
#include "language/macro_words.h"
#include "language/words.h"
#include "platform/ascii.h"
#include "platform/pc_keyboard.h"

namespace language {

namespace {

using platform::PcKey;
using platform::PcKeyEntry;

// The keys a word other than a single character names: every key of the table but the
// main block's character keys, and the space bar.
constexpr bool is_named_key(const PcKeyEntry& entry) {
  return entry.key < platform::first_character_key || entry.key == PcKey::space;
}

// The compiled definitions' key for a key of the table.
Key compiled_key(const PcKeyEntry& entry) {
  switch (entry.key) {
    case PcKey::user:
      return Key::user;
    case PcKey::user_lock:
      return Key::user_lock;
    default:
      return static_cast<Key>(entry.make_code);
  }
}

// Only a dump shows these: the language has no word for the right-hand keys.
struct DumpName {
  Key key;
  std::string_view name;
};
constexpr DumpName right_hand_keys[] = {
    {Key::right_shift, "rshift"}, {Key::right_ctrl, "rctrl"}, {Key::right_alt, "ralt"}};

// Each key's word in lower case, as a dump shows it ("f1", not "F1").
struct LowerWord {
  std::array<char, 12> text{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {text.data(), size}; }
};
constexpr auto lower_words = [] {
  std::array<LowerWord, platform::pc_keys.size()> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto word = platform::pc_keys[i].word;
    for (std::size_t c = 0; c < word.size() && c < words[i].text.size(); ++c)
      words[i].text[c] = platform::lower_ascii(word[c]);
    words[i].size = word.size();
  }
  return words;
}();
static_assert([] {
  for (const auto& entry : platform::pc_keys)
    if (entry.word.size() > LowerWord{}.text.size()) return false;
  return true;
}());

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
  if (platform::equal_ignoring_case(word, key::backspace)) return Key::backspace;
  for (const auto& entry : platform::pc_keys) {
    if (!is_named_key(entry)) continue;
    // The left-hand modifier keys come first in the table: "shift" names the left Shift.
    if (platform::equal_ignoring_case(word, entry.word) ||
        (is_key_table_alias(word) && platform::equal_ignoring_case(word, entry.name)))
      return compiled_key(entry);
  }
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
  for (const auto& right_hand : right_hand_keys)
    if (right_hand.key == key) return right_hand.name;
  for (std::size_t i = 0; i < platform::pc_keys.size(); ++i)
    if (is_named_key(platform::pc_keys[i]) && compiled_key(platform::pc_keys[i]) == key)
      return lower_words[i].view();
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
