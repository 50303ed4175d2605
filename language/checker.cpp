#include "language/checker.h"

#include <algorithm>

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
  if (text.size() >= length) return text;
  const auto last_blank = text.rfind(blank);
  return last_blank == std::string_view::npos ? std::string_view{} : text.substr(0, last_blank);
}

std::string condition_name_identity(std::string_view name) {
  const auto modifier = modifier_named(name);
  return platform::upper_ascii(modifier.empty() ? name : modifier);
}

// The names in any order and each once.
std::string name_set(const std::vector<Word>& names) {
  std::vector<std::string> identities;
  identities.reserve(names.size());
  for (const auto& name : names) identities.push_back(condition_name_identity(name.text));
  std::sort(identities.begin(), identities.end());
  identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
  std::string set;
  for (const auto& identity : identities) set += identity + blank;
  return set;
}

// The same for every spelling of one key under one condition.
std::string definition_identity(const Word& key, const Condition& condition) {
  return platform::upper_ascii(key.text) + blank + name_set(condition.held) +
         std::string(not_operator) + blank + name_set(condition.not_held);
}

}  // namespace

Checker::Checker(DiagnosticSink report)
    : report_(std::move(report)),
      add_to_pending_([this](const Diagnostic& diagnostic) { add(diagnostic); }) {}

void Checker::check_line(std::string_view text, std::size_t length) {
  const auto line = reader_.lines_read() + 1;
  if (length > static_cast<std::size_t>(longest_line))
    add({line, longest_line + 1, Severity::error,
         "expected at most " + std::to_string(longest_line) + " characters on a line, found " +
             std::to_string(length)});
  std::string scanned(scanned_part(text, length));
  if (const auto at = before_remark(scanned).find(tab); at != std::string::npos) {
    add({line, static_cast<int>(at) + 1, Severity::warning,
         "expected a blank between words, found a tab"});
    std::replace(scanned.begin(), scanned.end(), tab, blank);
  }
  reader_.read_line(scanned);
  if (!reader_.in_definition() || pending_.size() >= most_pending) flush();
}

void Checker::stop() {
  flush();
}

void Checker::stop_at_nul(TextPosition at, bool file_starts_as_binary) {
  flush();
  report_({at.line, at.column, Severity::error,
           file_starts_as_binary
               ? "expected a text file, found a NUL byte: the file is not checked"
               : "expected text, found a NUL byte: the rest of the file is not checked"});
}

void Checker::finish() {
  reader_.finish();
  flush();
}

void Checker::definition_begins(const Word& on) {
  on_ = on;
  key_.reset();
  macro_check_.begin_definition();
}

void Checker::key_named(const Word& key) {
  key_ = key;
}

void Checker::condition_read(const Condition& condition) {
  macro_check_.hold(condition);
  if (key_ && condition.closed) check_repeated_definition(*key_, condition);
}

void Checker::section_begins(Section section, const Word& /*keyword*/) {
  macro_check_.begin_section(section);
}

void Checker::macro_word(const Word& word) {
  macro_check_.read(word);
}

void Checker::definition_ends(const Word& end) {
  macro_check_.end_definition(end);
}

void Checker::problem(const Diagnostic& diagnostic) {
  add(diagnostic);
}

void Checker::check_repeated_definition(const Word& key, const Condition& condition) {
  auto identity = definition_identity(key, condition);
  if (const auto first = definitions_.find(identity); first != definitions_.end()) {
    add({on_->line, on_->column, Severity::warning,
         "expected one definition of " + quoted(key.text) + " under " + condition.text +
             ", found a second that is never reached: the first is at line " +
             std::to_string(first->second)});
    return;
  }
  if (definitions_.size() < remembered_definitions) {
    definitions_.emplace(std::move(identity), on_->line);
  } else if (!definitions_cut_reported_) {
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
  std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  for (const auto& diagnostic : pending_) report_(diagnostic);
  pending_.clear();
}

StreamCheck check_stream(std::istream& in, const DiagnosticSink& report) {
  SourceStream source(in);
  Checker checker(report);
  if (source.starts_as_binary()) {
    while (source.next_line()) {
    }
  } else {
    while (const auto line = source.next_line()) checker.check_line(line->text, line->length);
  }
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
  Checker checker([&](const Diagnostic& diagnostic) { diagnostics.push_back(diagnostic); });
  for (const auto& line : lines) checker.check_line(line);
  checker.finish();
  return diagnostics;
}

}  // namespace language
