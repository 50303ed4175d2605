// Load and Save: every prompt and message, the file's bytes, the compile and the loader command
// left at Quit.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "tests/wizard/wizard_run.h"
#include "wizard/definition_files.h"

namespace wizard::testing {
namespace {

using Lines = std::vector<std::string>;
using Runs = std::vector<std::vector<std::string>>;

// What Save writes for the keys typed in program_one(): four list lines and the terminator, each
// ended by CR LF. The capital H needs shift held around it, the small i does not.
const std::string saved_bytes =
    "ON f1 [Shift::Ctrl User Alt]\r\nPRESS >>shift H <<shift I\r\nRELEASE H I\r\nDONE\r\n"
    "ENDMACROS\r\n";
// Differs from saved_bytes, so a test can tell whether a file already on the disk was replaced or
// left alone.
const std::string old_bytes = "ON x [ ]\r\nPRESS X\r\nRELEASE X\r\nDONE\r\nENDMACROS\r\n";

// Leaves four unsaved lines in the list, the starting point of most Save tests.
void program_one(WizardRun& run) {
  run.program("f1", 2).type({keys::ch('H'), keys::ch('i'), keys::enter()});
}

// Choice 3 with the name, then y to the overwrite question when one comes.
void save_as(WizardRun& run, std::string_view name, bool overwrite = false) {
  // These calls only queue keys; the later run() reads them in order. In these tests run() is
  // false where the keys end before a Quit goes through, and true where it does.
  run.menu(3).file_name(name);
  if (overwrite) run.type_text("y").type(keys::enter());
}

// Reads the message row. Callers pass the length of the expected text, so whatever follows it on
// the row is not compared.
std::string from(WizardRun& run, int column, std::size_t length) {
  return run.text_at(24, column, static_cast<int>(length));
}

TEST(Save, AsksForTheNameWithoutExtension) {
  WizardRun run;
  run.menu(3);
  EXPECT_FALSE(run.run());
  const std::string keys_text = "Press ENTER to confirm entry        Press ESC to abort entry";
  EXPECT_EQ(from(run, 10, keys_text.size()), keys_text);
  EXPECT_EQ(run.text_at(21, 10, 23), "Enter file name to save");
  EXPECT_EQ(run.text_at(18, 3, 63),
            "        File name may contain up to 8 characters - no extension");
  // Code page 437 corners, top left and bottom right: the box encloses row 21, where the prompt
  // and the field stand.
  EXPECT_EQ(run.text_at(20, 9, 1), "\xDA");
  EXPECT_EQ(run.text_at(22, 70, 1), "\xD9");
  EXPECT_EQ(run.text_at(21, 35, 30), std::string(30, ' '));
}

TEST(Save, WritesTheListRunsBindgenAndSaysTheCompiledFileIsReady) {
  WizardRun run;
  program_one(run);
  save_as(run, "mykeys");
  EXPECT_FALSE(run.run());
  // The name was typed in small letters; it is put in capitals before the extensions are added.
  EXPECT_EQ(run.machine().disk.contents("MYKEYS.SRC"), saved_bytes);
  EXPECT_EQ(run.machine().shell.runs, (Runs{{"bindgen", "MYKEYS.SRC", "MYKEYS.DEF"}}));
  const std::string ready = " The file MYKEYS.DEF is ready - Press Enter";
  EXPECT_EQ(from(run, 15, ready.size()), ready);
  EXPECT_EQ(run.text_at(24, 72, 1), " ");
  EXPECT_TRUE(run.state().saved);
  EXPECT_EQ(run.state().current_file_name, "MYKEYS.SRC");
}

TEST(Save, ThenLoadThenSaveGivesTheSameBytes) {
  WizardRun run;
  program_one(run);
  save_as(run, "MYKEYS");
  // The first Enter answers the message left by the save. Without it the menu choice that follows
  // would be taken by that pause.
  run.type(keys::enter()).menu(4).type(keys::enter()).pause(std::chrono::seconds(1));
  run.menu(2).type(keys::enter());  // the field offers MYKEYS
  // Enter accepts the offered name, y agrees to the overwrite, and the last two Enters confirm
  // that answer and the message after the compile.
  run.menu(3).type(keys::enter()).type_text("y").type({keys::enter(), keys::enter()});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.machine().disk.contents("MYKEYS.SRC"), saved_bytes);
  // One compile for each save; the load in between starts none.
  EXPECT_EQ(run.machine().shell.runs.size(), 2u);
  // Still four lines: the terminator is in the file but does not come back as a list line.
  EXPECT_EQ(run.state().list.count, 4);
}

// The drive's probe meets the missing folder first: the drive is not ready, and nothing is
// written or compiled.
TEST(Save, WithTheCurrentFolderGoneNothingIsWrittenNorCompiled) {
  WizardRun run;
  run.machine().disk.set_current_folder_gone(true);
  program_one(run);
  save_as(run, "mykeys");
  EXPECT_FALSE(run.run());
  const std::string not_ready = "Disc not ready for read, check then press enter";
  EXPECT_EQ(from(run, 15, not_ready.size()), not_ready);
  EXPECT_FALSE(run.machine().disk.has("\\MYKEYS.SRC"));
  EXPECT_TRUE(run.machine().shell.runs.empty());
  EXPECT_FALSE(run.state().saved);
}

// The check covers the beginning of the name, whatever its case, so STDKEYS2 is turned down as
// well and nothing is written.
TEST(Save, ANameBeginningWithStdkeysIsOfferedAgainEmpty) {
  WizardRun typed;
  program_one(typed);
  save_as(typed, "stdkeys2");
  EXPECT_FALSE(typed.run());
  EXPECT_EQ(typed.text_at(21, 35, 30), std::string(30, ' '));
  EXPECT_FALSE(typed.machine().disk.has("STDKEYS2.SRC"));

  // Save normally offers the name of the current file. One that begins with STDKEYS can be loaded
  // and becomes current, but its name is not offered.
  WizardRun loaded;
  loaded.machine().disk.put("STDKEYS.SRC", old_bytes);
  loaded.menu(2).file_name("STDKEYS").menu(3);
  EXPECT_FALSE(loaded.run());
  EXPECT_EQ(loaded.state().current_file_name, "STDKEYS.SRC");
  EXPECT_EQ(loaded.text_at(21, 35, 30), std::string(30, ' '));
}

TEST(Save, ANameWithADotIsCutBeforeIt) {
  // Keys that run out leave the screen as it was at that moment. The first run therefore stops on
  // the message, and the second adds Enter to see what comes after it.
  WizardRun message;
  program_one(message);
  save_as(message, "MY.TXT");
  EXPECT_FALSE(message.run());
  const std::string text = "Must not exceed 8 characters, no extension - Press enter";
  EXPECT_EQ(from(message, 12, text.size()), text);
  // Background 4 and foreground 15 in the PC text attribute: bright white on red.
  EXPECT_EQ(message.attribute_at(24, 12), 0x4F);

  WizardRun offered;
  program_one(offered);
  save_as(offered, "MY.TXT");
  offered.type(keys::enter());
  EXPECT_FALSE(offered.run());
  // The field is 30 cells wide: the two characters before the dot, then 28 blanks.
  EXPECT_EQ(offered.text_at(21, 35, 30), "MY" + std::string(28, ' '));
  EXPECT_EQ(offered.trimmed_row(24), "");
}

TEST(Save, AnInvalidNameIsReportedAndEscInItsPauseLeaves) {
  WizardRun run;
  program_one(run);
  save_as(run, "MY FILE");
  EXPECT_FALSE(run.run());
  const std::string text = "Not a valid file name format - Press Enter ";
  EXPECT_EQ(from(run, 20, text.size()), text);

  // Esc at the message drops the save and shows the menu, where Enter would lead back to the name
  // field.
  WizardRun left;
  program_one(left);
  save_as(left, "MY FILE");
  left.type(keys::esc());
  EXPECT_FALSE(left.run());
  EXPECT_EQ(left.text_at(3, 2, 14), "<1>Program Key");
  EXPECT_TRUE(left.machine().shell.runs.empty());
}

// The prompt speaks of 8 characters, but a name of ten without a dot goes through uncut, and both
// extensions are added to it in full.
TEST(Save, ATenCharacterNameIsKept) {
  WizardRun run;
  program_one(run);
  save_as(run, "ABCDEFGHIJ");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.machine().disk.contents("ABCDEFGHIJ.SRC"), saved_bytes);
  EXPECT_EQ(run.machine().shell.runs, (Runs{{"bindgen", "ABCDEFGHIJ.SRC", "ABCDEFGHIJ.DEF"}}));
}

TEST(Save, ANameWithShellCharactersIsOneArgumentOfTheCompile) {
  WizardRun run;
  program_one(run);
  save_as(run, "A$(RM)&`X`");
  EXPECT_FALSE(run.run());
  // The run is recorded as a list of arguments. The parentheses, ampersand and backquotes stay
  // inside one element each for source and target, so nothing splits or expands them.
  EXPECT_EQ(run.machine().shell.runs, (Runs{{"bindgen", "A$(RM)&`X`.SRC", "A$(RM)&`X`.DEF"}}));
}

TEST(Save, WithNothingProgrammedThereIsNoData) {
  WizardRun fresh;
  save_as(fresh, "MYKEYS");
  EXPECT_FALSE(fresh.run());
  const std::string text = "No data exists, Press Enter ";
  EXPECT_EQ(from(fresh, 25, text.size()), text);
  EXPECT_FALSE(fresh.machine().disk.has("MYKEYS.SRC"));

  // The overwrite question comes before the check for an empty list. Even after a yes, the old
  // file must stay as it was, because there is nothing to put in its place.
  WizardRun existing;
  existing.machine().disk.put("MYKEYS.SRC", old_bytes);
  save_as(existing, "MYKEYS", true);
  EXPECT_FALSE(existing.run());
  EXPECT_EQ(from(existing, 25, text.size()), text);
  EXPECT_EQ(existing.machine().disk.contents("MYKEYS.SRC"), old_bytes);
  EXPECT_FALSE(existing.state().saved);
}

TEST(Save, TheOverwriteQuestionTakesOnlyYForYes) {
  WizardRun asked;
  asked.machine().disk.put("MYKEYS.SRC", old_bytes);
  program_one(asked);
  save_as(asked, "MYKEYS");
  EXPECT_FALSE(asked.run());
  const std::string question = "File Exists, Over write (Y/N) ";
  EXPECT_EQ(from(asked, 25, question.size()), question);

  WizardRun declined;
  declined.machine().disk.put("MYKEYS.SRC", old_bytes);
  program_one(declined);
  save_as(declined, "MYKEYS");
  // Enter alone declines, so overwriting always takes a typed y.
  declined.type(keys::enter());
  EXPECT_FALSE(declined.run());
  EXPECT_EQ(declined.machine().disk.contents("MYKEYS.SRC"), old_bytes);
  EXPECT_TRUE(declined.machine().shell.runs.empty());
  EXPECT_FALSE(declined.state().saved);

  WizardRun accepted;
  accepted.machine().disk.put("MYKEYS.SRC", old_bytes);
  program_one(accepted);
  save_as(accepted, "MYKEYS", true);
  EXPECT_FALSE(accepted.run());
  EXPECT_EQ(accepted.machine().disk.contents("MYKEYS.SRC"), saved_bytes);
}

TEST(Save, ACompileThatFailsOrCannotStartIsNotReportedAsReady) {
  struct Case {
    platform::RunResult result;
    std::string message;
  };
  for (const auto& c :
       {Case{{false, -1}, "MYKEYS.DEF is not ready: BINDGEN was not found"},
        Case{{true, 3}, "MYKEYS.DEF is not ready: BINDGEN ended with exit status 3"},
        Case{{true, 128 + SIGKILL, SIGKILL},
             "MYKEYS.DEF is not ready: BINDGEN was ended by signal 9 (Killed)"}}) {
    WizardRun run;
    run.machine().shell.on_run = [&](const std::vector<std::string>&) { return c.result; };
    program_one(run);
    save_as(run, "MYKEYS");
    EXPECT_FALSE(run.run());
    EXPECT_NE(run.trimmed_row(24).find(c.message), std::string::npos) << run.row(24);
    EXPECT_EQ(run.trimmed_row(24).find("is ready"), std::string::npos);
    EXPECT_TRUE(run.state().saved) << "the source file was written";

    WizardRun quit;
    quit.machine().shell.on_run = [&](const std::vector<std::string>&) { return c.result; };
    program_one(quit);
    save_as(quit, "MYKEYS");
    quit.type(keys::enter()).menu(6);
    EXPECT_TRUE(quit.run());
    EXPECT_EQ(quit.type_ahead(), "") << "no loader command for a file that was not made";
    EXPECT_EQ(quit.outcome(), Outcome::quit);
  }
}

// BINDGEN writes onto the screen, scrolling it, and its last lines stay above the message.
struct CompilerOutputCase {
  const char* label;
  std::vector<std::string> pieces;
  platform::RunResult result;
  std::vector<std::pair<int, std::string>> rows;  // row, its text without trailing blanks
  std::string message;
};

class CompilerOutput : public ::testing::TestWithParam<CompilerOutputCase> {};

TEST_P(CompilerOutput, StaysAboveTheMessageUntilEnter) {
  const auto& c = GetParam();
  WizardRun run;
  run.machine().shell.output_pieces = c.pieces;
  run.machine().shell.on_run = [&](const std::vector<std::string>&) { return c.result; };
  program_one(run);
  save_as(run, "MYKEYS");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.machine().shell.runs_with_output, 1);
  for (const auto& [row, text] : c.rows) EXPECT_EQ(run.trimmed_row(row), text) << "row " << row;
  EXPECT_NE(run.trimmed_row(24).find(c.message), std::string::npos) << run.row(24);
  EXPECT_EQ(run.trimmed_row(25), "");
  EXPECT_EQ(run.attribute_at(1, 1), run.state().attributes.normal);
}

std::vector<std::string> error_lines(int count) {
  std::string all;
  for (int k = 1; k <= count; ++k) all += "error " + std::to_string(k) + "\r\n";
  // Pieces that cut lines anywhere, as a pipe delivers them.
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < all.size(); at += 7) pieces.push_back(all.substr(at, 7));
  return pieces;
}

INSTANTIATE_TEST_SUITE_P(Compiles, CompilerOutput,
                         ::testing::Values(
                             CompilerOutputCase{
                                 "more_lines_than_the_screen",
                                 error_lines(30),
                                 {true, 1},
                                 {{1, "error 9"}, {21, "error 29"}, {22, "error 30"}, {23, ""}},
                                 "MYKEYS.DEF is not ready: BINDGEN ended with exit status 1"},
                             CompilerOutputCase{"a_last_line_without_its_end",
                                                {"compiled\r\n", "2 defin", "itions"},
                                                {true, 0},
                                                {{22, "compiled"}, {23, "2 definitions"}},
                                                " The file MYKEYS.DEF is ready - Press Enter"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Save, AfterEnterTheMenuCoversTheCompilersLines) {
  WizardRun run;
  run.machine().shell.output_pieces = error_lines(30);
  program_one(run);
  save_as(run, "MYKEYS");
  run.type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_NE(run.trimmed_row(3).find("<1>Program Key"), std::string::npos) << run.row(3);
  for (int row = 6; row <= 25; ++row) EXPECT_EQ(run.trimmed_row(row), "") << "row " << row;
}

TEST(Save, AFullDiskIsNotReadyAndKeepsTheOldFile) {
  WizardRun run;
  run.machine().disk.put("MYKEYS.SRC", old_bytes);
  run.machine().disk.set_full(true);
  program_one(run);
  save_as(run, "MYKEYS");
  // Enter and Esc take the program back out of the save. What counts is the state afterwards: old
  // file intact, no compile, list still unsaved.
  run.type({keys::enter(), keys::esc()});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.machine().disk.contents("MYKEYS.SRC"), old_bytes);
  EXPECT_TRUE(run.machine().shell.runs.empty());
  EXPECT_FALSE(run.state().saved);
}

TEST(Save, AWriteThatFailsIsReportedAndRunsNoCompile) {
  WizardRun run;
  // A folder brings no overwrite question, so the save goes straight on to the write and fails
  // there.
  run.machine().disk.add_folder("MYKEYS.SRC");  // no file can be written under its name
  program_one(run);
  save_as(run, "MYKEYS");
  EXPECT_FALSE(run.run());
  EXPECT_NE(run.trimmed_row(24).find("MYKEYS.SRC was not saved: write protected - Press Enter"),
            std::string::npos)
      << run.row(24);
  EXPECT_TRUE(run.machine().shell.runs.empty());
  EXPECT_FALSE(run.state().saved);
  // The name becomes current only after a successful write, so a failed save does not change what
  // later prompts offer.
  EXPECT_EQ(run.state().current_file_name, "");

  WizardRun quit;
  quit.machine().disk.add_folder("MYKEYS.SRC");
  program_one(quit);
  save_as(quit, "MYKEYS");
  quit.type(keys::enter()).menu(6);
  // The list still counts as unsaved, so Quit stops at its question and the run ends there
  // unanswered.
  EXPECT_FALSE(quit.run());
  EXPECT_EQ(quit.text_at(10, 20, 38), "Okay to quit without saving file (Y/N)");
}

TEST(Save, AReadOnlyDiskIsNotReadyAndKeepsTheOldFile) {
  WizardRun run;
  run.machine().disk.put("MYKEYS.SRC", old_bytes);
  run.machine().disk.set_read_only(true);
  program_one(run);
  save_as(run, "MYKEYS");
  // No overwrite question was answered although the file exists: the disk is checked before that
  // question is asked.
  EXPECT_FALSE(run.run());
  const std::string text = "Disc not ready for read, check then press enter";
  EXPECT_EQ(from(run, 15, text.size()), text);

  WizardRun left;
  left.machine().disk.put("MYKEYS.SRC", old_bytes);
  left.machine().disk.set_read_only(true);
  program_one(left);
  save_as(left, "MYKEYS");
  // Enter leaves the message and Esc then leaves the name field, so the run ends with nothing
  // written.
  left.type({keys::enter(), keys::esc()});
  EXPECT_FALSE(left.run());
  EXPECT_EQ(left.machine().disk.contents("MYKEYS.SRC"), old_bytes);
  EXPECT_TRUE(left.machine().shell.runs.empty());
  EXPECT_FALSE(left.state().saved);
}

TEST(Load, AsksForTheName) {
  WizardRun run;
  run.menu(2);
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(18, 20, 39), "Enter up to 8 characters - NO extension");
  EXPECT_EQ(run.text_at(21, 10, 24), "Enter file name to LOAD ");
  EXPECT_EQ(run.text_at(21, 39, 30), std::string(30, ' '));
}

TEST(Load, ReplacesTheListRunsOfBlanksMadeOneTheTerminatorLeftOut) {
  WizardRun run;
  // Covers several reading rules at once: repeated blanks, in a comment line too, and one line
  // that ends in LF without CR.
  run.machine().disk.put("MYKEYS.SRC", "ON  g   [ ]\r\n//   note\r\nPRESS  A\nENDMACROS\r\n");
  program_one(run);
  run.menu(2).file_name("mykeys");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.state().list.count, 3);
  // The current line moves to the last line loaded.
  EXPECT_EQ(run.state().list.current_line, 3);
  EXPECT_EQ(run.lines(1, 4), (Lines{"ON g [ ]", "// note", "PRESS A", ""}));
  EXPECT_EQ(run.state().current_file_name, "MYKEYS.SRC");
  // A loaded list does not count as saved, which is why Quit asks after a load.
  EXPECT_FALSE(run.state().saved);
}

TEST(Load, ALastLineThatIsNotTheTerminatorIsKept) {
  WizardRun run;
  // Neither a terminator nor a final line end. DONE is an ordinary line and must not be dropped
  // merely for being last.
  run.machine().disk.put("MYKEYS.SRC", "ON g [ ]\r\nDONE");
  run.menu(2).file_name("MYKEYS");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.lines(1, 2), (Lines{"ON g [ ]", "DONE"}));
  EXPECT_EQ(run.state().list.count, 2);
}

TEST(Load, AFileLongerThanTheListIsRefusedAndTheListKept) {
  std::string big;
  // One line more than the list can hold, and no terminator that could be left out of the count.
  for (int k = 1; k <= 1501; ++k) big += "// line " + std::to_string(k) + "\r\n";
  WizardRun run;
  run.machine().disk.put("BIG.SRC", big);
  program_one(run);
  run.menu(2).file_name("BIG");
  EXPECT_FALSE(run.run());
  EXPECT_NE(run.trimmed_row(24).find("BIG.SRC has more than 1500 lines: not loaded"),
            std::string::npos)
      << run.row(24);
  EXPECT_EQ(run.state().list.count, 4);
  // The list counts from 1, so this is its first line, untouched by the refused load.
  EXPECT_EQ(run.state().list.lines[1], "ON f1 [Shift::Ctrl User Alt]");
  EXPECT_EQ(run.state().current_file_name, "");

  WizardRun full;
  full.machine().disk.put("FULL.SRC", big.substr(0, big.rfind("// line 1501")) + "ENDMACROS\r\n");
  full.menu(2).file_name("FULL");
  EXPECT_FALSE(full.run());
  EXPECT_EQ(full.state().list.count, 1500);
  EXPECT_EQ(full.state().list.lines[1500], "// line 1500");
}

// The three names fail at successive checks: the dot fails the format, A:X has a valid format but
// its drive is not ready, and X could be read but does not exist. Unlike Save, Load does not cut a
// name at its dot.
TEST(Load, EachCheckOfTheNameReportsOnRow24) {
  struct Case {
    std::string typed;
    int column;
    std::string message;
  };
  for (const auto& c : {Case{"MYKEYS.TXT", 18, "Not a valid file name format - Press Enter"},
                        Case{"A:X", 15, "Disc not ready for read, check then press enter"},
                        // The answer cell stands on the message's first trailing blank.
                        Case{"X", 16, "File does not Exists, Enter new file name (Y/N) Y"}}) {
    WizardRun run;
    run.menu(2).file_name(c.typed);
    EXPECT_FALSE(run.run());
    EXPECT_EQ(from(run, c.column, c.message.size()), c.message) << c.typed;
    EXPECT_EQ(run.attribute_at(24, c.column), 0x4F);

    WizardRun again;
    // One Enter is enough for all three: it ends the pause of the first two messages and accepts
    // the Y already standing in the third.
    again.menu(2).file_name(c.typed).type(keys::enter());
    EXPECT_FALSE(again.run());
    EXPECT_EQ(again.trimmed_row(24), "") << c.typed;
    EXPECT_EQ(again.text_at(21, 39, 30), std::string(30, ' ')) << "the preset again";
  }
}

TEST(Load, AfterAnErrorTheFieldOffersTheCurrentFileAgain) {
  WizardRun run;
  run.machine().disk.put("MINE.SRC", old_bytes);
  // The second load fails and Enter accepts the Y. MINE stays the current file, so the field
  // offers it again instead of NONE.
  run.menu(2).file_name("MINE").menu(2).file_name("NONE").type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(21, 39, 30), "MINE" + std::string(26, ' '));
}

TEST(Load, NoToTheMissingFileQuestionGoesBackToTheMenu) {
  WizardRun run;
  // The typed n replaces the Y in the answer cell, so the name field is not shown again.
  run.menu(2).file_name("X").type_text("n").type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(3, 2, 14), "<1>Program Key");
}

TEST(Quit, AfterASaveLeavesTheLoaderCommandWithoutAQuestion) {
  WizardRun run;
  program_one(run);
  save_as(run, "ABCDEFGH");
  run.type(keys::enter()).menu(6);
  EXPECT_TRUE(run.run());
  // "R " is 2, the name 8, ".DEF" 4, then a blank and the carriage return: 16 in all, and none may
  // be lost with a name of full length.
  EXPECT_EQ(run.type_ahead(), "R ABCDEFGH.DEF \r") << "all 16 keystrokes";
  EXPECT_EQ(run.outcome(), Outcome::hand_off);
}

TEST(Quit, AfterALoadLeavesTheLoaderCommandWhenTheCompiledFileIsThere) {
  WizardRun compiled;
  compiled.machine().disk.put("X.SRC", old_bytes);
  compiled.machine().disk.put("X.DEF", "compiled");
  // The y answers the question about unsaved definitions, which comes because a load leaves saved
  // false.
  compiled.menu(2).file_name("X").menu(6).type_text("y").type(keys::enter());
  EXPECT_TRUE(compiled.run());
  EXPECT_EQ(compiled.type_ahead(), "R X.DEF \r");

  // The same keys without the compiled file: Quit still succeeds, but there is nothing for the
  // loader to read.
  WizardRun source_only;
  source_only.machine().disk.put("X.SRC", old_bytes);
  source_only.menu(2).file_name("X").menu(6).type_text("y").type(keys::enter());
  EXPECT_TRUE(source_only.run());
  EXPECT_EQ(source_only.type_ahead(), "");
}

TEST(LoaderCommand, TheCompiledNameOfTheCurrentFile) {
  EXPECT_EQ(loader_command("STDKEYS.SRC"), "R STDKEYS.DEF \r");
  // Only the extension changes; drive and folders are kept. This command has 20 characters, so the
  // length is not limited here.
  EXPECT_EQ(loader_command("A:\\KEYS\\MINE.SRC"), "R A:\\KEYS\\MINE.DEF \r");
}

// SIGHUP or SIGTERM (or Ctrl-C on a terminal too small to show the screen) while definitions are
// not saved: the list goes to KEYPILOT.save in the current directory (the next free number when
// that name is taken); SIGINT, SIGQUIT and a list without changes keep nothing.
struct EmergencyCase {
  const char* label;
  int signal_number;
  bool program_a_key;
  bool copy_there_already;
  const char* copy_name;  // nullptr: no copy
  platform::Interrupted::Cause cause = platform::Interrupted::Cause::signal;
  // GoogleTest finds this through the argument's type and prints the label in place of the raw
  // bytes of the struct.
  friend void PrintTo(const EmergencyCase& c, std::ostream* os) { *os << c.label; }
};

class EndingBySignal : public ::testing::TestWithParam<EmergencyCase> {};

TEST_P(EndingBySignal, KeepsTheUnsavedListInAnEmergencyCopy) {
  const auto& c = GetParam();
  WizardRun run;
  if (c.copy_there_already) run.machine().disk.put("KEYPILOT.SAVE", old_bytes);
  if (c.program_a_key) program_one(run);
  run.keyboard().end_with_signal(c.signal_number, c.cause);
  try {
    run.run();
    ADD_FAILURE() << "the signal did not end the program";
  } catch (const platform::Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, c.signal_number);
  }
  const auto& disk = run.machine().disk;
  if (c.copy_there_already) {
    EXPECT_EQ(disk.contents("KEYPILOT.SAVE"), old_bytes);
  }
  if (c.copy_name) {
    EXPECT_EQ(disk.contents(c.copy_name), saved_bytes);
  } else {
    EXPECT_EQ(disk.has("KEYPILOT.SAVE"), c.copy_there_already);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingBySignal,
    ::testing::Values(EmergencyCase{"hang_up", SIGHUP, true, false, "KEYPILOT.SAVE"},
                      EmergencyCase{"terminate", SIGTERM, true, false, "KEYPILOT.SAVE"},
                      EmergencyCase{"copy_name_taken", SIGHUP, true, true, "KEYPILOT.SAVE.1"},
                      EmergencyCase{"interrupt_keeps_nothing", SIGINT, true, false, nullptr},
                      EmergencyCase{"quit_signal_keeps_nothing", SIGQUIT, true, false, nullptr},
                      EmergencyCase{"nothing_changed", SIGHUP, false, false, nullptr},
                      EmergencyCase{"ctrl_c_where_the_screen_cannot_show", SIGINT, true, false,
                                    "KEYPILOT.SAVE", platform::Interrupted::Cause::left_unseen},
                      EmergencyCase{"ctrl_c_where_the_screen_cannot_show_nothing_changed", SIGINT,
                                    false, false, nullptr,
                                    platform::Interrupted::Cause::left_unseen}),
    [](const auto& info) { return std::string(info.param.label); });

// A plain test may share the suite name with the fixture, because the parameterized cases are
// registered under the prefix Signals/.
TEST(EndingBySignal, AListJustSavedKeepsNoCopy) {
  WizardRun run;
  program_one(run);
  save_as(run, "MYKEYS");
  run.type(keys::enter());  // the message after the compile
  run.keyboard().end_with_signal(SIGHUP);
  EXPECT_THROW(run.run(), platform::Interrupted);
  EXPECT_EQ(run.machine().disk.contents("MYKEYS.SRC"), saved_bytes);
  EXPECT_FALSE(run.machine().disk.has("KEYPILOT.SAVE"));
}

TEST(EndingBySignal, TheNextStartSaysWhereTheCopyIs) {
  WizardRun run;
  run.machine().disk.put("KEYPILOT.SAVE", old_bytes);
  // The first menu shows the notice, and any key choice redraws the menu without it. The second
  // run below gets no keys and so stops while the notice is still there.
  run.menu(9);  // no choice: the menu is drawn again, now without the notice
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.trimmed_row(24), "");
  WizardRun first;
  first.machine().disk.put("KEYPILOT.SAVE", old_bytes);
  EXPECT_FALSE(first.run());
  // The expected text begins with a blank: trimmed_row() cuts only the blanks at the end.
  EXPECT_EQ(first.trimmed_row(24), " Unsaved definitions of an earlier run are in KEYPILOT.save");
}

}  // namespace
}  // namespace wizard::testing
