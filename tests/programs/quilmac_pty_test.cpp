// QUILMAC on a pseudo-terminal that the test plays byte by byte: a terminal without the kitty
// keyboard protocol and one with it, resizes, and the ways out that must restore the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_keyboard.h"
#include "tests/programs/pty_screen.h"
#include "tests/support/pty_expectations.h"
#include "tests/support/pty_program.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The tests type over the start of the first line, so their expected rows depend on its exact
// characters: XY turns "ON f1 [ ]" into "XY f1 [ ]".
const std::string keys_src =
    "ON f1 [ ]\r\nPRESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n";
const std::string command_bar =
    "F1-Help F2-Config F3-Clear F4-Print F6-QUIT F7-Search  F8-NEW  F9-Load  F10-Save";

const std::string enter_alternate_screen = "\x1b[?1049h";
const std::string clear_screen = "\x1b[2J";
const std::string f6 = "\x1b[17~";

// Shift+letter as the protocol reports it with the flags the program pushes: the left Shift
// pressed, the letter with its shifted form and its text, the Shift released.
std::string kitty_shifted_letter(char lower) {
  // `lower` must be a letter from a to z. For 'a' the result is ESC [ 57441;2:1 u, ESC [
  // 97:65;2;65 u and ESC [ 57441;1:3 u: modifiers 2 while Shift is held and 1 once it is released.
  const int upper = lower - 'a' + 'A';
  return kitty_key(57441, 2, 1) + "\x1b[" + std::to_string(lower) + ":" + std::to_string(upper) +
         ";2;" + std::to_string(upper) + "u" + kitty_key(57441, 1, 3);
}

class QuilmacOnAPty : public testing::Test {
 protected:
  void SetUp() override { std::ofstream(folder_ / "keys.src", std::ios::binary) << keys_src; }
  void TearDown() override { program_.reset(); }

  // Starts QUILMAC on KEYS.SRC on a terminal of 80 x `rows` and answers its queries as the
  // terminal would; returns when the first frame is on the screen, row 24 beginning with
  // `bottom_row`. It runs in `working` (the test's folder unless given), with the environment
  // variables `more` besides.
  void start(bool kitty_terminal, const std::string& bottom_row = "F1-Help", int rows = 25,
             const fs::path& working = {}, const std::vector<std::string>& more = {}) {
    rows_ = rows;
    std::vector<std::string> environment{"TERM=xterm-256color",
                                         "LANG=C.UTF-8",
                                         "NO_COLOR",
                                         "COLORTERM",
                                         "PATH=" + (folder_ / "bin").string() + ":/usr/bin:/bin",
                                         "KEYSUITE_BINDGEN=" + (folder_ / "bin/bindgen").string()};
    environment.insert(environment.end(), more.begin(), more.end());
    program_.emplace(std::vector<std::string>{QUILMAC_PATH, "keys.src"},
                     (working.empty() ? folder_ : working).string(), environment, rows);
    ASSERT_TRUE(program_->wait_for_output(attributes_query)) << program_->output();
    ASSERT_TRUE(program_->output().find(kitty_query) < program_->output().find(attributes_query))
        << "the keyboard protocol is asked first";
    ASSERT_TRUE(
        program_->type(kitty_terminal ? kitty_answer + attributes_answer : attributes_answer));
    ASSERT_TRUE(wait_for_screen([&](const Screen& s) { return s.row_starts_with(23, bottom_row); }))
        << screen().text();
  }

  PtyProgram& program() { return *program_; }
  // The screen as the terminal shows it, at the size the program started on unless told.
  Screen screen(std::size_t from = 0, int rows = 0, int columns = 80) {
    return screen_after(program_->output().substr(from), rows ? rows : rows_, columns);
  }
  bool wait_for_screen(const std::function<bool(const Screen&)>& done, std::size_t from = 0,
                       int rows = 0, int columns = 80) {
    return program_->wait_until([&] { return done(screen(from, rows, columns)); });
  }
  bool wait_for_row(std::size_t row, const std::string& start) {
    return wait_for_screen([&](const Screen& s) { return s.row_starts_with(row, start); });
  }

  std::string file_on_disk(const std::string& name = "keys.src") {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Standard error goes to a file of its own and does not mix with the screen output, so a message
  // can be compared whole.
  std::string errors() {
    std::ifstream in(program_->errors_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The qualified name is needed: inside the class the plain name finds this member, which hides
  // the namespace's function.
  void expect_terminal_restored() { testing_support::expect_terminal_restored(*program_); }

  testing_support::TemporaryFolder temporary_{"quilmac-pty"};
  fs::path folder_ = temporary_.path();
  std::optional<PtyProgram> program_;
  int rows_ = 25;
};

void expect_frame_with_the_file(const Screen& s) {
  // Stops here when rows are missing, because the checks below index up to rows[23]. An ASSERT
  // returns without a value, so a helper that uses one must return void.
  ASSERT_GE(s.rows.size(), 25u);
  EXPECT_TRUE(s.rows[0].starts_with("┌▒░░")) << s.rows[0];
  EXPECT_NE(s.rows[0].find("File Name: KEYS.SRC"), std::string::npos) << s.rows[0];
  EXPECT_TRUE(s.rows[9].starts_with("└")) << s.rows[9];
  EXPECT_EQ(trimmed(s.rows[23]), command_bar);
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST_F(QuilmacOnAPty, WithoutTheKittyProtocolTypesRedrawsOnResizeAndEndsOnSigterm) {
  start(false);
  expect_frame_with_the_file(screen());
  EXPECT_TRUE(screen().row_starts_with(1, "│ON f1 [ ]")) << screen().text();
  EXPECT_EQ(program().output().find(push_kitty_flags), std::string::npos);

  ASSERT_TRUE(program().type("XY"));
  EXPECT_TRUE(wait_for_row(1, "│XY f1 [ ]")) << screen().text();
  EXPECT_TRUE(wait_for_row(9, "└   1:  3")) << screen().text();

  // A larger window: the whole frame again, still at the top left.
  const auto before_resize = program().output().size();
  program().resize(30, 100);
  ASSERT_TRUE(program().wait_for_output("\x1b[2J", before_resize));
  EXPECT_TRUE(wait_for_screen(
      [](const Screen& s) {
        return s.row_starts_with(23, "F1-Help") && s.row_starts_with(1, "│XY");
      },
      before_resize, 30, 100))
      << screen(before_resize, 30, 100).text();
  const auto larger = screen(before_resize, 30, 100);
  expect_frame_with_the_file(larger);
  EXPECT_TRUE(larger.row_starts_with(1, "│XY f1 [ ]")) << larger.text();
  for (std::size_t row = 0; row < larger.glyphs.size(); ++row) {
    const auto outside = row < 25 ? larger.glyphs[row].substr(80) : larger.glyphs[row];
    EXPECT_EQ(outside.find_first_not_of(U' '), std::u32string::npos)
        << "nothing outside 80 x 25, row " << row + 1 << ": " << larger.rows[row];
  }

  program().signal(SIGTERM);
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "still running after SIGTERM";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
  EXPECT_TRUE(program().output().ends_with(give_back));
  EXPECT_EQ(program().output().find(pop_kitty_flags), std::string::npos);
  expect_terminal_restored();
  EXPECT_EQ(file_on_disk(), keys_src) << "an interrupted session must not touch the file";
  EXPECT_EQ(file_on_disk("KEYS.SRC.save"),
            "XY f1 [ ]\r\nPRESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n")
      << "the unsaved changes are kept beside it";
}

// The terminal goes away in the middle of an edit: the text is kept in an emergency copy, and
// the next start on the file says where it is.
TEST_F(QuilmacOnAPty, AHangUpInTheMiddleOfAnEditKeepsTheTextForTheNextStart) {
  start(false);
  ASSERT_TRUE(program().type("\x1b[BAB"));  // Down, then A and B over the start of line 2
  // A and B replace the P and R of PRESS, which leaves ABESS.
  ASSERT_TRUE(wait_for_row(2, "│ABESS H E L L O")) << screen().text();

  program().signal(SIGHUP);
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "still running after SIGHUP";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGHUP);
  expect_terminal_restored();
  // The file keeps its old text and the edit goes to the .save copy, so neither version is lost.
  EXPECT_EQ(file_on_disk(), keys_src);
  EXPECT_EQ(file_on_disk("KEYS.SRC.save"),
            "ON f1 [ ]\r\nABESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n");
  EXPECT_EQ(errors(), "quilmac: unsaved changes written to KEYS.SRC.save\n");

  // The folder still holds the copy from the first run. Its notice takes the place of the command
  // bar in row 24, so start must wait for that text instead of F1-Help.
  start(false, " Unsaved changes of an earlier run are in KEYS.SRC.save");
  EXPECT_TRUE(screen().row_starts_with(1, "│ON f1 [ ]")) << "the file itself is loaded";
}

// The folder QUILMAC works in is removed under it: the copy cannot go there, nor to the root of
// the drive, but goes to the home folder, and standard error says where and why.
TEST_F(QuilmacOnAPty, AHangUpAfterItsFolderIsRemovedKeepsTheTextInTheHomeFolder) {
  const auto working = folder_ / "work";
  const auto home = folder_ / "home";
  fs::create_directories(working);
  fs::create_directories(home);
  std::ofstream(working / "keys.src", std::ios::binary) << keys_src;
  start(false, "F1-Help", 25, working, {"HOME=" + home.string()});
  std::ifstream errors_file(program().errors_path(), std::ios::binary);  // kept past the removal
  ASSERT_TRUE(program().type("\x1b[BAB"));
  ASSERT_TRUE(wait_for_row(2, "│ABESS H E L L O")) << screen().text();

  fs::remove_all(working);
  program().signal(SIGHUP);
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "still running after SIGHUP";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGHUP);
  EXPECT_EQ(file_on_disk("home/QUILMAC.save"),
            "ON f1 [ ]\r\nABESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n");
  std::string home_name = "C:" + fs::canonical(home).string() + "/QUILMAC.save";
  std::replace(home_name.begin(), home_name.end(), '/', '\\');
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errors_file), {}),
            "quilmac: unsaved changes written to " + home_name +
                " (the current folder no longer exists)\n");
}

// However the ending signals come, the emergency copy is written whole, once, and reported:
// a terminal that closes sends two SIGHUPs at once (the shell's, forwarded, and the kernel's
// when the shell ends), and a SIGTERM may come beside a SIGHUP.
struct EndingTogether {
  const char* name;
  std::function<void(PtyProgram&)> end;
  int status;              // the exit status: 128 + the first signal
  bool terminal_readable;  // the terminal's settings can still be read afterwards
};

void PrintTo(const EndingTogether& ending, std::ostream* out) {
  *out << ending.name;
}

void send_both(PtyProgram& program, int first, int second) {
  program.signal(first);
  program.signal(second);
}

class QuilmacKeepsItsCopy : public QuilmacOnAPty,
                            public testing::WithParamInterface<EndingTogether> {};

TEST_P(QuilmacKeepsItsCopy, WholeAndOnceWhenEndingSignalsComeTogether) {
  const auto& ending = GetParam();
  start(false);
  ASSERT_TRUE(program().type("\x1b[BAB"));  // Down, then A and B over the start of line 2
  ASSERT_TRUE(wait_for_row(2, "│ABESS H E L L O")) << screen().text();

  ending.end(program());
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "still running: " << program().process_state();
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), ending.status);
  if (ending.terminal_readable) expect_terminal_restored();
  EXPECT_EQ(file_on_disk(), keys_src);
  EXPECT_EQ(file_on_disk("KEYS.SRC.save"),
            "ON f1 [ ]\r\nABESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n");
  EXPECT_EQ(errors(), "quilmac: unsaved changes written to KEYS.SRC.save\n");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder_))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".stderr", "KEYS.SRC.save", "keys.src"}))
      << "one copy, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, QuilmacKeepsItsCopy,
    testing::Values(
        EndingTogether{"ShellForwardsItsHangUpAndEnds", [](PtyProgram& p) { p.hang_up(false); },
                       128 + SIGHUP, true},
        EndingTogether{"WindowCloses", [](PtyProgram& p) { p.hang_up(true); }, 128 + SIGHUP, false},
        EndingTogether{"HupHup", [](PtyProgram& p) { send_both(p, SIGHUP, SIGHUP); }, 128 + SIGHUP,
                       true},
        EndingTogether{"HupTerm", [](PtyProgram& p) { send_both(p, SIGHUP, SIGTERM); },
                       128 + SIGHUP, true},
        EndingTogether{"TermTerm", [](PtyProgram& p) { send_both(p, SIGTERM, SIGTERM); },
                       128 + SIGTERM, true}),
    [](const testing::TestParamInfo<EndingTogether>& info) {
      return std::string(info.param.name);
    });

// Save hands the file to BINDGEN; SIGTERM while it runs ends the round trip with the file as
// saved, and QUILMAC does not come back.
TEST_F(QuilmacOnAPty, SigtermWhileBindgenRunsLeavesTheSavedFile) {
  fs::create_directory(folder_ / "bin");
  // The script announces itself and then blocks in read until a line is typed. That holds BINDGEN
  // running for as long as the test needs to send the signal. The file is made before start, on
  // the PATH that start sets.
  std::ofstream(folder_ / "bin/bindgen") << "#!/bin/sh\necho BINDGEN running\nread line\n";
  fs::permissions(folder_ / "bin/bindgen", fs::perms::owner_all);
  start(false);
  ASSERT_TRUE(program().type("Z\x1b[21~"));  // Z, then F10
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.text().find("Enter file name to save") != std::string::npos;
  })) << screen().text();
  ASSERT_TRUE(program().type("\r"));  // the name as preset: KEYS.SRC
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.text().find("File Exists, Over write (Y/N)") != std::string::npos;
  })) << screen().text();
  ASSERT_TRUE(program().type("Y\r"));
  // Without this wait the signal could arrive before BINDGEN runs, and the test would exercise a
  // different way out.
  ASSERT_TRUE(program().wait_for_output("BINDGEN running")) << program().output();

  program().signal(SIGTERM);
  // The newline ends the script's read. The script can then finish, and QUILMAC must end instead
  // of returning to the editor.
  ASSERT_TRUE(program().type("\n"));
  const auto status = program().wait_for_exit();
  // value_or gives the message a number to print when there is no status; dereferencing an empty
  // optional would be undefined.
  ASSERT_TRUE(status && WIFEXITED(*status)) << status.value_or(-1);
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
  expect_terminal_restored();
  const std::string saved =
      "ZN f1 [ ]\r\nPRESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n";
  EXPECT_EQ(file_on_disk(), saved);
  EXPECT_FALSE(fs::exists(folder_ / "KEYS.SRC.save")) << "the changes were saved";
  // The search starts at BINDGEN's own output, since the first start of QUILMAC entered the
  // alternate screen as well. The wait above ensures that the text is found.
  const auto after = program().output().substr(program().output().find("BINDGEN running"));
  EXPECT_EQ(after.find(enter_alternate_screen), std::string::npos) << "QUILMAC must not start";
}

TEST_F(QuilmacOnAPty, AWindowTitleStringAndALongSequencePutNothingIntoTheText) {
  start(false);
  std::string long_sequence = "\x1b[";
  for (int n = 0; n < 1000; ++n) long_sequence += "1;";
  // A window title ended by BEL, then a control sequence with 2000 characters of parameters and
  // its final m, then the one real key. Had any byte leaked into the text, Q would not stand alone
  // in column 1 with the cursor in column 2.
  ASSERT_TRUE(program().type("\x1b]0;evil title\x07" + long_sequence + "m" + "Q"));
  EXPECT_TRUE(wait_for_screen([](const Screen& s) {
    return s.row_starts_with(1, "│QN f1 [ ]") && s.row_starts_with(9, "└   1:  2");
  })) << screen().text();
}

TEST_F(QuilmacOnAPty, WithTheKittyProtocolKeysReachTheEditorAndQuitPopsTheFlags) {
  start(true);
  EXPECT_NE(program().output().find(push_kitty_flags), std::string::npos);
  expect_frame_with_the_file(screen());

  // Shift+A, B, C in typeover; two Left presses (with their releases, which move nothing),
  // then Del in the CSI ~ form.
  ASSERT_TRUE(program().type(kitty_shifted_letter('a') + kitty_shifted_letter('b') +
                             kitty_shifted_letter('c')));
  EXPECT_TRUE(wait_for_row(1, "│ABCf1 [ ]")) << screen().text();
  ASSERT_TRUE(program().type("\x1b[D" + kitty_key(1, 1, 3, "D") + kitty_key(1, 1, 1, "D") +
                             kitty_key(1, 1, 3, "D") + "\x1b[3~" + kitty_key(3, 1, 3, "~")));
  EXPECT_TRUE(wait_for_row(1, "│ACf1 [ ]")) << screen().text();
  EXPECT_TRUE(wait_for_row(9, "└   1:  2")) << screen().text();

  ASSERT_TRUE(program().type("\x1b[17~"));  // F6
  EXPECT_TRUE(wait_for_screen([](const Screen& s) {
    return s.text().find("OKAY TO CLEAR (Y/N)") != std::string::npos;
  })) << screen().text();
  ASSERT_TRUE(program().type("\x1b[121u"));  // y
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "still running after F6 and y";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(program().output().ends_with(give_back_kitty))
      << "pops the kitty flags, leaves the alternate screen";
  expect_terminal_restored();
  EXPECT_EQ(file_on_disk(), keys_src) << "leaving without saving must not touch the file";
}

TEST_F(QuilmacOnAPty, SigtstpGivesTheTerminalBackWhileStoppedAndSigcontTakesItAgain) {
  start(true);
  ASSERT_TRUE(program().type("XY"));
  ASSERT_TRUE(wait_for_row(1, "│XY f1 [ ]")) << screen().text();

  const auto before_stop = program().output().size();
  program().signal(SIGTSTP);
  ASSERT_TRUE(program().wait_until_stopped()) << "SIGTSTP stops the program";
  ASSERT_TRUE(program().wait_for_output(leave_alternate_screen, before_stop));
  const auto while_stopped = program().output().substr(before_stop);
  EXPECT_TRUE(while_stopped.ends_with(give_back_kitty)) << while_stopped;
  EXPECT_NE(while_stopped.find("\x1b[?7h"), std::string::npos) << "autowrap back on";
  EXPECT_NE(while_stopped.find("\x1b[?25h"), std::string::npos) << "the cursor shown";
  expect_terminal_restored();

  const auto before_continue = program().output().size();
  program().signal(SIGCONT);
  EXPECT_TRUE(wait_for_screen(
      [](const Screen& s) {
        return s.row_starts_with(1, "│XY f1 [ ]") && s.row_starts_with(23, "F1-Help");
      },
      before_continue))
      << "repainted: " << screen(before_continue).text();
  const auto after_continue = program().output().substr(before_continue);
  EXPECT_TRUE(after_continue.starts_with(std::string(platform::reset_input_modes) +
                                         std::string(platform::reset_kitty_flags) +
                                         enter_alternate_screen + push_kitty_flags))
      << after_continue;
  const auto settings = program().terminal_settings();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->c_lflag & (ICANON | ECHO | ISIG)) << "raw mode again";

  ASSERT_TRUE(program().type("Z"));
  EXPECT_TRUE(wait_for_row(1, "│XYZf1 [ ]")) << screen().text();
  ASSERT_TRUE(program().type(f6 + "y"));
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << status.value_or(-1);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  expect_terminal_restored();
}

TEST_F(QuilmacOnAPty, KeysTypedWhileTheTerminalIsTooSmallWaitUntilTheScreenShows) {
  start(false);
  const auto message = [](int columns, int rows) {
    return "Screen needs 80 x 24; terminal is " + std::to_string(columns) + " x " +
           std::to_string(rows) + ".";
  };
  const auto resize_and_wait_for = [&](int rows, int columns, const std::string& part) {
    const auto before = program().output().size();
    program().resize(rows, columns);
    return program().wait_for_output(part, before);
  };

  ASSERT_TRUE(resize_and_wait_for(20, 60, message(60, 20)));
  ASSERT_TRUE(program().type("z"));
  ASSERT_TRUE(resize_and_wait_for(22, 70, message(70, 22)));
  const auto before_grow = program().output().size();
  program().resize(25, 80);
  EXPECT_TRUE(wait_for_screen([](const Screen& s) { return s.row_starts_with(1, "│zN f1 [ ]"); },
                              before_grow))
      << "the key typed meanwhile is not lost: " << screen(before_grow).text();

  // F6 typed meanwhile waits too: SIGTERM then ends the program, not F6.
  ASSERT_TRUE(resize_and_wait_for(20, 60, message(60, 20)));
  ASSERT_TRUE(program().type(f6 + "y"));
  ASSERT_TRUE(resize_and_wait_for(22, 70, message(70, 22)));
  program().signal(SIGTERM);
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << status.value_or(-1);
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM) << "F6 acted on unseen";
  expect_terminal_restored();
}

// The programs leave the screen's 25th row blank, so a terminal of 24 rows (the size most open
// at) shows all of it: the frame, the panel, the command bar, the help and the prompts, with
// nothing drawn over row 24 and nothing scrolled.
TEST_F(QuilmacOnAPty, OnATerminalOf24RowsEditsAndQuitsAsOn25) {
  start(false, "F1-Help", 24);
  auto shown = screen();
  ASSERT_EQ(shown.rows.size(), 24u);
  EXPECT_TRUE(shown.row_starts_with(0, "┌▒░░")) << shown.text();
  EXPECT_EQ(trimmed(shown.rows[23]), command_bar);

  ASSERT_TRUE(program().type("XY"));
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.row_starts_with(1, "│XY f1 [ ]") && s.row_starts_with(9, "└   1:  3");
  })) << screen().text();
  ASSERT_TRUE(program().type("\x1bOP"));  // F1: the help's list of topics
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.text().find("To select help") != std::string::npos;
  })) << screen().text();
  ASSERT_TRUE(program().type("\r"));  // the first page
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.text().find("To select help") == std::string::npos;
  })) << screen().text();
  ASSERT_TRUE(program().type(f6));
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.text().find("OKAY TO CLEAR (Y/N)") != std::string::npos;
  })) << screen().text();
  shown = screen();
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
  EXPECT_TRUE(shown.row_starts_with(1, "│XY f1 [ ]")) << shown.text();
  ASSERT_TRUE(program().type("y"));
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << status.value_or(-1);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  expect_terminal_restored();
  EXPECT_EQ(file_on_disk(), keys_src);
}

// Files are code page 437: a euro sign or a CJK character typed on a UTF-8 terminal is not
// typed, and row 24 says why; a character the code page has (é) is typed.
TEST_F(QuilmacOnAPty, ACharacterNotInCodePage437IsNotTypedAndRow24SaysWhy) {
  start(false);
  ASSERT_TRUE(program().type("\xe2\x82\xac"));  // €
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.row_starts_with(23, " That character is not in code page 437");
  })) << screen().text();
  ASSERT_TRUE(program().type("\xc3\xa9\xe6\x97\xa5"));  // é 日
  ASSERT_TRUE(wait_for_screen([](const Screen& s) {
    return s.row_starts_with(1, "│éN f1 [ ]") && s.row_starts_with(23, " That character is not");
  })) << screen().text();
  program().signal(SIGTERM);
  ASSERT_TRUE(program().wait_for_exit());
}

// Below 24 rows the screen cannot show; the message says so and Ctrl-C leaves, keeping the
// unsaved text as a hang-up does. Every other key waits (F6 Y does not quit unseen).
struct SmallTerminalExit {
  const char* name;
  bool kitty_terminal;
  std::string ctrl_c;
  friend void PrintTo(const SmallTerminalExit& e, std::ostream* os) { *os << e.name; }
};

class QuilmacOnATooSmallTerminal : public QuilmacOnAPty,
                                   public testing::WithParamInterface<SmallTerminalExit> {};

TEST_P(QuilmacOnATooSmallTerminal, CtrlCLeavesAndKeepsTheUnsavedText) {
  const auto& exit = GetParam();
  start(exit.kitty_terminal);
  ASSERT_TRUE(program().type(exit.kitty_terminal ? kitty_shifted_letter('q') : "Q"));
  ASSERT_TRUE(wait_for_row(1, "│QN f1 [ ]")) << screen().text();

  const auto before_shrink = program().output().size();
  program().resize(10, 40);
  ASSERT_TRUE(wait_for_screen(
      [](const Screen& s) {
        return s.row_starts_with(0, "Screen needs 80 x 24; terminal is") &&
               s.row_starts_with(1, "40 x 10.") &&
               s.row_starts_with(2, "Make it larger, or press Ctrl-C to leave");
      },
      before_shrink, 10, 40))
      << screen(before_shrink, 10, 40).text();
  ASSERT_TRUE(program().type(f6 + "y" + exit.ctrl_c));
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "Ctrl-C did not end the program";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGINT);
  expect_terminal_restored();
  EXPECT_EQ(file_on_disk(), keys_src);
  EXPECT_EQ(file_on_disk("KEYS.SRC.save"),
            "QN f1 [ ]\r\nPRESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n");
  EXPECT_EQ(errors(), "quilmac: unsaved changes written to KEYS.SRC.save\n");
}

INSTANTIATE_TEST_SUITE_P(Terminals, QuilmacOnATooSmallTerminal,
                         testing::Values(SmallTerminalExit{"Legacy", false, "\x03"},
                                         SmallTerminalExit{"Kitty", true,
                                                           kitty_key(57442, 5, 1) + "\x1b[99;5u"}),
                         [](const testing::TestParamInfo<SmallTerminalExit>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(QuilmacOnAPty, ABurstOfResizeSignalsIsPaintedAtMostOncePerFrame) {
  start(false);
  const auto before_burst = program().output().size();
  const auto burst_start = std::chrono::steady_clock::now();
  // A standard signal that is already pending is not queued again, so the program may see far
  // fewer than 5000. The limit below rests on the time the burst took, not on the number sent.
  for (int i = 0; i < 5000; ++i) program().signal(SIGWINCH);
  const auto burst = std::chrono::steady_clock::now() - burst_start;
  ASSERT_TRUE(program().type("Q"));
  // The Q on the screen gives a point to wait for: the program has come back to its keys, and the
  // repaints can be counted.
  ASSERT_TRUE(wait_for_row(1, "│QN f1 [ ]")) << screen().text();

  const auto after = std::string_view(program().output()).substr(before_burst);
  std::size_t repaints = 0;
  for (auto at = after.find(clear_screen); at != std::string_view::npos;
       at = after.find(clear_screen, at + 1))
    ++repaints;
  // At most a frame per frame interval while the signals come (and a little after, while the
  // program takes the last of them), not one for each.
  const auto frames_in_burst = burst / terminal::TerminalKeyboard::frame_interval;
  EXPECT_LE(repaints, static_cast<std::size_t>(frames_in_burst) + 5)
      << "5000 signals in " << std::chrono::duration<double>(burst).count() << " s";
  // The lower limit keeps the test from passing when the signals are simply ignored.
  EXPECT_GE(repaints, 1u);
}

struct EndingSignal {
  const char* name;
  int number;
  bool unwinds;  // the program unwinds and exits with 128 + the signal; else the signal ends it
};

// googletest finds this function by the type's namespace, so it must stay beside EndingSignal.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const EndingSignal& ending, std::ostream* out) {
  *out << ending.name;
}

// A terminal that cannot address the cursor cannot show the screen: both programs refuse it
// before they send it anything, and say why.
TEST(ProgramsOnATerminalWithoutCursorAddressing, RefuseWithAMessageAndStatus1) {
  const testing_support::TemporaryFolder temporary{"dumb-pty"};
  const fs::path folder = temporary.path();
  struct Term {
    std::string setting;  // as PtyProgram takes it: a bare name removes the variable
    std::string named;
  };
  const Term terms[] = {
      {"TERM=dumb", "(TERM=dumb)"}, {"TERM", "(TERM is not set)"}, {"TERM=", "(TERM is empty)"}};
  for (const std::string program : {QUILMAC_PATH, KEYPILOT_PATH})
    for (const auto& term : terms) {
      const auto name = fs::path(program).filename().string();
      SCOPED_TRACE(name + " " + term.setting);
      PtyProgram run({program}, folder.string(), {term.setting, "LANG=C.UTF-8"});
      const auto status = run.wait_for_exit();
      ASSERT_TRUE(status && WIFEXITED(*status)) << status.value_or(-1);
      EXPECT_EQ(WEXITSTATUS(*status), 1);
      EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << run.output();
      std::ifstream in(run.errors_path(), std::ios::binary);
      const std::string errors{std::istreambuf_iterator<char>(in), {}};
      EXPECT_EQ(errors, name + ": the terminal cannot address the cursor " + term.named +
                            "; run the program in a full-screen terminal, with TERM naming its "
                            "type (such as xterm-256color)\n");
    }
  fs::remove_all(folder);
}

// Adds GetParam to the fixture, so each signal runs as a test of its own with a fresh folder and
// program.
class QuilmacEndsOnASignal : public QuilmacOnAPty,
                             public testing::WithParamInterface<EndingSignal> {};

TEST_P(QuilmacEndsOnASignal, WithTheTerminalRestored) {
  const auto& ending = GetParam();
  start(true);
  program().signal(ending.number);
  const auto status = program().wait_for_exit();
  ASSERT_TRUE(status) << "still running after " << ending.name;
  if (ending.unwinds) {
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 128 + ending.number);
  } else {
    ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
    EXPECT_EQ(WTERMSIG(*status), ending.number);
  }
  EXPECT_TRUE(program().output().ends_with(give_back_kitty));
  EXPECT_NE(program().output().find("\x1b[?7h"), std::string::npos) << "autowrap back on";
  expect_terminal_restored();
  EXPECT_EQ(file_on_disk(), keys_src);
  EXPECT_FALSE(fs::exists(folder_ / "KEYS.SRC.save")) << "no changes, no copy";
}

// The function at the end makes the signal's name the last part of the test's name. googletest
// requires such names to be unique and to consist of letters, digits and underscores, so a new
// entry's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Signals, QuilmacEndsOnASignal,
    testing::Values(EndingSignal{"SIGINT", SIGINT, true}, EndingSignal{"SIGHUP", SIGHUP, true},
                    EndingSignal{"SIGQUIT", SIGQUIT, true}, EndingSignal{"SIGUSR1", SIGUSR1, false},
                    EndingSignal{"SIGUSR2", SIGUSR2, false},
                    EndingSignal{"SIGALRM", SIGALRM, false},
                    EndingSignal{"SIGXCPU", SIGXCPU, false},
                    EndingSignal{"SIGRTMIN", SIGRTMIN, false},
                    EndingSignal{"SIGRTMAX", SIGRTMAX, false}),
    [](const testing::TestParamInfo<EndingSignal>& info) { return std::string(info.param.name); });

}  // namespace
