/*
 * Shifts, searches and counts in lists of strings. The list operations clamp n to the span's last
 * index, and matching folds the text's case against a pattern upper-cased beforehand. Entries are
 * moved by swapping neighbours, so none is lost.
 */
#include "console/line_list.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"

namespace console {

namespace {

// The largest n for which entries 0..n lie in a span of `size` entries (-1 when empty).
int last_index(std::size_t size) {
  // Capped so the cast fits an int; the -1 for an empty span keeps the callers' loops from
  // running.
  return static_cast<int>(std::min<std::size_t>(size, 1u << 30)) - 1;
}

// Whether the pattern (already upper case) matches the text starting at `at`; the caller
// makes sure the window fits.
bool window_matches(std::string_view text, std::size_t at, std::string_view pattern) {
  for (std::size_t i = pattern.size(); i-- > 0;) {
    if (pattern[i] != '?' && pattern[i] != platform::upper_ascii(text[at + i])) return false;
  }
  return true;
}

bool contains(std::string_view entry, std::string_view pattern) {
  if (entry.size() < pattern.size()) return false;
  // Tries window starts from the last that fits down to 0: 5 characters and a pattern of 2 give 3
  // to 0. An empty pattern matches every entry.
  for (std::size_t at = entry.size() - pattern.size() + 1; at-- > 0;)
    if (window_matches(entry, at, pattern)) return true;
  return false;
}

}  // namespace

void remove_line(std::span<std::string> lines, int n) {
  n = std::min(n, last_index(lines.size()));
  for (int i = 0; i < n; ++i) std::swap(lines[i], lines[i + 1]);
}

void insert_line(std::span<std::string> lines, std::string& text, int n) {
  if (n < 1 || lines.empty()) return;
  n = std::min(n, last_index(lines.size()));
  // Carries entry n to the front: a, b, c with n = 2 becomes c, a, b, and the final swap trades c
  // for the text.
  for (int i = n; i > 0; --i) std::swap(lines[i], lines[i - 1]);
  std::swap(lines[0], text);
}

int last_nonempty_line(std::span<const std::string> lines, int n) {
  n = std::min(n, last_index(lines.size()));
  for (int k = n; k >= 1; --k)
    if (!lines[k].empty()) return k;
  return 0;
}

int find_line(std::span<const std::string> lines, int n, std::string& pattern) {
  pattern = platform::upper_ascii(pattern);
  n = std::min(n, last_index(lines.size()));
  for (int k = 0; k <= n; ++k)
    if (contains(lines[k], pattern)) return k;
  return -1;
}

int count_matches(std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  const std::string upper_pattern = platform::upper_ascii(pattern);
  int count = 0;
  std::size_t at = 0;
  // The subtraction cannot wrap, since a step never passes the text's end. Counting AA in AAA
  // gives 1: the match moves on to 2, leaving one character.
  while (text.size() - at >= upper_pattern.size()) {
    if (window_matches(text, at, upper_pattern)) {
      ++count;
      at += upper_pattern.size();
    } else {
      ++at;
    }
  }
  return count;
}

int max_of(int a, int b) {
  return std::max(a, b);
}
int min_of(int a, int b) {
  return std::min(a, b);
}

}  // namespace console
