/*
 * Runs an interactive program without a real terminal: keys come from a list, time from a counter,
 * and what the program shows is rendered in memory. wait() opens a record and hands over the next
 * key, and present() adds the rendered bytes to the newest record, so whatever is shown between
 * two deliveries counts for the earlier key. Once the list is used up, wait() reports SIGTERM, and
 * run_until_keys_are_used() absorbs the platform::Interrupted that ends the program.
 */
#include "bench/bench_machine.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace bench {

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() /
                         "kb"
                         "XXXXXX")
                            .string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& content) const {
  const auto file = path_ + "/" + name;
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::string numbered_text(int lines) {
  // The seed is fixed and the C++ standard fixes the output of mt19937, so the text is the same in
  // every run.
  std::mt19937 random(1);
  const std::string printable =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~            ";
  std::string text;
  for (int line = 1; line <= lines; ++line) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d ", line);
    text += number;
    for (int k = 0; k < 55; ++k) text += printable[random() % printable.size()];
    text += '\n';
  }
  return text;
}

void ScriptedTerminal::present() {
  const terminal::Frame frame{video_.page_cells(0), video_.cursor(0), video_.cursor_shape(),
                              terminal::ColourMode::ansi16};
  const auto& bytes = renderer_.render(frame);
  if (!first_frame_shown_) {
    first_frame_bytes_ += bytes.size();
  } else if (!frames_.empty()) {
    frames_.back().bytes += bytes;
    frames_.back().after = video_.page_cells(0);
    frames_.back().cursor_after = video_.cursor(0);
  }
}

terminal::InputPort::Arrival ScriptedTerminal::wait(
    std::optional<std::chrono::nanoseconds> deadline, Listen listen) {
  // A deadline already reached returns at once without moving the clock: at 0 s, a deadline of 0 s
  // brings nothing, while one of 1 s moves the clock to 1 s and can bring a key.
  Arrival arrival;
  // A look at what has arrived: the next key arrives only once the program waits for it.
  if (deadline && *deadline <= now_) return arrival;
  now_ += std::chrono::seconds(1);
  if (listen == Listen::signals_only) return arrival;
  first_frame_shown_ = true;
  if (next_key_ == keys_.size()) {
    arrival.signal = SIGTERM;
    return arrival;
  }
  KeyFrame frame;
  // Both sides start out equal, so a key that shows nothing is recorded as no change.
  frame.before = frame.after = video_.page_cells(0);
  frame.cursor_before = frame.cursor_after = video_.cursor(0);
  frames_.push_back(frame);
  arrival.bytes = keys_[next_key_++];
  return arrival;
}

void run_until_keys_are_used(BenchMachine& pc,
                             const std::function<void(platform::Machine&)>& program) {
  try {
    program(pc.machine);
  } catch (const platform::Interrupted&) {
    // the script is used up
  }
}

}  // namespace bench
