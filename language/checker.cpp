/*
 * Turns the reader's events for a definition file into diagnostics in file order. Each line is
 * measured, cleared of tabs and handed to the reader, which calls back the overrides here as it
 * recognises parts of a definition. Those overrides check names, conditions and repeats, pass
 * macro words to the macro check, and then forward the event to the second listener if there is
 * one. Findings collect in one pending list, which is sorted and sent out once no definition is
 * open or the list is full. Input must end with a call to finish, stop or stop_at_nul, or the last
 * findings stay unsent.
 */
#include "language/checker.h"

#include <algorithm>

#include "language/key_words.h"
#include "language/line_form.h"
#include "language/macro_words.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

// Diagnostics wait for the end of their definition, but no more than this many.
constexpr std::size_t most_pending = 1024;

constexpr char tab = '\t';

// A line longer than was kept is checked up to its last blank, so that no word is cut.
std::string_view scanned_part(std::string_view text, std::size_t length) {
  // Text as long as the stated length is the whole line. Otherwise "ab cd" from a line of 9
  // characters is cut to "ab", and a piece without any blank gives an empty line.
  if (text.size() >= length) return text;
  const auto last_blank = text.rfind(blank);
  return last_blank == std::string_view::npos ? std::string_view{} : text.substr(0, last_blank);
}

// A name that is no modifier stands for itself in capitals, so two spellings differing only in
// case still compare equal.
std::string condition_name_identity(std::string_view name) {
  const auto modifier = modifier_named(name);
  return platform::upper_ascii(modifier.empty() ? name : modifier);
}

// The names in any order and each once.
std::string name_set(const std::vector<Word>& names) {
  // Sorting has to come before unique, which drops only neighbouring duplicates. Unknown names zz,
  // yy, ZZ come out as YY and ZZ, each followed by a blank.
  std::vector<std::string> identities;
  identities.reserve(names.size());
  for (const auto& name : names) identities.push_back(condition_name_identity(name.text));
  std::sort(identities.begin(), identities.end());
  identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
  std::string set;
  for (const auto& identity : identities) set += identity + blank;
  return set;
}

// The same for every name of one key.
std::string key_identity_of(const Word& key) {
  // The # keeps a key's number apart from an unrecognised name made of the same digits.
  const auto named = key_named_by(key.text);
  return named == Key::none ? platform::upper_ascii(key.text)
                            : "#" + std::to_string(static_cast<int>(named));
}

// The same for every spelling of one key under one condition.
std::string definition_identity(const Word& key, const Condition& condition) {
  return key_identity_of(key) + blank + name_set(condition.held) + std::string(not_operator) +
         blank + name_set(condition.not_held);
}

// Names that are no modifier add no bit; check_condition_names reports them separately.
ModifierSet modifier_set(const std::vector<Word>& names) {
  ModifierSet set = 0;
  for (const auto& name : names)
    if (const auto modifier = modifier_from_name(name.text)) set |= bit(*modifier);
  return set;
}

// Shift on either side of the condition counts, so a condition requiring Shift to be up names it
// too.
bool names_shift(const Condition& condition) {
  return (modifier_set(condition.held) | modifier_set(condition.not_held)) & bit(Modifier::shift);
}

}  // namespace

// The callback holds this object's address, which copying would leave pointing at the old checker.
// It is declared before the macro check because that member is built from it.
Checker::Checker(DiagnosticSink report, DefinitionEvents* also)
    : report_(std::move(report)),
      also_(also),
      add_to_pending_([this](const Diagnostic& diagnostic) { add(diagnostic); }) {}

void Checker::check_line(std::string_view text, std::size_t length) {
  // Taken before the reader is given the line, so the count is still that of the lines before it.
  const auto line = reader_.lines_read() + 1;
  if (length > static_cast<std::size_t>(longest_line))
    add({line, longest_line + 1, Severity::error,
         "expected at most " + std::to_string(longest_line) + " characters on a line, found " +
             std::to_string(length)});
  std::string scanned(scanned_part(text, length));
  // Only the first tab ahead of a remark is reported, and a tab inside a remark alone changes
  // nothing.
  if (const auto at = before_remark(scanned).find(tab); at != std::string::npos) {
    add({line, static_cast<int>(at) + 1, Severity::warning,
         "expected a blank between words, found a tab"});
    // One character replaces one character, so the columns of later diagnostics stay right.
    std::replace(scanned.begin(), scanned.end(), tab, blank);
  }
  reader_.read_line(scanned);
  // The limit is tested after a whole line, so one line can take the list past it. A flush forced
  // inside a long definition sorts only what has been found so far.
  if (!reader_.in_definition() || pending_.size() >= most_pending) flush();
}

void Checker::stop() {
  flush();
}

void Checker::stop_at_nul(TextPosition at, bool file_starts_as_binary) {
  flush();
  // Sent directly, after the flush, so it follows everything found before it.
  report_({at.line, at.column, Severity::error,
           file_starts_as_binary
               ? "expected a text file, found a NUL byte: the file is not checked"
               : "expected text, found a NUL byte: the rest of the file is not checked"});
}

void Checker::finish() {
  // The reader finishes first so that whatever it raises at the end is still in the flush.
  reader_.finish();
  flush();
}

void Checker::definition_begins(const Word& on) {
  on_ = on;
  // Without this, a definition lacking a key would have its condition checked against the previous
  // definition's key.
  key_.reset();
  macro_check_.begin_definition();
  if (also_) also_->definition_begins(on);
}

void Checker::key_named(const Word& key) {
  key_ = key;
  check_key_name(key);
  if (also_) also_->key_named(key);
}

void Checker::condition_read(const Condition& condition) {
  macro_check_.hold(condition);
  check_condition_names(condition);
  if (key_ && condition.closed) {
    check_repeated_definition(*key_, condition);
    if (key_->text.size() == 1 && is_shifted_character(key_->text) && !names_shift(condition))
      add({key_->line, key_->column, Severity::warning,
           "expected a key name with Shift in the condition, found " + quoted(key_->text) +
               ": it names the key that carries it, and the condition does not name Shift"});
  }
  if (also_) also_->condition_read(condition);
}

void Checker::section_begins(Section section, const Word& keyword) {
  macro_check_.begin_section(section);
  if (also_) also_->section_begins(section, keyword);
}

void Checker::macro_word(const Word& word) {
  macro_check_.read(word);
  if (also_) also_->macro_word(word);
}

void Checker::definition_ends(const Word& end) {
  macro_check_.end_definition(end);
  if (also_) also_->definition_ends(end);
}

void Checker::check_key_name(const Word& key) {
  const auto named = key_named_by(key.text);
  if (named == Key::user || named == Key::user_lock) {
    add({key.line, key.column, Severity::error,
         "expected a key of the keyboard after ON, found " + quoted(key.text) +
             ": a definition makes that key, no keyboard has it"});
  } else if (named == Key::none && key.text.size() == 1 &&
             static_cast<unsigned char>(key.text.front()) > 127) {
    // The cast matters where char is signed: byte 132 would otherwise read as -124 and never
    // exceed 127.
    add({key.line, key.column, Severity::warning,
         "expected a key of a US keyboard after ON, found " + quoted(key.text) +
             ": no key types it there, so the compiled file leaves this definition out"});
  } else if (named == Key::none) {
    add({key.line, key.column, Severity::error,
         "expected a key name after ON such as g, F1, esc or -k, found " + quoted(key.text)});
  }
}

void Checker::check_condition_names(const Condition& condition) {
  for (const auto* names : {&condition.held, &condition.not_held})
    for (const auto& name : *names)
      if (!modifier_from_name(name.text))
        add({name.line, name.column, Severity::error,
             "expected a modifier name such as Shift, Ctrl, Alt, User or Capslock in the "
             "condition, found " +
                 quoted(name.text)});
  // Shift and Ctrl before the :: with Shift after it leave the Shift bit in both sets, which no
  // keyboard state can satisfy.
  const auto both = modifier_set(condition.held) & modifier_set(condition.not_held);
  if (both != 0 && condition.closed)
    add({condition.opening.line, condition.opening.column, Severity::warning,
         "expected each modifier on one side of ::, found " + condition.text +
             ": the condition never holds"});
}

void Checker::problem(const Diagnostic& diagnostic) {
  add(diagnostic);
}

// Looks first for the same key and condition in any spelling, then for an earlier, wider condition
// on that key. The line of ON must already be stored, as it is read without a test.
void Checker::check_repeated_definition(const Word& key, const Condition& condition) {
  auto identity = definition_identity(key, condition);
  if (const auto first = definitions_.find(identity); first != definitions_.end()) {
    add({on_->line, on_->column, Severity::warning,
         "expected one definition of " + quoted(key.text) + " under " + condition.text +
             ", found a second that is never reached: the first is at line " +
             std::to_string(first->second)});
    // The first definition stays on record, so a third repeat also points to it.
    return;
  }
  const KeyCondition compiled{modifier_set(condition.held), modifier_set(condition.not_held)};
  auto& earlier = conditions_[key_identity_of(key)];
  for (const auto& before : earlier) {
    // An earlier condition that can never match hides nothing and is skipped. One asking only for
    // Shift covers a later one asking for Shift and Ctrl.
    if (!before.condition.can_match() || !before.condition.covers(compiled)) continue;
    add({on_->line, on_->column, Severity::warning,
         "expected a condition that " + before.text + " at line " + std::to_string(before.line) +
             " does not cover, found " + condition.text +
             ": the first definition that matches acts, so this one is never reached"});
    // One warning is enough, and it names the earliest covering definition.
    break;
  }
  // Tested before the new definition is added below, so both records stop growing at the same
  // total.
  if (earlier.size() < compared_conditions && definitions_.size() < remembered_definitions)
    earlier.push_back({compiled, condition.text, on_->line});
  if (definitions_.size() < remembered_definitions) {
    definitions_.emplace(std::move(identity), on_->line);
  } else if (!definitions_cut_reported_) {
    // Keeps this to a single warning however many definitions follow.
    definitions_cut_reported_ = true;
    add({on_->line, on_->column, Severity::warning,
         "expected at most " + std::to_string(remembered_definitions) +
             " definitions, found more: this one and those after it are not compared with the "
             "others for repeats"});
  }
}

void Checker::add(Diagnostic diagnostic) {
  pending_.push_back(std::move(diagnostic));
}

void Checker::flush() {
  // Findings at the same line and column keep the order in which they were made.
  std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  for (const auto& diagnostic : pending_) report_(diagnostic);
  pending_.clear();
}

StreamCheck check_stream(std::istream& in, const DiagnosticSink& report, DefinitionEvents* also) {
  SourceStream source(in);
  Checker checker(report, also);
  if (source.starts_as_binary()) {
    // The lines are read but not checked, so that a read error or the NUL's position becomes
    // known.
    while (source.next_line()) {
    }
  } else {
    while (const auto line = source.next_line()) checker.check_line(line->text, line->length);
  }
  // A read error takes precedence over a NUL, and the reader is not told the file ended, since its
  // true end was not seen.
  if (source.read_error() != 0) {
    checker.stop();
    return {false, source.read_error()};
  }
  if (source.nul_position())
    checker.stop_at_nul(*source.nul_position(), source.starts_as_binary());
  else
    checker.finish();
  return {};
}

std::vector<Diagnostic> check_lines(std::span<const std::string> lines) {
  std::vector<Diagnostic> diagnostics;
  // The one-argument check_line passes each text's own size, so no line here counts as cut.
  Checker checker([&](const Diagnostic& diagnostic) { diagnostics.push_back(diagnostic); });
  for (const auto& line : lines) checker.check_line(line);
  checker.finish();
  return diagnostics;
}

}  // namespace language
