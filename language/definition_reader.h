#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/diagnostic.h"

namespace language {

// A word of a definition file and where it stands.
struct Word {
  std::string text;  // empty for the end of the file
  std::int64_t line = 0;
  int column = 0;
};

enum class Section { press, release };

// A modifier condition as written between its brackets.
struct Condition {
  Word opening;                // the word that begins with "["
  std::string text;            // from "[" to "]" as written, its words joined by one blank
  std::vector<Word> held;      // the names before "::", or all names without it
  std::vector<Word> not_held;  // the names after "::"
  bool closed = false;
};

// What the reader finds, in the order of the file.
class DefinitionEvents {
 public:
  virtual ~DefinitionEvents() = default;
  virtual void definition_begins(const Word& /*on*/) {}
  virtual void key_named(const Word& /*key*/) {}
  virtual void condition_read(const Condition& /*condition*/) {}
  virtual void section_begins(Section /*section*/, const Word& /*keyword*/) {}
  // A word after PRESS or after RELEASE.
  virtual void macro_word(const Word& /*word*/) {}
  // The definition is over: `end` is its DONE, or what cut it short (ON, ENDMACROS, the end
  // of the file).
  virtual void definition_ends(const Word& /*end*/) {}
  // A line that breaks the form of the file: definitions of ON, key name, condition, PRESS,
  // RELEASE and DONE, in that order, and the terminator as the last line.
  virtual void problem(const Diagnostic& /*diagnostic*/) {}
};

// Reads the structure of a definition file line by line: lines as read_source gives them, or
// as they come from a stream, the terminator line among them. A definition may be spread
// over lines or stand on one; remarks may stand anywhere. After a mistake in a definition
// the reader goes on at its next ON, PRESS, RELEASE or DONE, and reports no more mistakes
// of that definition's form.
class DefinitionReader {
 public:
  explicit DefinitionReader(DefinitionEvents& events) : events_(events) {}

  void read_line(std::string_view line);
  // The end of the file.
  void finish();

  bool in_definition() const;
  std::int64_t lines_read() const { return line_number_; }

 private:
  enum class State {
    outside,
    after_on,
    after_lone_bracket,  // "ON [": the key named "[", or a condition with no key before it
    after_key,
    in_condition,
    after_condition,
    in_press,
    in_release,
    skipping,  // after a mistake, up to the next keyword
  };
  enum class Keyword { none, on, press, release, done };

  static Keyword keyword_of(std::string_view word);
  // What the definition needs next, as a diagnostic names it.
  std::string_view expectation() const;

  void read_word(Word word);
  void read_word_outside(const Word& word, Keyword keyword);
  void read_word_after_on(Word word, Keyword keyword);
  void read_word_after_lone_bracket(Word word, Keyword keyword);
  void read_word_after_key(Word word, Keyword keyword);
  void read_condition_word(const Word& word);
  void close_condition(const Word& word, std::size_t bracket);
  void end_condition();
  void read_word_after_condition(const Word& word, Keyword keyword);
  void read_macro_word(const Word& word, Keyword keyword);
  // Goes on at a keyword met where another part of the definition was expected.
  void resume_at(const Word& word, Keyword keyword);
  void begin_definition(const Word& on);
  void end_definition(const Word& end);
  void read_terminator(const Word& word, bool alone_on_its_line);
  void read_line_after_terminator(std::string_view line);
  void report_after_terminator(const Word& at, const std::string& found);

  // "expected WHAT, found WORD" for the definition being read.
  void expected(std::string_view what, const Word& found);
  // A mistake in the form of the definition being read; only its first one is reported.
  void mistake(const Word& at, std::string text);
  void report(Severity severity, const Word& at, std::string text);
  Word end_of_file() const;

  DefinitionEvents& events_;
  State state_ = State::outside;
  std::int64_t line_number_ = 0;
  std::size_t last_line_length_ = 0;
  std::int64_t definition_line_ = 0;
  bool definition_reported_ = false;
  bool stray_words_reported_ = false;
  bool terminated_ = false;
  bool after_terminator_reported_ = false;
  bool blank_after_terminator_reported_ = false;
  Word lone_bracket_;
  Condition condition_;
  bool condition_has_not_ = false;
};

}  // namespace language
