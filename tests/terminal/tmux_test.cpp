// End-to-end: the test program in a real terminal emulator (tmux), 80 x 25, UTF-8.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TmuxPane;
using Rows = std::vector<std::string>;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string joined(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

// A file that does not exist yet reads as empty text, so the log can be polled before the program
// has created it.
std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TmuxTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also skips the test body; TearDown still runs and finds pane_ empty.
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
    log_ = dir_ / "keys.log";
  }
  void TearDown() override { pane_.reset(); }

  // Has to come before pane(), screen(), keys() and the waits, which dereference pane_ unchecked.
  // A failed assertion here returns only from start(), so the test body carries on.
  void start(const std::vector<std::string>& extra_arguments = {}) {
    std::vector<std::string> argv = {TERMINAL_DEMO_PATH, "--log", log_.string()};
    argv.insert(argv.end(), extra_arguments.begin(), extra_arguments.end());
    // The locale allows for the box-drawing characters, and the two colour variables are passed
    // empty, whatever the developer's shell holds; the tests look for palette codes such as 44 and
    // 93.
    pane_.emplace(argv, dir_.string(),
                  std::vector<std::string>{"LC_ALL=C.UTF-8", "COLORTERM=", "NO_COLOR="});
    ASSERT_TRUE(contains(wait_for_screen("Terminal test screen"), "Terminal test screen"));
  }

  TmuxPane& pane() { return *pane_; }
  std::string screen(bool with_escapes = false) { return joined(pane_->capture(with_escapes)); }
  std::string wait_for_screen(const std::string& part) {
    return joined(pane_->wait_for_text(part));
  }
  std::string wait_for_log(const std::string& part) {
    std::string log;
    // The pane's rows are ignored, as the wait serves only to poll the log file. log keeps the
    // last text read, which is what the caller gets.
    pane_->wait_for([&](const Rows&) {
      log = file_text(log_);
      return log.find(part) != std::string::npos;
    });
    return log;
  }
  void keys(const std::vector<std::string>& names) { pane_->send_keys(names); }

  // dir_ is initialised from temporary_, so temporary_ has to stay declared before it.
  testing_support::TemporaryFolder temporary_{"keysuite-tmux"};
  fs::path dir_ = temporary_.path();
  fs::path log_;
  std::optional<TmuxPane> pane_;
};

TEST_F(TmuxTest, DrawsFrameGlyphsShadesAndColours) {
  start();
  const auto text = screen();
  EXPECT_TRUE(contains(text, "╔══════")) << text;
  EXPECT_TRUE(contains(text, "╚══════")) << text;
  EXPECT_TRUE(contains(text, "║ Shades: ░░▒▒▓▓██")) << text;
  EXPECT_TRUE(contains(text, "Arrows: ↑↓→←  Mark:  .")) << text;  // character 255 is a blank
  EXPECT_TRUE(contains(text, "┌─────")) << text;
  const auto coloured = screen(true);
  // The title row is blue throughout (erased to blue, then written), its text white.
  const auto title_row = coloured.substr(0, coloured.find('\n'));
  // Two openings are accepted, since the row's first cell may be plain blue or already carry the
  // white text colour.
  EXPECT_TRUE(title_row.starts_with("\x1b[44m") || title_row.starts_with("\x1b[97m\x1b[44m"))
      << "blue title row";
  EXPECT_TRUE(contains(title_row, "\x1b[97mTerminal test screen") ||
              contains(title_row, "\x1b[97m\x1b[44mTerminal test screen"))
      << "white on blue title";
  EXPECT_TRUE(contains(coloured, "\x1b[93m")) << "yellow frame";
  // 112 is 0x70: background 7 and foreground 0, seen here as codes 47 and 30.
  EXPECT_TRUE(contains(coloured, "\x1b[30m\x1b[47mSelected")) << "attribute 112";
  EXPECT_TRUE(contains(coloured, "\x1b[5mBlinking")) << "blink bit";
}

TEST_F(TmuxTest, KeysArriveWithTheirCodesAndShiftBytes) {
  start();
  keys({"a", "A", "!", "C-c", "Enter", "Tab", "BTab", "BSpace", "Up", "C-Left", "C-Home", "PPage",
        "F1", "S-F1", "C-F2", "M-F3", "F12", "M-x"});
  // Escape goes alone and last, because an ESC byte followed closely by another key could be read
  // as Alt or as the start of a sequence. Its log line also marks the end to wait for.
  keys({"Escape"});
  const auto log = wait_for_log("1B 01 00");
  // One line per key in the order sent: character, scan code and shift state in hex, where 02 goes
  // with Shift, 04 with Ctrl and 08 with Alt, so C-Left is E0 73 04. The whole log is compared, so
  // an extra or missing line fails too.
  const char* expected[] = {"61 1E 00", "41 1E 02", "21 02 02", "03 2E 04", "0D 1C 00",
                            "09 0F 00", "00 0F 02", "08 0E 00", "E0 48 00", "E0 73 04",
                            "E0 77 04", "E0 49 00", "00 3B 00", "00 54 02", "00 5F 04",
                            "00 6A 08", "00 86 00", "00 2D 08", "1B 01 00"};
  std::string wanted = "protocol legacy\n";
  for (const char* line : expected) wanted += std::string(line) + "\n";
  EXPECT_EQ(log, wanted);
  EXPECT_TRUE(contains(wait_for_screen("ASCII 1B SCAN 01 SHIFT 00"), "ASCII 1B SCAN 01"));
}

TEST_F(TmuxTest, F6EndsAndLeavesTheAlternateScreen) {
  start();
  keys({"F6"});
  EXPECT_TRUE(contains(wait_for_log("quit F6"), "quit F6"));
  EXPECT_EQ(pane().wait_for_exit(), 0);
  // The status is written once the program has ended; tmux may still be drawing its last bytes.
  const auto main_screen = joined(pane().wait_for(
      [](const Rows& rows) { return !contains(joined(rows), "Terminal test screen"); }));
  EXPECT_FALSE(contains(main_screen, "Terminal test screen")) << main_screen;
}

TEST_F(TmuxTest, SmallTerminalShowsAMessageUntilLargeEnoughAndCtrlCLeaves) {
  start();
  pane().resize(60, 20);
  const auto small = wait_for_screen("needs 80 x 24");
  EXPECT_TRUE(contains(small, "Screen needs 80 x 24; terminal is 60 x 20.")) << small;
  EXPECT_TRUE(contains(small, "Make it larger, or press Ctrl-C to leave")) << small;
  EXPECT_FALSE(contains(small, "Terminal test screen"));
  pane().resize(90, 30);
  const auto large = wait_for_screen("Terminal test screen");
  EXPECT_TRUE(contains(large, "║ Shades:")) << large;
  EXPECT_FALSE(contains(large, "needs 80 x 24"));

  pane().resize(50, 12);
  // Seeing the new size proves that the small-terminal message is up before the keys are sent.
  wait_for_screen("terminal is 50 x 12");
  // F6 would end the program with status 0, as in the test above. Ending with 130 instead (128
  // plus SIGINT's 2) shows that the Ctrl-C sent after it was what counted.
  keys({"F6", "C-c"});
  EXPECT_EQ(pane().wait_for_exit(), 128 + SIGINT);
  EXPECT_FALSE(contains(file_text(log_), "quit F6")) << "F6 waits unseen";
}

TEST_F(TmuxTest, ChildProgramRunsOnTheMainScreenThenTheFrameReturns) {
  // The sleep keeps the child's output on the screen long enough to be captured.
  start({"--child", "echo child ran; sleep 0.3"});
  keys({"F2"});
  EXPECT_TRUE(contains(wait_for_screen("child ran"), "child ran"));
  EXPECT_TRUE(contains(wait_for_log("child done"), "child done"));
  const auto back = wait_for_screen("Terminal test screen");
  EXPECT_TRUE(contains(back, "║ Shades:")) << back;
  // A key sent after the child has ended checks that input works again, not just drawing.
  keys({"z"});
  EXPECT_TRUE(contains(wait_for_log("7A 2C 00"), "7A 2C 00"));
}

}  // namespace
