/*
 * Takes DOS names apart and matches wildcard patterns as pure text, without touching a disk.
 * parse_dos_name strips the drive, then a leading '\', and splits what is left, each step relying
 * on the name having been shortened by the one before. The components are views into the caller's
 * characters, so a parsed name must not outlive them.
 */
#include "platform/dos_name_syntax.h"

#include "platform/ascii.h"

namespace platform {

namespace {

DosName invalid_name() {
  DosName parsed;
  parsed.status = DiskStatus::invalid_name;
  return parsed;
}

}  // namespace

std::optional<char> drive_letter(char c) {
  if (!is_ascii_letter(c)) return std::nullopt;
  return upper_ascii(c);
}

DosName parse_dos_name(std::string_view name) {
  DosName parsed;
  if (name.empty()) return invalid_name();
  if (name.size() >= 2 && name[1] == ':') {
    parsed.drive = drive_letter(name[0]);
    if (!parsed.drive) return invalid_name();
    name.remove_prefix(2);
  }
  // The length 3 is spelled out because the set contains a NUL, which would otherwise end the
  // literal. The drive's own colon is already stripped, so one found here is misplaced.
  if (name.find_first_of(std::string_view(":/\0", 3)) != std::string_view::npos)
    return invalid_name();
  if (!name.empty() && name.front() == '\\') {
    parsed.from_root = true;
    name.remove_prefix(1);
  }
  // A bare "C:" or a lone '\' is valid and ends here with no components.
  if (name.empty()) return parsed;
  std::size_t start = 0;
  while (true) {
    const auto end = name.find('\\', start);
    if (end == std::string_view::npos) {
      parsed.components.push_back(name.substr(start));
      break;
    }
    parsed.components.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  // A name ending in '\' splits with one empty component at the end: "A\B\" gives "A", "B" and "".
  // That one is dropped and remembered as a flag; an empty component left after this makes the
  // name invalid.
  if (parsed.components.back().empty()) {
    parsed.components.pop_back();
    parsed.ends_in_separator = true;
  }
  for (const auto component : parsed.components)
    if (component.empty()) return invalid_name();
  return parsed;
}

bool is_dot_component(std::string_view component) {
  return component == "." || component == "..";
}

bool matches_dos_pattern(std::string_view pattern, std::string_view name) {
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos &&
      matches_dos_pattern(pattern.substr(0, pattern.size() - 2), name))
    return true;
  // Greedy match with one backtrack point: the last '*' seen.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || lower_ascii(pattern[p]) == lower_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Lets the last '*' swallow one more character and retries from there. With "*AB" against
      // "AAB", 'B' fails on the second 'A', so the star takes the first 'A' and "AB" then matches
      // the rest.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform
