// Load (F9): the name dialogue, its checks, and what a file becomes in the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"
#include "tests/support/memory_disk.h"

namespace editor::testing {
namespace {

const Attributes colours = colour_attributes();

// The file is given as raw bytes, so a case can choose its own line ends and leave the last one
// out.
struct LoadCase {
  const char* label;
  std::string file;
  std::vector<std::string> lines;  // lines 1 on, the line after them empty
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.label;
}

class LoadForms : public ::testing::TestWithParam<LoadCase> {};

// Compares one line more than the file brings, to see where the loaded text stops.
TEST_P(LoadForms, EveryLineButTheTerminatorComesIn) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().put("IN.SRC", c.file);
  // Five old lines are more than any case loads, so a load that failed to clear the buffer would
  // leave "old" in the line after the text.
  run.preset_lines({"old", "old", "old", "old", "old"});
  run.type(keys::f(9)).type(name_entry("in.src"));
  EXPECT_FALSE(run.run());
  auto expected = c.lines;
  expected.emplace_back();
  EXPECT_EQ(run.lines(1, static_cast<int>(expected.size())), expected);
  // The name was typed in lower case and is kept in capitals.
  EXPECT_EQ(run.document().current_file_name, "IN.SRC");
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command) << "through the common exit";
}

// The terminator is dropped only as the last line, whatever its case and the blanks around it. In
// the file ENDMACROS, x it is not last, so both lines come in as text.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadForms,
    ::testing::Values(
        LoadCase{"written_by_save",
                 file_bytes({"ON a []", "", "DONE", "ENDMACROS"}),
                 {"ON a []", "", "DONE"}},
        LoadCase{"terminator_in_lower_case_with_blanks",
                 file_bytes({"ON a []", " endmacros "}),
                 {"ON a []"}},
        LoadCase{"last_line_without_terminator_is_kept", "ON a []\r\nDONE", {"ON a []", "DONE"}},
        LoadCase{"an_earlier_endmacros_stays", file_bytes({"ENDMACROS", "x"}), {"ENDMACROS", "x"}},
        LoadCase{"posix_line_ends", "a\nb\nENDMACROS\n", {"a", "b"}},
        LoadCase{"only_the_terminator", file_bytes({"ENDMACROS"}), {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Load, WithWrappingOnEveryLineGetsTheLineEndMark) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "40"));
  run.disk().put("IN.SRC", file_bytes({"ON a []", "", "ENDMACROS"}));
  run.type(keys::f(9)).type(name_entry("in.src"));
  run.run();
  EXPECT_EQ(run.lines(1, 3), (std::vector<std::string>{"ON a []" + mark, mark, ""}));
}

// The first run stops with the dialogue open, so its prompt and field can still be read from the
// screen. The second confirms a name and looks at the frame after the load.
TEST(Load, TheDialogueAndTheFramedName) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.disk().put("KEYS.SRC", file_bytes({"ON a []", "ENDMACROS"}));
  run.type(keys::f(9));
  EXPECT_FALSE(run.run());
  const std::string hint = "Press ENTER to confirm entry        Press ESC to abort entry";
  EXPECT_EQ(run.text_at(23, 10, static_cast<int>(hint.size())), hint);
  EXPECT_EQ(run.text_at(21, 10, 23), "Enter file name to LOAD");
  EXPECT_EQ(run.attribute_at(21, 10), colours.text);
  // The field is 30 columns wide, from 35 to 64, and blank because no file has been named yet.
  EXPECT_EQ(run.text_at(21, 35, 30), std::string(30, ' '));
  EXPECT_EQ(run.attribute_at(21, 35), colours.field);
  EXPECT_EQ(run.row(19), std::string(80, ' '));

  EditorRun loaded;
  loaded.disk().put("KEYS.SRC", file_bytes({"ON a []", "ENDMACROS"}));
  loaded.type(keys::f(9)).type(name_entry("keys.src"));
  loaded.run();
  EXPECT_EQ(loaded.text_at(1, 38, 19), "File Name: KEYS.SRC");
  // The eighth character, a blank, shows that nothing follows the seven of the loaded line.
  EXPECT_EQ(loaded.text_at(2, 2, 8), "ON a [] ");
  EXPECT_EQ(loaded.row(24).substr(0, 7), "F1-Help");
}

TEST(Load, TheCursorAndTheViewStayWhereTheyWere) {
  EditorRun run;
  run.disk().put("SHORT.SRC", file_bytes({"a", "b", "ENDMACROS"}));
  run.preset_lines(std::vector<std::string>(600, "text"));
  run.type(go_to(500, 3)).type(keys::f(9)).type(name_entry("short.src"));
  run.run();
  EXPECT_EQ(run.layout().view.cursor_line, 500);
  EXPECT_EQ(run.layout().view.cursor_column, 3);
  EXPECT_EQ(run.line(500), "");
  EXPECT_EQ(run.text_at(9, 2, 4), "    ") << "the window shows the empty lines around line 500";
}

// The file exists and its name is typed in full, so Esc alone keeps it out. Giving up still ends
// the pass, as a finished load does.
TEST(Load, EscLeavesTheBufferAsItWas) {
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes({"new", "ENDMACROS"}));
  run.preset_lines({"old"});
  run.type({keys::f(9)}).type(keys::text("keys.src")).type(keys::esc());
  run.run();
  EXPECT_EQ(run.line(1), "old");
  EXPECT_EQ(run.document().current_file_name, "");
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
}

TEST(Load, AnInvalidNameIsRefusedOnRow24) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.type(keys::f(9)).type(name_entry("a.b\\c.src"));
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(24, 25, 28), "Not a valid file name format");
  EXPECT_EQ(run.attribute_at(24, 25), colours.error);
  // Unlike Esc or a finished load, a refused name does not end the pass.
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass);
}

// A read-only disc and a read-only folder hold files that can be read.
TEST(Load, ReadsFromADiscThatCannotBeWritten) {
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes({"ON a []", "ENDMACROS"}));
  run.disk().set_read_only(true);
  run.type(keys::f(9)).type(name_entry("keys.src"));
  run.run();
  EXPECT_EQ(run.line(1), "ON a []");
  EXPECT_EQ(run.document().current_file_name, "KEYS.SRC");
}

// The line typed after the name answers the message, and only then does the field come back.
// Without it the script would stop at the message.
TEST(Load, ADriveThatIsNotReadyIsReportedAndTheNameAskedForAgain) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.preset_lines({"old"});
  run.type(keys::f(9)).type(name_entry("a:\\keys.src")).type(typed_line("ok"));
  EXPECT_FALSE(run.run());
  const std::string message = "Disc not ready for read, check then press enter";
  EXPECT_EQ(run.text_at(24, 15, static_cast<int>(message.size())), message);
  EXPECT_EQ(run.attribute_at(24, 15), colours.error);
  // The message is 47 characters long from column 15, so the answer starts right behind it in
  // column 62.
  EXPECT_EQ(run.text_at(24, 62, 2), "ok") << "the line typed behind the message";
  EXPECT_EQ(run.attribute_at(21, 35), colours.field) << "the name is asked for again";
  EXPECT_EQ(run.line(1), "old");
}

TEST(Load, AFileOverTheBufferLoadsItsFirst2000LinesAndSaysSo) {
  auto file = numbered_lines(2010);
  file.emplace_back("ENDMACROS");
  EditorRun run;
  run.disk().put("BIG.SRC", file_bytes(file));
  run.type(keys::f(9)).type(name_entry("big.src"));
  run.run();
  EXPECT_EQ(run.line(2000), "L2000");
  ASSERT_TRUE(run.document().truncated_load.has_value());
  // The count leaves out the terminator: the file has 2011 lines, of which 2010 are text.
  EXPECT_EQ(run.document().truncated_load->lines_in_file, 2010);
  EXPECT_NE(run.row(24).find("2010 lines in the file: only the first 2000 are loaded"),
            std::string::npos)
      << run.dump();

  // Loading a file that fits forgets the cut.
  EditorRun again;
  again.disk().put("BIG.SRC", file_bytes(file));
  again.disk().put("SMALL.SRC", file_bytes({"a"}));
  again.type(keys::f(9)).type(name_entry("big.src"));
  again.type(keys::f(9)).type(name_entry("small.src"));
  again.run();
  EXPECT_FALSE(again.document().truncated_load.has_value());
  EXPECT_EQ(again.row(24).substr(0, 7), "F1-Help");
}

TEST(Load, ANameLongerThanTheFieldShowsWhatFitsAndLoadsWhole) {
  const std::string name = "\\FOLDER1234\\FOLDER5678\\KEYS.SRC";
  EditorRun run;
  run.disk().put(name, file_bytes({"one", "ENDMACROS"}));
  run.type_text("x").type({keys::f(9), keys::enter()});
  run.run(name);
  EXPECT_EQ(run.line(1), "one") << "the file was read again";
  EXPECT_EQ(run.document().current_file_name, name);
}

// A disk on which one file exists but cannot be read.
class DiskWithAnUnreadableFile : public testing_support::MemoryDisk {
 public:
  // Both names are normalised before they are compared, so the spelling used by the caller does
  // not matter. Other files go to the base class, and the unreadable one stays on the disk, so it
  // exists but gives an I/O error.
  platform::ReadResult read_lines(std::string_view name, std::size_t keep) override {
    if (normalise(name) != normalise("BAD.SRC")) return MemoryDisk::read_lines(name, keep);
    platform::ReadResult failed;
    failed.status = platform::DiskStatus::io_error;
    return failed;
  }
};

// Builds the machine by hand to put its own disk in.
TEST(Load, AFileThatCannotBeReadIsReportedAndTheBufferKept) {
  testing_support::TestMachine tm;
  DiskWithAnUnreadableFile disk;
  disk.put("BAD.SRC", file_bytes({"x"}));
  platform::Machine machine{tm.video, tm.keyboard, tm.clock, disk, tm.printer, tm.shell};
  Editor editor(machine, "");
  editor.document().text.lines[1] = "old";
  tm.keyboard.type(keys::f(9));
  tm.keyboard.type(name_entry("bad.src"));
  // The editor goes back to waiting for keys after the message, so the run ends when the script is
  // used up. The screen and the document can still be examined after the exception.
  EXPECT_THROW(editor.run(), testing_support::ScriptExhausted);
  EXPECT_EQ(testing_support::text_at(tm.video, 24, 25, 35), "This file exists but cannot be read");
  EXPECT_EQ(editor.document().text.lines[1], "old");
  EXPECT_EQ(editor.document().current_file_name, "");
}

}  // namespace
}  // namespace editor::testing
