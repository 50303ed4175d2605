// Save (F10) and the compile hand-off: the name checks, the file written, QUIL.BAT and the
// typed-ahead command, and every way a write can fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/editor/editor_run.h"
#include "tests/support/memory_disk.h"

namespace editor::testing {
namespace {

// The colour set, for comparison in the tests that put a COLRSTAT.MNU with the flag " 1 " on the
// disk. A test without that file runs in the monochrome set, so its attributes must be compared
// with monochrome_attributes() instead.
const Attributes colours = colour_attributes();
// The text of KEYS.SRC before a session touches it. The fault tests compare the disk with it again
// afterwards, so it has to differ from what the edited buffer would write.
const std::string keys_src = file_bytes({"one", "two", "ENDMACROS"});

// Builds the batch file expected for a source name and its compiled name. Both names go in exactly
// as given, so callers pass them in upper case and with their drive and folder.
// TheFileNameAndQuilBatAreByteExact spells the same file out without this helper, so a mistake
// here cannot hide.
std::string batch_bytes(const std::string& source, const std::string& compiled) {
  return file_bytes({" BINDGEN " + source + " " + compiled,
                     " rem '*** Note any errors now, then press ENTER ***", " PAUSE",
                     " QUILMAC " + source});
}

// Gives one keystroke per character, with the character code first and the other two fields zero.
// A carriage return is turned into a stroke in the same way, so the Enter that starts the command
// is part of the comparison.
std::vector<Keystroke> strokes_of(std::string_view text) {
  std::vector<Keystroke> out;
  for (const char c : text) out.push_back({static_cast<std::uint8_t>(c), 0, 0});
  return out;
}

// One refused name. The two refusals differ in attribute as well as wording: a malformed name is
// shown in the error attribute, a wrong extension in the text attribute.
struct NameCheckCase {
  const char* label;
  const char* name;
  const char* message;
  bool error_attribute;  // else the text attribute
};

void PrintTo(const NameCheckCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveNameCheck : public ::testing::TestWithParam<NameCheckCase> {};

// The keys run out while the dialogue is waiting for a better name, so run() gives false and the
// screen can be examined in that state.
TEST_P(SaveNameCheck, RefusesTheNameOnRow24AndAsksAgain) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.preset_lines({"ON a []"});
  run.type(keys::f(10)).type(name_entry(c.name));
  EXPECT_FALSE(run.run());

  const std::string message = c.message;
  EXPECT_EQ(run.text_at(24, 25, static_cast<int>(message.size())), message) << run.dump();
  // The message starts at column 25, so the 24 cells before it must be blank. This catches remains
  // of the command bar, which starts at column 1 of the same row.
  EXPECT_EQ(run.text_at(24, 1, 24), std::string(24, ' '));
  EXPECT_EQ(run.attribute_at(24, 25), c.error_attribute ? colours.error : colours.text);
  // Still in the Save dialogue, the field being edited again; nothing written.
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass);
  EXPECT_EQ(run.attribute_at(21, 35), colours.field);
  EXPECT_EQ(run.disk().writes(), 0);
}

// The format is judged before the extension: "my*.src" ends correctly and still gets the format
// message. "minesrc" ends in the right three letters but has no dot, so it fails on the extension.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameCheck,
    ::testing::Values(
        NameCheckCase{"blank_inside", "my file.src", "Not a valid file name format", true},
        NameCheckCase{"leading_dot", ".src", "Not a valid file name format", true},
        NameCheckCase{"two_dots", "mine..src", "Not a valid file name format", true},
        NameCheckCase{"wildcard", "my*.src", "Not a valid file name format", true},
        NameCheckCase{"blank_field", "", "Not a valid file name format", true},
        NameCheckCase{"no_dot", "minesrc", "Incorrect Extension - must be SRC", false},
        NameCheckCase{"no_extension", "mine", "Incorrect Extension - must be SRC", false},
        NameCheckCase{"txt", "mine.txt", "Incorrect Extension - must be SRC", false}),
    [](const auto& info) { return std::string(info.param.label); });

// The name is given to run() in lower case and must appear in upper case in the field. Rows 11 and
// 24 must be blank while the dialogue is open.
TEST(Save, TheDialogueShowsItsHintsAndTheNameFieldPresetWithTheFileName) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.disk().put("KEYS.SRC", keys_src);
  run.type(keys::f(10));
  EXPECT_FALSE(run.run("keys.src"));
  EXPECT_EQ(run.text_at(19, 10, 40), "Enter file name with the Extension  .SRC");
  EXPECT_EQ(run.text_at(21, 10, 23), "Enter file name to save");
  const std::string hint = "Press ENTER to confirm entry        Press ESC to abort entry";
  EXPECT_EQ(run.text_at(23, 10, static_cast<int>(hint.size())), hint);
  // The field is 30 cells wide, columns 35 to 64: 8 characters of name and 22 blanks. The 31st
  // cell read here is column 65, just outside, which is why it has the text attribute below.
  EXPECT_EQ(run.text_at(21, 35, 31), "KEYS.SRC" + std::string(22, ' ') + " ");
  EXPECT_EQ(run.attribute_at(21, 35), colours.field);
  EXPECT_EQ(run.attribute_at(21, 64), colours.field);
  EXPECT_EQ(run.attribute_at(21, 65), colours.text);
  EXPECT_EQ(run.attribute_at(19, 10), colours.text);
  EXPECT_EQ(run.row(24), std::string(80, ' '));
  EXPECT_EQ(run.row(11), std::string(80, ' '));
}

// Esc must leave through after_command, not first_pass, since that is the exit after which the
// command bar is back on row 24. No file may be written on the way.
TEST(Save, EscGivesUpThroughTheCommonExitWritingNothing) {
  EditorRun run;
  run.preset_lines({"ON a []"});
  run.type({keys::f(10), keys::esc()});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(run.disk().writes(), 0);
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
}

// The extension check looks at the end of the name, so "mine.xsrc" passes although its extension
// has four letters. The compiled name replaces just the last three characters: MINE.XSRC becomes
// MINE.XDEF. The first name is refused, which puts a message on row 24 for the second to clear.
TEST(Save, AMessageStaysUntilANamePassesAndANameEndingInXsrcPasses) {
  EditorRun run;
  run.preset_lines({"ON a []"});
  run.type(keys::f(10)).type(name_entry("mine.txt")).type(name_entry("mine.xsrc"));
  EXPECT_TRUE(run.run());
  EXPECT_EQ(run.outcome(), Outcome::hand_off);
  EXPECT_EQ(run.disk().contents("MINE.XSRC"), file_bytes({"ON a []", "ENDMACROS"}));
  EXPECT_EQ(run.disk().contents("QUIL.BAT"), batch_bytes("MINE.XSRC", "MINE.XDEF"));
  EXPECT_EQ(run.row(24), std::string(80, ' ')) << "row 24 is blanked once the name passes";
}

// A buffer and the exact bytes Save must make of it. The buffer is preset, not loaded, so it can
// hold things such as line-end marks in the middle of a line.
struct WriteCase {
  const char* label;
  std::vector<std::string> buffer;  // lines 1 on
  std::string file;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SaveWrites, TheLinesUpToTheLastNonEmptyOneAndTheTerminator) {
  EditorRun run;
  run.preset_lines(GetParam().buffer);
  run.type(keys::f(10)).type(name_entry("out.src"));
  EXPECT_TRUE(run.run());
  EXPECT_EQ(run.disk().contents("OUT.SRC"), GetParam().file);
}

// Empty lines after the last non-empty one are dropped, while a line of blanks counts as text.
// ENDMACROS is added unless the last line kept already is one, whatever its case or surrounding
// blanks; an earlier one followed by text does not count. One mark at the end of a line is removed
// and other marks become blanks: "e" with two marks is written as "e" and one blank.
INSTANTIATE_TEST_SUITE_P(
    Buffers, SaveWrites,
    ::testing::Values(
        WriteCase{"empty_buffer", {}, "ENDMACROS\r\n"},
        WriteCase{"definition",
                  {"ON a []", "PRESS A", "DONE"},
                  file_bytes({"ON a []", "PRESS A", "DONE", "ENDMACROS"})},
        WriteCase{"empty_lines_between_are_kept",
                  {"a", "", "", "b", "", ""},
                  file_bytes({"a", "", "", "b", "ENDMACROS"})},
        WriteCase{"a_line_of_blanks_counts", {"a", "   "}, file_bytes({"a", "   ", "ENDMACROS"})},
        WriteCase{"lower_case_terminator_with_blanks",
                  {"ON a []", "  endmacros  "},
                  file_bytes({"ON a []", "  endmacros  "})},
        WriteCase{"terminator_followed_by_text",
                  {"ENDMACROS", "x"},
                  file_bytes({"ENDMACROS", "x", "ENDMACROS"})},
        WriteCase{"line_end_marks",
                  {"ab" + mark, "c" + mark + "d" + mark, mark, "e" + mark + mark},
                  file_bytes({"ab", "c d", "", "e ", "ENDMACROS"})}),
    [](const auto& info) { return std::string(info.param.label); });

// Loads a file, saves it under a second name, then loads that copy in a fresh session and saves it
// under a third. The text includes an empty line and a line of blanks, which are easily lost on
// the way.
TEST(Save, ThenLoadThenSaveGivesTheSameBytes) {
  const std::string original = file_bytes({"// a remark", "ON a [Shift :: Ctrl]", "PRESS H e l l o",
                                           "", "RELEASE H e l l o", "DONE", "   ", "ENDMACROS"});
  // Wrap 40 switches the line-end marks on, so this round shows that none of them reach the file.
  // The longest line has 20 characters, well short of the wrap column, so no line is broken.
  for (const char* wrap : {"0", "40"}) {
    EditorRun first;
    first.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", wrap));
    first.disk().put("A.SRC", original);
    first.type(keys::f(9)).type(name_entry("a.src")).type(keys::f(10)).type(name_entry("b.src"));
    ASSERT_TRUE(first.run()) << first.dump();
    const auto saved = first.disk().contents("B.SRC");
    EXPECT_EQ(saved, original) << "wrap " << wrap;

    EditorRun second;
    second.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", wrap));
    // A missing B.SRC gives an empty file here instead of reading an empty optional; the
    // expectation above has already reported the failure.
    second.disk().put("B.SRC", saved.value_or(""));
    second.type(keys::f(9)).type(name_entry("b.src")).type(keys::f(10)).type(name_entry("c.src"));
    ASSERT_TRUE(second.run());
    EXPECT_EQ(second.disk().contents("C.SRC"), saved) << "wrap " << wrap;
  }
}

// A name as typed, with the full source and compiled names expected from it. The compiled file
// stays in the folder of the source.
struct HandOffCase {
  const char* label;
  const char* typed_name;
  std::string source;
  std::string compiled;
};

void PrintTo(const HandOffCase& c, std::ostream* os) {
  *os << c.label;
}

class HandOff : public ::testing::TestWithParam<HandOffCase> {};

// With a source on drive A the batch file must still go to the current directory, C:\, where the
// typed-ahead command is to find it. The old QUIL.BAT is replaced without a question, unlike an
// existing source file.
TEST_P(HandOff, WritesQuilBatInTheCurrentDirectoryAndTypesQuilAhead) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().set_drive_ready('A', true);
  run.disk().add_folder("A:\\KEYS");
  run.disk().put("QUIL.BAT", "old batch file\r\n");
  run.preset_lines({"ON a []"});
  run.type(keys::f(10)).type(name_entry(c.typed_name));
  // Keys typed while Save writes are lost.
  run.type_text("junk").type(keys::f(1));
  EXPECT_TRUE(run.run());

  EXPECT_EQ(run.outcome(), Outcome::hand_off);
  EXPECT_EQ(run.disk().contents(c.source), file_bytes({"ON a []", "ENDMACROS"}));
  EXPECT_EQ(run.disk().contents("C:\\QUIL.BAT"), batch_bytes(c.source, c.compiled));
  // The comparison is with the whole type-ahead, so one leftover stroke from "junk" or F1 fails
  // it. Those keys must be cleared before the command is put in, or they would be run together
  // with it.
  EXPECT_EQ(run.take_type_ahead(), strokes_of("Quil \r"));
  EXPECT_EQ(run.document().current_file_name, c.source);
  // The screen stays as Save left it.
  EXPECT_EQ(run.text_at(21, 10, 23), "Enter file name to save");
  EXPECT_EQ(run.text_at(21, 35, static_cast<int>(c.source.size())), c.source);
}

INSTANTIATE_TEST_SUITE_P(Names, HandOff,
                         ::testing::Values(HandOffCase{"plain", "mykeys.src", "MYKEYS.SRC",
                                                       "MYKEYS.DEF"},
                                           HandOffCase{"drive_and_folder", "a:\\keys\\mine.src",
                                                       "A:\\KEYS\\MINE.SRC", "A:\\KEYS\\MINE.DEF"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The expected text is written out with its line ends and leading blanks, independent of
// batch_bytes and file_bytes. A change to either helper therefore cannot quietly change the format
// that is accepted.
TEST(Save, TheFileNameAndQuilBatAreByteExact) {
  EditorRun run;
  run.preset_lines({"x"});
  run.type(keys::f(10)).type(name_entry("mykeys.src"));
  ASSERT_TRUE(run.run());
  EXPECT_EQ(run.disk().contents("QUIL.BAT"),
            std::string(" BINDGEN MYKEYS.SRC MYKEYS.DEF\r\n"
                        " rem '*** Note any errors now, then press ENTER ***\r\n"
                        " PAUSE\r\n"
                        " QUILMAC MYKEYS.SRC\r\n"));
}

// A write that fails leaves the old file, the buffer and the type-ahead as they were, says why
// on row 24 and asks for the name again.
struct FaultCase {
  // The fault is applied to the disk before the session runs. asks_to_overwrite is true where the
  // name already belongs to a file, and another_name_saves is true where the fault concerns one
  // name or drive and not the whole disk.
  const char* label;
  std::function<void(testing_support::MemoryDisk&)> fault;
  const char* name;
  bool asks_to_overwrite;
  std::string message;
  bool another_name_saves;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.label;
}

class SaveFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  // Types the session both fault tests share: load KEYS.SRC, change it, save it under the name of
  // the case. It only queues keys; the caller may add more before calling run().
  void start(EditorRun& run) {
    const auto& c = GetParam();
    run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
    run.disk().put("KEYS.SRC", keys_src);
    c.fault(run.disk());
    // Load reads the file whatever the fault, which only writes meet.
    run.type(keys::f(9)).type(name_entry("keys.src"));
    // The x overtypes the first letter, making "one" into "xne". The buffer now differs from the
    // file, so a write that went through by mistake would show in the contents of KEYS.SRC.
    run.type_text("x").type(keys::f(10)).type(name_entry(c.name));
    // The answer is typed only where the question comes. Elsewhere the Y would be taken by
    // whatever the editor is waiting for, and the screen checked afterwards would be a different
    // one.
    if (c.asks_to_overwrite) run.type(typed_line("Y"));
  }
};

TEST_P(SaveFault, KeepsTheOldFileAndTheBufferAndAsksAgain) {
  const auto& c = GetParam();
  EditorRun run;
  start(run);
  EXPECT_FALSE(run.run());

  EXPECT_EQ(run.text_at(24, 25, static_cast<int>(c.message.size())), c.message) << run.dump();
  EXPECT_EQ(run.attribute_at(24, 25), colours.error);
  EXPECT_EQ(run.disk().contents("KEYS.SRC"), keys_src);
  EXPECT_EQ(run.lines(1, 3), (std::vector<std::string>{"xne", "two", ""}));
  EXPECT_EQ(run.document().current_file_name, "KEYS.SRC");
  EXPECT_FALSE(run.disk().has("QUIL.BAT"));
  EXPECT_TRUE(run.take_type_ahead().empty());
  EXPECT_EQ(run.outcome(), std::nullopt);
  EXPECT_EQ(run.text_at(21, 10, 23), "Enter file name to save") << "still in the Save dialogue";
  EXPECT_EQ(run.attribute_at(21, 35), colours.field);
}

// After the refusal a second name is typed into the same dialogue, without pressing F10 again. A
// full or read-only disk refuses this one too and repeats its message; the other two faults are
// left behind by the new name.
TEST_P(SaveFault, AnotherNameCanBeTried) {
  const auto& c = GetParam();
  EditorRun run;
  start(run);
  run.type(name_entry("c:\\other.src"));
  EXPECT_EQ(run.run(), c.another_name_saves);
  EXPECT_EQ(run.disk().contents("KEYS.SRC"), keys_src);
  if (c.another_name_saves) {
    EXPECT_EQ(run.disk().contents("OTHER.SRC"), file_bytes({"xne", "two", "ENDMACROS"}));
    EXPECT_EQ(run.outcome(), Outcome::hand_off);
  } else {
    EXPECT_EQ(run.text_at(24, 25, static_cast<int>(c.message.size())), c.message);
  }
}

// Shared by the read-only disk and the name that is a folder, as the editor gives one message for
// both.
const std::string read_only_message = "File is read-only or the name is a folder: not saved";

// Drive A needs no fault set, since it is not ready until a test makes it so, as HandOff does. A
// folder named KEYS2.SRC is refused without the overwrite question, which is for existing files.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFault,
    ::testing::Values(FaultCase{"disk_full", [](auto& disk) { disk.set_full(true); }, "keys.src",
                                true, "Disc full: the file was not saved", false},
                      FaultCase{"read_only", [](auto& disk) { disk.set_read_only(true); },
                                "keys.src", true, read_only_message, false},
                      FaultCase{"drive_not_ready", [](auto&) {}, "a:\\keys.src", false,
                                "Disc not ready for write: the file was not saved", true},
                      FaultCase{"name_is_a_folder",
                                [](auto& disk) { disk.add_folder("KEYS2.SRC"); }, "keys2.src",
                                false, read_only_message, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A relative name has no folder to go to once the current folder is removed: nothing is
// written (at the top of the drive least of all), and a name from the top still saves.
TEST(Save, WithTheCurrentFolderGoneARelativeNameIsRefusedAndNothingWritten) {
  EditorRun run;
  run.disk().set_current_folder_gone(true);
  run.preset_lines({"ON a []"});
  run.type(keys::f(10)).type(name_entry("mine.src"));
  EXPECT_FALSE(run.run());
  const std::string message = "The current folder no longer exists: not saved";
  EXPECT_EQ(run.text_at(24, 25, static_cast<int>(message.size())), message) << run.dump();
  // The leading backslash names the top of the drive, where a relative name would land if the lost
  // folder were simply left out of the path.
  EXPECT_FALSE(run.disk().has("\\MINE.SRC"));
  EXPECT_FALSE(run.disk().has("\\QUIL.BAT"));
  EXPECT_TRUE(run.take_type_ahead().empty());

  // From the top of the drive the file is saved; QUIL.BAT, which goes to the current folder,
  // cannot be, so no compile starts.
  EditorRun from_the_top;
  from_the_top.disk().set_current_folder_gone(true);
  from_the_top.disk().add_folder("\\KEYS");
  from_the_top.preset_lines({"ON a []"});
  from_the_top.type(keys::f(10)).type(name_entry("\\keys\\mine.src"));
  EXPECT_FALSE(from_the_top.run());
  EXPECT_EQ(from_the_top.disk().contents("\\KEYS\\MINE.SRC"), file_bytes({"ON a []", "ENDMACROS"}));
  EXPECT_FALSE(from_the_top.disk().has("\\QUIL.BAT"));
  EXPECT_TRUE(from_the_top.take_type_ahead().empty());
  // rfind with position 0 matches at the start of the row or not at all, so this is a test for a
  // prefix.
  EXPECT_EQ(from_the_top.row(24).rfind(" Saved, but QUIL.BAT could not be written", 0), 0u);
}

TEST(Save, WhenQuilBatCannotBeWrittenTheFileIsSavedAndNoCompileStarts) {
  EditorRun run;
  // A folder of that name makes the batch file impossible to write while other files can still be
  // saved. has() speaks of files, so it stays false below although the folder exists.
  run.disk().add_folder("QUIL.BAT");
  run.preset_lines({"ON a []"});
  run.type(keys::f(10)).type(name_entry("mine.src"));
  EXPECT_FALSE(run.run());

  EXPECT_EQ(run.disk().contents("MINE.SRC"), file_bytes({"ON a []", "ENDMACROS"}));
  EXPECT_FALSE(run.disk().has("QUIL.BAT"));
  EXPECT_TRUE(run.take_type_ahead().empty());
  EXPECT_EQ(run.outcome(), std::nullopt);
  // Back in the editor through the common exit, the new name in the frame and the reason on
  // row 24 under the redrawn panel.
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(run.document().current_file_name, "MINE.SRC");
  EXPECT_EQ(run.text_at(1, 38, 19), "File Name: MINE.SRC");
  std::string message = " Saved, but QUIL.BAT could not be written: the compile did not start.";
  // Filled with blanks to the full 80 columns, so that comparing the whole row also shows that
  // nothing of the command bar is left behind the message.
  message.resize(80, ' ');
  EXPECT_EQ(run.row(24), message);
  EXPECT_EQ(run.attribute_at(24, 1), monochrome_attributes().error);
  EXPECT_EQ(run.text_at(23, 1, 19), "            A space");
}

// The name is one character longer than the 30-cell field, so its last C is not shown. The first
// session checks the display, the second that accepting the field unchanged with Enter uses the
// whole name and not the visible part.
TEST(Save, ANameLongerThanTheFieldShowsWhatFitsAndIsSavedWhole) {
  const std::string name = "\\FOLDER1234\\FOLDER5678\\KEYS.SRC";  // 31 characters
  EditorRun run;
  run.disk().put(name, keys_src);
  run.type(keys::f(10));
  EXPECT_FALSE(run.run(name));
  EXPECT_EQ(run.text_at(21, 35, 30), name.substr(0, 30));
  EXPECT_EQ(run.text_at(21, 65, 16), std::string(16, ' ')) << "nothing beyond the field";

  EditorRun save;
  save.disk().put(name, keys_src);
  save.type_text("x").type({keys::f(10), keys::enter()}).type(typed_line("y"));
  EXPECT_TRUE(save.run(name));
  EXPECT_EQ(save.disk().contents(name), file_bytes({"xne", "two", "ENDMACROS"}));
  // The name has 31 characters; the first 28 end with the dot, and DEF takes the place of the last
  // three.
  EXPECT_EQ(save.disk().contents("QUIL.BAT"), batch_bytes(name, name.substr(0, 28) + "DEF"));
}

// Saving over the cut load writes what the buffer holds: the file is no longer cut, so the
// next save over it asks the usual question, even when QUIL.BAT could not be written after it.
TEST(Save, OverTheCutLoadForgetsTheCutEvenWhenQuilBatFails) {
  auto lines = numbered_lines(2003);
  lines.emplace_back("ENDMACROS");
  EditorRun run;
  run.disk().put("BIG.SRC", file_bytes(lines));
  run.disk().add_folder("QUIL.BAT");
  run.type({keys::f(10), keys::enter()}).type(typed_line("y"));
  run.type({keys::f(10), keys::enter()});
  EXPECT_FALSE(run.run("big.src"));
  // The 2000 lines of the buffer and the ENDMACROS that Save adds.
  EXPECT_EQ(run.disk().read_lines("BIG.SRC", SIZE_MAX).lines.size(), 2001u);
  EXPECT_NE(run.row(24).find("File Exists, Over write (Y/N) ?"), std::string::npos) << run.row(24);
}

// No answer is typed after the name, so a question about the cut would leave the session waiting
// and run() would give false. BIG.SRC must keep its 2005 lines, including the five that did not
// fit in the buffer.
TEST(Save, OntoAnotherFileThanTheCutLoadAsksNothingMore) {
  const auto lines = numbered_lines(2005);
  EditorRun run;
  run.disk().put("BIG.SRC", file_bytes(lines));
  run.type(keys::f(10)).type(name_entry("part.src"));
  EXPECT_TRUE(run.run("big.src"));
  EXPECT_EQ(run.disk().read_lines("PART.SRC", SIZE_MAX).lines.size(), 2001u);
  EXPECT_EQ(run.disk().read_lines("BIG.SRC", SIZE_MAX).lines.size(), 2005u);
}

}  // namespace
}  // namespace editor::testing
