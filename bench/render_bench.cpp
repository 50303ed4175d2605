// Bytes the terminal is sent per editing step, as a share of a full-screen paint.
// Drives QUILMAC on the in-memory machine, its screen rendered as the terminal backend renders
// it. Not a test; run by hand.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "editor/quilmac.h"

namespace {

struct Step {
  const char* name;
  std::string key;  // as a terminal sends it
};

// A hundred definitions of different lengths and letters, so that no two rows look alike.
std::string definitions() {
  std::string file;
  unsigned seed = 7;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 1; i <= 100; ++i) {
    std::string macro;
    const int length = 3 + static_cast<int>(next() % 30);
    for (int k = 0; k < length; ++k) {
      macro += ' ';
      macro += static_cast<char>('A' + next() % 26);
    }
    file += "ON f" + std::to_string(i) + " [ ] PRESS" + macro + " RELEASE" + macro + " DONE\r\n";
  }
  return file + "ENDMACROS\r\n";
}

}  // namespace

int main() {
  const bench::ScratchFolder folder;
  const auto file = folder.write("KEYS.SRC", definitions());

  // The cursor starts on the window's first row; the eighth Down scrolls the window.
  std::vector<Step> steps = {{"type a character", "x"}, {"cursor right", "\x1b[C"}};
  for (int row = 2; row <= 8; ++row) steps.push_back({"cursor down", "\x1b[B"});
  steps.insert(steps.end(), {{"scroll one line", "\x1b[B"},
                             {"insert mode", "\x1b[2~"},
                             {"type in insert mode", "y"},
                             {"delete a character", "\x1b[3~"},
                             {"insert a line", "\x0e"},
                             {"page down", "\x1b[6~"},
                             {"end of a long line", "\x1b[F"},
                             {"delete a line", "\x19"}});
  std::vector<std::string> keys;
  for (const auto& step : steps) keys.push_back(step.key);

  bench::BenchMachine pc;
  pc.terminal.send(keys);
  bench::run_until_keys_are_used(pc, [&](platform::Machine& m) { editor::run_quilmac(m, file); });

  const auto full = pc.terminal.first_frame_bytes();
  std::printf("full screen paint: %zu bytes\n", full);
  std::printf("%-22s %8s %8s\n", "step", "bytes", "of full");
  const auto& frames = pc.terminal.key_frames();
  for (std::size_t i = 0; i < steps.size() && i < frames.size(); ++i) {
    const auto sent = frames[i].bytes.size();
    std::printf("%-22s %8zu %7.1f%%\n", steps[i].name, sent,
                100.0 * static_cast<double>(sent) / static_cast<double>(full));
  }
  return 0;
}
