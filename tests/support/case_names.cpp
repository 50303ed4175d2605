/*
 * Turns texts, labels and adapter types into names built from letters, digits and underscores.
 * text_name walks its text in runs, gives a run its part and leaves the underscores between parts
 * to add_part, while label_name drops the other characters and remembers only that there was a
 * gap. No state is kept between calls.
 */
#include "tests/support/case_names.h"

#include <cstdio>

#include "platform/ascii.h"

namespace testing_support {

namespace {

constexpr std::size_t longest_spelled = 32;

bool letter_or_digit(char c) {
  return platform::is_ascii_letter(c) || (c >= '0' && c <= '9');
}

std::string character_name(char c) {
  switch (c) {
    case ' ':
      return "blank";
    case '-':
      return "minus";
    case '+':
      return "plus";
    case '.':
      return "point";
    case ',':
      return "comma";
    case '/':
      return "slash";
    case '\\':
      return "backslash";
    case ':':
      return "colon";
    case ';':
      return "semicolon";
    case '[':
      return "open";
    case ']':
      return "close";
    case '<':
      return "lt";
    case '>':
      return "gt";
    case '"':
      return "quote";
    case '\t':
      return "tab";
    case '_':
      return "underscore";
    default: {
      char hex[8];
      // Where char is signed, a byte from 80h up would widen to a negative int without the cast
      // and print more than two digits.
      std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
      return hex;
    }
  }
}

// Names ending in s or h take "es": "minuses" and "slashes", but "blanks". The name must not be
// empty, since back() is read.
std::string plural(const std::string& name) {
  const char last = name.back();
  return name + (last == 's' || last == 'h' ? "es" : "s");
}

void add_part(std::string& name, const std::string& part) {
  if (!name.empty()) name += '_';
  name += part;
}

}  // namespace

std::string text_name(std::string_view text) {
  if (text.empty()) return "empty";
  const auto spelled = text.substr(0, longest_spelled);
  std::string name;
  std::size_t at = 0;
  while (at < spelled.size()) {
    std::size_t end = at;
    if (letter_or_digit(spelled[at])) {
      while (end < spelled.size() && letter_or_digit(spelled[end])) ++end;
      add_part(name, std::string(spelled.substr(at, end - at)));
    } else {
      while (end < spelled.size() && spelled[end] == spelled[at]) ++end;
      const auto count = end - at;
      // One blank between two words only parts them.
      if (spelled[at] == ' ' && count == 1 && at > 0 && end < spelled.size() &&
          letter_or_digit(spelled[at - 1]) && letter_or_digit(spelled[end])) {
        // The blank adds no part of its own; the underscore comes when add_part appends the next
        // word.
        at = end;
        continue;
      }
      add_part(name, count > 1 ? std::to_string(count) + plural(character_name(spelled[at]))
                               : character_name(spelled[at]));
    }
    at = end;
  }
  // A text of 40 characters is spelled up to the 32nd and ends in "and_8_more"; the cut may fall
  // inside a word.
  if (text.size() > spelled.size())
    add_part(name, "and_" + std::to_string(text.size() - spelled.size()) + "_more");
  return name;
}

std::string label_name(std::string_view label) {
  std::string name;
  bool gap = false;
  for (const char c : label) {
    if (!letter_or_digit(c)) {
      gap = true;
      continue;
    }
    // A gap is written only when a further letter or digit follows, so "-a  b-" gives "a_b", with
    // no underscore at either end.
    if (gap && !name.empty()) name += '_';
    name += c;
    gap = false;
  }
  return name.empty() ? "unnamed" : name;
}

std::string adapter_name(platform::AdapterType adapter) {
  switch (adapter) {
    case platform::AdapterType::mda:
      return "mda";
    case platform::AdapterType::hercules:
      return "hercules";
    case platform::AdapterType::cga:
      return "cga";
    case platform::AdapterType::ega_mono:
      return "ega_mono";
    case platform::AdapterType::ega_colour:
      return "ega_colour";
    case platform::AdapterType::vga_mono:
      return "vga_mono";
    case platform::AdapterType::vga_colour:
      return "vga_colour";
  }
  return "adapter_" + std::to_string(static_cast<int>(adapter));
}

}  // namespace testing_support
