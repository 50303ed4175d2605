/*
 * Reads one line from the keyboard, echoing it within a single screen row. The length of the text
 * typed so far places both the cursor and the next cell to draw, so no separate position is kept.
 */
#include "console/line_input.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/services.h"

namespace console {

std::string input_line(platform::Machine& m, std::string_view prompt, int attribute) {
  using platform::Video;
  // Taken before the prompt is printed, because the columns below count from the prompt's first
  // cell.
  const auto start = m.video.cursor();
  print_at_cursor(m, prompt, attribute);
  const int first_column =
      std::min(start.column + static_cast<int>(prompt.size()), Video::columns + 1);
  // A prompt reaching the row's end leaves room 0: typing is ignored, Enter and Esc still work.
  const int room = Video::columns + 1 - first_column;

  std::string line;
  show_cursor(m);
  for (;;) {
    locate(m, start.row, std::min(first_column + static_cast<int>(line.size()), Video::columns));
    const Key key(read_key(m));
    if (key.is_character(ascii::enter)) break;
    if (key.is_character(ascii::esc)) {
      line.clear();
      break;
    }
    if (key.is_character(ascii::backspace)) {
      if (line.empty()) continue;
      // Shortened first, so that the new length gives the removed character's cell.
      line.pop_back();
      print_at(m, " ", m.video.active_page(), start.row,
               first_column + static_cast<int>(line.size()), attribute);
    } else if (key.printable() && static_cast<int>(line.size()) < room) {
      print_at(m, std::string(1, static_cast<char>(key.ascii)), m.video.active_page(), start.row,
               first_column + static_cast<int>(line.size()), attribute);
      line.push_back(static_cast<char>(key.ascii));
    }
  }
  locate(m, std::min(start.row + 1, Video::rows), 1);
  return line;
}

}  // namespace console
