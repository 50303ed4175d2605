#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editing_keys.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// Both count from 1, as the buffer's lines and columns do.
struct Position {
  int line;
  int column;
};

struct KeyCase {
  const char* label;
  std::vector<std::string> lines;  // lines 1 on, before
  Position start;
  bool insert;
  std::vector<Keystroke> keys;
  std::vector<std::string> expected;  // lines 1 on, after
  Position cursor;
  // -1 cannot be mistaken for a real value, since an empty buffer has 0.
  int last_line = -1;  // -1: not checked
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }
};

std::vector<Keystroke> ks(std::initializer_list<Keystroke> keys) {
  return keys;
}

// As long as a line can get by typing, so one more character has to be refused.
const std::string a255(255, 'a');

class EditingKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditingKey, ChangesTextAndCursor) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.lines);
  // The start is reached by pressing keys, before Ins, so the way there does not depend on the
  // mode under test.
  run.type(go_to(c.start.line, c.start.column));
  if (c.insert) run.type(keys::insert());
  run.type(c.keys).run();

  // Only as many lines are read as the case lists, so a line that must have become empty has to be
  // listed too. In {"acd", ""} the second entry proves that the joined line is gone from its old
  // place.
  EXPECT_EQ(run.lines(1, static_cast<int>(c.expected.size())), c.expected);
  EXPECT_EQ(run.layout().view.cursor_line, c.cursor.line);
  EXPECT_EQ(run.layout().view.cursor_column, c.cursor.column);
  if (c.last_line >= 0) {
    EXPECT_EQ(run.document().text.last_line, c.last_line);
  }
}

// Column 10 on "ab" leaves 7 blanks between the b and the new x, in either mode. Text ends at
// column 255: 2 characters, 252 blanks and the x make 255, and the cursor then rests on 256, where
// a typed character is dropped. Inserting into a line of 255 is refused rather than pushing its
// last character out. The 0x7F key carries a scan code as well and is still typed as a character.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditingKey,
    ::testing::Values(
        KeyCase{"typeover_past_the_end_pads_with_blanks",
                {"ab"},
                {1, 10},
                false,
                ks({keys::ch('x')}),
                {"ab       x"},
                {1, 11}},
        KeyCase{"insert_past_the_end_pads_with_blanks",
                {"ab"},
                {1, 10},
                true,
                ks({keys::ch('x')}),
                {"ab       x"},
                {1, 11}},
        KeyCase{"typeover_replaces", {"abc"}, {1, 2}, false, ks({keys::ch('X')}), {"aXc"}, {1, 3}},
        KeyCase{"insert_inserts", {"abc"}, {1, 2}, true, ks({keys::ch('X')}), {"aXbc"}, {1, 3}},
        KeyCase{
            "full_line_takes_nothing", {a255}, {1, 1}, true, ks({keys::ch('x')}), {a255}, {1, 1}},
        KeyCase{"column_255_is_the_last",
                {"ab"},
                {1, 255},
                false,
                ks({keys::ch('x')}),
                {"ab" + std::string(252, ' ') + "x"},
                {1, 256}},
        KeyCase{"nothing_goes_to_column_256",
                {std::string(254, 'b'), "c"},
                {1, 255},
                false,
                ks({keys::ch('x'), keys::down(), keys::ch('y')}),
                {std::string(254, 'b') + "x", "c"},
                {2, 256}},
        KeyCase{"typing_below_the_last_line_raises_it",
                {"a"},
                {3, 1},
                false,
                ks({keys::ch('x')}),
                {"a", "", "x"},
                {3, 2},
                3},
        KeyCase{"character_255_and_high_codes_are_typed",
                {""},
                {1, 1},
                false,
                ks({{0xE0, 0, 0}, {0xFF, 0, 0}, {0x7F, 0x0E, 0}}),
                {"\xE0\xFF\x7F"},
                {1, 4}},
        KeyCase{"other_control_keys_do_nothing",
                {"ab"},
                {1, 1},
                false,
                ks({keys::esc(), keys::ctrl('a'), keys::f(5), keys::alt('e'), keys::back_tab()}),
                {"ab"},
                {1, 1}}),
    [](const auto& info) { return std::string(info.param.label); });

// Enter inside a line splits it in insert mode and only moves in typeover; at the end of the last
// line or below it, it adds a line and last_line grows. Backspace in column 1 joins, with the
// cursor where the upper text ended: "ab" and "cd" give column 3. The upper line's mark goes, so
// the joined line keeps just the lower one's. Del on the last character removes it and joins as
// well, which makes "acd". From column 5, "ab" is first padded to 4 characters, which gives "ab
// cd".
INSTANTIATE_TEST_SUITE_P(
    EnterAndJoins, EditingKey,
    ::testing::Values(
        KeyCase{"enter_in_typeover_inside_a_line_only_moves",
                {"abc"},
                {1, 2},
                false,
                ks({keys::enter()}),
                {"abc", ""},
                {2, 1},
                1},
        KeyCase{"enter_in_insert_splits",
                {"abc"},
                {1, 2},
                true,
                ks({keys::enter()}),
                {"a", "bc"},
                {2, 1},
                2},
        KeyCase{"enter_at_the_end_of_the_last_line_adds_a_line",
                {"abc"},
                {1, 4},
                false,
                ks({keys::enter()}),
                {"abc", ""},
                {2, 1},
                2},
        KeyCase{"enter_moves_the_lines_below_down",
                {"ab", "cd"},
                {1, 2},
                true,
                ks({keys::enter()}),
                {"a", "b", "cd"},
                {2, 1},
                3},
        KeyCase{"enter_below_the_last_line",
                {"a"},
                {4, 1},
                false,
                ks({keys::enter()}),
                {"a", "", "", "", ""},
                {5, 1},
                5},
        KeyCase{"backspace_joins_keeping_every_character",
                {"ab", "cd"},
                {2, 1},
                false,
                ks({keys::backspace()}),
                {"abcd", ""},
                {1, 3},
                1},
        KeyCase{"backspace_join_removes_the_line_end_mark",
                {"ab" + mark, "cd" + mark},
                {2, 1},
                false,
                ks({keys::backspace()}),
                {"abcd" + mark, ""},
                {1, 3},
                1},
        KeyCase{"backspace_join_onto_an_empty_line",
                {"", "cd", "ef"},
                {2, 1},
                false,
                ks({keys::backspace()}),
                {"cd", "ef", ""},
                {1, 1},
                2},
        KeyCase{"backspace_at_the_start_of_the_text",
                {"ab"},
                {1, 1},
                false,
                ks({keys::backspace()}),
                {"ab"},
                {1, 1},
                1},
        KeyCase{"backspace_in_insert_removes",
                {"abc"},
                {1, 3},
                true,
                ks({keys::backspace()}),
                {"ac"},
                {1, 2}},
        KeyCase{"backspace_in_typeover_shortens_at_the_end",
                {"abc"},
                {1, 4},
                false,
                ks({keys::backspace()}),
                {"ab"},
                {1, 3}},
        KeyCase{"backspace_in_typeover_blanks_inside",
                {"abc"},
                {1, 3},
                false,
                ks({keys::backspace()}),
                {"a c"},
                {1, 2}},
        KeyCase{"backspace_beyond_the_end_only_moves",
                {"abc"},
                {1, 8},
                false,
                ks({keys::backspace()}),
                {"abc"},
                {1, 7}},
        KeyCase{"del_on_the_last_character_joins",
                {"ab", "cd"},
                {1, 2},
                false,
                ks({keys::del()}),
                {"acd", ""},
                {1, 2},
                1},
        KeyCase{"del_inside_removes", {"abc"}, {1, 2}, false, ks({keys::del()}), {"ac"}, {1, 2}},
        KeyCase{"del_beyond_the_end_pads_and_joins",
                {"ab", "cd"},
                {1, 5},
                false,
                ks({keys::del()}),
                {"ab  cd", ""},
                {1, 5},
                1}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Motion, EditingKey,
    ::testing::Values(
        KeyCase{"home_skips_leading_blanks",
                {"   abc"},
                {1, 6},
                false,
                ks({keys::home()}),
                {"   abc"},
                {1, 4}},
        KeyCase{"home_on_blanks_goes_past_them",
                {"   "},
                {1, 1},
                false,
                ks({keys::home()}),
                {"   "},
                {1, 4}},
        KeyCase{"home_on_an_empty_line", {""}, {1, 5}, false, ks({keys::home()}), {""}, {1, 1}},
        KeyCase{"end_goes_after_the_last_character",
                {"abc" + mark},
                {1, 1},
                false,
                ks({keys::end()}),
                {"abc" + mark},
                {1, 5}},
        KeyCase{"word_right_within_a_line",
                {"ab  cd"},
                {1, 1},
                false,
                ks({keys::ctrl_right()}),
                {"ab  cd"},
                {1, 5}},
        KeyCase{"word_right_at_the_end_passes_leading_blanks",
                {"ab", "   cd"},
                {1, 2},
                false,
                ks({keys::ctrl_right()}),
                {"ab", "   cd"},
                {2, 4}},
        KeyCase{"word_right_on_the_last_line_stays",
                {"ab"},
                {1, 2},
                false,
                ks({keys::ctrl_right()}),
                {"ab"},
                {1, 2}},
        KeyCase{"word_left_to_the_start_of_the_word",
                {"ab cd"},
                {1, 5},
                false,
                ks({keys::ctrl_left()}),
                {"ab cd"},
                {1, 4}},
        KeyCase{"word_left_twice",
                {"ab cd"},
                {1, 5},
                false,
                ks({keys::ctrl_left(), keys::ctrl_left()}),
                {"ab cd"},
                {1, 1}},
        KeyCase{"word_left_from_beyond_the_end",
                {"ab cd"},
                {1, 9},
                false,
                ks({keys::ctrl_left()}),
                {"ab cd"},
                {1, 4}},
        KeyCase{"word_left_onto_an_empty_line_above",
                {"", "x"},
                {2, 1},
                false,
                ks({keys::ctrl_left()}),
                {"", "x"},
                {1, 1}},
        KeyCase{"word_left_into_the_line_above",
                {"ab cd", "x"},
                {2, 1},
                false,
                ks({keys::ctrl_left()}),
                {"ab cd", "x"},
                {1, 4}},
        KeyCase{"up_at_line_1_stays", {"a"}, {1, 1}, false, ks({keys::up()}), {"a"}, {1, 1}},
        KeyCase{"left_at_column_1_stays_without_wrapping",
                {"a", "b"},
                {2, 1},
                false,
                ks({keys::left()}),
                {"a", "b"},
                {2, 1}},
        KeyCase{
            "ctrl_end_and_ctrl_home", {"a"}, {3, 2}, false, ks({keys::ctrl_end()}), {"a"}, {8, 2}},
        KeyCase{"ctrl_home_goes_to_the_top_row",
                {"a"},
                {3, 2},
                false,
                ks({keys::ctrl_home()}),
                {"a"},
                {1, 2}},
        KeyCase{"ctrl_page_up_goes_to_the_start",
                {"a"},
                {12, 90},
                false,
                ks({keys::ctrl_page_up()}),
                {"a"},
                {1, 1}},
        KeyCase{"ctrl_page_down_on_an_empty_buffer_does_nothing",
                {},
                {1, 3},
                false,
                ks({keys::ctrl_page_down()}),
                {""},
                {1, 3}},
        KeyCase{"ctrl_page_down_goes_to_the_last_line",
                {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
                {1, 3},
                false,
                ks({keys::ctrl_page_down()}),
                {"a"},
                {10, 3}}),
    [](const auto& info) { return std::string(info.param.label); });

// A tab is 5 columns, so 2 becomes 7, and 253 stops at 255 instead of 258. On the last character,
// the c of "abc", Tab just moves even in insert mode. Back-tab from 8 removes columns 3 to 7,
// leaving "ab" and "hij", and from 4 it removes the 3 characters there are. These cases use
// back_tab_key(), not the keys::back_tab() that does nothing in the typing cases. Deleting or
// inserting a line changes the text only when the cursor is not below last_line.
INSTANTIATE_TEST_SUITE_P(
    TabsAndLines, EditingKey,
    ::testing::Values(
        KeyCase{"tab_in_insert_inserts_five_blanks",
                {"abcdefgh"},
                {1, 2},
                true,
                ks({keys::tab()}),
                {"a     bcdefgh"},
                {1, 7}},
        KeyCase{"tab_in_typeover_only_moves",
                {"abc"},
                {1, 2},
                false,
                ks({keys::tab()}),
                {"abc"},
                {1, 7}},
        KeyCase{
            "tab_at_the_end_only_moves", {"abc"}, {1, 3}, true, ks({keys::tab()}), {"abc"}, {1, 8}},
        KeyCase{"tab_stops_at_255", {""}, {1, 253}, false, ks({keys::tab()}), {""}, {1, 255}},
        KeyCase{"back_tab_in_insert_removes_five",
                {"abcdefghij"},
                {1, 8},
                true,
                ks({back_tab_key()}),
                {"abhij"},
                {1, 3}},
        KeyCase{"back_tab_near_the_start_removes_what_is_there",
                {"abcdef"},
                {1, 4},
                true,
                ks({back_tab_key()}),
                {"def"},
                {1, 1}},
        KeyCase{"back_tab_in_typeover_only_moves",
                {"abcdefghij"},
                {1, 8},
                false,
                ks({back_tab_key()}),
                {"abcdefghij"},
                {1, 3}},
        KeyCase{"ctrl_y_deletes_the_line",
                {"a", "b", "c"},
                {2, 1},
                false,
                ks({keys::ctrl('y')}),
                {"a", "c", ""},
                {2, 1},
                2},
        KeyCase{"alt_l_deletes_the_line",
                {"a", "b", "c"},
                {2, 1},
                false,
                ks({keys::alt('l')}),
                {"a", "c", ""},
                {2, 1},
                2},
        KeyCase{"ctrl_y_below_the_last_line_deletes_nothing",
                {"a", "", "c"},
                {5, 1},
                false,
                ks({keys::ctrl('y')}),
                {"a", "", "c"},
                {5, 1},
                3},
        KeyCase{"ctrl_n_inserts_an_empty_line",
                {"a", "b"},
                {2, 1},
                false,
                ks({keys::ctrl('n')}),
                {"a", "", "b"},
                {2, 1},
                3},
        KeyCase{"alt_i_inserts_an_empty_line",
                {"a", "b"},
                {1, 1},
                false,
                ks({keys::alt('i')}),
                {"", "a", "b"},
                {1, 1},
                3},
        KeyCase{"ctrl_n_on_the_last_line_adds_one",
                {"a"},
                {1, 1},
                false,
                ks({keys::ctrl('n')}),
                {"", "a"},
                {1, 1},
                2},
        KeyCase{"ctrl_n_below_the_last_line_does_nothing",
                {"a"},
                {3, 1},
                false,
                ks({keys::ctrl('n')}),
                {"a", "", ""},
                {3, 1},
                1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InsertMode, InsSwitchesBackAndForth) {
  EditorRun run;
  run.type({keys::insert(), keys::insert()}).run();
  EXPECT_FALSE(run.modes().insert_mode);
  EXPECT_EQ(run.video().cursor_shape(), (platform::CursorShape{6, 7}));
}

TEST(DeleteLine, CtrlYPutsTheLineIntoTheBlockBufferAndAltLDoesNot) {
  EditorRun ctrl_y;
  ctrl_y.preset_lines({"a", "bcd", "e"});
  ctrl_y.type(go_to(2, 2)).type(keys::ctrl('y')).run();
  const auto& block = ctrl_y.document().block;
  EXPECT_EQ(block.lines, std::vector<std::string>{"bcd"});
  EXPECT_EQ(block.top_line, 2);
  EXPECT_EQ(block.bottom_line, 2);
  // The block spans the whole line, columns 1 to 3 for "bcd", although the cursor stood in column
  // 2.
  EXPECT_EQ(block.left_column, 1);
  EXPECT_EQ(block.right_column, 3);
  EXPECT_FALSE(block.rectangular);
  EXPECT_EQ(ctrl_y.layout().view.cursor_column, 2);

  EditorRun alt_l;
  alt_l.preset_lines({"a", "bcd", "e"});
  alt_l.type(go_to(2, 2)).type(keys::alt('l')).run();
  EXPECT_TRUE(alt_l.document().block.empty());
}

TEST(DeleteLine, CtrlYBelowTheLastLineStillFillsTheBlockBuffer) {
  EditorRun run;
  run.preset_lines({"a"});
  run.type(go_to(4, 1)).type(keys::ctrl('y')).run();
  EXPECT_EQ(run.document().block.lines, std::vector<std::string>{""});
  // One empty line is still a block: empty() goes by whether there are lines, not by whether they
  // hold text.
  EXPECT_FALSE(run.document().block.empty());
}

TEST(DeleteLine, TheRemovedLineFlashesForATick) {
  EditorRun run;
  run.preset_lines({"a", "b"});
  run.type(keys::alt('l')).run();
  // The flash waits on the machine's clock, so its pause can be counted here although the final
  // screen no longer shows it.
  EXPECT_GE(run.machine().clock.sleeps(), 1);
  EXPECT_EQ(run.text_at(2, 2, 2), "b ");
  // Column 40 is well past the text, so this tells whether the highlight was taken off the rest of
  // the row too.
  EXPECT_EQ(run.attribute_at(2, 40), 15);
}

struct ViewCase {
  const char* label;
  std::vector<std::string> lines;
  // Single lines far down the buffer, by number, so that a case need not list the empty ones
  // before them.
  std::vector<std::pair<int, std::string>> far_lines;
  std::vector<Keystroke> keys;
  Position cursor;
  int top_line;
  int left_column;
  friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.label; }
};

class ViewKey : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewKey, MovesTheView) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.lines);
  for (const auto& [line, text] : c.far_lines) run.preset_line(line, text);
  run.type(c.keys).run();
  EXPECT_EQ(run.layout().view.cursor_line, c.cursor.line);
  EXPECT_EQ(run.layout().view.cursor_column, c.cursor.column);
  EXPECT_EQ(run.layout().view.top_line, c.top_line);
  EXPECT_EQ(run.layout().view.left_column, c.left_column);
  // The cursor stands on the screen where the view says.
  EXPECT_EQ(run.video().cursor(), (platform::CursorPosition{2 + c.cursor.line - c.top_line,
                                                            2 + c.cursor.column - c.left_column}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ViewKey,
    ::testing::Values(
        ViewCase{"end_brings_a_scrolled_view_back",
                 {std::string(100, 'x'), std::string(226, 'y')},
                 {},
                 {keys::down(), keys::end(), keys::up(), keys::end()},
                 {1, 101},
                 1,
                 24},
        ViewCase{"page_down_from_the_top", {"a"}, {}, {keys::page_down()}, {9, 1}, 9, 1},
        ViewCase{"page_down_near_the_end_stops_at_the_last_page",
                 {},
                 {{1997, "z"}},
                 {keys::ctrl_page_down(), keys::up(), keys::page_down()},
                 {1999, 1},
                 1993,
                 1},
        ViewCase{"page_down_on_the_last_page_stays",
                 {},
                 {{1997, "z"}},
                 {keys::ctrl_page_down(), keys::page_down(), keys::page_down()},
                 {2000, 1},
                 1993,
                 1},
        ViewCase{"page_up_keeps_the_cursor_row",
                 {"a"},
                 {},
                 {keys::down(), keys::page_down(), keys::page_down(), keys::page_up()},
                 {10, 1},
                 9,
                 1},
        ViewCase{
            "page_up_near_the_top_goes_to_line_1",
            {"a"},
            {},
            {keys::down(), keys::down(), keys::down(), keys::down(), keys::down(), keys::down(),
             keys::down(), keys::down(), keys::down(), keys::down(), keys::page_up()},
            {8, 1},
            1,
            1},
        ViewCase{"ctrl_page_down_puts_the_last_line_on_the_bottom_row",
                 {},
                 {{30, "z"}},
                 {keys::ctrl_page_down()},
                 {30, 1},
                 23,
                 1},
        ViewCase{
            "right_stops_at_255_and_keeps_it_visible", {}, {}, go_to(1, 260), {1, 255}, 1, 178},
        ViewCase{"ctrl_page_up_resets_the_view",
                 {},
                 {},
                 [] {
                   auto k = go_to(20, 100);
                   k.push_back(keys::ctrl_page_up());
                   return k;
                 }(),
                 {1, 1},
                 1,
                 1},
        ViewCase{"word_right_scrolls_to_a_far_word",
                 {std::string(90, 'a') + " b"},
                 {},
                 {keys::ctrl_right()},
                 {1, 92},
                 1,
                 15},
        ViewCase{"home_scrolls_back", {"      x"}, {}, go_to(1, 85), {1, 85}, 1, 8},
        ViewCase{"tab_from_beyond_255_brings_the_cursor_back_into_view",
                 {std::string(400, 'x')},
                 {},
                 {keys::end(), keys::tab()},
                 {1, 255},
                 1,
                 255}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LongLines, NeitherKeysNorTheScreenGoWrongOnAFarTooLongLine) {
  EditorRun run;
  run.preset_lines({std::string(5000, 'w') + " v", "next"});
  // The x is typed far past column 255, so it is dropped, which is why the expected line has none.
  // Back-tab starts from the 255 that Tab stopped at, and End then goes out past the limit once
  // more.
  run.type({keys::end(), keys::ctrl_left(), keys::ch('x'), keys::home(), keys::ctrl_right(),
            keys::del(), keys::backspace(), keys::tab(), back_tab_key(), keys::end(),
            keys::enter()})
      .run();
  // Ctrl-Right from the line's last word goes on to "next", Del takes its n, Backspace joins
  // it to the long line; Tab from column 5003 stops at 255.
  EXPECT_EQ(run.line(1), std::string(5000, 'w') + " vext");
  // The joined line is the last one, so Enter at its end adds an empty line instead of splitting.
  EXPECT_EQ(run.line(2), "");
  EXPECT_EQ(run.layout().view.cursor_line, 2);
  EXPECT_EQ(run.layout().view.cursor_column, 1);
  EXPECT_EQ(run.text_at(10, 2, 8), "   2:  1");
}

class FullBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    run.preset_lines({"first", "second"});
    run.preset_line(2000, "last");
  }
  void expect_unchanged() {
    EXPECT_EQ(run.line(1), "first");
    EXPECT_EQ(run.line(2), "second");
    EXPECT_EQ(run.line(2000), "last");
    EXPECT_EQ(run.document().text.last_line, 2000);
  }
  bool message_shown() const { return run.row(24).find("2000 lines") != std::string::npos; }
  EditorRun run;
};

TEST_F(FullBuffer, EnterThatWouldSplitIsRefusedWithAMessage) {
  // Right puts the cursor inside "first", where Enter in insert mode would split the line and
  // shift the rest down.
  run.type({keys::insert(), keys::right(), keys::enter()}).run();
  expect_unchanged();
  EXPECT_TRUE(message_shown()) << run.dump();
  EXPECT_EQ(run.layout().view.cursor_line, 1);
}

TEST_F(FullBuffer, EnterThatOnlyMovesStillWorks) {
  // Without Ins the run stays in typeover, so the same Enter as above needs no new line.
  run.type({keys::right(), keys::enter()}).run();
  expect_unchanged();
  EXPECT_EQ(run.layout().view.cursor_line, 2);
  EXPECT_FALSE(message_shown());
}

TEST_F(FullBuffer, CtrlNAndAltIAreRefused) {
  run.type(keys::ctrl('n')).run();
  expect_unchanged();
  EXPECT_TRUE(message_shown());

  EditorRun alt_i;
  alt_i.preset_line(2000, "last");
  alt_i.type({keys::ctrl_page_down(), keys::alt('i')}).run();
  EXPECT_EQ(alt_i.line(2000), "last");
  EXPECT_NE(alt_i.row(24).find("2000 lines"), std::string::npos);
}

TEST_F(FullBuffer, EnterThatWouldSplitLine2000IsRefused) {
  run.type({keys::ctrl_page_down(), keys::insert(), keys::enter()}).run();
  expect_unchanged();
  EXPECT_EQ(run.layout().view.cursor_line, 2000);
  EXPECT_TRUE(message_shown());
}

// On line 2000 Enter and Ctrl-N do nothing; the message is for text that would be pushed out.
TEST_F(FullBuffer, EnterInTypeoverOnLine2000DoesNothingSilently) {
  run.type({keys::ctrl_page_down(), keys::enter()}).run();
  expect_unchanged();
  EXPECT_EQ(run.layout().view.cursor_line, 2000);
  EXPECT_FALSE(message_shown());
}

TEST(EmptyLine2000, EnterAndCtrlNDoNothingSilently) {
  for (const auto insert_mode : {false, true}) {
    EditorRun run;
    if (insert_mode) run.type(keys::insert());
    run.type(go_to(2000, 1)).type({keys::enter(), keys::ctrl('n'), keys::alt('i')}).run();
    EXPECT_EQ(run.layout().view.cursor_line, 2000);
    // Moving the cursor does not raise last_line, so the buffer still counts as empty and there is
    // no text that a new line could push out.
    EXPECT_EQ(run.document().text.last_line, 0);
    EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help") << "insert mode " << insert_mode;
  }
}

TEST_F(FullBuffer, DelAtTheEndOfLine2000TakesNothingFromBeyond) {
  run.type({keys::ctrl_page_down(), keys::end(), keys::del(), keys::del()}).run();
  expect_unchanged();
  EXPECT_EQ(run.layout().view.cursor_column, 5);
}

TEST_F(FullBuffer, TheMessageGivesWayToTheCommandBarAtTheNextKey) {
  run.type({keys::ctrl('n'), keys::down()}).run();
  EXPECT_FALSE(message_shown());
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
}

// A character code page 437 cannot hold (a euro sign typed on the terminal) is not typed: row 24
// says why, in both modes, until the next key; the text and the cursor stay as they were.
TEST(Typing, ACharacterNotInCodePage437IsNotTypedAndRow24SaysSo) {
  const Keystroke not_in_code_page = keys::extended(console::scan::character_not_in_code_page);
  for (const bool insert_mode : {false, true}) {
    EditorRun run;
    run.preset_lines({"abc"});
    if (insert_mode) run.type(keys::insert());
    // One Right makes the expected column 2; a typed character would have made it 3.
    run.type({keys::right(), not_in_code_page}).run();
    EXPECT_EQ(run.line(1), "abc");
    EXPECT_EQ(run.layout().view.cursor_column, 2);
    // All 80 columns are compared, so leftovers of the command bar behind the message would show.
    EXPECT_EQ(run.row(24),
              " That character is not in code page 437, the files' character set: not typed    ");
    EXPECT_FALSE(run.document().modified) << "insert mode " << insert_mode;

    // The next key clears the message and does its own work as well: x replaces the a.
    EditorRun next_key;
    next_key.preset_lines({"abc"});
    next_key.type({not_in_code_page, keys::ch('x')}).run();
    EXPECT_EQ(next_key.line(1), "xbc");
    EXPECT_EQ(next_key.row(24).substr(0, 7), "F1-Help");
  }
}

TEST(Typing, ShowsTheCharacterAtTheCursorAndInTheWindow) {
  EditorRun run;
  run.preset_lines({"abc"});
  // Right moves onto the b, so X and Y go in between a and b and the cursor ends on column 4.
  run.type({keys::insert(), keys::right()}).type_text("XY").run();
  EXPECT_EQ(run.text_at(2, 2, 6), "aXYbc ");
  // Text column 1 is screen column 2, behind the frame, so text column 4 is at 5.
  EXPECT_EQ(run.video().cursor(), (platform::CursorPosition{2, 5}));
  EXPECT_EQ(run.text_at(10, 7, 3), "  4");
}

}  // namespace
}  // namespace editor::testing
