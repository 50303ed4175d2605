#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Letter case of the bytes of the PC character set, as DOS treats it in names and the programs
// in their texts: only the ASCII letters a to z and A to Z have a case; every other byte, the
// accented letters of code page 437 included, is left as it is.
namespace platform {

constexpr bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper_ascii(std::string_view text) {
  std::string upper(text);
  for (auto& c : upper) c = upper_ascii(c);
  return upper;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

// Where the pattern first stands in the text, letters of either case matching; npos when it
// does not. An empty pattern stands at 0.
constexpr std::size_t find_ignoring_case(std::string_view text, std::string_view pattern) {
  const auto match = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                                 [](char a, char b) { return lower_ascii(a) == lower_ascii(b); });
  return match == text.end() && !pattern.empty() ? std::string_view::npos
                                                 : static_cast<std::size_t>(match - text.begin());
}

}  // namespace platform
