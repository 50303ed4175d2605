/*
 * Splits lines into words and runs them through a state machine that follows ON, key name,
 * condition, PRESS, RELEASE and DONE, telling the listener in events_ what it recognises. The
 * state outlives the line, so a definition may spread over several. A keyword out of place is
 * reported by expected and then taken up by resume_at, so reading goes on from there. Lines must
 * come in file order, with finish after the last.
 */
#include "language/definition_reader.h"

#include <algorithm>
#include <limits>

#include "language/line_form.h"
#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

bool is_terminator_word(std::string_view word) {
  return platform::equal_ignoring_case(word, terminator);
}

std::string found_text(const Word& word) {
  return word.text.empty() ? std::string("the end of the file") : quoted(word.text);
}

int column_after(std::size_t length) {
  // The limit is applied before the one is added, so a huge length gives the largest int instead
  // of overflowing; a length of 4 gives column 5.
  return static_cast<int>(std::min<std::size_t>(length, std::numeric_limits<int>::max() - 1)) + 1;
}

}  // namespace

void DefinitionReader::read_line(std::string_view line) {
  ++line_number_;
  last_line_length_ = line.size();
  if (terminated_) {
    read_line_after_terminator(line);
    return;
  }
  if (is_terminator(line)) {
    const auto first = line.find_first_not_of(blank);
    read_terminator({std::string(terminator), line_number_, column_after(first)}, true);
    return;
  }
  const auto words = line_words(line);
  for (const auto& word : words) {
    Word read{std::string(word.text), line_number_, word.column};
    // Tested for each word, because the terminator may stand in the middle of this same line.
    if (terminated_) {
      report_after_terminator(read, found_text(read));
    } else if (is_terminator_word(read.text)) {
      // The terminator counts in every state, even inside a condition or among macro words, so it
      // never reaches the listener as one of these.
      read_terminator(read, false);
    } else {
      read_word(std::move(read));
    }
  }
}

void DefinitionReader::finish() {
  const auto end = end_of_file();
  if (in_definition()) {
    // The open definition is ended for the listener too, so that each definition_begins gets its
    // definition_ends. The lacking ENDMACROS below is a separate error and can follow this one.
    expected(expectation(), end);
    end_definition(end);
  }
  if (!terminated_)
    report(Severity::error, end, "expected ENDMACROS as the last line, found the end of the file");
}

bool DefinitionReader::in_definition() const {
  return state_ != State::outside;
}

DefinitionReader::Keyword DefinitionReader::keyword_of(std::string_view word) {
  if (platform::equal_ignoring_case(word, keyword::on)) return Keyword::on;
  if (platform::equal_ignoring_case(word, keyword::press)) return Keyword::press;
  if (platform::equal_ignoring_case(word, keyword::release)) return Keyword::release;
  if (platform::equal_ignoring_case(word, keyword::done)) return Keyword::done;
  return Keyword::none;
}

std::string_view DefinitionReader::expectation() const {
  switch (state_) {
    case State::after_on:
      return "a key name after ON";
    case State::after_lone_bracket:
    case State::after_key:
      return "a condition in [ ] after the key name";
    case State::in_condition:
      return "] to close the condition";
    case State::after_condition:
      return "PRESS after the condition";
    case State::in_press:
      return "RELEASE after the PRESS words";
    case State::outside:
    case State::in_release:
    case State::skipping:
      break;
  }
  // Only in_release shows this text. Skipping is entered right after an error, so mistake drops a
  // further one, and no caller asks while outside.
  return "DONE after the RELEASE words";
}

void DefinitionReader::read_word(Word word) {
  const auto keyword = keyword_of(word.text);
  switch (state_) {
    case State::outside:
      read_word_outside(word, keyword);
      return;
    case State::after_on:
      read_word_after_on(std::move(word), keyword);
      return;
    case State::after_lone_bracket:
      read_word_after_lone_bracket(std::move(word), keyword);
      return;
    case State::after_key:
      read_word_after_key(std::move(word), keyword);
      return;
    case State::in_condition:
      if (keyword == Keyword::none) {
        read_condition_word(word);
        return;
      }
      // A keyword means the "]" is lacking. The listener still gets the condition, with closed
      // false: in "ON a [Shift PRESS b" it hears of Shift, and then the PRESS section begins as
      // usual.
      expected(expectation(), word);
      end_condition();
      resume_at(word, keyword);
      return;
    case State::after_condition:
      read_word_after_condition(word, keyword);
      return;
    case State::in_press:
    case State::in_release:
      read_macro_word(word, keyword);
      return;
    case State::skipping:
      if (keyword != Keyword::none) resume_at(word, keyword);
      return;
  }
}

void DefinitionReader::read_word_outside(const Word& word, Keyword keyword) {
  if (keyword == Keyword::on) {
    begin_definition(word);
    return;
  }
  // A run of stray words gives one error; the next ON allows a new one.
  if (stray_words_reported_) return;
  stray_words_reported_ = true;
  report(Severity::error, word, "expected ON to begin a definition, found " + found_text(word));
}

void DefinitionReader::read_word_after_on(Word word, Keyword keyword) {
  if (keyword != Keyword::none) {
    expected(expectation(), word);
    resume_at(word, keyword);
    return;
  }
  // A "[" by itself may be the key's name or open a condition, so it is kept until the next word
  // decides.
  if (word.text.size() == 1 && word.text.front() == condition_open) {
    lone_bracket_ = std::move(word);
    state_ = State::after_lone_bracket;
    return;
  }
  if (word.text.front() != condition_open) {
    events_.key_named(word);
    state_ = State::after_key;
    return;
  }
  // A condition where the key name belongs.
  expected(expectation(), word);
  // No key_named is sent, but the condition and what follows are still read. The error has to come
  // before this change, because expectation() goes by state_.
  state_ = State::after_key;
  read_word_after_key(std::move(word), keyword);
}

// "ON [ [Shift]" programs the key named "[", "ON [ Shift]" names no key.
void DefinitionReader::read_word_after_lone_bracket(Word word, Keyword keyword) {
  if (keyword == Keyword::none && word.text.front() == condition_open) {
    events_.key_named(lone_bracket_);
    state_ = State::after_key;
    read_word_after_key(std::move(word), keyword);
    return;
  }
  // Back to after_on for a moment, so that the error asks for a key name. The kept "[" is then
  // read as the opening and the present word after it: "ON [ Shift]" gives an error at column 4
  // and a closed condition that holds Shift.
  state_ = State::after_on;
  expected(expectation(), lone_bracket_);
  state_ = State::after_key;
  read_word_after_key(lone_bracket_, Keyword::none);
  read_word(std::move(word));
}

void DefinitionReader::read_word_after_key(Word word, Keyword keyword) {
  if (keyword != Keyword::none || word.text.front() != condition_open) {
    expected(expectation(), word);
    // A keyword is taken up at once; after other words, everything up to the next keyword is
    // skipped.
    if (keyword != Keyword::none)
      resume_at(word, keyword);
    else
      state_ = State::skipping;
    return;
  }
  condition_ = {};
  condition_.opening = word;
  condition_has_not_ = false;
  state_ = State::in_condition;
  read_condition_word(word);
}

// Takes one word of a condition, which may hold several names, the operator and the closing
// bracket. "[Shift::Ctrl]" at column 6 has its "::" at 6 and its "]" at 12: Shift is held, at
// column 7, and Ctrl is not held, at column 14. condition_.text gathers the words with one blank
// between them.
void DefinitionReader::read_condition_word(const Word& word) {
  const std::string_view text = word.text;
  const bool opening = condition_.text.empty();
  const auto bracket = text.find(condition_close, opening ? 1 : 0);
  const auto part_end = bracket == std::string_view::npos ? text.size() : bracket;
  if (!opening) condition_.text += blank;
  condition_.text += text.substr(0, bracket == std::string_view::npos ? part_end : part_end + 1);

  std::size_t name_start = opening ? 1 : 0;
  auto add_name = [&](std::size_t end) {
    // Nothing stands before the operator in "[::Ctrl]" or inside "[]", and no empty name is
    // stored.
    if (end <= name_start) return;
    Word name{std::string(text.substr(name_start, end - name_start)), word.line,
              word.column + static_cast<int>(name_start)};
    (condition_has_not_ ? condition_.not_held : condition_.held).push_back(std::move(name));
  };
  // With no operator left, find gives npos, which is never below part_end, so the loop ends; one
  // after the "]" is left for close_condition.
  for (auto at = text.find(not_operator, name_start); at < part_end;
       at = text.find(not_operator, name_start)) {
    add_name(at);
    if (condition_has_not_)
      mistake({std::string(not_operator), word.line, word.column + static_cast<int>(at)},
              "expected at most one :: in a condition, found a second");
    // Kept in a member because later words of the condition must also go to not_held. After a
    // second operator names still go there.
    condition_has_not_ = true;
    name_start = at + not_operator.size();
  }
  add_name(part_end);
  if (bracket != std::string_view::npos) close_condition(word, bracket);
}

void DefinitionReader::close_condition(const Word& word, std::size_t bracket) {
  condition_.closed = true;
  // The state must change before the rest of the word is read: in "[Shift]PRESS" at column 6, the
  // rest is "PRESS" at column 13 and has to be met as the word after the condition. The rest is
  // never empty, which the handlers' front() needs.
  end_condition();
  if (bracket + 1 == word.text.size()) return;
  Word rest{word.text.substr(bracket + 1), word.line, word.column + static_cast<int>(bracket) + 1};
  report(Severity::warning, rest,
         "expected a blank after the condition's ], found " + found_text(rest));
  read_word(std::move(rest));
}

void DefinitionReader::end_condition() {
  events_.condition_read(condition_);
  state_ = State::after_condition;
}

void DefinitionReader::read_word_after_condition(const Word& word, Keyword keyword) {
  if (keyword == Keyword::press) {
    state_ = State::in_press;
    events_.section_begins(Section::press, word);
    return;
  }
  expected(expectation(), word);
  if (keyword != Keyword::none)
    resume_at(word, keyword);
  else
    state_ = State::skipping;
}

void DefinitionReader::read_macro_word(const Word& word, Keyword keyword) {
  if (keyword == Keyword::none) {
    events_.macro_word(word);
    return;
  }
  if (state_ == State::in_press && keyword == Keyword::release) {
    state_ = State::in_release;
    events_.section_begins(Section::release, word);
    return;
  }
  if (state_ == State::in_release && keyword == Keyword::done) {
    end_definition(word);
    return;
  }
  // Only RELEASE in the PRESS section and DONE in the RELEASE section are in order. DONE straight
  // after the PRESS words is an error, yet still ends the definition.
  expected(expectation(), word);
  resume_at(word, keyword);
}

// Callers report first: for ON, begin_definition replaces the line number that expected quotes and
// clears the flag that silences further mistakes.
void DefinitionReader::resume_at(const Word& word, Keyword keyword) {
  switch (keyword) {
    case Keyword::on:
      // The new ON also serves as the end of the definition left open.
      end_definition(word);
      begin_definition(word);
      return;
    case Keyword::press:
      state_ = State::in_press;
      events_.section_begins(Section::press, word);
      return;
    case Keyword::release:
      state_ = State::in_release;
      events_.section_begins(Section::release, word);
      return;
    case Keyword::done:
      end_definition(word);
      return;
    case Keyword::none:
      return;
  }
}

void DefinitionReader::begin_definition(const Word& on) {
  state_ = State::after_on;
  definition_line_ = on.line;
  definition_reported_ = false;
  stray_words_reported_ = false;
  events_.definition_begins(on);
}

void DefinitionReader::end_definition(const Word& end) {
  state_ = State::outside;
  events_.definition_ends(end);
}

void DefinitionReader::read_terminator(const Word& word, bool alone_on_its_line) {
  if (!alone_on_its_line)
    report(Severity::warning, word, "expected ENDMACROS alone on its line, found more on the line");
  // No word can follow to decide about the kept "[", so it is taken as the key's name and the
  // error asks for a condition.
  if (state_ == State::after_lone_bracket) {
    events_.key_named(lone_bracket_);
    state_ = State::after_key;
  }
  if (in_definition()) {
    expected(expectation(), word);
    end_definition(word);
  }
  terminated_ = true;
}

void DefinitionReader::read_line_after_terminator(std::string_view line) {
  const auto first = line.find_first_not_of(blank);
  if (first == std::string_view::npos) {
    // Blank lines have their own flag, so this warning does not use up the one error for text
    // after the terminator.
    if (blank_after_terminator_reported_) return;
    blank_after_terminator_reported_ = true;
    report(Severity::warning, {{}, line_number_, 1},
           "expected the end of the file after ENDMACROS, found a blank line");
    return;
  }
  const auto words = line_words(line);
  // A line that is not blank but has no words holds only a remark, and is reported at its first
  // character that is not a blank.
  const Word at{words.empty() ? std::string(remark_marker) : std::string(words.front().text),
                line_number_, column_after(first)};
  report_after_terminator(at, words.empty() ? std::string("a remark") : found_text(at));
}

void DefinitionReader::report_after_terminator(const Word& at, const std::string& found) {
  if (after_terminator_reported_) return;
  after_terminator_reported_ = true;
  report(Severity::error, at, "expected the end of the file after ENDMACROS, found " + found);
}

void DefinitionReader::expected(std::string_view what, const Word& found) {
  std::string text = "expected " + std::string(what) + ", found " + found_text(found);
  // definition_line_ still belongs to the unfinished definition, as the found ON has not begun its
  // own yet.
  if (keyword_of(found.text) == Keyword::on)
    text += ": the definition begun at line " + std::to_string(definition_line_) + " has no DONE";
  mistake(found, std::move(text));
}

void DefinitionReader::mistake(const Word& at, std::string text) {
  // One error for each definition, since later ones often follow from the first. Warnings go
  // straight to report and neither count nor are held back.
  if (definition_reported_) return;
  definition_reported_ = true;
  report(Severity::error, at, std::move(text));
}

void DefinitionReader::report(Severity severity, const Word& at, std::string text) {
  events_.problem({at.line, at.column, severity, std::move(text)});
}

Word DefinitionReader::end_of_file() const {
  if (line_number_ == 0) return {{}, 1, 1};
  return {{}, line_number_, column_after(last_line_length_)};
}

}  // namespace language
