// F4: printing with margins, as the printer receives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/printing.h"
#include "platform/posix_printer.h"
#include "tests/editor/editor_run.h"
#include "tests/support/case_names.h"
#include "tests/support/temporary_folder.h"

namespace editor::testing {
namespace {

using Printed = std::vector<std::string>;
// Checks printing in two ways: the functions that turn margin texts into numbers and field texts
// are called directly, and the F4 command is driven by queued keystrokes through a whole editor
// run. Texts are set and keys queued before the run starts; the in-memory printer, screen and disk
// are read afterwards. Expected output is built with page() and operator+, so a print is compared
// as one list in which a form feed is an entry of its own. The device test instead compares the
// bytes a real file receives.
const std::string form_feed = "\f";

// ---- margin texts

struct ValueCase {
  const char* text;
  double value;
};

class MarginValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(MarginValue, ReadsTheNumberTheTextBeginsWith) {
  EXPECT_EQ(margin_value(GetParam().text), GetParam().value) << GetParam().text;
}

// Blanks are skipped even between digits, so " 1 2" reads as 12, and reading stops at the first
// character that cannot continue the number: "1-2" gives 1. An exponent without digits is dropped,
// so "1E" and "1E+" are both 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarginValue,
    ::testing::Values(ValueCase{"8  ", 8}, ValueCase{" 1 2", 12}, ValueCase{"12x", 12},
                      ValueCase{"x12", 0}, ValueCase{"", 0}, ValueCase{"-5", -5},
                      ValueCase{"+7", 7}, ValueCase{"1.5", 1.5}, ValueCase{".5", 0.5},
                      ValueCase{".", 0}, ValueCase{"-", 0}, ValueCase{"1E2", 100},
                      ValueCase{"2.5e-1", 0.25}, ValueCase{"1E", 1}, ValueCase{"1E+", 1},
                      ValueCase{"1-2", 1}, ValueCase{"9E9", 9e9}),
    [](const auto& info) { return testing_support::text_name(info.param.text); });

TEST(PrintMargins, AreWholeNumbersFrom0To999) {
  const auto margins = [](const char* left, const char* top, const char* page) {
    SettingsTexts texts;
    texts.left_margin = left;
    texts.top_margin = top;
    texts.page_length = page;
    return print_margins(texts);
  };
  EXPECT_EQ(margins("2.5", "3.5", "1").left, 2) << "a half goes to the even number";
  EXPECT_EQ(margins("2.5", "3.5", "1").top, 4);
  EXPECT_EQ(margins("-5", "-1", "1").left, 0);
  EXPECT_EQ(margins("-5", "-1", "1").top, 0);
  // 1E99999 is beyond the range of a double, yet it must end at the same upper limit as 9E9.
  EXPECT_EQ(margins("9E9", "1E99999", "1").left, largest_margin);
  EXPECT_EQ(margins("9E9", "1E99999", "1").top, largest_margin);
  EXPECT_EQ(margins("8", "6", "2.5").page_length, 2.5) << "the page length is taken as read";
}

TEST(MarginFieldText, IsThreeCharactersAndTheNearestUsableValueForALongerText) {
  EXPECT_EQ(margin_field_text("8"), "8  ");
  EXPECT_EQ(margin_field_text("-4"), "-4 ");
  EXPECT_EQ(margin_field_text("123"), "123");
  // Only a text longer than three characters is read as a number and limited: "-1000" becomes 0,
  // while "-4" fits and keeps its sign. "0012" is within range but too long, so it is rewritten as
  // 12.
  EXPECT_EQ(margin_field_text("12345"), "999");
  EXPECT_EQ(margin_field_text("-1000"), "0  ");
  EXPECT_EQ(margin_field_text("0012"), "12 ");
}

// ---- printing from the editor

// A page as the printer gets it: the top margin's empty lines, then the lines with the left
// margin's blanks; a form feed when it ends.
Printed page(int first, int count, int left = 8, int top = 6, bool ended = true) {
  Printed out(static_cast<std::size_t>(top), "");
  for (int k = first; k < first + count; ++k)
    out.push_back(std::string(static_cast<std::size_t>(left), ' ') + "line " + std::to_string(k));
  if (ended) out.push_back(form_feed);
  return out;
}

Printed operator+(Printed a, const Printed& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Keys that empty a margin field and type a new value, leaving it with Enter.
std::vector<Keystroke> margin(std::string_view value) {
  std::vector<Keystroke> out{keys::alt('c')};
  const auto typed = keys::text(value);
  out.insert(out.end(), typed.begin(), typed.end());
  out.push_back(keys::enter());
  return out;
}

// F4 opens the left margin field; the Enters accept the values offered there and in the top margin
// and page length fields: 8, 6 and 56.
const std::vector<Keystroke> default_margins = {keys::f(4), keys::enter(), keys::enter(),
                                                keys::enter()};

class Printing : public ::testing::Test {
 protected:
  const Printed& printed() { return run.machine().printer.lines; }
  std::optional<std::string> settings_file() { return run.disk().contents("COLRSTAT.MNU"); }
  EditorRun run;
};

TEST_F(Printing, DefaultMarginsOnThreePages) {
  run.preset_lines(numbered(130));
  run.type(default_margins).run();
  EXPECT_EQ(printed(), page(1, 56) + page(57, 56) + page(113, 18));
  EXPECT_EQ(run.machine().printer.finishes, 1);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command)
      << "Print ends through the common exit";
}

TEST_F(Printing, AFullLastPageIsFollowedByAnEmptyOne) {
  run.preset_lines(numbered(56));
  run.type(default_margins).run();
  EXPECT_EQ(printed(), page(1, 56) + Printed{form_feed});
}

TEST_F(Printing, AnEmptyBufferSendsOneFormFeed) {
  run.type(default_margins).run();
  EXPECT_EQ(printed(), Printed{form_feed});
}

// A page length of 0 still lets one line through per page, so the print always moves on. The extra
// form feed is the one that closes the text.
TEST_F(Printing, APageLengthBelow1EndsAPageAfterEveryLine) {
  run.preset_lines(numbered(3));
  run.type(keys::f(4)).type(margin("2")).type(margin("1")).type(margin("0")).run();
  EXPECT_EQ(printed(), page(1, 1, 2, 1) + page(2, 1, 2, 1) + page(3, 1, 2, 1) + Printed{form_feed});
}

// Esc does not cancel the print and F9 does not start a load here: inside a field both just accept
// the value and move on.
TEST_F(Printing, EveryKeyThatLeavesAFieldGoesOn) {
  run.preset_lines(numbered(2));
  run.type({keys::f(4), keys::esc(), keys::tab(), keys::f(9)}).run();
  EXPECT_EQ(printed(), page(1, 2));
}

// With a left margin of 1 and no top margin, two leading blanks become three and the empty line is
// sent as a single blank.
TEST_F(Printing, LinesGoOutUnchangedWithTheirBlanksAndMarks) {
  run.preset_lines({"  indented", "", "end" + mark});
  run.type(keys::f(4)).type(margin("1")).type(margin("0")).type(keys::enter()).run();
  EXPECT_EQ(printed(), (Printed{"   indented", " ", " end" + mark, form_feed}));
}

// A left margin of fewer than two characters, other than one digit, is offered as 10.
struct OfferedCase {
  const char* label;
  const char* stored;
  const char* offered;
};

class OfferedLeftMargin : public ::testing::TestWithParam<OfferedCase> {};

TEST_P(OfferedLeftMargin, IsTheStoredTextOr10) {
  EditorRun run;
  // The five lines of the settings file are the colour choice, left margin, wrapping column, top
  // margin and page length.
  run.disk().put("COLRSTAT.MNU", file_bytes({" 0 ", GetParam().stored, "0", "6", "56"}));
  run.type(keys::f(4)).run();
  EXPECT_EQ(run.text_at(19, 37, 3), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Texts, OfferedLeftMargin,
                         ::testing::Values(OfferedCase{"empty", "", "10 "},
                                           OfferedCase{"blanks", "   ", "10 "},
                                           OfferedCase{"one_digit", "8", "8  "},
                                           OfferedCase{"two_digits", "12", "12 "},
                                           OfferedCase{"three_digits", "123", "123"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Printing, ShowsThePromptsAndTheFields) {
  run.disk().put("COLRSTAT.MNU", file_bytes({" 1 ", "8", "0", "6", "56"}));
  run.type({keys::f(4), keys::enter(), keys::enter()}).run();
  EXPECT_EQ(run.text_at(19, 10, 30), "Enter left printer margin  8  ");
  EXPECT_EQ(run.text_at(22, 10, 57), "Top Margin (Number of blank lines from top of page)   6  ");
  EXPECT_EQ(run.text_at(23, 10, 68),
            "Bottom Margin (Number of lines to print from first print line    56 ");
  EXPECT_EQ(run.attribute_at(19, 10), 31);
  EXPECT_EQ(run.attribute_at(19, 37), 31) << "a field left is in the text attribute";
  EXPECT_EQ(run.attribute_at(23, 75), 32) << "the field being edited";
  EXPECT_EQ(run.row(24), std::string(80, ' '));
}

TEST_F(Printing, SaysTheMarginsAreKeptWhilePrinting) {
  run.disk().put("COLRSTAT.MNU", file_bytes({" 1 ", "8", "0", "6", "56"}));
  run.preset_lines({"x"});
  std::string row_24;
  int attribute = 0;
  // The screen has to be read from inside the print, as the run returns only after the print is
  // over. The hook overwrites both variables on each call, so the last sample is compared.
  run.machine().printer.on_line = [&](std::string_view) {
    row_24 = run.row(24);
    attribute = run.attribute_at(24, 10);
  };
  run.type(default_margins).run();
  EXPECT_EQ(row_24, std::string(9, ' ') + "New Margins are saved as new default parameters " +
                        std::string(23, ' '));
  EXPECT_EQ(attribute, 47);
}

TEST_F(Printing, StoresTheMarginsAsTyped) {
  run.preset_lines({"x"});
  run.type(keys::f(4)).type(margin("12")).type(margin("3")).type(margin("40")).run();
  EXPECT_EQ(settings_file(), file_bytes({" 0 ", "12 ", "0", "3  ", "40 "}));
  EXPECT_EQ(printed(), (Printed{"", "", "", std::string(12, ' ') + "x", form_feed}));
}

TEST_F(Printing, TheStoredMarginsAreTheNextDefaults) {
  run.preset_lines({"x"});
  // Both prints are queued before the one run. The first stores 5 as "5  "; were that then offered
  // as 10, the second print would start its line with ten blanks.
  run.type(keys::f(4)).type(margin("5")).type(margin("0")).type(keys::enter());
  run.type(default_margins).run();
  const std::string line = std::string(5, ' ') + "x";
  EXPECT_EQ(printed(), (Printed{line, form_feed, line, form_feed}))
      << "a one-digit margin read back from the file stays what it was";
}

TEST_F(Printing, KeepsTheColourChoice) {
  run.disk().put("COLRSTAT.MNU", file_bytes({" 1 ", "8", "0", "6", "56"}));
  run.type(default_margins).run();
  EXPECT_EQ(settings_file(), file_bytes({" 1 ", "8  ", "0", "6  ", "56 "}));
}

TEST_F(Printing, TurnsWrappingOff) {
  run.disk().put("COLRSTAT.MNU", file_bytes({" 0 ", "8", "20", "6", "56"}));
  run.preset_lines({"some words"});
  run.type(default_margins).run();
  EXPECT_EQ(run.modes().wrap_column, 0);
  EXPECT_EQ(settings_file(), file_bytes({" 0 ", "8  ", "0", "6  ", "56 "}));
}

TEST_F(Printing, HandEditedMarginsAreKeptWithinUse) {
  // These margins fit in three characters, so the fields keep them and the limits apply only when
  // the numbers are taken: left becomes largest_margin, top becomes 0, and the page length keeps
  // both lines on one page.
  run.disk().put("COLRSTAT.MNU", file_bytes({" 0 ", "9E9", "0", "-3", "1E9"}));
  run.preset_lines({"x", "y"});
  run.type(default_margins).run();
  const std::string blanks(largest_margin, ' ');
  EXPECT_EQ(printed(), (Printed{blanks + "x", blanks + "y", form_feed}));
}

TEST_F(Printing, AMarginTextLongerThanItsFieldShowsItsNearestUsableValue) {
  // Five characters cannot fit the field, so this text is limited already when shown, not first
  // when printing.
  run.disk().put("COLRSTAT.MNU", file_bytes({" 0 ", "12345", "0", "6", "56"}));
  run.type(keys::f(4)).run();
  EXPECT_EQ(run.text_at(19, 37, 3), "999");
}

// What a printer device receives, byte for byte: every form feed is a line of its own.
struct DeviceCase {
  const char* label;
  std::vector<std::string> lines;
  std::string bytes;
};

class PrintedToADevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(PrintedToADevice, FormFeedLinesAreCharacter12AndCrLf) {
  testing_support::TemporaryFolder folder;
  platform::PosixPrinter printer(folder / "lp");
  Text text;
  for (std::size_t k = 0; k < GetParam().lines.size(); ++k) text.lines[k + 1] = GetParam().lines[k];
  // One blank at the left, no top margin and two lines to a page, which is why the three-line case
  // breaks after b.
  print_text(printer, text, PrintMargins{1, 0, 2});
  EXPECT_EQ(folder.read_file("lp"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrintedToADevice,
                         ::testing::Values(DeviceCase{"empty_buffer", {}, "\f\r\n"},
                                           DeviceCase{"part_of_a_page", {"a"}, " a\r\n\f\r\n"},
                                           DeviceCase{"a_full_page_then_more",
                                                      {"a", "b", "c"},
                                                      " a\r\n b\r\n\f\r\n c\r\n\f\r\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Printing, ALineBeginningWithCharacter240StopsThePrintAndKeepsTheText) {
  const std::vector<std::string> lines = {"a", "b\xF0", "\xF0 stop", "c"};
  run.preset_lines(lines);
  run.type(default_margins).run();
  EXPECT_EQ(printed(), (Printed{"", "", "", "", "", "", "        a", "        b\xF0", form_feed}));
  EXPECT_EQ(run.machine().printer.finishes, 1);
  const std::string message = "Printing stopped at line 3 (character 240), press enter";
  EXPECT_EQ(run.text_at(24, 15, static_cast<int>(message.size())), message);
  EXPECT_EQ(run.lines(1, 4), lines);

  EditorRun resumed;
  resumed.preset_lines(lines);
  resumed.type(default_margins).type(keys::enter()).type_text("z").run();
  EXPECT_EQ(resumed.pass().entry_mode, EntryMode::after_command)
      << "back to editing through the common exit";
  EXPECT_EQ(resumed.line(1), "z");
  EXPECT_EQ(resumed.lines(2, 3), (std::vector<std::string>{"b\xF0", "\xF0 stop", "c"}));
}

// Only what is already on a page is ejected when the print stops: a stop at the start of a page
// sends no empty page.
struct StopCase {
  const char* label;
  std::vector<std::string> lines;
  const char* page_length;
  Printed printed;
};

class StopMark : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopMark, EjectsOnlyAStartedPage) {
  EditorRun run;
  run.preset_lines(GetParam().lines);
  run.type(keys::f(4)).type(margin("0")).type(margin("0")).type(margin(GetParam().page_length));
  run.run();
  EXPECT_EQ(run.machine().printer.lines, GetParam().printed);
}

// With a page length of 2, the form feed after a and b has already gone out, so the stop adds
// none; the normal end of a text would send one more. With only a printed, the form feed ejects
// the half-filled page.
INSTANTIATE_TEST_SUITE_P(
    Pages, StopMark,
    ::testing::Values(StopCase{"on_the_first_line", {"\xF0", "x"}, "56", {}},
                      StopCase{"after_a_full_page", {"a", "b", "\xF0"}, "2", {"a", "b", form_feed}},
                      StopCase{"within_a_page", {"a", "\xF0"}, "2", {"a", form_feed}}),
    [](const auto& info) { return std::string(info.param.label); });

struct FaultCase {
  const char* label;
  bool nothing_reached;  // every call fails, else only handing the job over
};

class PrinterFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PrinterFault, IsReportedAndTheEditorGoesOn) {
  EditorRun run;
  auto& printer = run.machine().printer;
  // The second kind of fault lets the lines through and fails only at the end of the job; both
  // must lead to the same message.
  if (GetParam().nothing_reached)
    printer.set_failing(true);
  else
    printer.set_finish_failing(true);
  run.preset_lines({"one", "two"});
  run.type(default_margins).run();
  EXPECT_EQ(run.text_at(24, 15, 59), "Printing failed: the printer cannot be reached, press enter");
  EXPECT_EQ(run.attribute_at(24, 15), 15);
  EXPECT_GE(printer.finishes, 1);

  EditorRun resumed;
  if (GetParam().nothing_reached)
    resumed.machine().printer.set_failing(true);
  else
    resumed.machine().printer.set_finish_failing(true);
  resumed.preset_lines({"one", "two"});
  resumed.type(default_margins).type(keys::enter()).run();
  EXPECT_EQ(resumed.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(resumed.lines(1, 2), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(resumed.disk().has("COLRSTAT.MNU")) << "the margins are still kept";
}

INSTANTIATE_TEST_SUITE_P(Faults, PrinterFault,
                         ::testing::Values(FaultCase{"no_printer", true},
                                           FaultCase{"spooler_error", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Printing, WithTheDriveNotReadyTheColourQuestionComesBack) {
  run.disk().set_drive_ready('C', false);
  run.preset_lines({"x"});
  run.type(default_margins).run();
  EXPECT_EQ(run.text_at(24, 15, 48), "Disc not ready for write, check then press enter");
  // The margins cannot be stored, but the print itself still goes through.
  EXPECT_EQ(printed(), (Printed{"", "", "", "", "", "", "        x", form_feed}));

  // A fresh run carries nothing over, so the drive is set not ready again; this time an Enter
  // answers the message.
  EditorRun asked;
  asked.disk().set_drive_ready('C', false);
  asked.type(default_margins).type(keys::enter()).run();
  EXPECT_EQ(asked.text_at(20, 25, 24), "<C>olor     <M>onochrome");
}

}  // namespace
}  // namespace editor::testing
