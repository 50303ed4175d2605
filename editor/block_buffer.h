#pragma once

#include <string>
#include <vector>

namespace editor {

// Where a block lies in the text. A rectangular block takes the same columns of each of its
// lines; a run of lines goes from its top line at the left column to its bottom line at the
// right column, in reading order.
struct BlockBounds {
  int top_line = 0;
  int left_column = 0;
  int bottom_line = 0;
  int right_column = 0;
  bool rectangular = false;
};

// The last block captured, kept until the next capture and from pass to pass: the bounds it
// had when it was captured and its text.
struct BlockBuffer : BlockBounds {
  std::vector<std::string> lines;  // block line k is lines[k - 1]

  bool empty() const { return top_line == 0; }  // 0 until the first capture
};

// One whole line as a block: a run of lines from column 1 to the line's end.
inline BlockBounds whole_line(const std::string& line, int line_number) {
  return {.top_line = line_number,
          .left_column = 1,
          .bottom_line = line_number,
          .right_column = static_cast<int>(line.size()),
          .rectangular = false};
}

// The block buffer holding one whole line.
inline BlockBuffer whole_line_block(const std::string& line, int line_number) {
  BlockBuffer block;
  static_cast<BlockBounds&>(block) = whole_line(line, line_number);
  block.lines = {line};
  return block;
}

}  // namespace editor
