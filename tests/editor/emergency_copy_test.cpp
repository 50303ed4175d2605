// The emergency copy: SIGHUP or SIGTERM while the text holds unsaved changes writes it beside
// its file before the program ends, and the next start on that file says where it is.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/key.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

namespace scan = console::scan;

// The file most tests load. Its first line starts with O, so an X typed at the start shows up as
// "XN f1 [ ]".
const std::string keys_src = file_bytes({"ON f1 [ ]", "PRESS H I", "ENDMACROS"});

// F5 stands for a signal that arrives while the editor waits for a key: it throws
// platform::Interrupted as the terminal's keyboard does out of its read.
using Cause = platform::Interrupted::Cause;

// Replaces only the F5 entry of the built-in table. The lambda captures the number and the cause
// by value because it runs after this function has returned.
CommandTable signal_on_f5(int signal_number, Cause cause) {
  auto table = built_in_commands();
  table.set(scan::f5, [signal_number, cause](CommandContext&) -> CommandEnd {
    throw platform::Interrupted(signal_number, cause);
  });
  return table;
}

// Runs the program until F5 brings the signal; the signal the run ended with, 0 if none.
int run_until_signal(EditorRun& run, std::string_view tail, int signal_number = SIGHUP,
                     Cause cause = Cause::signal) {
  // F5 is queued behind the keys the test has already typed, so the signal arrives only when those
  // have been used up.
  run.type(keys::f(5));
  try {
    // The result of run is not needed: a run that ends by itself or runs out of keys falls through
    // to the 0 below, which fails the comparison with the expected signal.
    run.run(tail, signal_on_f5(signal_number, cause));
  } catch (const platform::Interrupted& interrupted) {
    return interrupted.signal;
  }
  return 0;
}

struct EndingSignal {
  const char* name;
  int number;
  // Whether the run must leave a copy; when false, the test demands that neither the file nor the
  // editor's record of one exists.
  bool keeps_a_copy;
  // Tells apart two endings with the same signal number: SIGINT with the default cause keeps no
  // copy, SIGINT with left_unseen does.
  Cause cause = Cause::signal;
  friend void PrintTo(const EndingSignal& s, std::ostream* os) { *os << s.name; }
};

class EndingWithUnsavedChanges : public ::testing::TestWithParam<EndingSignal> {};

// One X makes the text unsaved, then the signal ends the run. The exception must come out of the
// editor with its number intact, the loaded file must keep its bytes, and the copy depends on the
// case.
TEST_P(EndingWithUnsavedChanges, KeepsTheOldFileAndCopiesTheTextOnHangUpAndTermination) {
  const auto& s = GetParam();
  EditorRun run;
  run.disk().put("KEYS.SRC", keys_src);
  run.type_text("X");
  EXPECT_EQ(run_until_signal(run, "keys.src", s.number, s.cause), s.number)
      << "the signal passes on";

  EXPECT_EQ(run.disk().contents("KEYS.SRC"), keys_src);
  if (s.keeps_a_copy) {
    // The X has replaced the O rather than pushed it along, and the copy has plain CR LF line ends
    // where the buffer line checked below carries a mark.
    EXPECT_EQ(run.disk().contents("KEYS.SRC.SAVE"),
              file_bytes({"XN f1 [ ]", "PRESS H I", "ENDMACROS"}));
    ASSERT_TRUE(run.editor().emergency_copy());
    // The tail was typed in lower case; the reported name is the upper-case file name with a
    // lower-case ".save" added.
    EXPECT_EQ(run.editor().emergency_copy()->name, "KEYS.SRC.save");
    EXPECT_EQ(run.editor().emergency_copy()->status, platform::DiskStatus::ok);
  } else {
    EXPECT_FALSE(run.disk().has("KEYS.SRC.SAVE"));
    EXPECT_FALSE(run.editor().emergency_copy());
  }
  EXPECT_EQ(run.line(1), "XN f1 [ ]" + mark) << "the buffer is as it was";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingWithUnsavedChanges,
                         ::testing::Values(EndingSignal{"SIGHUP", SIGHUP, true},
                                           EndingSignal{"SIGTERM", SIGTERM, true},
                                           EndingSignal{"SIGINT", SIGINT, false},
                                           EndingSignal{"SIGQUIT", SIGQUIT, false},
                                           EndingSignal{"CtrlCWhereTheScreenCannotShow", SIGINT,
                                                        true, Cause::left_unseen}),
                         [](const auto& info) { return std::string(info.param.name); });

// What counts as a change since the file was loaded or saved: every key and command that may
// change the text, and nothing that only moves, selects or looks.
struct ChangeCase {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  // Queues the keys that come before F5, and may prepare the disk too, as the cases with failing
  // saves do.
  std::function<void(EditorRun&)> keys;
  // True when the text must still count as changed at the signal, so that a copy is expected.
  bool unsaved;
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.label; }
};

class UnsavedChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UnsavedChanges, AreWhatTheCopyIsMadeFor) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().put("KEYS.SRC", keys_src);
  // The file that the typing_then_load case loads over the changed text.
  run.disk().put("OTHER.SRC", file_bytes({"other"}));
  c.keys(run);
  EXPECT_EQ(run_until_signal(run, "keys.src"), SIGHUP) << run.dump();
  // Compares only whether a copy was attempted, in both directions: a missing copy fails the test,
  // and so does a needless one.
  EXPECT_EQ(run.editor().emergency_copy().has_value(), c.unsaved) << run.dump();
  // Holds for the saving cases too, because one of them saves to a protected KEYS.SRC and the
  // other to new.src.
  EXPECT_EQ(run.disk().contents("KEYS.SRC"), keys_src);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UnsavedChanges,
    ::testing::Values(
        ChangeCase{"nothing", [](EditorRun&) {}, false},
        ChangeCase{"moves_and_insert_mode",
                   [](EditorRun& r) {
                     r.type({keys::down(), keys::end(), keys::page_down(), keys::ctrl_right(),
                             keys::ctrl_page_up(), keys::insert(), keys::left()});
                   },
                   false},
        ChangeCase{"a_selection_dropped_with_esc",
                   [](EditorRun& r) {
                     r.type({keys::right(platform::shift_bits::left_shift), keys::esc()});
                   },
                   false},
        ChangeCase{"search_and_help",
                   [](EditorRun& r) {
                     r.type({keys::f(1), keys::esc()});
                   },
                   false},
        ChangeCase{"typing", [](EditorRun& r) { r.type_text("q"); }, true},
        ChangeCase{"backspace",
                   [](EditorRun& r) {
                     // Right comes first so that there is a character before the cursor to remove.
                     r.type({keys::right(), keys::backspace()});
                   },
                   true},
        ChangeCase{"del", [](EditorRun& r) { r.type(keys::del()); }, true},
        ChangeCase{"enter", [](EditorRun& r) { r.type(keys::enter()); }, true},
        ChangeCase{"tab_in_insert_mode",
                   [](EditorRun& r) {
                     r.type({keys::insert(), keys::tab()});
                   },
                   true},
        ChangeCase{"ctrl_y", [](EditorRun& r) { r.type(keys::ctrl('y')); }, true},
        ChangeCase{"ctrl_n", [](EditorRun& r) { r.type(keys::ctrl('n')); }, true},
        ChangeCase{"alt_l", [](EditorRun& r) { r.type(keys::alt('l')); }, true},
        ChangeCase{"cut",
                   [](EditorRun& r) {
                     // Shift+Right selects one character, which Del then cuts.
                     r.type({keys::right(platform::shift_bits::left_shift), keys::del()});
                   },
                   true},
        ChangeCase{"paste",
                   [](EditorRun& r) {
                     // Nothing is deleted before the Shift+Insert, so the change can come only
                     // from the paste.
                     r.type({keys::right(platform::shift_bits::left_shift), keys::right(),
                             keys::insert(platform::shift_bits::left_shift)});
                   },
                   true},
        ChangeCase{"new_definition", [](EditorRun& r) { r.type(keys::f(8)); }, true},
        ChangeCase{
            "typing_then_load",
            [](EditorRun& r) { r.type_text("q").type(keys::f(9)).type(name_entry("other.src")); },
            false},
        ChangeCase{"typing_then_clear",
                   [](EditorRun& r) { r.type_text("q").type(keys::f(3)).type(keys::ch('y')); },
                   false},
        ChangeCase{"typing_then_a_clear_declined",
                   [](EditorRun& r) { r.type_text("q").type(keys::f(3)).type(keys::ch('n')); },
                   true},
        ChangeCase{"typing_then_a_save_that_fails",
                   [](EditorRun& r) {
                     // Protection makes the save onto KEYS.SRC fail, and a failed save must leave
                     // the text counted as unsaved.
                     r.disk().protect("KEYS.SRC");
                     r.type_text("q").type(keys::f(10)).type(name_entry("keys.src"));
                     r.type(typed_line("Y")).type(keys::esc());
                   },
                   true},
        ChangeCase{"typing_then_a_save_whose_batch_file_fails",
                   [](EditorRun& r) {
                     // A folder named QUIL.BAT stands where the batch file would go. The text
                     // itself reaches new.src, and that alone is enough for it to count as saved.
                     r.disk().add_folder("QUIL.BAT");
                     r.type_text("q").type(keys::f(10)).type(name_entry("new.src"));
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EmergencyCopy, IsTheTextAsSaveWouldWriteItWithoutLineEndMarks) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "20"));
  run.type_text("one two three four five six");
  EXPECT_EQ(run_until_signal(run, "", SIGTERM), SIGTERM);
  // The wrapped line ends in its space and has no line end mark, unlike a line ended with Enter.
  EXPECT_EQ(run.line(1), "one two three four ");
  // The copy keeps that trailing space, gives the wrapped text as two lines, and closes with an
  // ENDMACROS that was never typed.
  EXPECT_EQ(run.disk().contents("QUILMAC.SAVE"),
            file_bytes({"one two three four ", "five six", "ENDMACROS"}))
      << "without a file name the copy is QUILMAC.save in the current directory";
}

TEST(EmergencyCopy, ThatCannotBeWrittenAnywhereLeavesEveryFileAsItWas) {
  EditorRun run;
  run.disk().put("KEYS.SRC", keys_src);
  // A full disk stops writing but not reading, so KEYS.SRC still loads.
  run.disk().set_full(true);
  run.type_text("X");
  EXPECT_EQ(run_until_signal(run, "keys.src"), SIGHUP) << "the program still ends";
  // A failed attempt is recorded as well, with its status, so that the loss can be reported by
  // name and reason.
  ASSERT_TRUE(run.editor().emergency_copy());
  EXPECT_EQ(run.editor().emergency_copy()->status, platform::DiskStatus::disk_full);
  EXPECT_EQ(language::emergency_copy_report(*run.editor().emergency_copy()),
            "unsaved changes lost: KEYS.SRC.save could not be written (disk full)");
  EXPECT_EQ(run.disk().contents("KEYS.SRC"), keys_src);
  // Neither the place beside the file nor the fallback name may be left with a partial file.
  EXPECT_FALSE(run.disk().has("KEYS.SRC.SAVE"));
  EXPECT_FALSE(run.disk().has("QUILMAC.SAVE"));
}

struct NoticeCase {
  const char* label;
  // Copies put on the disk in addition to KEYS.SRC, which is there in every case.
  std::vector<std::string> files;
  const char* tail;
  std::string notice;  // empty: the command bar
  friend void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.label; }
};

class StartupNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(StartupNotice, SaysWhereAnEarlierRunsCopyIsUntilTheNextKey) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().put("KEYS.SRC", keys_src);
  for (const auto& name : c.files) run.disk().put(name, file_bytes({"saved"}));
  // No keys are queued, so the run stops at the first wait and the screen is as it was at the
  // start.
  run.run(c.tail);

  if (c.notice.empty()) {
    // Row 24 is the last of the 25 rows, counted from 0.
    EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help") << run.dump();
    return;
  }
  // The whole row is compared, so nothing of the command bar may show behind the notice. The
  // notice must be at most 80 characters: one of 54 is followed by 26 blanks.
  EXPECT_EQ(run.row(24), c.notice + std::string(80 - c.notice.size(), ' ')) << run.dump();
  EXPECT_EQ(run.attribute_at(24, 1), run.modes().attributes.error);
  EXPECT_EQ(run.line(1), std::string(c.tail) == "keys.src" ? "ON f1 [ ]" + mark : "")
      << "the file is loaded, not the copy";

  // A second run on a fresh machine with the same files adds one Down, after which the command bar
  // must be back.
  EditorRun after_a_key;
  after_a_key.disk().put("KEYS.SRC", keys_src);
  for (const auto& name : c.files) after_a_key.disk().put(name, file_bytes({"saved"}));
  after_a_key.type(keys::down()).run(c.tail);
  EXPECT_EQ(after_a_key.row(24).substr(0, 7), "F1-Help");
}

// With its backslash this is 61 characters, so a path in this folder cannot fit in the 80-column
// notice together with its fixed words.
const std::string folder_of_60 = "\\" + std::string(60, 'F');

// The cases cover which copy is named: the loaded file's own, the one numbered 2 when both exist,
// or QUILMAC.save when the file has none. Copies of another file or in another folder bring no
// notice.
INSTANTIATE_TEST_SUITE_P(
    Copies, StartupNotice,
    ::testing::Values(NoticeCase{"none", {}, "keys.src", ""},
                      NoticeCase{"another_files_copy", {"OTHER.SRC.SAVE"}, "keys.src", ""},
                      NoticeCase{"the_files_copy",
                                 {"KEYS.SRC.SAVE"},
                                 "keys.src",
                                 " Unsaved changes of an earlier run are in KEYS.SRC.save"},
                      NoticeCase{"the_newest_of_several",
                                 {"KEYS.SRC.SAVE", "KEYS.SRC.SAVE.2"},
                                 "keys.src",
                                 " Unsaved changes of an earlier run are in KEYS.SRC.save.2"},
                      NoticeCase{"the_programs_copy_without_a_name",
                                 {"QUILMAC.SAVE"},
                                 "",
                                 " Unsaved changes of an earlier run are in QUILMAC.save"},
                      NoticeCase{"the_programs_copy_when_the_file_has_none",
                                 {"QUILMAC.SAVE"},
                                 "keys.src",
                                 " Unsaved changes of an earlier run are in QUILMAC.save"},
                      NoticeCase{"a_file_that_was_never_saved",
                                 {"NEW.SRC.SAVE"},
                                 "new.src",
                                 " Unsaved changes of an earlier run are in NEW.SRC.save"},
                      NoticeCase{"a_copy_elsewhere", {"\\KEYS\\KEYS.SRC.SAVE"}, "keys.src", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StartupNotice, ForALongNameGivesTheCopysOwnNameBesideTheFile) {
  EditorRun run;
  // The name has 70 characters. With ".save" and the 42 characters before it, the full notice
  // would need 117 columns.
  const auto name = folder_of_60 + "\\KEYS.SRC";
  run.disk().put(name, keys_src);
  run.disk().put(name + ".SAVE", file_bytes({"saved"}));
  run.run(name);
  std::string notice = " Unsaved changes of an earlier run are in KEYS.SRC.save, beside the file";
  // The shortened notice has 72 characters, so 8 blanks fill the row.
  notice.resize(80, ' ');
  EXPECT_EQ(run.row(24), notice);
}

// The copy holds the user's work; that the load failed can wait for the next look.
TEST(StartupNotice, StandsInPlaceOfTheMessageOfALoadThatFailed) {
  EditorRun run;
  // The folder named BAD.SRC makes the load fail, while the copy beside it is an ordinary file.
  run.disk().add_folder("BAD.SRC");
  run.disk().put("BAD.SRC.SAVE", file_bytes({"saved"}));
  run.run("bad.src");
  // The 55th character is the blank after the name, which shows that the name ends there.
  EXPECT_EQ(run.row(24).substr(0, 55), " Unsaved changes of an earlier run are in BAD.SRC.save ");
  // The empty name confirms that the load did fail, so the notice really has taken the place of an
  // error message.
  EXPECT_EQ(run.document().current_file_name, "");
}

}  // namespace
}  // namespace editor::testing
