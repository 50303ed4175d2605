#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/posix_command_interpreter.h"
#include "platform/posix_disk.h"
#include "platform/posix_printer.h"
#include "platform/terminal/input_port.h"
#include "platform/terminal/presenting_clock.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_keyboard.h"

namespace bench {

// A folder of its own under the system's temporary folder, removed with what it holds. Its name
// is a DOS name (eight characters), so the programs can open the files in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file in the folder and gives its path.
  std::string write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// The text the peer benchmark edits: `lines` numbered lines of exactly 60 printable
// characters, LF ended.
std::string numbered_text(int lines);

// What the terminal was sent for one key: its bytes, and the frames before and after it.
struct KeyFrame {
  std::string bytes;
  platform::Video::Page before{}, after{};
  platform::CursorPosition cursor_before, cursor_after;
};

// Terminal input scripted as the bytes of one key at a time, each arriving once the program
// waits for input, on a clock that moves on a second per wait, so that every frame is due.
// What the program shows is rendered as the terminal session renders it, and recorded per key.
class ScriptedTerminal : public terminal::InputPort {
 public:
  explicit ScriptedTerminal(platform::Video& video) : video_(video) {}
  // Keys to send; the run ends (as with SIGTERM) once they are all sent and shown.
  void send(std::vector<std::string> keys) { keys_ = std::move(keys); }
  // The bytes of the first frame and, for each key sent, what it took to show it.
  std::size_t first_frame_bytes() const { return first_frame_bytes_; }
  const std::vector<KeyFrame>& key_frames() const { return frames_; }

  void present() override;
  Arrival wait(std::optional<std::chrono::nanoseconds> deadline, Listen listen) override;
  std::chrono::nanoseconds now() override { return now_; }
  bool screen_fits() override { return true; }

 private:
  platform::Video& video_;
  terminal::ScreenRenderer renderer_;
  std::vector<std::string> keys_;
  std::size_t next_key_ = 0;
  std::size_t first_frame_bytes_ = 0;
  bool first_frame_shown_ = false;
  std::vector<KeyFrame> frames_;
  std::chrono::nanoseconds now_{0};
};

// The in-memory PC of the benchmarks: the screen and keyboard on a scripted terminal, the
// host's disk, clock, printer and command interpreter (which the benchmarks never reach).
struct BenchMachine {
  BenchMachine() = default;
  BenchMachine(const BenchMachine&) = delete;
  BenchMachine& operator=(const BenchMachine&) = delete;

  platform::Video video;
  ScriptedTerminal terminal{video};
  terminal::TerminalKeyboard keyboard{terminal};
  terminal::PresentingClock clock{terminal};
  platform::PosixDisk disk;
  platform::PosixPrinter printer;
  platform::PosixCommandInterpreter shell;
  platform::Machine machine{video, keyboard, clock, disk, printer, shell};
};

// Runs a program on the machine until the script of keys is used up.
void run_until_keys_are_used(BenchMachine& pc,
                             const std::function<void(platform::Machine&)>& program);

}  // namespace bench
