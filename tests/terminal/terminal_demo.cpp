// A test program that draws a toolkit screen on the real terminal and echoes the keys it
// receives with their ASCII, scan and shift bytes. F6 quits; so does the Nth key with
// --keys N. --log FILE appends one line per key ("ascii scan shift" in hex) and one line
// for the way it ended. F2 runs --child COMMAND through /bin/sh on the normal screen.
// The programs themselves never show the raw ASCII, scan and shift bytes of a key, so this is
// the way to check those codes end to end; the life-cycle tests run on QUILMAC itself. It runs
// on the terminal machine as the programs do.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/cursor.h"
#include "console/screen.h"
#include "platform/terminal/terminal_keyboard.h"
#include "programs/terminal_machine.h"

namespace {

struct Options {
  std::string log_path;
  std::string child;
  int quit_after = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--log") o.log_path = argv[i + 1];
    if (name == "--child") o.child = argv[i + 1];
    if (name == "--keys") o.quit_after = std::atoi(argv[i + 1]);
  }
  return o;
}

class Log {
 public:
  explicit Log(const std::string& path)
      : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "a")) {}
  ~Log() {
    if (file_) std::fclose(file_);
  }
  void line(const std::string& text) {
    if (!file_) return;
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

std::string hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string describe(platform::Keystroke k) {
  return hex(k.ascii) + " " + hex(k.scan) + " " + hex(k.shift);
}

void draw_screen(platform::Machine& m) {
  console::clear_box(m, 1, 1, 25, 80, 0x07);
  console::print_at(m, std::string(80, ' '), 0, 1, 1, 0x1F);
  console::print_at(m, "Terminal test screen", 0, 1, 30, 0x1F);
  console::clear_box(m, 2, 1, 12, 80, 0x1E);
  console::draw_frame(m, 2, 1, 12, 80, 2, 0x1E);
  console::draw_frame(m, 4, 50, 10, 78, 1, 0x1B);
  console::print_at(m, "Shades: \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB", 0, 3, 3, 0x1E);
  console::print_at(m, "Arrows: \x18\x19\x1A\x1B  Mark: \xFF.", 0, 5, 3, 0x1E);
  for (int colour = 0; colour < 16; ++colour)
    console::print_at(m, "\xDB\xDB", 0, 7, 3 + 2 * colour, colour);
  for (int colour = 0; colour < 8; ++colour)
    console::print_at(m, "  ", 0, 8, 3 + 2 * colour, colour << 4);
  console::print_at(m, "Selected", 0, 9, 3, 112);
  console::print_at(m, "Blinking", 0, 9, 13, 0x9E);
  console::print_at(m, std::string(80, ' '), 0, 25, 1, 0x70);
  console::print_at(m, " F6 Quit   F2 Child   Ins Cursor shape", 0, 25, 1, 0x70);
}

// Whether the terminal answered the kitty keyboard protocol query, as its keyboard knows.
bool speaks_kitty_protocol(platform::Keyboard& keyboard) {
  const auto* terminal_keyboard = dynamic_cast<const terminal::TerminalKeyboard*>(&keyboard);
  return terminal_keyboard != nullptr && terminal_keyboard->kitty_protocol();
}

class Demo {
 public:
  Demo(platform::Machine& machine, const Options& options, Log& log)
      : machine_(machine), options_(options), log_(log) {}

  void run() {
    draw_screen(machine_);
    console::set_cursor_shape(machine_, 6, 7);
    console::locate(machine_, 24, 1);
    for (int count = 1;; ++count) {
      const auto key = machine_.keyboard.read();
      log_.line(describe(key));
      show(key, count);
      if (key.ascii == 0 && key.scan == 0x40) return log_.line("quit F6");
      if (key.ascii == 0 && key.scan == 0x3C) run_child();
      if (key.scan == 0x52 && (key.ascii == 0 || key.ascii == 0xE0)) toggle_cursor_shape();
      if (options_.quit_after > 0 && count >= options_.quit_after) return log_.line("quit count");
    }
  }

 private:
  void show(platform::Keystroke key, int count) {
    history_.push_front("Key " + std::to_string(count) + ": ascii " + hex(key.ascii) + " scan " +
                        hex(key.scan) + " shift " + hex(key.shift) + "  ");
    if (history_.size() > 10) history_.pop_back();
    for (std::size_t i = 0; i < history_.size(); ++i)
      console::print_at(machine_, history_[i], 0, 13 + static_cast<int>(i), 3, 0x07);
    const std::string last =
        "ASCII " + hex(key.ascii) + " SCAN " + hex(key.scan) + " SHIFT " + hex(key.shift) + "   ";
    console::print_at(machine_, last, 0, 24, 1, 0x0F);
    console::locate(machine_, 24, static_cast<int>(last.size()) - 2);
  }

  void toggle_cursor_shape() {
    insert_ = !insert_;
    console::set_cursor_shape(machine_, insert_ ? 0 : 6, 7);
  }

  // The machine's command interpreter gives the terminal back while the child runs.
  void run_child() {
    if (options_.child.empty()) return;
    machine_.shell.run({"/bin/sh", "-c", options_.child});
    log_.line("child done");
  }

  platform::Machine& machine_;
  const Options& options_;
  Log& log_;
  std::deque<std::string> history_;
  bool insert_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  Log log(options.log_path);
  return programs::run_on_terminal("terminal_demo", [&](platform::Machine& machine) {
    log.line(speaks_kitty_protocol(machine.keyboard) ? "protocol kitty" : "protocol legacy");
    try {
      Demo(machine, options, log).run();
    } catch (const platform::Interrupted& interrupted) {
      log.line("interrupted " + std::to_string(interrupted.signal));
      throw;
    }
    return platform::ProgramEnd::quit;
  });
}
