// End-to-end: the test program on a pseudo-terminal that the test drives byte by byte,
// playing a terminal that does (or does not) speak the kitty keyboard protocol.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class PtyTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/keysuite-pty-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    log_ = dir_ / "keys.log";
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    fs::remove_all(dir_);
  }

  void start() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, STDIN_FILENO);
      ::dup2(slave_, STDOUT_FILENO);
      // The crash test's sanitizer report and the like go to a file, not the test's output.
      const int errors = ::open((dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(errors, STDERR_FILENO);
      ::close(master_);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("NO_COLOR");
      ::unsetenv("COLORTERM");
      ::execl(TERMINAL_DEMO_PATH, "terminal_demo", "--log", log_.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  // Reads what the program wrote until `part` appears after `from`, or the time is up.
  bool wait_for_output(const std::string& part, std::size_t from = 0,
                       std::chrono::milliseconds limit = 8s) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!contains(output_.substr(std::min(from, output_.size())), part)) {
      if (std::chrono::steady_clock::now() >= give_up) return false;
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 20) > 0) {
        char buffer[8192];
        const auto n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return true;
  }

  std::string log_text() {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool wait_for_log(const std::string& part) {
    const auto give_up = std::chrono::steady_clock::now() + 8s;
    while (!contains(log_text(), part)) {
      if (std::chrono::steady_clock::now() >= give_up) return false;
      wait_for_output("\x01never", 0, 20ms);  // keep draining the program's output
    }
    return true;
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
  }

  int wait_for_exit() {
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + 8s;
    while (::waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= give_up) return -1;
      wait_for_output("\x01never", 0, 20ms);
    }
    child_ = -1;
    wait_for_output("\x01never", 0, 50ms);
    return status;
  }

  void expect_terminal_restored() {
    termios settings{};
    ASSERT_EQ(::tcgetattr(slave_, &settings), 0);
    EXPECT_TRUE(settings.c_lflag & ICANON);
    EXPECT_TRUE(settings.c_lflag & ECHO);
    EXPECT_TRUE(settings.c_lflag & ISIG);
  }

  fs::path dir_;
  fs::path log_;
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  std::string output_;
};

TEST_F(PtyTest, KittyKeysResizeAndTerminationRestoreTheTerminal) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[?u"));
  type("\x1b[?0u\x1b[?62;22c");  // a terminal that speaks the protocol
  ASSERT_TRUE(wait_for_output("\x1b[>31u"));
  ASSERT_TRUE(wait_for_output("Terminal test screen"));

  type("\x1b[57441;2u\x1b[97:65;2;65u\x1b[57441;1:3u");  // left Shift + a
  type("\x1b[57447;2u\x1b[49:33;2;33u\x1b[57447;1:3u");  // right Shift + 1
  type("\x1b[97;65;65u");                                // a with Caps Lock on
  type("\x1b[1;5D\x1b[27u\x1b[57400;129u");              // Ctrl+Left, Esc, keypad 1 with Num Lock
  ASSERT_TRUE(wait_for_log("31 4F 20"));
  EXPECT_EQ(log_text(),
            "protocol kitty\n41 1E 02\n21 02 01\n41 1E 40\nE0 73 04\n1B 01 00\n31 4F 20\n");

  const auto before_resize = output_.size();
  resize(30, 100);
  EXPECT_TRUE(wait_for_output("\x1b[2J", before_resize)) << "a resize repaints everything";
  const auto before_shrink = output_.size();
  resize(20, 60);
  EXPECT_TRUE(wait_for_output("Screen needs 80 x 25; terminal is 60 x 20", before_shrink));
  const auto before_grow = output_.size();
  resize(25, 80);
  EXPECT_TRUE(wait_for_output("Terminal test screen", before_grow));

  // Stopped, the terminal handed back to cooked mode (as a shell does), continued.
  termios raw{};
  ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
  ::kill(child_, SIGSTOP);
  termios cooked = raw;
  cooked.c_lflag |= ICANON | ECHO;
  ::tcsetattr(slave_, TCSANOW, &cooked);
  const auto before_continue = output_.size();
  ::kill(child_, SIGCONT);
  EXPECT_TRUE(wait_for_output("Terminal test screen", before_continue));
  termios after{};
  ::tcgetattr(slave_, &after);
  EXPECT_FALSE(after.c_lflag & ICANON) << "raw mode again after a continue";

  ::kill(child_, SIGTERM);
  const int status = wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_TRUE(contains(log_text(), "interrupted 15"));
  EXPECT_TRUE(output_.ends_with("\x1b[<u\x1b[?1049l"))
      << "pops the kitty flags, leaves the alternate screen";
  expect_terminal_restored();
}

TEST_F(PtyTest, LegacyTerminalKeysAndANormalEnd) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[c"));
  type("\x1b[?62;22c");  // device attributes only: no kitty protocol
  ASSERT_TRUE(wait_for_output("Terminal test screen"));
  type("\x1b[1;5DA\xc3\xa9\x03");
  type("\x1b");
  ASSERT_TRUE(wait_for_log("1B 01 00"));  // a lone Esc, after its timeout
  type("\x1b[17~");                       // F6
  EXPECT_EQ(wait_for_exit(), 0);
  EXPECT_EQ(
      log_text(),
      "protocol legacy\nE0 73 04\n41 1E 02\n82 00 00\n03 2E 04\n1B 01 00\n00 40 00\nquit F6\n");
  EXPECT_TRUE(output_.ends_with("\x1b[?1049l"));
  EXPECT_FALSE(contains(output_, "\x1b[<u"));
  expect_terminal_restored();
}

TEST_F(PtyTest, CrashSignalRestoresTheTerminalInTheHandler) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[c"));
  type("\x1b[?1u\x1b[?62c");
  ASSERT_TRUE(wait_for_output("Terminal test screen"));
  ::kill(child_, SIGSEGV);
  const int status = wait_for_exit();
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
  EXPECT_TRUE(contains(output_, "\x1b[<u\x1b[?1049l"));
  expect_terminal_restored();
}

TEST_F(PtyTest, TerminalThatNeverAnswersStillStarts) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[c"));
  ASSERT_TRUE(wait_for_output("Terminal test screen"));
  EXPECT_TRUE(contains(log_text(), "protocol legacy"));
  type("\x1b[21~");  // F10: the keyboard works
  ASSERT_TRUE(wait_for_log("00 44 00"));
}

TEST(NotATerminal, RefusesToStartWithAClearMessage) {
  const std::string command = std::string(TERMINAL_DEMO_PATH) + " < /dev/null 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512] = {};
  const auto n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
  const int status = ::pclose(pipe);
  EXPECT_EQ(std::string(buffer, n),
            "terminal_demo: standard input and output must be a terminal\n");
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
