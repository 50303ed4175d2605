// Bytes the terminal is sent per editing step, as a share of a full-screen paint.
// Drives QUILMAC on the in-memory machine and renders the screen before every key, as the
// terminal backend does. Not a test; run by hand.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/quilmac.h"
#include "platform/terminal/screen_renderer.h"
#include "tests/support/test_machine.h"

namespace {

namespace keys = testing_support::keys;

// A keyboard that renders the screen before each read, recording how many bytes it took.
class RenderingKeyboard : public platform::Keyboard {
 public:
  RenderingKeyboard(platform::Keyboard& inner, platform::Video& video)
      : inner_(inner), video_(video) {}

  std::optional<platform::Keystroke> peek() override { return inner_.peek(); }
  platform::Keystroke read() override {
    const terminal::Frame frame{video_.page_cells(0), video_.cursor(0), video_.cursor_shape(),
                                terminal::ColourMode::ansi16};
    bytes.push_back(renderer_.render(frame).size());
    return inner_.read();
  }
  bool wait_for_key(std::chrono::nanoseconds limit) override { return inner_.wait_for_key(limit); }
  void flush() override { inner_.flush(); }
  void stuff(std::span<const platform::Keystroke> keys) override { inner_.stuff(keys); }
  std::uint8_t shift_state() override { return inner_.shift_state(); }
  void clear_locks(std::uint8_t bits) override { inner_.clear_locks(bits); }
  std::vector<platform::Keystroke> take_type_ahead() override { return inner_.take_type_ahead(); }

  std::vector<std::size_t> bytes;

 private:
  platform::Keyboard& inner_;
  platform::Video& video_;
  terminal::ScreenRenderer renderer_;
};

struct Step {
  const char* name;
  platform::Keystroke key;
};

}  // namespace

int main() {
  testing_support::TestMachine pc;
  // A hundred definitions of different lengths and letters, so that no two rows look alike.
  std::string file;
  unsigned seed = 7;
  for (int i = 1; i <= 100; ++i) {
    std::string macro;
    const int length = 3 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 30;
    for (int k = 0; k < length; ++k)
      macro += ' ',
          macro += static_cast<char>('A' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26);
    file += "ON f" + std::to_string(i) + " [ ] PRESS" + macro + " RELEASE" + macro + " DONE\r\n";
  }
  pc.disk.put("KEYS.SRC", file + "ENDMACROS\r\n");
  pc.disk.put("COLRSTAT.MNU", " 1 \r\n8  \r\n0 \r\n6  \r\n56 \r\n");

  // The cursor starts on the window's first row; the eighth Down scrolls the window.
  std::vector<Step> steps = {{"type a character", keys::ch('x')}, {"cursor right", keys::right()}};
  for (int row = 2; row <= 8; ++row) steps.push_back({"cursor down", keys::down()});
  steps.insert(steps.end(), {{"scroll one line", keys::down()},
                             {"page down", keys::page_down()},
                             {"end of a long line", keys::end()},
                             {"insert mode", keys::insert()},
                             {"delete a line", keys::ctrl('y')}});
  for (const auto& step : steps) pc.keyboard.type(step.key);
  pc.keyboard.type(keys::f(6));

  RenderingKeyboard keyboard(pc.keyboard, pc.video);
  platform::Machine machine{pc.video, keyboard, pc.clock, pc.disk, pc.printer, pc.shell};
  editor::run_quilmac(machine, "keys.src");

  const double full = static_cast<double>(keyboard.bytes.at(0));
  std::printf("full screen paint: %zu bytes\n", keyboard.bytes.at(0));
  std::printf("%-22s %8s %8s\n", "step", "bytes", "of full");
  for (std::size_t i = 0; i < steps.size() && i + 1 < keyboard.bytes.size(); ++i) {
    const auto sent = keyboard.bytes[i + 1];
    std::printf("%-22s %8zu %7.1f%%\n", steps[i].name, sent, 100.0 * sent / full);
  }
  return 0;
}
