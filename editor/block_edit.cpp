#include "editor/block_edit.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/line_list.h"
#include "editor/text_lines.h"
#include "editor/word_wrap.h"

namespace editor {

namespace {

constexpr char blank = ' ';

// Characters of a line from a 1-based column, at most `count` of them (all when negative).
std::string part_of(const std::string& line, int column, int count = -1) {
  const auto from = std::min(static_cast<std::size_t>(column - 1), line.size());
  return count < 0 ? line.substr(from) : line.substr(from, static_cast<std::size_t>(count));
}

bool only_blanks(const std::string& line) {
  return line.find_first_not_of(blank) == std::string::npos;
}

void pad_to(std::string& line, int length) {
  if (static_cast<int>(line.size()) < length) line.resize(static_cast<std::size_t>(length), blank);
}

std::string captured_line(const std::string& line, int line_number, const BlockBounds& block) {
  if (block.rectangular)
    return part_of(line, block.left_column, block.right_column - block.left_column + 1);
  if (line_number == block.top_line) return part_of(line, block.left_column);
  if (line_number == block.bottom_line)
    return line.substr(0, std::min<std::size_t>(block.right_column, line.size()));
  return line;
}

// A paste worked out on a copy of the text, so that a paste that cannot be completed leaves
// the text untouched.
class Paste {
 public:
  Paste(const Text& text, int cursor_line) : text_(text) {
    text_.last_line = std::max(text_.last_line, cursor_line);
  }

  Text& text() { return text_; }

  // Makes line `target` a new empty line, the lines from it on moving down one, as the last
  // line goes up by one (to at most 2000). False when a line with text would leave the buffer
  // or, at line 2000, be written over.
  bool insert_empty_line(int target) {
    if (target > max_lines) return false;
    const int new_last = std::min(text_.last_line + 1, max_lines);
    if (target < new_last) {
      if (!text_.lines[new_last].empty()) return false;
      std::string empty;
      console::insert_line(lines_from(text_, target), empty, new_last - target);
    } else if (!text_.lines[target].empty()) {
      return false;
    }
    text_.last_line = new_last;
    return true;
  }

 private:
  Text text_;
};

// Each block line goes in at the cursor column of its line, on a new line when text already
// reaches that column, so that nothing is written over.
bool paste_rectangle(Paste& paste, const BlockBuffer& block, int line, int column, bool wrapping) {
  auto& text = paste.text();
  for (std::size_t k = 0; k < block.lines.size(); ++k) {
    const int target = line + static_cast<int>(k);
    if (target > max_lines) return false;
    if (static_cast<int>(text.lines[target].size()) >= column && !paste.insert_empty_line(target))
      return false;
    auto& target_line = text.lines[target];
    pad_to(target_line, column - 1);
    target_line += block.lines[k];
    text.last_line = std::max(text.last_line, target);
    if (wrapping && target_line.find(line_end_mark) == std::string::npos)
      target_line += line_end_mark;
  }
  return true;
}

// The block's lines come in as lines of their own above the cursor line, the first one at the
// column it came from.
bool paste_lines(Paste& paste, const BlockBuffer& block, int line) {
  auto& text = paste.text();
  // A run of lines that ended at column 1 has nothing on its last line.
  const auto count = block.lines.size() - (block.right_column == 0 ? 1 : 0);
  for (std::size_t k = 0; k < count; ++k) {
    const int target = line + static_cast<int>(k);
    if (!paste.insert_empty_line(target)) return false;
    text.lines[target] = block.lines[k];
    if (k == 0)
      text.lines[target].insert(0, static_cast<std::size_t>(block.left_column - 1), blank);
  }
  return true;
}

// The block's text goes into the cursor line before the cursor column.
void paste_into_line(Paste& paste, const std::string& inserted, int line, int column) {
  auto& target = paste.text().lines[line];
  pad_to(target, column - 1);
  target.insert(static_cast<std::size_t>(column - 1), inserted);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line;
  return text;
}

}  // namespace

BlockBuffer capture_block(const Text& text, const BlockBounds& block) {
  BlockBuffer buffer;
  static_cast<BlockBounds&>(buffer) = block;
  for (int k = block.top_line; k <= block.bottom_line; ++k)
    buffer.lines.push_back(captured_line(text.lines[k], k, block));
  return buffer;
}

void delete_block(Text& text, const BlockBounds& block) {
  if (block.rectangular) {
    const auto from = static_cast<std::size_t>(block.left_column - 1);
    const int width = block.right_column - block.left_column + 1;
    const auto count = static_cast<std::size_t>(width);
    for (int k = block.top_line; k <= block.bottom_line; ++k) {
      auto& line = text.lines[k];
      if (from < line.size()) line.erase(from, count);
      if (only_blanks(line)) line.clear();
    }
    return;
  }
  auto& top = text.lines[block.top_line];
  const std::string rest = part_of(text.lines[block.bottom_line], block.right_column + 1);
  top = top.substr(0, std::min(static_cast<std::size_t>(block.left_column - 1), top.size())) + rest;
  for (int k = block.top_line; k < block.bottom_line; ++k)
    remove_text_line(text, block.top_line + 1);
}

bool paste_block(Text& text, View& view, const WrapGeometry& geometry, const BlockBuffer& block) {
  if (block.empty()) return true;
  const int line = view.cursor_line;
  const int column = view.cursor_column;
  const bool wrapping = geometry.wrap_column != 0;
  Paste paste(text, line);
  if (block.rectangular && block.lines.size() > 1) {
    if (!paste_rectangle(paste, block, line, column, wrapping)) return false;
  } else if (wrapping || block.rectangular) {
    paste_into_line(paste, joined(block.lines), line, column);
  } else if (!paste_lines(paste, block, line)) {
    return false;
  }
  text = std::move(paste.text());
  if (wrapping && !(block.rectangular && block.lines.size() > 1))
    wrap_forward(text, view, geometry, line);
  view.repaint = true;
  return true;
}

}  // namespace editor
