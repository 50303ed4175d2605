/*
 * Checks how the text of COLRSTAT.MNU becomes editor settings, from a single number up to the
 * screen. The first tests call the conversions directly; the next give read_settings whole files,
 * good and damaged, and the last run the editor and look at its modes and attributes. An EditorRun
 * has its own disk, so where one session must see what another wrote, the test copies the bytes
 * across.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/attributes.h"
#include "editor/settings.h"
#include "tests/editor/editor_run.h"
#include "tests/support/case_names.h"

namespace editor::testing {
namespace {

// A text and the number expected from it. An empty value means that the text is no number, which
// is not the same as zero.
struct NumberCase {
  std::string text;
  std::optional<double> value;
};

class SettingsNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingsNumber, ReadsLikeANumberField) {
  EXPECT_EQ(settings_number(GetParam().text), GetParam().value) << GetParam().text;
}

// Blanks around a number are dropped, but anything else left over refuses the whole text, as in
// "12abc" and "1 2". D serves as an exponent letter like E, so "1d-1" is 0.1. Numbers too large
// are held at 1e9 with their sign, not refused, which lets later steps bring them into range.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsNumber,
    ::testing::Values(NumberCase{" 1 ", 1.0}, NumberCase{"8  ", 8.0}, NumberCase{"-4", -4.0},
                      NumberCase{"+12", 12.0}, NumberCase{"10.5", 10.5}, NumberCase{".5", 0.5},
                      NumberCase{"7.", 7.0}, NumberCase{"1E2", 100.0}, NumberCase{"1d-1", 0.1},
                      NumberCase{"1e999", 1e9}, NumberCase{"-1e999", -1e9},
                      NumberCase{std::string(400, '9'), 1e9}, NumberCase{"", std::nullopt},
                      NumberCase{"   ", std::nullopt}, NumberCase{"abc", std::nullopt},
                      NumberCase{"12abc", std::nullopt}, NumberCase{"-", std::nullopt},
                      NumberCase{".", std::nullopt}, NumberCase{"1e", std::nullopt},
                      NumberCase{"1 2", std::nullopt}, NumberCase{"\xFF", std::nullopt}),
    [](const auto& info) { return testing_support::text_name(info.param.text); });

struct WrapCase {
  const char* text;
  int column;
};

class WrapColumnText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapColumnText, GivesTheWrapColumn) {
  EXPECT_EQ(wrap_column_from(GetParam().text), GetParam().column) << GetParam().text;
}

// The value is rounded first and then brought into range: 0 means off, and other columns run from
// 10 to 255. The order matters for "0.4", which rounds to 0 and stays off instead of being raised
// to 10, while "5" becomes 10. A text that is no number also gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, WrapColumnText,
                         ::testing::Values(WrapCase{"0 ", 0}, WrapCase{"5", 10}, WrapCase{"10", 10},
                                           WrapCase{"60.4", 60}, WrapCase{"60.6", 61},
                                           WrapCase{"300", 255}, WrapCase{"-4", 0},
                                           WrapCase{"0.4", 0}, WrapCase{"x", 0},
                                           WrapCase{"1e999", 255}),
                         [](const auto& info) {
                           return "text_" + testing_support::text_name(info.param.text);
                         });

// A missing file gives no settings at all, whereas an empty file, tested below, gives the defaults
// and counts as damaged.
TEST(SettingsFile, AbsentGivesNothing) {
  EditorRun run;
  EXPECT_FALSE(read_settings(run.machine().machine).has_value());
}

}  // namespace
}  // namespace editor::testing

namespace editor {
// GoogleTest finds this by the namespace of the type, so it has to stand in editor and not in the
// test's unnamed namespace. The quotes make trailing blanks visible, which is how a default such
// as "56 " differs from a "56" read from the file.
void PrintTo(const SettingsTexts& texts, std::ostream* os) {
  *os << '"' << texts.left_margin << "\" \"" << texts.wrap_column << "\" \"" << texts.top_margin
      << "\" \"" << texts.page_length << '"';
}
}  // namespace editor

namespace editor::testing {
namespace {

// The bytes of a file and what must be read from them. damaged is true unless a case says
// otherwise, and empty braces for texts mean the four defaults. Only the label is printed, as the
// bytes can run to 70000 characters.
struct FileCase {
  const char* label;
  std::string bytes;
  bool colour;
  SettingsTexts texts;
  bool damaged = true;  // the file does not read as the five values
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }
};

class SettingsFileForms : public ::testing::TestWithParam<FileCase> {};

TEST_P(SettingsFileForms, GiveTheDefaultForEachMissingOrBadValue) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", GetParam().bytes);
  const auto settings = read_settings(run.machine().machine);
  // Stops the test here if nothing was read, since the lines below look inside the optional.
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->colour, GetParam().colour);
  EXPECT_EQ(settings->texts, GetParam().texts);
  EXPECT_EQ(settings->damaged, GetParam().damaged);
}

// The lines are colour flag, left margin, wrap column, top margin and page length. A flag other
// than zero means colour, so "-1" does, while "yes" is no number and gives monochrome. Values out
// of range are moved to the nearest limit, 300 to 255 and 1e4 to 999, and mark the file as
// damaged. An empty left margin is a valid value. Defaults keep their trailing blanks, as in "6
// ", but values read lose theirs.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileForms,
    ::testing::Values(
        FileCase{
            "complete", " 1 \r\n4\r\n 60 \r\n2\r\n50\r\n", true, {"4", "60", "2", "50"}, false},
        FileCase{"blanks_around_values_are_dropped",
                 " 0 \r\n8  \r\n0 \r\n 6  \r\n56 \r\n",
                 false,
                 {"8", "0", "6", "56"},
                 false},
        FileCase{"empty_left_margin_and_values_at_their_limits",
                 "-1\r\n\r\n255\r\n0\r\n999\r\n",
                 true,
                 {"", "255", "0", "999"},
                 false},
        FileCase{"values_out_of_range_brought_into_it",
                 " 1 \r\n-3\r\n300\r\n1e4\r\n2000.5\r\n",
                 true,
                 {"0", "255", "999", "999"}},
        FileCase{"a_negative_wrap_column_is_off",
                 " 0 \r\n8\r\n-4\r\n6\r\n56\r\n",
                 false,
                 {"8", "0", "6", "56"}},
        FileCase{"a_line_longer_than_the_disk_keeps",
                 " 1 \r\n" + std::string(70000, '7') + "\r\n0\r\n6\r\n56\r\n",
                 true,
                 {"999", "0", "6", "56"}},
        FileCase{"empty", "", false, {}},
        FileCase{"two_lines", " 1 \r\n3\r\n", true, {"3", "0 ", "6  ", "56 "}},
        FileCase{"colour_flag_not_a_number", "yes\r\n3\r\n", false, {"3", "0 ", "6  ", "56 "}},
        FileCase{"texts_not_numbers", " 1 \r\nwide\r\n\xFF\xFF\r\n--\r\n1e\r\n", true, {}},
        FileCase{"lf_line_ends_and_extra_lines",
                 "1\n5\n20\n7\n40\nmore\n",
                 true,
                 {"5", "20", "7", "40"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A damaged file is reported on row 24, and the next write of the settings (here F2) puts
// values in range in its place, each on a line of its own.
TEST(SettingsFile, ADamagedFileIsReportedAndWrittenAgainInRange) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", " 1 \r\n" + std::string(70000, '7') + "\r\n300\r\n6\r\n");
  run.type(keys::f(2)).type({keys::ch('c'), keys::enter()});
  EditorRun shown;
  // The bytes must be copied before run.run() below, because that session replaces the file. Up to
  // then the keys for run are only queued, so shown still gets the damaged text.
  shown.disk().put("COLRSTAT.MNU", *run.disk().contents("COLRSTAT.MNU"));
  EXPECT_FALSE(shown.run());
  EXPECT_EQ(shown.row(24).rfind(damaged_settings_message, 0), 0u) << shown.row(24);

  run.run();
  // The 70000 sevens become 999 and 300 becomes 255. The file had no fifth line, so the page
  // length is the default, with its trailing blank.
  EXPECT_EQ(run.disk().contents("COLRSTAT.MNU"), file_bytes({" 1 ", "999", "255", "6", "56 "}));
  EditorRun after;
  after.disk().put("COLRSTAT.MNU", *run.disk().contents("COLRSTAT.MNU"));
  EXPECT_FALSE(after.run());
  EXPECT_EQ(after.row(24).find("damaged"), std::string::npos) << after.row(24);
}

// However long the file, only its five lines are read.
TEST(SettingsFile, ReadsNoMoreThanItsFiveLines) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", " 1 \r\n4\r\n60\r\n2\r\n50\r\n" + std::string(100000, '\n'));
  const auto settings = read_settings(run.machine().machine);
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->texts, (SettingsTexts{"4", "60", "2", "50"}));
  // The result alone would look the same if the whole file were read, so the disk's record of the
  // largest number of lines asked for is checked as well.
  EXPECT_EQ(run.disk().most_lines_asked(), 5u);
}

// Checks the set twice: as values in the modes and as attributes on the screen, with one cell for
// each part of the display. The background value 1 is the upper half of the text attribute, 31 = 1
// * 16 + 15.
TEST(SettingsFile, ColourFlagSelectsTheColourSetOnScreen) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.run();
  const auto& s = run.modes();
  EXPECT_EQ(s.text_attribute, 31);
  EXPECT_EQ(s.attributes.field, 32);
  EXPECT_EQ(s.attributes.error, 79);
  EXPECT_EQ(s.attributes.plain_background, 1);
  EXPECT_EQ(run.attribute_at(5, 40), 31);   // window
  EXPECT_EQ(run.attribute_at(1, 1), 31);    // frame corner
  EXPECT_EQ(run.attribute_at(1, 38), 47);   // "File Name: "
  EXPECT_EQ(run.attribute_at(10, 2), 47);   // line number
  EXPECT_EQ(run.attribute_at(15, 1), 31);   // header text
  EXPECT_EQ(run.attribute_at(24, 80), 47);  // command bar
  EXPECT_EQ(run.attribute_at(25, 1), 31);
}

// The defaults must hold both in the modes and on the screen. The line number at row 10 has the
// status attribute, 112, as its counterpart in colour has 47.
TEST(SettingsFile, WithoutOneTheMonochromeSetHolds) {
  EditorRun run;
  run.run();
  EXPECT_EQ(run.modes().text_attribute, 15);
  EXPECT_EQ(run.modes().attributes.status, 112);
  EXPECT_EQ(run.modes().settings, SettingsTexts{});
  EXPECT_EQ(run.attribute_at(10, 2), 112);
  EXPECT_EQ(run.attribute_at(5, 40), 15);
}

// The mark depends on the wrap column after conversion, not on the text: "5" is raised to 10 and
// switches it on, while "nonsense" gives 0 and leaves it off.
TEST(SettingsFile, WrapColumnSwitchesOnTheLineEndMark) {
  EditorRun on;
  on.disk().put("COLRSTAT.MNU", settings_bytes("0", "5"));
  on.run();
  EXPECT_EQ(on.modes().wrap_column, 10);
  EXPECT_EQ(on.modes().line_end_mark, mark);

  EditorRun off;
  off.disk().put("COLRSTAT.MNU", settings_bytes("0", "nonsense"));
  off.run();
  EXPECT_EQ(off.modes().wrap_column, 0);
  EXPECT_EQ(off.modes().line_end_mark, "");
}

// Adds 8 to the lower half when it is not yet there and leaves the upper half alone: 0x17 becomes
// 0x1F and 112 becomes 120. 31 already includes it and is unchanged.
TEST(FrameAttribute, BrightensADarkForeground) {
  EXPECT_EQ(frame_attribute(0x17), 0x1F);
  EXPECT_EQ(frame_attribute(31), 31);
  EXPECT_EQ(frame_attribute(112), 120);
}

}  // namespace
}  // namespace editor::testing
