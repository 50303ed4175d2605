/*
 * Formats diagnostics as text and quotes words of the file for them; describe copies the
 * diagnostic's text unchanged, so a word has to pass through quoted before it becomes part of that
 * text.
 */
#include "language/diagnostic.h"

namespace language {

namespace {

constexpr std::size_t longest_quoted_word = 60;

bool shown_as_it_is(unsigned char byte) {
  return byte >= 32 && byte < 127;
}

void append_hex_escape(std::string& text, unsigned char byte) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  text += "\\x";
  text += digits[byte >> 4];
  text += digits[byte & 15];
}

}  // namespace

std::string describe(const Diagnostic& diagnostic) {
  const char* severity = diagnostic.severity == Severity::error ? "error" : "warning";
  return std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) + ": " +
         severity + ": " + diagnostic.text;
}

std::string quoted(std::string_view word) {
  std::string text = "'";
  for (const char c : word.substr(0, longest_quoted_word)) {
    // Without the cast a byte above 127 would be negative where char is signed, and its digit
    // indexes would leave the range 0 to 15. Byte 27 becomes \x1B.
    const auto byte = static_cast<unsigned char>(c);
    if (shown_as_it_is(byte))
      text += c;
    else
      append_hex_escape(text, byte);
  }
  if (word.size() > longest_quoted_word) text += "...";
  text += "'";
  return text;
}

}  // namespace language
