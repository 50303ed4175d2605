/*
 * Writes strings with teletype_output and checks what the screen and the cursor hold afterwards.
 * The table cases place the cursor with locate, write with scrolling limited to rows 3 to 5, then
 * compare the characters of rows 2 to 6, so a scroll that spilled over either edge would show. The
 * last test looks at attributes, which the table leaves out, and at the rest of the screen.
 */
#include "console/teletype.h"

#include <string>
#include <vector>

#include "console/cursor.h"
#include "tests/console/screen_fixture.h"

namespace {

using console_test::background_attribute;
using console_test::ScreenTest;
using platform::CursorPosition;

constexpr int output_attribute = 0x1E;
// The rows the cases scroll: the rows around them show what stays.
constexpr console::TeletypeRows rows{3, 5};

struct TeletypeCase {
  const char* label;
  CursorPosition from;
  std::string text;
  // Index 0 is row 2. A string shorter than 80 checks just its own length, so "ab." also shows
  // that column 3 kept its dot.
  std::vector<std::string> rows_2_to_6;  // each row's first characters
  CursorPosition cursor;
};

class TeletypeOutput : public ScreenTest, public ::testing::WithParamInterface<TeletypeCase> {};

TEST_P(TeletypeOutput, WritesAtTheCursorAndActsOnControls) {
  const auto& c = GetParam();
  console::locate(m, c.from.row, c.from.column);
  console::teletype_output(m, c.text, rows, output_attribute);
  for (int row = 2; row <= 6; ++row) {
    const auto& expected = c.rows_2_to_6[static_cast<std::size_t>(row - 2)];
    EXPECT_EQ(text(row, 1, static_cast<int>(expected.size())), expected) << "row " << row;
  }
  EXPECT_EQ(tm.video.cursor(), c.cursor);
}

const std::string dots(80, '.');
const std::string blanks(80, ' ');

// A tab writes blanks up to the next stop: "a" in column 1, "b" in 9, cursor at 17. The row wraps
// as soon as column 80 is written, so one "x" at row 5, column 80 already scrolls and leaves the
// cursor at 5,1. The string ending in \x00 needs its explicit length, or it would stop before that
// byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, TeletypeOutput,
    ::testing::Values(
        TeletypeCase{"characters", {3, 1}, "ab", {dots, "ab.", dots, dots, dots}, {3, 3}},
        TeletypeCase{"cr_lf", {3, 1}, "ab\r\ncd", {dots, "ab.", "cd.", dots, dots}, {4, 3}},
        TeletypeCase{
            "lf_keeps_the_column", {3, 1}, "ab\ncd", {dots, "ab.", "..cd.", dots, dots}, {4, 5}},
        TeletypeCase{"backspace_not_past_column_1",
                     {3, 1},
                     "\b\bab\bc",
                     {dots, "ac.", dots, dots, dots},
                     {3, 3}},
        TeletypeCase{"tab_to_the_next_stop_of_8",
                     {3, 1},
                     "a\tb\t",
                     {dots, "a       b       .", dots, dots, dots},
                     {3, 17}},
        TeletypeCase{
            "bell_writes_nothing", {3, 1}, "a\ab", {dots, "ab.", dots, dots, dots}, {3, 3}},
        TeletypeCase{"other_bytes_are_characters",
                     {3, 1},
                     std::string("\x01\x0C\xDB\x00", 4),
                     {dots, std::string("\x01\x0C\xDB\x00.", 5), dots, dots, dots},
                     {3, 5}},
        TeletypeCase{"past_column_80_on_the_next_row",
                     {3, 79},
                     "xyz",
                     {dots, dots.substr(0, 78) + "xy", "z.", dots, dots},
                     {4, 2}},
        TeletypeCase{"below_the_bottom_row_scrolls_only_the_rows",
                     {3, 1},
                     "1\r\n2\r\n3\r\n4",
                     {dots, "2.", "3.", "4" + blanks.substr(1), dots},
                     {5, 2}},
        TeletypeCase{"a_full_last_row_scrolls",
                     {5, 80},
                     "x",
                     {dots, dots, dots.substr(0, 79) + "x", blanks, dots},
                     {5, 1}},
        TeletypeCase{"a_cursor_outside_starts_at_the_top_row",
                     {10, 7},
                     "x",
                     {dots, "......x.", dots, dots, dots},
                     {3, 8}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ScreenTest, TeletypeOutputWritesInItsAttributeAndBlanksTheRowsItScrollsIn) {
  console::locate(m, 5, 1);
  // The line feed on row 5, the last scrolling row, moves the "a" up to row 4 and brings in a
  // blank row 5.
  console::teletype_output(m, "a\r\n", rows, output_attribute);
  EXPECT_EQ(attr(4, 1), output_attribute) << "the character written, moved up";
  EXPECT_EQ(attr(4, 2), background_attribute) << "the rest of its row as it was";
  for (int column = 1; column <= 80; ++column) {
    ASSERT_EQ(ch(5, column), ' ') << column;
    ASSERT_EQ(attr(5, column), output_attribute) << column;
  }
  expect_untouched_except(0, [](int row, int) { return row >= 3 && row <= 5; });
}

}  // namespace
