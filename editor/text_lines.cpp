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

}  // namespace editor
