// F2: the colour or the monochrome set, and the settings file it writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/settings.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

const std::string choices = "<C>olor     <M>onochrome";
const std::string not_ready = "Disc not ready for write, check then press enter";

// Enter ends an answer, so a case with nothing typed presses Enter alone.
std::vector<Keystroke> answer(std::string_view typed) {
  auto out = keys::text(typed);
  out.push_back(keys::enter());
  return out;
}

struct AnswerCase {
  const char* label;
  const char* typed;
  std::optional<std::string> file;  // nothing: no file written
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.label; }
};

// What is written when there was no settings file: the first value is the chosen set, 1 for colour
// and 0 for monochrome, and the rest are defaults padded to three characters.
const std::string colour_file = file_bytes({" 1 ", "8  ", "0 ", "6  ", "56 "});
const std::string monochrome_file = file_bytes({" 0 ", "8  ", "0 ", "6  ", "56 "});

class Answer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, ChoosesTheSetOrChangesNothing) {
  const auto& c = GetParam();
  EditorRun run;
  run.type(keys::f(2)).type(answer(c.typed)).run();
  // contents() gives no value for a file that does not exist, so one comparison covers both the
  // file written and no file at all.
  EXPECT_EQ(run.disk().contents("COLRSTAT.MNU"), c.file);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command)
      << "every answer ends through the common exit";
}

// An answer counts when, without the blanks around it and in either case, it is exactly one of the
// two letters. "COLOR" and "cm" start with a valid letter and still change nothing.
INSTANTIATE_TEST_SUITE_P(Answers, Answer,
                         ::testing::Values(AnswerCase{"upper_c", "C", colour_file},
                                           AnswerCase{"lower_c", "c", colour_file},
                                           AnswerCase{"upper_m", "M", monochrome_file},
                                           AnswerCase{"lower_m", "m", monochrome_file},
                                           AnswerCase{"blanks_around", "  c ", colour_file},
                                           AnswerCase{"a_word", "COLOR", std::nullopt},
                                           AnswerCase{"two_letters", "cm", std::nullopt},
                                           AnswerCase{"just_enter", "", std::nullopt},
                                           AnswerCase{"blanks_only", "   ", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Configuration, AsksOnTheClearedPanel) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", file_bytes({" 1 ", "8", "0", "6", "56"}));
  // No Enter follows, so the run ends with the question still open and the typed text in view.
  run.type(keys::f(2)).type_text("cx").run();
  EXPECT_EQ(run.text_at(20, 25, 24), choices);
  EXPECT_EQ(run.attribute_at(20, 25), 47);
  EXPECT_EQ(run.text_at(20, 51, 4), "? cx");
  EXPECT_EQ(run.attribute_at(20, 53), 31) << "the colours of plain output: white on blue";
  EXPECT_EQ(run.row(24), std::string(80, ' '));
  EXPECT_EQ(run.row(11), std::string(80, ' '));
}

TEST(Configuration, BackspaceTakesATypedCharacterBack) {
  EditorRun run;
  // If Backspace left the x in place, the answer would be "xm" and no file would be written.
  run.type(keys::f(2)).type({keys::ch('x'), keys::backspace(), keys::ch('m'), keys::enter()});
  run.run();
  EXPECT_EQ(run.disk().contents("COLRSTAT.MNU"), monochrome_file);
}

TEST(Configuration, KeepsTheMarginsAndTheWrapColumnOfTheFile) {
  EditorRun run;
  // These values differ from the defaults, so defaults written in their place would show. They
  // also go back without padding, as they were read.
  run.disk().put("COLRSTAT.MNU", file_bytes({" 0 ", "12", "30", "3", "40"}));
  run.type(keys::f(2)).type(answer("c")).run();
  EXPECT_EQ(run.disk().contents("COLRSTAT.MNU"), file_bytes({" 1 ", "12", "30", "3", "40"}));
}

TEST(Configuration, TheNewSetShowsAtOnce) {
  EditorRun run;
  run.preset_lines({"text"});
  // No settings file exists, so the run starts in monochrome and the 31s below can come from the
  // new choice alone.
  run.type(keys::f(2)).type(answer("c")).run();
  EXPECT_EQ(run.attribute_at(2, 2), 31) << "the text window";
  EXPECT_EQ(run.attribute_at(12, 5), 31) << "the header text";
  EXPECT_EQ(run.attribute_at(24, 1), 47) << "the command bar";
  EXPECT_EQ(run.attribute_at(1, 1), 31) << "the frame";
  EXPECT_EQ(run.text_at(2, 2, 4), "text");
}

TEST(Configuration, MonochromeAfterColour) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", colour_file);
  run.type(keys::f(2)).type(answer("m")).run();
  EXPECT_EQ(run.attribute_at(2, 2), 15);
  EXPECT_EQ(run.attribute_at(24, 1), 15);
  // 112 is 0x70, black on light grey, so the status colours are the reverse of the plain ones.
  EXPECT_EQ(run.modes().attributes.status, 112);
}

TEST(Configuration, WithTheDriveNotReadySaysSoAndAsksAgain) {
  EditorRun run;
  run.disk().set_drive_ready('C', false);
  // No key follows the answer, so the run ends while the message still waits.
  run.type(keys::f(2)).type(answer("c")).run();
  EXPECT_EQ(run.text_at(24, 15, static_cast<int>(not_ready.size())), not_ready);
  EXPECT_EQ(run.attribute_at(24, 15), 15);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass) << "waiting for Enter";

  EditorRun again;
  again.disk().set_drive_ready('C', false);
  // The lone Enter acknowledges the message; the m is then typed into the new question and left
  // without Enter.
  again.type(keys::f(2)).type(answer("c")).type(answer("")).type_text("m").run();
  EXPECT_EQ(again.text_at(20, 25, 24), choices) << "the question comes back";
  EXPECT_EQ(again.text_at(20, 51, 3), "? m");

  EditorRun given_up;
  given_up.disk().set_drive_ready('C', false);
  given_up.type(keys::f(2)).type(answer("c")).type(answer("")).type(answer("x")).run();
  EXPECT_EQ(given_up.pass().entry_mode, EntryMode::after_command) << "another answer gives up";
}

TEST(Configuration, AReadOnlyDiskLeavesTheOldFileAsItWas) {
  const std::string old_file = file_bytes({" 0 ", "12", "0", "3", "40"});
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", old_file);
  run.disk().set_read_only(true);
  // The first lone Enter acknowledges the fault. The second answers the question that comes back
  // with nothing, which gives up.
  run.type(keys::f(2)).type(answer("c")).type(answer("")).type(answer("")).run();
  EXPECT_EQ(run.disk().contents("COLRSTAT.MNU"), old_file);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
}

TEST(Configuration, ASettingsFileThatCannotBeReplacedIsReported) {
  EditorRun run;
  // A folder under the file's name lets the drive be ready and still stops the file from being
  // replaced.
  run.disk().add_folder("COLRSTAT.MNU");
  run.type(keys::f(2)).type(answer("c")).run();
  const std::string message = "colrstat.mnu not saved (write protected), press enter";
  EXPECT_EQ(run.text_at(24, 15, static_cast<int>(message.size())), message);
}

TEST(Configuration, AfterAReportedFaultTheEditorGoesOn) {
  EditorRun run;
  run.disk().add_folder("COLRSTAT.MNU");
  run.preset_lines({"kept"});
  // One Enter is enough here: the End and the ! already reach the text, so the question does not
  // come back as it does for a drive that is not ready.
  run.type(keys::f(2)).type(answer("c")).type(keys::enter()).type({keys::end()}).type_text("!");
  run.run();
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(run.line(1), "kept!");
}

}  // namespace
}  // namespace editor::testing
