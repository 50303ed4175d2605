/*
 * Turns one keystroke into macro words or an action left to the caller. The named-key table is
 * asked first; a character key it leaves unnamed is then judged by scan code. No state is kept
 * between calls.
 */
#include "wizard/macro_tables.h"

#include <string_view>

#include "console/key.h"
#include "language/key_names.h"
#include "language/keystroke_names.h"
#include "language/words.h"

namespace wizard {

namespace {

namespace scan = console::scan;

// An empty word adds not even its blank, so a failed lookup leaves the words unchanged.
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
      append_word(t.words, language::key::space);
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
      // Unlike append_word, this adds the blank whatever name comes back.
      t.words += language::blank;
      t.words += language::key_name_for_scan(key.scan);
      break;
  }
}

}  // namespace

Translation translate_keystroke(const SampledKeystroke& key) {
  Translation t;
  const platform::Keystroke stored{static_cast<std::uint8_t>(key.ascii),
                                   static_cast<std::uint8_t>(key.scan),
                                   static_cast<std::uint8_t>(key.shift_flags)};
  // A word found here wins: Enter, Backspace and Esc act only when this lookup gives them none.
  const auto named = language::named_key_word(stored);
  append_word(t.words, named);
  if (named.empty() && key.ascii != 0 && key.ascii != console::ascii::cursor_block)
    character_key(key, t);
  return t;
}

}  // namespace wizard
