#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/compiled_definitions.h"
#include "language/definition_reader.h"
#include "language/diagnostic.h"
#include "language/macro_check.h"
#include "language/source_stream.h"

namespace language {

// Checks a definition file line by line and reports every mistake, in the order of the file:
// errors where the file breaks the form of the language, warnings where it does what the
// help pages warn of. Diagnostics wait until the definition they belong to is read, so that
// they come out in order; memory stays bounded however long the file is.
class Checker : private DefinitionEvents {
 public:
  // At most this many different definitions are remembered to find repeated ones.
  static constexpr std::size_t remembered_definitions = 65536;

  // `also` (when given) hears every event of the reader too, after the checker: the compiler
  // reads the file through the same reader.
  explicit Checker(DiagnosticSink report, DefinitionEvents* also = nullptr);
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;
  ~Checker() override = default;

  // The next line. `length` is the whole line's length when `text` holds only its first
  // characters.
  void check_line(std::string_view text, std::size_t length);
  void check_line(std::string_view text) { check_line(text, text.size()); }
  // The rest of the file cannot be read: what was found so far is reported.
  void stop();
  // The text stops at a NUL byte: it is reported and nothing after it is checked.
  void stop_at_nul(TextPosition at, bool file_starts_as_binary);
  // The end of the file.
  void finish();

 private:
  void definition_begins(const Word& on) override;
  void key_named(const Word& key) override;
  void condition_read(const Condition& condition) override;
  void section_begins(Section section, const Word& keyword) override;
  void macro_word(const Word& word) override;
  void definition_ends(const Word& end) override;
  void problem(const Diagnostic& diagnostic) override;

  void check_key_name(const Word& key);
  void check_condition_names(const Condition& condition);
  void check_repeated_definition(const Word& key, const Condition& condition);
  void add(Diagnostic diagnostic);
  void flush();

  DiagnosticSink report_;
  DefinitionEvents* also_;
  DiagnosticSink add_to_pending_;
  DefinitionReader reader_{*this};
  MacroCheck macro_check_{add_to_pending_};
  std::vector<Diagnostic> pending_;
  std::optional<Word> on_;
  std::optional<Word> key_;
  std::map<std::string, std::int64_t> definitions_;
  // For each key, the first conditions of its definitions, and the line of each, for the
  // definitions an earlier one covers.
  struct Earlier {
    KeyCondition condition;
    std::string text;
    std::int64_t line = 0;
  };
  static constexpr std::size_t compared_conditions = 64;
  std::map<std::string, std::vector<Earlier>> conditions_;
  bool definitions_cut_reported_ = false;
};

// Checks a whole stream. False when it could not be read to its end (`read_error` holds the
// errno); what was read by then is reported.
struct StreamCheck {
  bool read = true;
  int read_error = 0;
};
StreamCheck check_stream(std::istream& in, const DiagnosticSink& report,
                         DefinitionEvents* also = nullptr);

// The diagnostics of a file given as its lines, the terminator line among them.
std::vector<Diagnostic> check_lines(std::span<const std::string> lines);

}  // namespace language
