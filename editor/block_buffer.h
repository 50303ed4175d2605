#pragma once

#include <string>
#include <vector>

namespace editor {

// The last block captured, kept until the next capture and from pass to pass.
struct BlockBuffer {
  std::vector<std::string> lines;  // block line k is lines[k - 1]
  int top_line = 0;                // 0 until the first capture
  int left_column = 0;
  int bottom_line = 0;
  int right_column = 0;
  bool rectangular = false;

  bool empty() const { return top_line == 0; }
};

// The block of one whole line, as a run of lines from column 1 to the line's end.
inline BlockBuffer whole_line_block(const std::string& line, int line_number) {
  return {.lines = {line},
          .top_line = line_number,
          .left_column = 1,
          .bottom_line = line_number,
          .right_column = static_cast<int>(line.size()),
          .rectangular = false};
}

}  // namespace editor
