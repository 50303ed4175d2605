/*
 * Checks what the editor makes of its command tail: the tail becomes a file name, the file is
 * loaded, a failure or a cut is reported on row 24, and the first screen is painted. Most tests
 * script an EditorRun in one order: put files on its memory disk, queue keys, call run with the
 * tail, then read back the document, the view and the screen cells. Later tests hand run a changed
 * command table, so that one key ends the pass or goes straight back to editing, and check what
 * survives. Rows, columns and buffer lines count from 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/command_tail.h"
#include "editor/lower_panel.h"
#include "editor/startup_load.h"
#include "tests/editor/editor_run.h"
#include "tests/support/case_names.h"

namespace editor::testing {
namespace {

struct TailCase {
  const char* tail;
  const char* name;
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

// Outer blanks are dropped and inner ones kept, letters are raised and slashes become backslashes,
// so "  keys.src  " gives "KEYS.SRC" and "keys.src x" stays one name with a blank in it. In the
// last case only the z is raised: bytes above 127 must keep their codes.
TEST_P(CommandTail, BecomesTheCommandLineName) {
  EXPECT_EQ(command_line_name(GetParam().tail), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandTail,
    ::testing::Values(TailCase{"", ""}, TailCase{"   ", ""}, TailCase{"  keys.src  ", "KEYS.SRC"},
                      TailCase{"keys.src x", "KEYS.SRC X"}, TailCase{"a:mine.src", "A:MINE.SRC"},
                      TailCase{"/tmp/x/keys.src", "\\TMP\\X\\KEYS.SRC"},
                      TailCase{"\xE4\xF6z", "\xE4\xF6Z"}),
    [](const auto& info) { return testing_support::text_name(info.param.tail); });

TEST(StartupLoad, ShowsTheFileWithoutItsTerminatorAndNamesItInTheFrame) {
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes({"ON F1", "PRESS a", "DONE", "ENDMACROS"}));
  run.run("keys.src");

  // In the buffer a loaded line ends in mark. The fourth line read lies past last_line, which is
  // 3, and must come back empty rather than as the terminator.
  EXPECT_EQ(run.lines(1, 4),
            (std::vector<std::string>{"ON F1" + mark, "PRESS a" + mark, "DONE" + mark, ""}));
  EXPECT_EQ(run.document().text.last_line, 3);
  EXPECT_EQ(run.document().current_file_name, "KEYS.SRC");
  // The label "File Name: " takes 11 cells from column 38, so the name itself starts at column 49.
  EXPECT_EQ(run.text_at(1, 38, 19), "File Name: KEYS.SRC");
  EXPECT_EQ(run.text_at(2, 2, 5), "ON F1");
  EXPECT_EQ(run.text_at(4, 2, 4), "DONE");
  EXPECT_EQ(run.text_at(5, 2, 9), "         ");
}

struct LoadCase {
  const char* name;
  std::vector<std::string> file;
  std::vector<std::string> expected;  // lines 1 on
  // GoogleTest finds this friend by argument-dependent lookup and prints the case name in its
  // reports, where it would otherwise dump the bytes of the struct.
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class StartupLoadForms : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StartupLoadForms, KeepEveryLineButATerminator) {
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes(GetParam().file));
  run.run("KEYS.SRC");
  const auto& expected = GetParam().expected;
  // One line more than expected is read, so a terminator left in the text would show up as a
  // difference in the extra line.
  EXPECT_EQ(run.lines(1, static_cast<int>(expected.size()) + 1), [&] {
    auto with_end = expected;
    with_end.push_back("");
    return with_end;
  }());
  // An extra empty line at the end would pass the comparison above, because a line past the end
  // also reads as empty; last_line tells the two apart.
  EXPECT_EQ(run.document().text.last_line, static_cast<int>(expected.size()));
}

// The terminator is matched without regard to case or outer blanks, but only on the last line: an
// ENDMACROS followed by B is ordinary text. Blank lines are text as well, and a line of one blank
// keeps that blank before its mark.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupLoadForms,
    ::testing::Values(
        LoadCase{"terminator", {"A", "ENDMACROS"}, {"A" + mark}},
        LoadCase{"terminator_with_blanks_in_lower_case", {"A", "  endMacros "}, {"A" + mark}},
        LoadCase{"no_terminator", {"A", "DONE"}, {"A" + mark, "DONE" + mark}},
        LoadCase{"terminator_not_last", {"ENDMACROS", "B"}, {"ENDMACROS" + mark, "B" + mark}},
        LoadCase{"blank_lines_kept", {"", " ", "X"}, {mark, " " + mark, "X" + mark}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file has 2004 lines, 2003 of text and the terminator. The count that is remembered and shown
// is 2003, so the terminator is taken off before counting, even though it lies beyond the 2000
// lines that are kept.
TEST(StartupLoad, FileOverTheBufferLoadsTheFirst2000LinesWarnsAndRemembersTheCut) {
  std::vector<std::string> file;
  for (int k = 1; k <= 2003; ++k) file.push_back("L" + std::to_string(k));
  file.push_back("ENDMACROS");
  EditorRun run;
  run.disk().put("BIG.SRC", file_bytes(file));
  run.run("big.src");

  EXPECT_EQ(run.line(2000), "L2000" + mark);
  EXPECT_EQ(run.document().text.last_line, 2000);
  // This has to be an ASSERT, since the next lines dereference the optional and must not run when
  // it is empty.
  ASSERT_TRUE(run.document().truncated_load.has_value());
  EXPECT_EQ(run.document().truncated_load->file_name, "BIG.SRC");
  EXPECT_EQ(run.document().truncated_load->lines_in_file, 2003);
  EXPECT_NE(run.row(24).find("2003 lines in the file: only the first 2000 are loaded"),
            std::string::npos)
      << run.dump();
}

// Counting must not depend on keeping. No read may ask for more than 2000 lines, yet the cut still
// reports all 5000, none of which is a terminator.
TEST(StartupLoad, ReadsNoMoreLinesThanTheBufferHolds) {
  std::vector<std::string> file(5000, "x");
  EditorRun run;
  run.disk().put("BIG.SRC", file_bytes(file));
  run.run("BIG.SRC");
  EXPECT_LE(run.disk().most_lines_asked(), 2000u);
  EXPECT_EQ(run.document().truncated_load->lines_in_file, 5000);
}

TEST(StartupLoad, ALineLongerThanTheDiskKeepsLoadsItsStartWarnsAndRemembersTheCut) {
  // The limit is 65536 characters, as the message below spells out. A hundred more makes the cut
  // visible in the length of the loaded line.
  const std::string too_long(platform::longest_kept_line + 100, 'q');
  EditorRun run;
  run.disk().put("LONG.SRC", file_bytes({"A", too_long, too_long, "ENDMACROS"}));
  run.run("LONG.SRC");
  // The mark is added after the cut, so the buffer line is one mark longer than the limit.
  EXPECT_EQ(run.line(2), std::string(platform::longest_kept_line, 'q') + mark);
  EXPECT_EQ(run.document().text.last_line, 3);
  ASSERT_TRUE(run.document().truncated_load.has_value());
  // A shortened line still counts as one line: A and the two long lines make 3, the terminator is
  // left out, and lines_cut counts just the two that lost their ends.
  EXPECT_EQ(run.document().truncated_load->lines_in_file, 3);
  EXPECT_EQ(run.document().truncated_load->lines_cut, 2);
  EXPECT_EQ(run.row(24).substr(0, 73),
            " 2 lines longer than 65536 characters: only their first 65536 are loaded.");

  // Called directly with one line in the file and one cut, to pin the singular wording, "line" and
  // "its" in place of "lines" and "their".
  EXPECT_EQ(truncation_message(TruncatedLoad{"X.SRC", 1, 1}),
            " 1 line longer than 65536 characters: only its first 65536 are loaded.");
}

// A disk on which HUGE.SRC is larger than a read looks at.
class DiskWithAHugeFile : public testing_support::MemoryDisk {
 public:
  platform::ReadResult read_lines(std::string_view name, std::size_t keep) override {
    auto result = MemoryDisk::read_lines(name, keep);
    // Both names are normalised before they are compared, so the tail "huge.src" and the stored
    // "HUGE.SRC" are taken as the same file.
    if (normalise(name) == normalise("HUGE.SRC")) {
      result.read_in_part = true;
      // The end of the file was not reached, so no last line may be reported. Leaving "ENDMACROS"
      // here would let the loader take it for the terminator and drop it from the text.
      result.last_line.clear();
    }
    return result;
  }
};

// Only its start was read, so even a last line that is the terminator is not known to be the
// file's last: it stays in the text.
TEST(StartupLoad, AFileLargerThanAReadLooksAtLoadsItsStartAndWarnsBeforeItIsSavedOver) {
  for (const bool save : {false, true}) {
    testing_support::TestMachine tm;
    DiskWithAHugeFile disk;
    disk.put("HUGE.SRC", file_bytes({"ON f1", "ENDMACROS"}));
    // The machine is put together by hand because the editor has to read from the overriding disk
    // instead of the plain memory disk.
    platform::Machine machine{tm.video, tm.keyboard, tm.clock, disk, tm.printer, tm.shell};
    Editor editor(machine, "huge.src");
    if (save) tm.keyboard.type({keys::f(10), keys::enter()});
    // The script holds no key that ends the program, so run is left by the exception thrown when
    // the editor asks for a key and none remains. The screen is then checked as it stood at that
    // wait.
    EXPECT_THROW(editor.run(), testing_support::ScriptExhausted);

    EXPECT_EQ(editor.document().text.lines[1], "ON f1" + mark);
    EXPECT_EQ(editor.document().text.lines[2], "ENDMACROS" + mark);
    ASSERT_TRUE(editor.document().truncated_load);
    EXPECT_TRUE(editor.document().truncated_load->read_in_part);
    const auto row24 = testing_support::row_text(tm.video, 24);
    if (save) {
      // Offsets into the row text count from 0, so 9 is column 10. The 64 characters end with the
      // blank after the question mark.
      EXPECT_EQ(row24.substr(9, 64),
                "Only its start was loaded; the rest would be lost. Save (Y/N) ? ");
    } else {
      EXPECT_EQ(row24.substr(0, 58), " The file is larger than 256 MB: only its start is loaded.");
    }
  }
}

// 2001 lines without a terminator are one too many. The key clears only the message on row 24; the
// record of the cut has to outlive it.
TEST(StartupLoad, TheTruncationMessageGivesWayToTheCommandBarAtTheNextKey) {
  std::vector<std::string> file(2001, "x");
  EditorRun run;
  run.disk().put("BIG.SRC", file_bytes(file));
  run.type(keys::down()).run("BIG.SRC");
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
  EXPECT_TRUE(run.document().truncated_load.has_value());
}

// The boundary case: the file has 2001 lines, but the last is the terminator, so the text fills
// the buffer exactly. Comparing the raw line count with 2000 would give a false warning.
TEST(StartupLoad, AFileOfExactly2000LinesAndItsTerminatorIsNotCut) {
  std::vector<std::string> file(2000, "x");
  file.push_back("ENDMACROS");
  EditorRun run;
  run.disk().put("FULL.SRC", file_bytes(file));
  run.run("FULL.SRC");
  EXPECT_FALSE(run.document().truncated_load.has_value());
  EXPECT_EQ(run.line(2000), "x" + mark);
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
}

struct NoLoadCase {
  const char* label;
  const char* tail;
  friend void PrintTo(const NoLoadCase& c, std::ostream* os) { *os << c.label; }
};

class StartupWithoutLoad : public ::testing::TestWithParam<NoLoadCase> {};

TEST_P(StartupWithoutLoad, StartsEmptyWithoutAName) {
  EditorRun run;
  // The files on the disk are bait. The tail "keys.src x" must load neither the file named by its
  // first word nor "KEYS.SRC X", and the file on B: must stay out of reach while that drive is not
  // ready.
  run.disk().put("KEYS.SRC", file_bytes({"A"}));
  run.disk().put("KEYS.SRC X", file_bytes({"A"}));
  run.disk().put("B:KEYS.SRC", file_bytes({"A"}));
  run.run(GetParam().tail);
  EXPECT_EQ(run.line(1), "");
  EXPECT_EQ(run.document().text.last_line, 0);
  EXPECT_EQ(run.document().current_file_name, "");
  EXPECT_EQ(run.text_at(1, 38, 11), "File Name: ");
  // Column 49 is the first cell after the label. With no name to show, the shade of the scroll bar
  // stands there.
  EXPECT_EQ(run.character_at(1, 49), 0xB0);
}

INSTANTIATE_TEST_SUITE_P(Tails, StartupWithoutLoad,
                         ::testing::Values(NoLoadCase{"empty", ""},
                                           NoLoadCase{"missing", "none.src"},
                                           NoLoadCase{"two_words", "keys.src x"},
                                           NoLoadCase{"invalid", "KEYS.SRC;"},
                                           NoLoadCase{"drive_not_ready", "b:keys.src"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct FailureCase {
  const char* label;
  // Runs on the disk of the new EditorRun before the program starts, so each case builds its own
  // fault and shares nothing with the others.
  std::function<void(testing_support::MemoryDisk&)> set_up;
  const char* tail;
  const char* message;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }
};

class StartupLoadFailures : public ::testing::TestWithParam<FailureCase> {};

// A file that cannot be loaded is named on row 24 with the reason, and no name is left to save
// over.
TEST_P(StartupLoadFailures, AreReportedOnRow24AndLeaveAnEmptyBufferWithoutAName) {
  EditorRun run;
  GetParam().set_up(run.disk());
  run.run(GetParam().tail);
  EXPECT_EQ(run.document().current_file_name, "");
  EXPECT_EQ(run.document().text.last_line, 0);
  EXPECT_FALSE(run.document().truncated_load.has_value());
  const std::string message = GetParam().message;
  // The message is padded to all 80 columns, which also proves that nothing of the command bar is
  // left behind it. A message must not exceed 80 characters, because the subtraction is unsigned
  // and would wrap.
  EXPECT_EQ(run.row(24), message + std::string(80 - message.size(), ' ')) << run.dump();
  EXPECT_EQ(run.attribute_at(24, 1), run.modes().attributes.error);
}

const std::string long_folder = "\\" + std::string(60, 'F');

// "two_dots" puts the file on the disk and still expects a refusal, so the form of the name
// decides even when a file of that name exists. The messages quote the name as the tail was
// converted, with capitals and backslashes.
INSTANTIATE_TEST_SUITE_P(
    Faults, StartupLoadFailures,
    ::testing::Values(FailureCase{"read_error",
                                  [](auto& disk) {
                                    // The file has to exist, so that the fault and not a missing
                                    // file is what gets reported.
                                    disk.put("KEYS.SRC", file_bytes({"A"}));
                                    disk.set_read_fault(true);
                                  },
                                  "keys.src", " KEYS.SRC cannot be loaded: read error."},
                      FailureCase{"folder", [](auto& disk) { disk.add_folder("DIR.SRC"); },
                                  "DIR.SRC", " DIR.SRC cannot be loaded: it is not a file."},
                      FailureCase{"missing", [](auto&) {}, "nothere.src",
                                  " NOTHERE.SRC does not exist: the buffer is empty."},
                      FailureCase{"not_a_dos_name", [](auto&) {}, "./my keys.src",
                                  " .\\MY KEYS.SRC cannot be loaded: it is not a DOS file name."},
                      FailureCase{"two_dots", [](auto& disk) { disk.put("A.B.SRC", "x"); },
                                  "a.b.src",
                                  " A.B.SRC cannot be loaded: it is not a DOS file name."},
                      FailureCase{"drive_not_ready", [](auto&) {}, "b:keys.src",
                                  " B:KEYS.SRC cannot be loaded: its drive is not ready."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StartupLoad, ALongNameTooLongForTheMessageIsLeftOut) {
  EditorRun run;
  // The name has 61 + 9 = 70 characters. With the leading blank and the 36 characters of " cannot
  // be loaded: it is not a file." the message would need 107 columns of the 80, so "The file"
  // takes the place of the name.
  const auto name = long_folder + "\\KEYS.SRC";
  // The folder is made under the full name, KEYS.SRC included, which is why the load fails with
  // "it is not a file".
  run.disk().add_folder(name);
  run.run(name);
  EXPECT_EQ(run.row(24).substr(0, 45), " The file cannot be loaded: it is not a file.");
}

TEST(StartupLoad, FailureMessagesNameWhatStoppedTheRead) {
  const std::pair<platform::DiskStatus, const char*> cases[] = {
      {platform::DiskStatus::write_protected,
       " KEYS.SRC cannot be loaded: no permission to read it."},
      {platform::DiskStatus::not_a_file, " KEYS.SRC cannot be loaded: it is not a file."},
      {platform::DiskStatus::io_error, " KEYS.SRC cannot be loaded: read error."},
  };
  // startup_message is called without an editor, which reaches a status that the cases above do
  // not set up: write_protected, worded as a missing permission to read.
  for (const auto& [status, message] : cases) {
    StartupLoad load;
    load.failed = FailedLoad{"KEYS.SRC", status};
    EXPECT_EQ(startup_message(load), message);
  }
  // A load that neither failed nor was cut gives no message at all, which is different from an
  // empty one.
  EXPECT_EQ(startup_message(StartupLoad{}), std::nullopt);
}

// "." and ".." are folders, as DOS took them.
class StartupLoadThroughDotFolders : public ::testing::TestWithParam<NoLoadCase> {};

TEST_P(StartupLoadThroughDotFolders, LoadsTheFile) {
  EditorRun run;
  // The folder X must exist for the tails that go down into it and up again.
  run.disk().add_folder("X");
  run.disk().put("KEYS.SRC", file_bytes({"ON F1", "ENDMACROS"}));
  run.run(GetParam().tail);
  EXPECT_EQ(run.line(1), "ON F1" + mark) << run.dump();
  // The document keeps the name in the form command_line_name gives to the whole tail, so the
  // expected value is built from the tail and not written as KEYS.SRC.
  EXPECT_EQ(run.document().current_file_name, command_line_name(GetParam().tail));
}

INSTANTIATE_TEST_SUITE_P(Tails, StartupLoadThroughDotFolders,
                         ::testing::Values(NoLoadCase{"here", "./keys.src"},
                                           NoLoadCase{"down_and_up", "x/../keys.src"},
                                           NoLoadCase{"here_down_and_up", "./x/./../keys.src"},
                                           NoLoadCase{"on_a_drive", "c:./keys.src"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Loading needs a drive that can be read, not one that can be written.
TEST(StartupLoad, AFileInAFolderThatCannotBeWrittenLoads) {
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes({"ON F1", "ENDMACROS"}));
  run.disk().set_read_only(true);
  run.run("keys.src");
  EXPECT_EQ(run.line(1), "ON F1" + mark);
  EXPECT_EQ(run.document().current_file_name, "KEYS.SRC");
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
}

TEST(StartupLoad, AFileOnAFullDriveLoads) {
  EditorRun run;
  run.disk().put("D:\\KEYS\\MINE.SRC", file_bytes({"DONE"}));
  // D: has to be made ready first; otherwise the load would be refused as it is for B: above, and
  // the full disk would not be tested.
  run.disk().set_drive_ready('D', true);
  run.disk().set_full(true);
  run.run("d:\\keys\\mine.src");
  EXPECT_EQ(run.line(1), "DONE" + mark);
  EXPECT_EQ(run.document().current_file_name, "D:\\KEYS\\MINE.SRC");
}

TEST(StartupLoad, LinesLongerThanTheScreenAndTheBufferLimitLoadWhole) {
  const std::string long_line(1000, 'q');
  EditorRun run;
  run.disk().put("LONG.SRC", file_bytes({long_line}));
  // After End, a typed z and Right, the cursor stands at column 255 and the line is unchanged: all
  // 1000 characters load, but no editing takes place beyond the column limit.
  run.type({keys::end(), keys::ch('z'), keys::right()}).run("LONG.SRC");
  EXPECT_EQ(run.line(1), long_line + mark);
  EXPECT_EQ(run.layout().view.cursor_column, 255);
  EXPECT_EQ(run.text_at(10, 7, 3), "255");
}

TEST(FirstPass, SetsUpAnEightBySeventyEightWindowInTypeover) {
  EditorRun run;
  run.run();
  EXPECT_EQ(run.layout().window.height, 8);
  EXPECT_EQ(run.layout().window.width, 78);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass);
  EXPECT_FALSE(run.modes().insert_mode);
  EXPECT_EQ(run.layout().view.cursor_line, 1);
  EXPECT_EQ(run.layout().view.cursor_column, 1);
  EXPECT_TRUE(run.document().block.empty());
  EXPECT_EQ(run.modes().tab_width, 5);
  EXPECT_EQ(run.machine().video.cursor(), (platform::CursorPosition{2, 2}));
}

TEST(FirstPass, F6AndYEndTheProgram) {
  EditorRun run;
  run.type_text("ab").type({keys::f(6), keys::ch('y')}).type_text("cd");
  EXPECT_TRUE(run.run());
  EXPECT_EQ(run.line(1), "ab");
  // The c and d are still queued: the program stopped reading at the y, and run returned true
  // because the program ended by itself.
  EXPECT_EQ(run.machine().keyboard.keys_left(), 2u);
}

// A shape is a first and a last scan line. Insert starts at 0 and ends on the same line as
// typeover, so {6, 7} is an underline and {0, 7} the full block on the same adapter.
struct ShapeCase {
  platform::AdapterType adapter;
  platform::CursorShape typeover;
  platform::CursorShape insert;
};

class CursorShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapes, UnderlineForTypeoverBlockForInsert) {
  EditorRun typeover(GetParam().adapter);
  typeover.run();
  EXPECT_EQ(typeover.video().cursor_shape(), GetParam().typeover);

  EditorRun insert(GetParam().adapter);
  insert.type(keys::insert()).run();
  EXPECT_EQ(insert.video().cursor_shape(), GetParam().insert);
  EXPECT_TRUE(insert.modes().insert_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, CursorShapes,
    ::testing::Values(ShapeCase{platform::AdapterType::vga_colour, {6, 7}, {0, 7}},
                      ShapeCase{platform::AdapterType::vga_mono, {11, 12}, {0, 12}},
                      ShapeCase{platform::AdapterType::mda, {11, 12}, {0, 12}},
                      ShapeCase{platform::AdapterType::cga, {4, 4}, {0, 4}}),
    [](const auto& info) { return testing_support::adapter_name(info.param.adapter); });

// The built-in commands with a stand-in on F2 that does `before` and ends the pass through
// the common exit.
CommandTable f2_ends_the_pass(std::function<void()> before) {
  auto table = built_in_commands();
  // `before` runs at the key press, after the first pass has loaded and before the next one
  // begins, so a test can change the disk between the two.
  table.set(console::scan::f2, [before = std::move(before)](CommandContext&) {
    before();
    return CommandEnd::common_exit;
  });
  return table;
}

TEST(LaterPass, KeepsTextCursorAndModeAndDoesNotReadTheFileAgain) {
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes({"abc", "def"}));
  run.type({keys::down(), keys::right(), keys::insert()}).type_text("X").type(keys::f(2));
  run.run("KEYS.SRC",
          f2_ends_the_pass([&run] { run.disk().put("KEYS.SRC", file_bytes({"changed"})); }));

  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(run.line(2), "dXef" + mark);
  EXPECT_EQ(run.layout().view.cursor_line, 2);
  EXPECT_EQ(run.layout().view.cursor_column, 3);
  EXPECT_TRUE(run.modes().insert_mode);
  EXPECT_EQ(run.video().cursor_shape(), (platform::CursorShape{0, 7}));
  EXPECT_EQ(run.text_at(3, 2, 4), "dXef");
  EXPECT_EQ(run.text_at(10, 2, 8), "   2:  3");
  EXPECT_EQ(run.row(11), std::string(title_line) + std::string(80 - title_line.size(), ' '));
}

TEST(LaterPass, ReadsTheSettingsAgain) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.type(keys::f(2));
  // The settings file is there for the first pass and gone for the second. Attribute 15 in the
  // window and on row 24 shows that the second pass looked again and did not keep the earlier
  // colours.
  run.run("", f2_ends_the_pass([&run] { run.disk().remove("COLRSTAT.MNU"); }));
  EXPECT_EQ(run.modes().text_attribute, 15);
  EXPECT_EQ(run.attribute_at(2, 2), 15);
  EXPECT_EQ(run.attribute_at(24, 1), 15);
}

TEST(LaterPass, ACommandGoingStraightBackKeepsThePanel) {
  EditorRun run;
  run.type(keys::f(7));
  auto commands = built_in_commands();
  commands.set(console::scan::f7, [](CommandContext& c) {
    // Row 15 belongs to the lower panel and its first cell is normally blank. The question mark
    // survives only if the panel is not painted again, and entry_mode stays at first_pass because
    // no new pass began.
    c.machine.video.set_cell(0, platform::Video::index_of(15, 1), {'?', 7});
    return CommandEnd::back_to_editing;
  });
  run.run("", std::move(commands));
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass);
  EXPECT_EQ(run.character_at(15, 1), '?');
}

}  // namespace
}  // namespace editor::testing
