// The memory 1,000 undo steps of typing hold, against keeping a copy of the buffer per step.
#include <cstdio>
#include <string>

#include "editor/document.h"
#include "editor/undo_history.h"

namespace {

std::size_t buffer_bytes(const editor::Text& text) {
  std::size_t n = 0;
  for (const auto& line : text.lines) n += line.size() + sizeof(std::string);
  return n;
}

// A buffer of `lines` lines of 60 characters; 1,000 runs of ten characters typed over the start
// of a line, each closed as a step.
void measure(int lines) {
  editor::Document document;
  for (int k = 1; k <= lines; ++k) document.text.lines[k] = std::string(60, 'x');
  document.text.last_line = lines;
  editor::UndoHistory history;
  history.reset(document, {1, 1});
  for (int step = 0; step < 1000; ++step) {
    const int line = 1 + step % lines;
    auto& text = document.text.lines[line];
    char typed[16];
    std::snprintf(typed, sizeof typed, "typed%05d", step);  // ten characters, new each time
    text.replace(0, 10, typed);
    history.close_step(document, {line, 11});
  }
  const auto held = history.bytes_held();
  const auto copies = 1000 * buffer_bytes(document.text);
  std::printf(
      "%5d lines: %zu steps hold %zu bytes (%.1f per step); a copy per step %zu bytes: "
      "ratio %.4f\n",
      lines, history.undo_steps(), held,
      static_cast<double>(held) / static_cast<double>(history.undo_steps()), copies,
      static_cast<double>(held) / static_cast<double>(copies));
}

}  // namespace

int main() {
  for (const int lines : {100, 1000, 2000}) measure(lines);
}
