/*
 * Follows the words of one definition at a time and reports unbalanced force codes, characters
 * that need Shift, and RELEASE keys that differ from the PRESS keys. The calls run in order:
 * begin_definition, hold, begin_section, read for each word, end_definition. Words update the
 * modifier state and the key lists as they arrive, while findings that depend on later words wait
 * for the end of the section or definition. hold has to precede begin_section, which takes its
 * starting Shift and Caps Lock state from the held names.
 */
#include "language/macro_check.h"

#include "language/key_words.h"
#include "language/macro_words.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

std::string_view section_name(Section section) {
  return section == Section::press ? keyword::press : keyword::release;
}

// The first place where two key lists differ; their common length when one begins the other.
std::size_t first_difference(const std::vector<Word>& a, const std::vector<Word>& b) {
  // Compares key identities, not spellings, so "h" in one list and "H" in the other count as the
  // same key.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && key_identity(a[i].text) == key_identity(b[i].text)) ++i;
  return i;
}

bool same_keys(const std::vector<Word>& a, const std::vector<Word>& b) {
  return a.size() == b.size() && first_difference(a, b) == a.size();
}

std::string found_end(const Word& end) {
  return end.text.empty() ? std::string("the end of the file") : quoted(end.text);
}

}  // namespace

// with_lock_names is never the shorter list, so its size bounds both. Key 4096 is still stored;
// the next one sets cut, and compare_release_keys then gives up.
void MacroCheck::Keys::add(const Word& word, bool lock_name) {
  if (with_lock_names.size() >= compared_keys) {
    cut = true;
    return;
  }
  with_lock_names.push_back(word);
  if (!lock_name) without_lock_names.push_back(word);
}

void MacroCheck::begin_definition() {
  held_.clear();
  forced_down_before_.clear();
  saved_ = false;
  section_.reset();
  press_sections_ = 0;
  release_sections_ = 0;
  forced_down_.clear();
  arrows_.reset();
  press_keys_ = {};
  release_keys_ = {};
}

void MacroCheck::hold(const Condition& condition) {
  // Names that are no modifier are passed over. The set keeps views of the modifier constants, not
  // of the condition's text.
  for (const auto& name : condition.held)
    if (const auto modifier = modifier_named(name.text); !modifier.empty()) held_.insert(modifier);
}

void MacroCheck::begin_section(Section section) {
  end_section();
  section_ = section;
  shift_down_ = held_.contains(modifier::shift);
  caps_on_ = held_.contains(modifier::capslock);
  // Until a SAVE is read, RESTORE falls back to the state the condition gives. After a SAVE in
  // PRESS, a RESTORE in RELEASE still uses the saved state.
  if (!saved_) {
    saved_shift_down_ = shift_down_;
    saved_caps_on_ = caps_on_;
  }
  capital_without_shift_.reset();
  lower_case_without_shift_ = false;
  ++(section == Section::press ? press_sections_ : release_sections_);
}

void MacroCheck::read(const Word& word) {
  // Arrows on their own wait for the next word: ">>" and "numlock" become ">> numlock", and
  // numlock also enters the key list as a lock name. A word that names no modifier gets a warning
  // and is then read as an ordinary word.
  if (arrows_) {
    const auto arrows = std::move(*arrows_);
    arrows_.reset();
    const bool down = arrows.text == force_down_prefix;
    if (!modifier_named(word.text).empty()) {
      read_force_code(arrows, down, word.text, arrows.text + blank + word.text);
      (section_ == Section::press ? press_keys_ : release_keys_).add(word, true);
      return;
    }
    warn(word, "expected a modifier name after " + arrows.text + ", found " + quoted(word.text));
  }
  const auto form = macro_word_form(word.text);
  switch (form.kind) {
    case MacroWordKind::key:
      read_key(word);
      return;
    case MacroWordKind::force_down:
    case MacroWordKind::force_up:
      read_force_code(word, form.kind == MacroWordKind::force_down, form.modifier_name, word.text);
      return;
    case MacroWordKind::down_arrows:
    case MacroWordKind::up_arrows:
      arrows_ = word;
      return;
    case MacroWordKind::save:
      saved_ = true;
      saved_shift_down_ = shift_down_;
      saved_caps_on_ = caps_on_;
      return;
    case MacroWordKind::restore:
      if (!saved_)
        warn(word, "expected SAVE earlier in the definition, found " + quoted(word.text));
      forced_down_.clear();
      shift_down_ = saved_shift_down_;
      caps_on_ = saved_caps_on_;
      return;
    case MacroWordKind::clear:
      forced_down_.clear();
      shift_down_ = false;
      caps_on_ = false;
      return;
  }
}

void MacroCheck::end_definition(const Word& end) {
  end_section();
  // With several PRESS or RELEASE sections each list holds the keys of all of them run together,
  // so the comparison needs exactly one of each.
  if (press_sections_ == 1 && release_sections_ == 1) compare_release_keys(end);
}

void MacroCheck::read_force_code(const Word& at, bool down, std::string_view name,
                                 std::string spelling) {
  const auto arrows = down ? force_down_prefix : force_up_prefix;
  const auto modifier = modifier_named(name);
  if (modifier.empty()) {
    error(at, "expected a modifier name after " + std::string(arrows) + ", found " + quoted(name));
    return;
  }
  if (modifier == modifier::shift) shift_down_ = down;
  if (modifier == modifier::capslock) caps_on_ = down;
  if (down) {
    // Swaps the arrows and keeps the rest: ">> numlock" gives "<< numlock". This has to be built
    // before spelling is moved from.
    auto up = std::string(force_up_prefix) + spelling.substr(force_down_prefix.size());
    forced_down_[modifier] = {at, std::move(spelling), std::move(up)};
    forced_down_before_.insert(modifier);
    return;
  }
  // forced_down_before_ lasts for the whole definition, so RELEASE may force up a modifier that
  // PRESS forced down, although end_section has emptied forced_down_ in between.
  if (!held_.contains(modifier) && !forced_down_before_.contains(modifier))
    warn(at, "expected " + std::string(name) +
                 " forced down earlier or held by the condition, found " + quoted(spelling));
  forced_down_.erase(modifier);
}

void MacroCheck::read_key(const Word& word) {
  // An unknown word is reported and still added to the list below, so that the keys after it stay
  // aligned in the comparison.
  if (!is_key_word(word.text))
    error(word, "expected one character or a key word such as space, enter, F1 or 7k, found " +
                    quoted(word.text));
  if (section_ == Section::press) check_shift_of(word);
  (section_ == Section::press ? press_keys_ : release_keys_).add(word, false);
}

void MacroCheck::check_shift_of(const Word& word) {
  if (key_named_by(word.text) == Key::left_shift) shift_down_ = true;
  if (word.text.size() != 1 || shift_down_) return;
  const char character = word.text.front();
  if (platform::is_ascii_letter(character)) {
    const bool capital = character >= 'A' && character <= 'Z';
    if (caps_on_) return;
    // A capital alone proves nothing, so the decision waits for end_section. Without Shift or Caps
    // Lock, "H i" gets one warning at "H", while "H I" gets none.
    if (!capital)
      lower_case_without_shift_ = true;
    else if (!capital_without_shift_)
      capital_without_shift_ = word;
    return;
  }
  if (is_shifted_character(word.text))
    warn(word, "expected >>shift before " + quoted(word.text) +
                   ": a character names the key that carries it, and without Shift that key "
                   "types " +
                   quoted(platform::upper_ascii(key_word_of(key_named_by(word.text)))));
}

void MacroCheck::end_section() {
  if (!section_) return;
  if (capital_without_shift_ && lower_case_without_shift_)
    warn(*capital_without_shift_,
         "expected >>shift before " + quoted(capital_without_shift_->text) +
             " for a capital: a letter names its key whatever its case, and without Shift it "
             "types " +
             quoted(std::string(1, platform::lower_ascii(capital_without_shift_->text.front()))));
  capital_without_shift_.reset();
  lower_case_without_shift_ = false;
  if (arrows_) {
    warn(*arrows_, "expected a modifier name after " + arrows_->text + ", found the end of the " +
                       section_words());
    arrows_.reset();
  }
  for (const auto& [modifier, forced] : forced_down_)
    warn(forced.at, "expected " + forced.up + ", CLEAR or RESTORE after " + forced.down +
                        ", found the end of the " + section_words());
  forced_down_.clear();
}

void MacroCheck::compare_release_keys(const Word& end) {
  if (press_keys_.cut || release_keys_.cut) return;
  const auto& press_a = press_keys_.with_lock_names;
  const auto& release_a = release_keys_.with_lock_names;
  const auto& press_b = press_keys_.without_lock_names;
  const auto& release_b = release_keys_.without_lock_names;
  // One matching reading is enough. PRESS ">> numlock 7k << numlock" and RELEASE "7k" differ when
  // numlock counts as a key, but agree when it is left out.
  if (same_keys(press_a, release_a) || same_keys(press_b, release_b)) return;
  const auto a = first_difference(press_a, release_a);
  const auto b = first_difference(press_b, release_b);
  // Reports the reading that agrees for longer, and the one with lock names on a tie.
  const auto& press = b > a ? press_b : press_a;
  const auto& release = b > a ? release_b : release_a;
  const auto i = std::max(a, b);
  const std::string differ = "RELEASE keys differ from the PRESS keys: expected ";
  // The lists differ, so i lies inside at least one of them, which lets the last branch index
  // release[i]. PRESS "a b c" with RELEASE "a b" gives i = 2, past the RELEASE keys, so the
  // warning goes to the end word.
  if (i < release.size() && i < press.size())
    warn(release[i], differ + quoted(press[i].text) + " as in the PRESS words, found " +
                         quoted(release[i].text));
  else if (i < press.size())
    warn(end, differ + quoted(press[i].text) + " as in the PRESS words, found " + found_end(end));
  else
    warn(release[i], differ + "the end of the RELEASE words where the PRESS words end, found " +
                         quoted(release[i].text));
}

std::string MacroCheck::section_words() const {
  return std::string(section_name(section_.value_or(Section::press))) + " words";
}

void MacroCheck::warn(const Word& at, std::string text) {
  report_({at.line, at.column, Severity::warning, std::move(text)});
}

void MacroCheck::error(const Word& at, std::string text) {
  report_({at.line, at.column, Severity::error, std::move(text)});
}

}  // namespace language
