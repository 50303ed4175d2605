// The screen's 25th row stays blank on every screen KEYPILOT shows, so that a terminal of 24 rows
// shows all of it: the start, the menu, key and modifier selection, capture, the special keys,
// an existing definition, the file prompts and their messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/bottom_row_watch.h"
#include "tests/wizard/wizard_run.h"

namespace wizard::testing {
namespace {

// Put on the disk as MINE.SRC for every case, so that MINE can be loaded and also stands in the
// way of a save under that name. Each definition has a press and a release part and closes with
// DONE.
const std::string two_definitions =
    "ON f1 [ ]\r\nPRESS A\r\nRELEASE A\r\nDONE\r\nON f2 [ ]\r\nPRESS B\r\nRELEASE B\r\nDONE\r\n"
    "ENDMACROS\r\n";

// One path through the program: keys prepares the run, and last_screen_shows is looked for in the
// dump taken when it has ended.
struct ScreenCase {
  const char* label;
  std::function<void(WizardRun&)> keys;
  // Shown on the screen the run ends on, so that the keys are known to have reached it.
  const char* last_screen_shows;
  // GoogleTest finds this by argument-dependent lookup and prints the label for a failing case,
  // not the object's raw bytes.
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.label; }
};

class EveryScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EveryScreen, LeavesTheBottomRowBlank) {
  const auto& c = GetParam();
  WizardRun run;
  run.machine().disk.put("MINE.SRC", two_definitions);
  // The watch is in place before run.run(), so the first screens are covered as well as the last.
  // The case's lambda is also called ahead of the run and has to set up everything the run needs.
  testing_support::BottomRowWatch watch(run.machine());
  c.keys(run);
  run.run();
  EXPECT_EQ(watch.first_shown(), std::nullopt);
  // Without this, a watch that had hardly looked at the screen would pass the check above.
  EXPECT_GT(watch.looks(), 1);
  EXPECT_NE(run.dump().find(c.last_screen_shows), std::string::npos) << run.dump();
}

// The labels become part of the test names, so they have to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Screens, EveryScreen,
    ::testing::Values(
        ScreenCase{"main_menu", [](WizardRun&) {}, "<1>Program Key"},
        ScreenCase{"key_selection", [](WizardRun& r) { r.menu(1); }, "Press key to program"},
        ScreenCase{"modifier_selection", [](WizardRun& r) { r.menu(1).key_to_program("f1"); },
                   "Selection Please"},
        ScreenCase{"capture", [](WizardRun& r) { r.program("f1", 3).type_text("ab c"); },
                   "Enter new key definition"},
        ScreenCase{"special_keys", [](WizardRun& r) { r.program("f1", 1).type(keys::esc()); },
                   "Special Keys"},
        ScreenCase{"high_ascii_help", [](WizardRun& r) { r.program("f1", 1).special_key(15); },
                   "ASCII"},
        ScreenCase{"definition_done",
                   [](WizardRun& r) { r.program("f1", 1).type_text("a").type(keys::enter()); },
                   "<1>Program Key"},
        ScreenCase{"existing_definition",
                   [](WizardRun& r) {
                     // The first pass stores a definition; choosing the same key with the same
                     // second argument again is what brings up the message.
                     r.program("f1", 2).type({keys::ch('H'), keys::ch('i'), keys::enter()});
                     r.program("f1", 2);
                   },
                   "Definition already exists"},
        ScreenCase{"loaded", [](WizardRun& r) { r.menu(2).file_name("MINE"); }, "<1>Program Key"},
        ScreenCase{"load_prompt", [](WizardRun& r) { r.menu(2); }, "Enter file name to LOAD"},
        ScreenCase{"load_invalid_name", [](WizardRun& r) { r.menu(2).file_name("A.B.C"); },
                   "Not a valid file name format"},
        ScreenCase{"load_missing_file", [](WizardRun& r) { r.menu(2).file_name("NONE"); },
                   "File does not Exists"},
        ScreenCase{"save_without_data", [](WizardRun& r) { r.menu(3).file_name("X"); },
                   "No data exists"},
        ScreenCase{"save_prompt",
                   [](WizardRun& r) {
                     // A definition is entered first because saving with none ends in "No data
                     // exists", as save_without_data checks.
                     r.program("f1", 1).type_text("a").type(keys::enter());
                     r.menu(3);
                   },
                   "Enter file name to save"},
        ScreenCase{"save_over_a_file",
                   [](WizardRun& r) {
                     r.program("f1", 1).type_text("a").type(keys::enter());
                     // The test body has already put MINE.SRC on the disk, so this name leads to
                     // the overwrite question.
                     r.menu(3).file_name("MINE");
                   },
                   "File Exists, Over write (Y/N)"},
        ScreenCase{"saved_and_compiled",
                   [](WizardRun& r) {
                     r.program("f1", 1).type_text("a").type(keys::enter());
                     // NEW is not on the disk beforehand, so no overwrite question needs an answer
                     // and the run goes on to NEW.DEF.
                     r.menu(3).file_name("NEW");
                   },
                   "NEW.DEF"},
        ScreenCase{"compiler_output_scrolled",
                   [](WizardRun& r) {
                     for (int k = 1; k <= 40; ++k)
                       r.machine().shell.output_pieces.push_back("BINDGEN line " +
                                                                 std::to_string(k) + "\n");
                     r.program("f1", 1).type_text("a").type(keys::enter());
                     r.menu(3).file_name("NEW");
                   },
                   "BINDGEN line 40"},
        ScreenCase{"clear_question",
                   [](WizardRun& r) {
                     r.program("f1", 1).type_text("a").type(keys::enter());
                     r.menu(4);
                   },
                   "Okay to ERASE all entries (Y/N)"},
        ScreenCase{"quit_question",
                   [](WizardRun& r) {
                     // The entry is left unsaved, which is what the question is about; the quit
                     // case makes the same menu choice with nothing entered.
                     r.program("f1", 1).type_text("a").type(keys::enter());
                     r.menu(6);
                   },
                   "Okay to quit without saving file (Y/N)"},
        ScreenCase{"quit", [](WizardRun& r) { r.menu(6); }, ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wizard::testing
