// End-to-end: the test program on a pseudo-terminal that the test drives byte by byte,
// playing a terminal that does (or does not) speak the kitty keyboard protocol.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/terminal_modes.h"
#include "tests/support/pty_expectations.h"
#include "tests/support/pty_program.h"
#include "tests/support/temporary_folder.h"
#include "tests/terminal/terminal_model.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PtyProgram;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// F9, F10 and Ctrl+Left as a terminal without the kitty protocol sends them, and the lines the
// test program logs for them.
const std::string three_keys = "\x1b[20~\x1b[21~\x1b[1;5D";
const std::string three_keys_logged = "00 43 00\n00 44 00\nE0 73 04\n";

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The number of the last key the test program shows ("Key N: ..." on row 13), 0 before any.
int last_key_shown(const std::string& output) {
  TerminalModel model;
  model.feed(output);
  const auto row = model.row_text(13);
  const std::string prefix = "Key ";
  std::string text(row.begin(), row.end());  // the digits are ASCII
  if (text.find(prefix) != 2) return 0;
  return std::atoi(text.c_str() + 2 + prefix.size());
}

class PtyTest : public testing::Test {
 protected:
  void SetUp() override { log_ = dir_ / "keys.log"; }
  void TearDown() override { program_.reset(); }

  void start(const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv{TERMINAL_DEMO_PATH, "--log", log_.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    program_.emplace(argv, dir_.string(),
                     std::vector<std::string>{"TERM=xterm-256color", "NO_COLOR", "COLORTERM"});
  }
  PtyProgram& program() { return *program_; }
  const std::string& output() { return program_->output(); }

  bool wait_for_output(const std::string& part, std::size_t from = 0) {
    return program_->wait_for_output(part, from);
  }

  std::string log_text() {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool wait_for_log(const std::string& part) {
    return program_->wait_until([&] { return contains(log_text(), part); });
  }

  void type(const std::string& bytes) { ASSERT_TRUE(program_->type(bytes)); }

  int wait_for_exit() { return program_->wait_for_exit().value_or(-1); }

  void start_on_a_legacy_terminal(const std::vector<std::string>& options = {}) {
    start(options);
    ASSERT_TRUE(wait_for_output("\x1b[c"));
    type("\x1b[?62;22c");
    ASSERT_TRUE(wait_for_output("Terminal test screen"));
  }

  void expect_terminal_restored() { testing_support::expect_terminal_restored(*program_); }

  testing_support::TemporaryFolder temporary_{"keysuite-pty"};
  fs::path dir_ = temporary_.path();
  fs::path log_;
  std::optional<PtyProgram> program_;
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

  const auto before_resize = output().size();
  program().resize(30, 100);
  EXPECT_TRUE(wait_for_output("\x1b[2J", before_resize)) << "a resize repaints everything";
  const auto before_shrink = output().size();
  program().resize(20, 60);
  EXPECT_TRUE(wait_for_output("Screen needs 80 x 24; terminal is 60 x 20.", before_shrink));
  const auto before_grow = output().size();
  program().resize(24, 80);
  EXPECT_TRUE(wait_for_output("Terminal test screen", before_grow));

  // Stopped, the terminal handed back to cooked mode (as a shell does), continued.
  const auto raw = program().terminal_settings();
  ASSERT_TRUE(raw);
  program().signal(SIGSTOP);
  termios cooked = *raw;
  cooked.c_lflag |= ICANON | ECHO;
  ASSERT_TRUE(program().set_terminal_settings(cooked));
  const auto before_continue = output().size();
  program().signal(SIGCONT);
  EXPECT_TRUE(wait_for_output("Terminal test screen", before_continue));
  const auto after = program().terminal_settings();
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->c_lflag & ICANON) << "raw mode again after a continue";

  program().signal(SIGTERM);
  const int status = wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_TRUE(contains(log_text(), "interrupted 15"));
  EXPECT_TRUE(output().ends_with("\x1b[<u\x1b[?1049l" + std::string(platform::reset_input_modes) +
                                 std::string(platform::reset_kitty_flags)))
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
  EXPECT_TRUE(output().ends_with("\x1b[?1049l" + std::string(platform::reset_input_modes)));
  EXPECT_FALSE(contains(output(), "\x1b[<u"));
  EXPECT_FALSE(contains(output(), "\x1b[?2026h")) << "no answer to the mode query: no mode 2026";
  expect_terminal_restored();
}

TEST_F(PtyTest, ATerminalThatReportsMode2026GetsFramesAsSynchronizedUpdates) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[?2026$p\x1b[c"));  // asked once, before the attributes
  type("\x1b[?2026;2$y\x1b[?62;22c");
  ASSERT_TRUE(wait_for_output("Terminal test screen"));
  ASSERT_TRUE(wait_for_output("\x1b[?2026l"));
  const auto first_frame = output().substr(output().find("\x1b[?2026h"));
  EXPECT_TRUE(contains(first_frame, "Terminal test screen")) << "the frame is inside the update";
  type("\x1b[17~");  // F6
  EXPECT_EQ(wait_for_exit(), 0);
  TerminalModel model;
  model.feed(output());
  EXPECT_TRUE(model.errors().empty()) << model.errors().front();
  EXPECT_GE(model.synchronized_updates(), 1);
  EXPECT_FALSE(model.in_synchronized_update());
  expect_terminal_restored();
}

TEST_F(PtyTest, CrashSignalRestoresTheTerminalInTheHandler) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[c"));
  type("\x1b[?1u\x1b[?62c");
  ASSERT_TRUE(wait_for_output("Terminal test screen"));
  program().signal(SIGSEGV);
  const int status = wait_for_exit();
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
  EXPECT_TRUE(contains(output(), "\x1b[<u\x1b[?1049l"));
  expect_terminal_restored();
}

TEST_F(PtyTest, TerminalThatNeverAnswersStillStarts) {
  start();
  ASSERT_TRUE(wait_for_output("\x1b[c"));
  ASSERT_TRUE(wait_for_output("Terminal test screen"));
  EXPECT_TRUE(contains(log_text(), "protocol legacy"));
  type("\x1b[21~");  // F10: the keyboard works
  ASSERT_TRUE(wait_for_log("00 44 00"));
  EXPECT_FALSE(contains(output(), "\x1b[?2026h"));
}

TEST_F(PtyTest, AFloodOfKeysIsShownWhileItComesAndEveryKeyArrivesInOrder) {
  start_on_a_legacy_terminal();
  constexpr int repeats = 30'000;
  // The program reads no further ahead than its type-ahead holds, so the writer is held back
  // and what is typed meets a screen that keeps up.
  ASSERT_TRUE(program().type_all(repeated(three_keys, repeats), std::chrono::seconds(120)));
  const int shown_when_typed = last_key_shown(output());
  EXPECT_GT(shown_when_typed, 0) << "the screen did not change while the keys came";
  EXPECT_LT(shown_when_typed, 3 * repeats);

  const auto expected_log = "protocol legacy\n" + repeated(three_keys_logged, repeats);
  ASSERT_TRUE(program().wait_until([&] { return log_text().size() >= expected_log.size(); },
                                   std::chrono::seconds(120)));
  EXPECT_TRUE(log_text() == expected_log) << "a key lost or out of order";
  EXPECT_TRUE(program().wait_until([&] { return last_key_shown(output()) == 3 * repeats; }))
      << "the last key is shown";
  type("\x1b[17~");  // F6
  EXPECT_EQ(wait_for_exit(), 0);
  expect_terminal_restored();
}

TEST_F(PtyTest, ASignalDuringAFloodOfKeysEndsTheProgram) {
  start_on_a_legacy_terminal();
  const auto chunk = repeated(three_keys, 1000);
  ASSERT_TRUE(program().type_all(chunk));
  program().signal(SIGTERM);
  // The typing goes on until the program has ended.
  int status = -1;
  const bool ended = program().wait_until([&] {
    if (const auto s = program().wait_for_exit(std::chrono::milliseconds(0))) {
      status = *s;
      return true;
    }
    program().type_all(chunk, std::chrono::milliseconds(50));
    return false;
  });
  ASSERT_TRUE(ended) << "still running after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_TRUE(contains(log_text(), "interrupted 15"));
  expect_terminal_restored();
}

TEST_F(PtyTest, SigtstpWhileAChildProgramRunsStopsAtOnce) {
  start_on_a_legacy_terminal({"--child", "read line"});
  const auto before_child = output().size();
  type("\x1bOQ");  // F2 runs the child, which reads a line
  ASSERT_TRUE(wait_for_output("\x1b[?1049l", before_child));
  program().signal(SIGTSTP);
  ASSERT_TRUE(program().wait_until_stopped());
  expect_terminal_restored();  // as the child has it
  program().signal(SIGCONT);
  type("\n");
  ASSERT_TRUE(wait_for_log("child done"));
  const auto settings = program().terminal_settings();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->c_lflag & ICANON) << "raw mode again after the child";
  type("\x1b[17~");  // F6
  EXPECT_EQ(wait_for_exit(), 0);
}

// A child that turns on mouse reporting, bracketed paste, focus reporting, application cursor
// keys and keypad leaves none of them on: when the program takes the terminal back only its own
// bracketed paste is on, and once it has ended nothing is.
TEST_F(PtyTest, InputModesAChildTurnsOnAreOffAfterItAndAtTheEnd) {
  start_on_a_legacy_terminal({"--child",
                              "printf '\\033[?1000h\\033[?1003h\\033[?1006h\\033[?1004h\\033[?2004h"
                              "\\033[?1h\\033='; echo modes on"});
  type("\x1bOQ");  // F2 runs the child
  ASSERT_TRUE(wait_for_log("child done"));
  {
    TerminalModel model;
    model.feed(output().substr(0, output().find("modes on")));
    EXPECT_EQ(model.input_modes_on(),
              (std::set<int>{1, 1000, 1003, 1004, 1006, 2004, TerminalModel::keypad_mode}))
        << "the child's modes as the terminal sees them";
  }
  ASSERT_TRUE(wait_for_output("Terminal test screen", output().find("modes on")));
  TerminalModel after_child;
  after_child.feed(output());
  EXPECT_EQ(after_child.input_modes_on(), std::set<int>{2004})
      << "only the program's own bracketed paste is on again in the program";
  type("\x1b[17~");  // F6
  EXPECT_EQ(wait_for_exit(), 0);
  TerminalModel at_end;
  at_end.feed(output());
  EXPECT_TRUE(at_end.input_modes_on().empty());
  EXPECT_TRUE(at_end.errors().empty()) << at_end.errors().front();
  expect_terminal_restored();
}

// The child has the terminal's foreground: Ctrl-Z stops it, and the program stops with it, as
// a shell's job does; continued, both go on, and the child reads the line.
TEST_F(PtyTest, CtrlZStopsAChildProgramAndTheProgramWithIt) {
  start_on_a_legacy_terminal({"--child", "echo child ready; read line"});
  type("\x1bOQ");  // F2 runs the child, which reads a line
  ASSERT_TRUE(wait_for_output("child ready"));
  type("\x1a");  // Ctrl-Z, a signal key: to the child alone, which has the terminal
  ASSERT_TRUE(program().wait_until_stopped());
  expect_terminal_restored();
  program().signal(SIGCONT);
  type("\n");
  ASSERT_TRUE(wait_for_log("child done"));
  type("\x1b[17~");  // F6
  EXPECT_EQ(wait_for_exit(), 0);
}

// Standard output on a second terminal, which the test then closes, so that every write to it
// fails. Drawing on into nothing would leave the user's work unseen; the program ends as on a
// hang-up instead, and the keyboard's terminal gets its settings back. The second terminal is
// made once the program's session is running, so that only the test holds its master side; the
// program opens it by the name the test leaves in SCREEN.
TEST_F(PtyTest, AScreenThatTakesNoMoreOutputEndsTheProgramAsAHangUp) {
  const auto name_file = dir_ / "SCREEN";
  const std::string command = "until [ -e SCREEN ]; do sleep 0.01; done; exec '" +
                              std::string(TERMINAL_DEMO_PATH) + "' --log '" + log_.string() +
                              "' > \"$(cat SCREEN)\"";
  program_.emplace(std::vector<std::string>{"/bin/sh", "-c", command}, dir_.string(),
                   std::vector<std::string>{"TERM=xterm-256color"});
  int screen_side = -1;
  int screen = -1;
  char screen_name[128] = {};
  ASSERT_EQ(::openpty(&screen_side, &screen, screen_name, nullptr, nullptr), 0);
  ::close(screen);
  std::ofstream(dir_ / "SCREEN.new") << screen_name;
  fs::rename(dir_ / "SCREEN.new", name_file);

  ASSERT_TRUE(wait_for_log("protocol legacy"));  // the query went unanswered
  // The program logs before it draws: the screen goes only once its whole first frame has come
  // (the status row is drawn last, and the cursor shown after it), so that it is the frame after
  // F10 that finds no screen.
  std::string shown;
  const auto frame_done = [&] {
    const auto status_row = shown.find("Cursor shape");
    return status_row != std::string::npos &&
           shown.find("\x1b[?25h", status_row) != std::string::npos;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!frame_done() && std::chrono::steady_clock::now() < give_up) {
    pollfd readable{screen_side, POLLIN, 0};
    if (::poll(&readable, 1, 100) <= 0) continue;
    char buffer[4096];
    const auto n = ::read(screen_side, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  ASSERT_TRUE(frame_done()) << shown;
  ::close(screen_side);
  type("\x1b[21~");  // F10, shown on the screen that is gone
  const int status = wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
  EXPECT_EQ(log_text(), "protocol legacy\n00 44 00\ninterrupted 1\n");
  expect_terminal_restored();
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
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
