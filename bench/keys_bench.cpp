// Bytes QUILMAC sends the terminal per key, for the keys the peer benchmark measures, against
// the least any renderer must send for the cells the key changed: those cells' glyphs and the
// cheapest cursor moves between them (SGR changes not counted). Replays the peer benchmark's
// keys on the in-memory machine, the editor started afresh for each kind of key.
//
//   keys_bench [--show] [KEYS]
//
// KEYS: measured keys per kind, default 50. --show prints what the last measured key of each
// kind sent, control bytes escaped.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "editor/quilmac.h"
#include "platform/cp437.h"
#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/rendition.h"

namespace {

using platform::Video;

namespace key {
const std::string right = "\x1b[C", left = "\x1b[D", up = "\x1b[A", down = "\x1b[B";
const std::string page_down = "\x1b[6~", page_up = "\x1b[5~", insert = "\x1b[2~";
const std::string letter = "x", enter = "\r", backspace = "\x7f";
}  // namespace key

struct Kind {
  const char* name;
  std::vector<std::string> setup;  // sent once, not measured
  std::string measured;
  std::vector<std::string> restore;  // after each measured key, not measured
  int lines = 2000;                  // of the file edited
};

std::vector<std::string> repeated(const std::string& k, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), k);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The peer benchmark's positions: the middle of the screen and of a line, or of the file.
std::vector<Kind> kinds() {
  const auto mid_line = repeated(key::down, 12) + repeated(key::right, 30);
  const auto mid_file = repeated(key::down, 1000) + repeated(key::up, 12);
  const std::vector<std::string> insert_mode = {key::insert};
  return {
      {"cursor right", mid_line, key::right, {key::left}},
      {"cursor down", repeated(key::down, 12), key::down, {key::up}},
      {"page down", {}, key::page_down, {key::page_up}},
      {"letter, typeover", mid_line, key::letter, {key::left, key::down}},
      {"letter, insert mode", insert_mode + mid_line, key::letter, {key::left, key::down}},
      {"Enter, insert mode", insert_mode + mid_file, key::enter, {key::backspace}},
      // The peer benchmark's file fills the editor's 2000 lines, so its first Enter is refused
      // and every later one splits the line the Backspace before it joined; with room for a
      // line, Enter opens an empty one as in the other editors.
      {"Enter, room for a line", insert_mode + mid_file, key::enter, {key::backspace}, 1999},
  };
}

bool looks_the_same(platform::Cell a, platform::Cell b) {
  constexpr auto mode = terminal::ColourMode::ansi16;
  return platform::glyph_of(a.character) == platform::glyph_of(b.character) &&
         terminal::rendition_of(a.attribute, mode) == terminal::rendition_of(b.attribute, mode);
}

std::size_t glyph_bytes(platform::Cell cell) {
  std::string utf8;
  platform::append_utf8(utf8, platform::glyph_of(cell.character));
  return utf8.size();
}

// The changed cells' glyphs and the cheapest cursor moves from run to run, row by row.
std::size_t least_bytes(const bench::KeyFrame& frame) {
  terminal::CursorAt at{frame.cursor_before.row, frame.cursor_before.column};
  std::size_t bytes = 0;
  for (int row = 1; row <= Video::rows; ++row)
    for (int column = 1; column <= Video::columns; ++column) {
      const auto index = Video::index_of(row, column);
      if (looks_the_same(frame.before[index], frame.after[index])) continue;
      bytes += static_cast<std::size_t>(terminal::cheapest_move(at, {row, column}).size());
      bytes += glyph_bytes(frame.after[index]);
      at = {row, column < Video::columns ? column + 1 : 0};
    }
  const terminal::CursorAt cursor{frame.cursor_after.row, frame.cursor_after.column};
  return bytes + static_cast<std::size_t>(terminal::cheapest_move(at, cursor).size());
}

// Every cell's glyph once, row after row, as a whole-screen paint needs at least.
std::size_t every_cell_once(const Video::Page& screen) {
  std::size_t bytes = 0;
  for (const auto& cell : screen) bytes += glyph_bytes(cell);
  return bytes;
}

std::size_t median(std::vector<std::size_t> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Result {
  std::size_t first_frame = 0, least_first_frame = 0;
  std::size_t bytes = 0, least = 0;
  std::string example;  // what the last measured key sent
};

std::string escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Result measure(const Kind& kind, int count, const bench::ScratchFolder& folder) {
  const auto file = folder.write("T.TXT", bench::numbered_text(kind.lines));
  std::vector<std::string> keys = kind.setup;
  for (int i = 0; i < count; ++i)
    keys = keys + std::vector<std::string>{kind.measured} + kind.restore;
  bench::BenchMachine pc;
  pc.terminal.send(keys);
  bench::run_until_keys_are_used(pc, [&](platform::Machine& m) { editor::run_quilmac(m, file); });
  const auto& frames = pc.terminal.key_frames();
  std::vector<std::size_t> sent, least;
  for (int i = 0; i < count; ++i) {
    const auto at = kind.setup.size() + static_cast<std::size_t>(i) * (1 + kind.restore.size());
    if (at >= frames.size()) break;
    sent.push_back(frames[at].bytes.size());
    least.push_back(least_bytes(frames[at]));
  }
  Result result;
  result.first_frame = pc.terminal.first_frame_bytes();
  if (!frames.empty()) result.least_first_frame = every_cell_once(frames.front().before);
  result.bytes = median(sent);
  result.least = median(least);
  const auto last_measured = frames.size() - 1 - kind.restore.size();
  if (last_measured < frames.size()) result.example = frames[last_measured].bytes;
  return result;
}

void print_row(const char* name, std::size_t bytes, std::size_t least) {
  std::printf("| %-22s | %6zu | %6zu | %5.2f |\n", name, bytes, least,
              least ? static_cast<double>(bytes) / static_cast<double>(least) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  bool show = false;
  int count = 50;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--show")
      show = true;
    else
      count = std::max(1, std::atoi(argv[i]));
  }
  const bench::ScratchFolder folder;
  std::printf("median of %d keys of each kind, 80 x 25, a file of 2000 lines\n\n", count);
  std::printf("| %-22s | %6s | %6s | %5s |\n|---|---:|---:|---:|\n", "key", "bytes", "least",
              "ratio");
  bool first = true;
  std::string examples;
  for (const auto& kind : kinds()) {
    const auto result = measure(kind, count, folder);
    if (first) print_row("first frame", result.first_frame, result.least_first_frame);
    first = false;
    print_row(kind.name, result.bytes, result.least);
    examples += std::string(kind.name) + ": " + escaped(result.example) + "\n";
  }
  if (show) std::printf("\n%s", examples.c_str());
  return 0;
}
