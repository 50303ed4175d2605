// Times a whole-text re-wrap on texts of n, 2n and 4n lines and prints the ratios of the
// times; a ratio near 2 for each doubling shows the re-wrap growing linearly with the text.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/text_state.h"
#include "editor/word_wrap.h"

namespace {

using editor::Text;

const std::string mark(1, editor::line_end_mark);

// One paragraph of short soft lines that all pull up into fewer, fuller lines.
Text short_soft_lines(int count) {
  Text text;
  for (int k = 1; k <= count; ++k) text.lines[k] = "ab ";
  text.lines[count] = "ab" + mark;
  text.last_line = count;
  return text;
}

// One paragraph of soft lines a little longer than the wrap column of 40: each overflows
// into the next.
Text long_soft_lines(int count) {
  Text text;
  for (int k = 1; k <= count; ++k) text.lines[k] = "wrap word word word word word word word word ";
  text.lines[count] += mark;
  text.last_line = count;
  return text;
}

// Lines that each end a paragraph and are too long for a wrap column of 10: every one
// splits into a new line inserted after it.
Text long_marked_lines(int count) {
  Text text;
  for (int k = 1; k <= count; ++k) text.lines[k] = "aaaa bbbb cccc" + mark;
  text.last_line = count;
  return text;
}

double median_seconds(const Text& start, const editor::WrapGeometry& geometry, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    Text text = start;
    editor::View view;
    const auto begin = std::chrono::steady_clock::now();
    editor::rewrap_all(text, view, geometry);
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(end - begin).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<std::size_t>(runs / 2)];
}

void measure(const char* name, const std::function<Text(int)>& make, int n, int wrap_column) {
  const editor::WrapGeometry geometry{wrap_column, 78, 8};
  constexpr int runs = 201;
  double times[3];
  int last_lines[3];
  for (int k = 0; k < 3; ++k) {
    const Text start = make(n << k);
    times[k] = median_seconds(start, geometry, runs);
    Text text = start;
    editor::View view;
    editor::rewrap_all(text, view, geometry);
    last_lines[k] = text.last_line;
  }
  std::printf(
      "%-20s wrap %3d  n=%4d: %9.1f us (%4d lines after)  2n: %9.1f us (%4d)  4n: %9.1f us (%4d)\n",
      name, wrap_column, n, times[0] * 1e6, last_lines[0], times[1] * 1e6, last_lines[1],
      times[2] * 1e6, last_lines[2]);
  std::printf("%-20s ratio 2n/n = %.2f   4n/2n = %.2f   4n/n = %.2f\n", name, times[1] / times[0],
              times[2] / times[1], times[2] / times[0]);
}

}  // namespace

int main() {
  measure("short soft lines", short_soft_lines, 500, 40);
  measure("short soft lines", short_soft_lines, 500, 255);
  measure("long soft lines", long_soft_lines, 400, 40);
  measure("long marked lines", long_marked_lines, 250, 10);
  return 0;
}
