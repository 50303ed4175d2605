// End-to-end: the test program in a real terminal emulator (tmux), 80 x 25, UTF-8.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool tmux_available() {
  return std::system("tmux -V > /dev/null 2>&1") == 0;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls until `ready` holds or the deadline passes; gives the last value looked at.
template <typename Probe, typename Ready>
auto poll_until(Probe probe, Ready ready, std::chrono::milliseconds limit = 8s) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  auto value = probe();
  while (!ready(value) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(20ms);
    value = probe();
  }
  return value;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class TmuxTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/keysuite-tmux-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    socket_ = (dir_ / "socket").string();
    log_ = dir_ / "keys.log";
  }
  void TearDown() override {
    if (dir_.empty()) return;
    tmux("kill-server");
    fs::remove_all(dir_);
  }

  std::string tmux(const std::string& arguments) {
    return output_of("tmux -u -f /dev/null -S " + shell_quoted(socket_) + " " + arguments +
                     " 2>&1");
  }

  void start(const std::string& extra_arguments = "") {
    const std::string program =
        "env LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM= NO_COLOR= " + shell_quoted(TERMINAL_DEMO_PATH) +
        " --log " + shell_quoted(log_.string()) + " " + extra_arguments;
    tmux("new-session -d -x 80 -y 25 " + shell_quoted(program) +
         " \\; set-option remain-on-exit on");
    ASSERT_TRUE(contains(wait_for_screen("Terminal test screen"), "Terminal test screen"));
  }

  std::string screen(bool with_escapes = false) {
    return tmux(std::string("capture-pane -p") + (with_escapes ? " -e" : ""));
  }
  std::string wait_for_screen(const std::string& part) {
    return poll_until([&] { return screen(); },
                      [&](const std::string& s) { return contains(s, part); });
  }
  std::string wait_for_log(const std::string& part) {
    return poll_until([&] { return file_text(log_); },
                      [&](const std::string& s) { return contains(s, part); });
  }
  void keys(const std::string& names) { tmux("send-keys " + names); }

  fs::path dir_;
  std::string socket_;
  fs::path log_;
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
  EXPECT_TRUE(contains(coloured, "\x1b[97m\x1b[44m")) << "white on blue title";
  EXPECT_TRUE(contains(coloured, "\x1b[93m")) << "yellow frame";
  EXPECT_TRUE(contains(coloured, "\x1b[30m\x1b[47mSelected")) << "attribute 112";
  EXPECT_TRUE(contains(coloured, "\x1b[5mBlinking")) << "blink bit";
}

TEST_F(TmuxTest, KeysArriveWithTheirCodesAndShiftBytes) {
  start();
  keys("a A ! C-c Enter Tab BTab BSpace Up C-Left C-Home PPage F1 S-F1 C-F2 M-F3 F12 M-x");
  keys("Escape");
  const auto log = wait_for_log("1B 01 00");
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
  keys("F6");
  EXPECT_TRUE(contains(wait_for_log("quit F6"), "quit F6"));
  // tmux may mark the pane dead before it has reaped the program; the exit status, once
  // known, is 0 (the pseudo-terminal tests check it exactly).
  const auto dead =
      poll_until([&] { return tmux("display-message -p '#{pane_dead} #{pane_dead_status}'"); },
                 [](const std::string& s) { return s.starts_with("1"); });
  EXPECT_TRUE(dead == "1 0\n" || dead == "1 \n") << dead;
  EXPECT_FALSE(contains(screen(), "Terminal test screen"));
}

TEST_F(TmuxTest, SmallTerminalShowsAMessageUntilLargeEnough) {
  start();
  tmux("resize-window -x 60 -y 20");
  const auto small = wait_for_screen("needs 80 x 25");
  EXPECT_TRUE(contains(small, "Screen needs 80 x 25; terminal is 60 x 20")) << small;
  EXPECT_FALSE(contains(small, "Terminal test screen"));
  tmux("resize-window -x 90 -y 30");
  const auto large = wait_for_screen("Terminal test screen");
  EXPECT_TRUE(contains(large, "║ Shades:")) << large;
  EXPECT_FALSE(contains(large, "needs 80 x 25"));
}

TEST_F(TmuxTest, ChildProgramRunsOnTheMainScreenThenTheFrameReturns) {
  start("--child " + shell_quoted("echo child ran; sleep 0.3"));
  keys("F2");
  EXPECT_TRUE(contains(wait_for_screen("child ran"), "child ran"));
  EXPECT_TRUE(contains(wait_for_log("child done"), "child done"));
  const auto back = wait_for_screen("Terminal test screen");
  EXPECT_TRUE(contains(back, "║ Shades:")) << back;
  keys("z");
  EXPECT_TRUE(contains(wait_for_log("7A 2C 00"), "7A 2C 00"));
}

}  // namespace
