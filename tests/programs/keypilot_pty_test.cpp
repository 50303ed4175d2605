// KEYPILOT on a pseudo-terminal that speaks the kitty keyboard protocol: the exact right
// Shift and Caps Lock reach the macro, on a terminal of 25 rows and on one of 24.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/programs/pty_screen.h"
#include "tests/support/pty_expectations.h"
#include "tests/support/pty_program.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Drives the real KEYPILOT through a pseudo-terminal, typing key reports and reading the screen
// that its output draws. Each test starts the program, waits for its attributes query, answers as
// a terminal with the kitty protocol, then walks the menu, waiting for each prompt before typing
// the next keys. The shared fixture holds the folder, the program and the row count; one derived
// fixture varies the rows, the other the way the program is ended.
constexpr int caps_lock_key = 57358;
constexpr int right_shift_key = 57447;
// Modifier bits travel with 1 added: Caps Lock alone is sent as 65, Shift alone as 2, no modifier
// as 1.
constexpr int caps_lock_modifier = 64;
constexpr int shift_modifier = 1;

// A key that types a character, as the protocol reports it with the flags the program pushes:
// its code, the modifiers (1 + the modifier bits) and, for a shifted key, the shifted code.
std::string kitty_character(char key, int modifier_bits = 0, char shifted = 0) {
  // For 'a' with Caps Lock and shifted 'A' the report is ESC [ 97:65;65;65u: key code and shifted
  // code, modifiers 1 + 64, then the text 'A'. A plain 'f' gives ESC [ 102;1;102u.
  std::string code = std::to_string(static_cast<int>(key));
  if (shifted) code += ":" + std::to_string(static_cast<int>(shifted));
  const char text = shifted ? shifted : key;
  return "\x1b[" + code + ";" + std::to_string(1 + modifier_bits) + ";" +
         std::to_string(static_cast<int>(text)) + "u";
}

const std::string enter = "\x1b[13u";

class KeypilotOnAKittyPty : public testing::Test {
 protected:
  void SetUp() override {}
  void TearDown() override { program_.reset(); }

  // Draws the screen afresh from the program's output on each call. rows_ has to match the size
  // the program was started with, or rows would land in the wrong place.
  Screen screen() { return screen_after(program_->output(), rows_); }
  // Matches anywhere on the screen, so a text already showing satisfies it at once; wait for one
  // that only the next step brings.
  bool wait_for_text(const std::string& text) {
    return program_->wait_until([&] { return screen().text().find(text) != std::string::npos; });
  }

  // Declared before folder_, which is initialised from it, and before program_, so the folder
  // outlives the program.
  testing_support::TemporaryFolder temporary_{"keypilot-pty"};
  fs::path folder_ = temporary_.path();
  std::optional<PtyProgram> program_;
  int rows_ = 25;
};

class KeypilotOnATerminalOfRows : public KeypilotOnAKittyPty,
                                  public testing::WithParamInterface<int> {};

TEST_P(KeypilotOnATerminalOfRows, RightShiftAndCapsLockComeExactly) {
  // Set before the program starts, so that the pseudo-terminal and the redrawn screen have the
  // same number of rows.
  rows_ = GetParam();
  program_.emplace(
      std::vector<std::string>{KEYPILOT_PATH}, folder_.string(),
      std::vector<std::string>{"TERM=xterm-256color", "LANG=C.UTF-8", "NO_COLOR", "COLORTERM"},
      rows_);
  ASSERT_TRUE(program_->wait_for_output(attributes_query)) << program_->output();
  // The kitty answer goes first, as from a terminal that replies in the order it was asked; one
  // without the protocol would send the attributes alone.
  ASSERT_TRUE(program_->type(kitty_answer + attributes_answer));
  ASSERT_TRUE(wait_for_text("<1>Program Key")) << screen().text();
  EXPECT_NE(program_->output().find(push_kitty_flags), std::string::npos);
  EXPECT_TRUE(screen().row_starts_with(4, " Exact modifiers: kitty keyboard protocol"))
      << screen().text();

  ASSERT_TRUE(program_->type(kitty_character('1') + enter));
  ASSERT_TRUE(wait_for_text("Press key to program")) << screen().text();
  // Both characters go in one write, standing for a programmable key that sends f1.
  ASSERT_TRUE(program_->type(kitty_character('f') + kitty_character('1')));
  ASSERT_TRUE(wait_for_text("Selection Please")) << screen().text();
  ASSERT_TRUE(program_->type(enter));
  ASSERT_TRUE(wait_for_text("Enter new key definition")) << screen().text();

  // Caps Lock on, a; Caps Lock off, b; c with the right Shift held.
  ASSERT_TRUE(program_->type(kitty_key(caps_lock_key, 1 + caps_lock_modifier, 1) +
                             kitty_character('a', caps_lock_modifier, 'A')));
  // The trailing block is part of the match, so the definition must end there with nothing after
  // it.
  ASSERT_TRUE(wait_for_text(" >> capslock A▒")) << screen().text();
  // This second Caps Lock press carries modifier value 1, without the 64 bit, which tells the
  // program that the lock is now off.
  ASSERT_TRUE(program_->type(kitty_key(caps_lock_key, 1, 1) + kitty_character('b')));
  ASSERT_TRUE(wait_for_text(" >> capslock A << capslock B▒")) << screen().text();
  // The last argument of kitty_key is the kind of event: 1 for the press, 3 for the release. Shift
  // is 1 + 1 = 2 while held and back to 1 on release.
  ASSERT_TRUE(program_->type(kitty_key(right_shift_key, 1 + shift_modifier, 1) +
                             kitty_character('c', shift_modifier, 'C') +
                             kitty_key(right_shift_key, 1, 3)));
  ASSERT_TRUE(wait_for_text(" >> capslock A << capslock B C▒")) << screen().text();
  // Ascii 67 is 'C', and Shift: 1 is the right Shift in the PC's shift flags, where the left one
  // would be 2.
  EXPECT_TRUE(wait_for_text("Key Codes    -    Shift:  1    Scan:  46    Ascii:  67     Value: C"))
      << screen().text();

  ASSERT_TRUE(program_->type(enter));
  ASSERT_TRUE(wait_for_text("<1>Program Key")) << screen().text();
  // The new definition has not been saved, so Quit asks before leaving.
  ASSERT_TRUE(program_->type(kitty_character('6') + enter));
  ASSERT_TRUE(wait_for_text("Okay to quit without saving file (Y/N)")) << screen().text();
  ASSERT_TRUE(program_->type(kitty_character('y') + enter));
  const auto status = program_->wait_for_exit();
  ASSERT_TRUE(status) << "still running after Quit";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // Giving the keyboard protocol back must be the very last thing written, not merely somewhere in
  // the output.
  EXPECT_TRUE(program_->output().ends_with(give_back_kitty));
  expect_terminal_restored(*program_);
  // front() is evaluated only when the check fails, when the list has at least one entry.
  EXPECT_TRUE(screen().errors.empty()) << screen().errors.front();
}

INSTANTIATE_TEST_SUITE_P(Rows, KeypilotOnATerminalOfRows, testing::Values(25, 24),
                         [](const testing::TestParamInfo<int>& info) {
                           // Names the tests 25Rows and 24Rows; googletest accepts only letters,
                           // digits and underscores here.
                           return std::to_string(info.param) + "Rows";
                         });

// However the ending signals come (a window that closes, SIGHUP and SIGTERM at once), the
// unsaved list is written whole to KEYPILOT.save, once, and reported.
struct EndingTogether {
  // Also becomes the end of the test's name, so it has to be unique and without spaces.
  const char* name;
  std::function<void(PtyProgram&)> end;
};

// googletest finds this by its name and parameter type; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const EndingTogether& ending, std::ostream* out) {
  *out << ending.name;
}

class KeypilotKeepsItsList : public KeypilotOnAKittyPty,
                             public testing::WithParamInterface<EndingTogether> {};

TEST_P(KeypilotKeepsItsList, WholeAndOnceWhenEndingSignalsComeTogether) {
  program_.emplace(
      std::vector<std::string>{KEYPILOT_PATH}, folder_.string(),
      std::vector<std::string>{"TERM=xterm-256color", "LANG=C.UTF-8", "NO_COLOR", "COLORTERM"});
  ASSERT_TRUE(program_->wait_for_output(attributes_query)) << program_->output();
  ASSERT_TRUE(program_->type(kitty_answer + attributes_answer));
  ASSERT_TRUE(wait_for_text("<1>Program Key")) << screen().text();
  ASSERT_TRUE(program_->type(kitty_character('1') + enter));
  ASSERT_TRUE(wait_for_text("Press key to program")) << screen().text();
  ASSERT_TRUE(program_->type(kitty_character('f') + kitty_character('1')));
  ASSERT_TRUE(wait_for_text("Selection Please")) << screen().text();
  ASSERT_TRUE(program_->type(enter));
  ASSERT_TRUE(wait_for_text("Enter new key definition")) << screen().text();
  ASSERT_TRUE(program_->type(kitty_character('a') + enter));
  ASSERT_TRUE(wait_for_text("<1>Program Key")) << screen().text();

  // The definition of f1 exists only in memory at this point, so there is something to rescue.
  GetParam().end(*program_);
  const auto status = program_->wait_for_exit();
  ASSERT_TRUE(status) << "still running: " << program_->process_state();
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  // 128 + 1 = 129 in both cases: SIGHUP decides the status even when SIGTERM follows it.
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGHUP);
  std::ifstream copy(folder_ / "KEYPILOT.save", std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(copy), {}};
  // Enter alone at the selection leaves every modifier after the "::", and the typed 'a' is saved
  // as A with its release added.
  EXPECT_EQ(saved,
            "ON f1 [::Shift User Ctrl Alt]\r\nPRESS A\r\nRELEASE A\r\nDONE\r\nENDMACROS\r\n");
  std::ifstream errors(program_->errors_path());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errors), {}),
            "keypilot: unsaved changes written to KEYPILOT.save\n");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder_))
    files.push_back(entry.path().filename().string());
  // A directory iterator gives names in no particular order, so they are sorted before the
  // comparison.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".stderr", "KEYPILOT.save"}))
      << "one copy, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Signals, KeypilotKeepsItsList,
                         testing::Values(EndingTogether{"WindowCloses",
                                                        [](PtyProgram& p) { p.hang_up(true); }},
                                         EndingTogether{"HupTerm",
                                                        [](PtyProgram& p) {
                                                          // Sent back to back, so the second signal can arrive
                                                          // while the program is still dealing with the first.
                                                          p.signal(SIGHUP);
                                                          p.signal(SIGTERM);
                                                        }}),
                         [](const testing::TestParamInfo<EndingTogether>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
