#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace language {

enum class Severity { error, warning };

// A mistake found in a definition file, at the line and column where it stands.
struct Diagnostic {
  std::int64_t line = 0;  // from 1
  int column = 0;         // from 1, in characters
  Severity severity = Severity::error;
  std::string text;

  bool operator==(const Diagnostic&) const = default;
};

using DiagnosticSink = std::function<void(const Diagnostic&)>;

// "LINE:COLUMN: error: TEXT" or "LINE:COLUMN: warning: TEXT".
std::string describe(const Diagnostic& diagnostic);

// A word of the file as a diagnostic shows it: in single quotes, control characters and bytes
// above 127 written as \xNN so that no byte of the file reaches a terminal as it is, and a
// long word cut short with "...".
std::string quoted(std::string_view word);

}  // namespace language
