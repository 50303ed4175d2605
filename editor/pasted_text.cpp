#include "editor/pasted_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/cp437.h"

namespace editor {

namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';
constexpr char tab = '\t';

// The code point of the UTF-8 sequence at `s[at]` and its length; nothing (length 1) when the
// bytes are no whole, valid sequence.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(s[at]);
  length = 1;
  if (lead < 0x80) return lead;
  const int n = platform::utf8_sequence_length(lead);
  if (n == 0) return std::nullopt;
  char32_t cp = lead & (0xFF >> (n + 1));
  for (int k = 1; k < n; ++k) {
    const auto i = at + static_cast<std::size_t>(k);
    if (i >= s.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(s[i]);
    if (!platform::valid_utf8_continuation(lead, static_cast<std::size_t>(k), byte))
      return std::nullopt;
    cp = (cp << 6) | (byte & 0x3F);
  }
  length = static_cast<std::size_t>(n);
  return cp;
}

int length_of(const std::string& line) {
  return static_cast<int>(std::min<std::size_t>(line.size(), 1u << 30));
}

}  // namespace

PastedLines pasted_lines(std::string_view utf8, int tab_width) {
  PastedLines out;
  out.lines.emplace_back();
  for (std::size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    if (c == cr || c == lf) {
      out.lines.emplace_back();
      i += (c == cr && i + 1 < utf8.size() && utf8[i + 1] == lf) ? 2 : 1;
      continue;
    }
    if (c == tab) {
      out.lines.back().append(static_cast<std::size_t>(tab_width), ' ');
      ++i;
      continue;
    }
    std::size_t length = 1;
    const auto cp = next_code_point(utf8, i, length);
    i += length;
    const auto byte = cp && *cp >= 0x20 && *cp != 0x7F ? platform::cp437_of(*cp) : std::nullopt;
    if (byte)
      out.lines.back().push_back(static_cast<char>(*byte));
    else
      out.characters_left_out = true;
  }
  return out;
}

PasteEnd insert_pasted_lines(Text& text, View& view, const std::vector<std::string>& lines,
                             std::string_view hard_end, int longest_line) {
  if (lines.empty()) return PasteEnd::pasted;
  const int at_line = view.cursor_line;
  const auto column = static_cast<std::size_t>(std::max(view.cursor_column, 1) - 1);
  const int added = static_cast<int>(lines.size()) - 1;
  const int used = std::max(text.last_line, at_line);
  if (used + added > max_lines) return PasteEnd::past_last_line;

  std::string front = text.lines[at_line];
  if (front.size() < column) front.resize(column, ' ');
  std::string rest = front.substr(column);
  front.erase(column);

  std::vector<std::string> block(lines.begin(), lines.end());
  block.front().insert(0, front);
  const int end_column = length_of(block.back()) + 1;
  block.back() += rest;
  for (const auto& line : block) {
    // The line-end mark the rest may carry is no typed character.
    auto typed = std::string_view(line);
    if (!hard_end.empty() && typed.ends_with(hard_end)) typed.remove_suffix(hard_end.size());
    if (static_cast<int>(std::min<std::size_t>(typed.size(), 1u << 30)) > longest_line)
      return PasteEnd::line_too_long;
  }
  for (std::size_t k = 0; k + 1 < block.size(); ++k) block[k] += hard_end;

  auto& all = text.lines;
  const auto where = all.begin() + at_line;
  *where = std::move(block.front());
  all.insert(where + 1, std::make_move_iterator(block.begin() + 1),
             std::make_move_iterator(block.end()));
  all.resize(static_cast<std::size_t>(max_lines) + 1);
  text.last_line = used + added;
  view.cursor_line = at_line + added;
  view.cursor_column = end_column;
  return PasteEnd::pasted;
}

}  // namespace editor
