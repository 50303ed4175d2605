#include "language/definition_compiler.h"

#include <limits>

#include "language/key_words.h"
#include "language/macro_words.h"
#include "language/words.h"

namespace language {

namespace {

constexpr int most_alt_digits = 3;
constexpr int highest_alt_code = 255;

std::optional<int> keypad_digit_of(Key key) {
  static constexpr std::array digits = {Key::keypad_0, Key::keypad_1, Key::keypad_2, Key::keypad_3,
                                        Key::keypad_4, Key::keypad_5, Key::keypad_6, Key::keypad_7,
                                        Key::keypad_8, Key::keypad_9};
  for (std::size_t digit = 0; digit < digits.size(); ++digit)
    if (digits[digit] == key) return static_cast<int>(digit);
  return std::nullopt;
}

bool is_alt_force(const Action& action, ActionKind kind) {
  return action.kind == kind && action.modifier == Modifier::alt;
}

// The Alt code that begins at `at`, and how many steps it takes.
std::optional<std::pair<std::uint8_t, std::size_t>> alt_code_at(const std::vector<Action>& actions,
                                                                std::size_t at) {
  if (!is_alt_force(actions[at], ActionKind::force_down)) return std::nullopt;
  int code = 0;
  int digits = 0;
  std::size_t next = at + 1;
  for (; next < actions.size() && digits <= most_alt_digits; ++next, ++digits) {
    const auto& action = actions[next];
    if (action.kind != ActionKind::key_down && action.kind != ActionKind::key_up) break;
    const auto digit = keypad_digit_of(action.key);
    if (!digit) break;
    code = code * 10 + *digit;
  }
  if (digits == 0 || digits > most_alt_digits || code > highest_alt_code) return std::nullopt;
  if (next >= actions.size() || !is_alt_force(actions[next], ActionKind::force_up))
    return std::nullopt;
  return std::pair{static_cast<std::uint8_t>(code), next - at + 1};
}

}  // namespace

void join_alt_codes(std::vector<Action>& actions) {
  std::vector<Action> joined;
  joined.reserve(actions.size());
  for (std::size_t at = 0; at < actions.size();) {
    if (const auto code = alt_code_at(actions, at)) {
      joined.push_back(Action::alt_code(code->first));
      at += code->second;
    } else {
      joined.push_back(actions[at++]);
    }
  }
  actions = std::move(joined);
}

void DefinitionCompiler::definition_begins(const Word& on) {
  definition_ = {};
  definition_.source_line = static_cast<std::uint32_t>(
      std::min<std::int64_t>(on.line, std::numeric_limits<std::uint32_t>::max()));
  keys_.clear();
  condition_read_ = false;
  section_.reset();
  arrows_down_.reset();
}

void DefinitionCompiler::key_named(const Word& key) {
  const auto named = key_named_by(key.text);
  if (named == Key::none || !is_pc_key(named)) return;
  keys_.push_back(named);
  if (named == Key::left_shift) keys_.push_back(Key::right_shift);
  if (named == Key::left_ctrl) keys_.push_back(Key::right_ctrl);
  if (named == Key::left_alt) keys_.push_back(Key::right_alt);
}

void DefinitionCompiler::condition_read(const Condition& condition) {
  condition_read_ = condition.closed;
  for (const auto& name : condition.held)
    if (const auto modifier = modifier_from_name(name.text))
      definition_.condition.held |= bit(*modifier);
  for (const auto& name : condition.not_held)
    if (const auto modifier = modifier_from_name(name.text))
      definition_.condition.not_held |= bit(*modifier);
}

void DefinitionCompiler::section_begins(Section section, const Word& /*keyword*/) {
  end_section();
  section_ = section;
}

void DefinitionCompiler::macro_word(const Word& word) {
  if (arrows_down_) {
    const bool down = *arrows_down_;
    arrows_down_.reset();
    if (modifier_from_name(word.text)) {
      add_force(down, word.text);
      return;
    }
  }
  const auto form = macro_word_form(word.text);
  switch (form.kind) {
    case MacroWordKind::key:
      add_key(key_named_by(word.text));
      return;
    case MacroWordKind::force_down:
    case MacroWordKind::force_up:
      add_force(form.kind == MacroWordKind::force_down, form.modifier_name);
      return;
    case MacroWordKind::down_arrows:
    case MacroWordKind::up_arrows:
      arrows_down_ = form.kind == MacroWordKind::down_arrows;
      return;
    case MacroWordKind::save:
      add(Action::save());
      return;
    case MacroWordKind::clear:
      add(Action::clear());
      return;
    case MacroWordKind::restore:
      add(Action::restore());
      return;
  }
}

void DefinitionCompiler::definition_ends(const Word& /*end*/) {
  end_section();
  if (!condition_read_) return;
  for (const auto key : keys_) {
    definition_.key = key;
    sink_(definition_);
  }
  keys_.clear();
}

void DefinitionCompiler::add(Action action) {
  if (!section_) return;
  (*section_ == Section::press ? definition_.press : definition_.release).push_back(action);
}

void DefinitionCompiler::add_key(Key key) {
  if (key == Key::none || !section_) return;
  add(*section_ == Section::press ? Action::down(key) : Action::up(key));
}

void DefinitionCompiler::add_force(bool down, std::string_view name) {
  const auto modifier = modifier_from_name(name);
  if (!modifier) return;
  add(down ? Action::force_down(*modifier) : Action::force_up(*modifier));
}

void DefinitionCompiler::end_section() {
  if (!section_) return;
  join_alt_codes(*section_ == Section::press ? definition_.press : definition_.release);
  section_.reset();
  arrows_down_.reset();
}

}  // namespace language
