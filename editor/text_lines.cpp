/*
 * Edits and exports the line buffer, whose last_line must go down together with the lines that are
 * removed.
 */
#include "editor/text_lines.h"

#include "console/line_list.h"

namespace editor {

std::span<std::string> lines_from(Text& text, int line) {
  return std::span<std::string>(text.lines).subspan(static_cast<std::size_t>(line));
}

void remove_text_line(Text& text, int line) {
  if (line < 1 || line > text.last_line) return;
  console::remove_line(lines_from(text, line), text.last_line - line);
  text.lines[text.last_line].clear();
  --text.last_line;
}

void blank_inner_marks(std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == line_end_mark) line[i] = ' ';
}

std::vector<std::string> lines_as_saved(const Text& text) {
  const int last = console::last_nonempty_line(text.lines, max_lines);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(last));
  for (int k = 1; k <= last; ++k) {
    // A copy, so saving leaves the marks in the text itself.
    auto line = text.lines[k];
    blank_inner_marks(line);
    if (line.ends_with(line_end_mark)) line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace editor
