// Selecting with Shift and the movement keys, the highlight, capture, cut and paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/selection.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

namespace scan = console::scan;
constexpr std::uint8_t S = platform::shift_bits::left_shift;
constexpr int text_attribute = 15;  // no settings file: the monochrome set

// The letter's place in the alphabet is its column, so a block from column 10 to 12 reads "jkl".
const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";

std::vector<std::string> alphabets(int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), alphabet);
}

std::vector<Keystroke> repeat(Keystroke key, int times) {
  return std::vector<Keystroke>(static_cast<std::size_t>(times), key);
}

// Lets a case mix fixed keys with repeat() and go_to() in one list, in the order given.
std::vector<Keystroke> join(std::initializer_list<std::vector<Keystroke>> parts) {
  std::vector<Keystroke> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Carries the Shift and Ctrl bits together, which the keys helpers used here with S alone do not.
Keystroke shift_ctrl_right() {
  return {0xE0, scan::ctrl_right, static_cast<std::uint8_t>(S | platform::shift_bits::ctrl)};
}

// A digit arriving as a character with the Shift bit set, which the cases expect to act as the
// cursor key on the same keypad key.
Keystroke keypad_digit(char digit) {
  return keys::ch(digit, S);
}

// A place in the text, counted from 1, not on the screen.
struct Position {
  int line;
  int column;
};

// Screen cells of one row, from the first to the last column.
struct Span {
  int row;
  int first;
  int last;
};

// Every cell of the text window (rows 2 to 9, columns 2 to 79) is in the reverse attribute
// when it lies in one of the spans and in the text attribute otherwise.
std::string highlight_differences(const EditorRun& run, const std::vector<Span>& spans) {
  // Collects the wrong cells as " (row,column)" instead of stopping at the first, so a failed
  // comparison with "" prints the shape of the error.
  std::string differences;
  for (int r = 2; r <= 9; ++r) {
    for (int c = 2; c <= 79; ++c) {
      bool inside = false;
      for (const auto& s : spans) inside = inside || (s.row == r && c >= s.first && c <= s.last);
      const int expected = inside ? reverse_attribute : text_attribute;
      if (run.attribute_at(r, c) != expected)
        differences += " (" + std::to_string(r) + "," + std::to_string(c) + ")";
    }
  }
  return differences;
}

// With no spans each cell is expected in the text attribute, so a single cell in another attribute
// counts as highlight.
bool window_has_highlight(const EditorRun& run) {
  return !highlight_differences(run, {}).empty();
}

// ---- selecting and the highlight

struct SelectCase {
  const char* label;
  std::vector<std::string> lines;
  Position start;
  std::vector<Keystroke> keys;
  BlockBounds block;
  std::vector<Span> highlight;
  // GoogleTest calls this to print the parameter, so a failure names the case instead of dumping
  // its bytes.
  friend void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.label; }
};

class Selecting : public ::testing::TestWithParam<SelectCase> {};

TEST_P(Selecting, GivesTheBlockAndItsHighlight) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.lines);
  // No key follows the selecting keys, so the selection is still active when the run ends and its
  // bounds can be read.
  run.type(go_to(c.start.line, c.start.column)).type(c.keys);
  EXPECT_FALSE(run.run());

  const auto& selection = run.pass().selection;
  ASSERT_TRUE(selection.active);
  const auto& b = selection.block;
  EXPECT_EQ(b.top_line, c.block.top_line);
  EXPECT_EQ(b.left_column, c.block.left_column);
  EXPECT_EQ(b.bottom_line, c.block.bottom_line);
  EXPECT_EQ(b.right_column, c.block.right_column);
  EXPECT_EQ(b.rectangular, c.block.rectangular);
  EXPECT_EQ(highlight_differences(run, c.highlight), "");
}

// Both edges are part of the block. Three Shift+Right from column 10 put the cursor on 13 and give
// left 10, right 12.
BlockBounds rectangle(int top, int left, int bottom, int right) {
  return {top, left, bottom, right, true};
}
BlockBounds run_of_lines(int top, int left, int bottom, int right) {
  return {top, left, bottom, right, false};
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Selecting,
    ::testing::Values(
        SelectCase{"shift_right_then_down_is_a_rectangle",
                   alphabets(10),
                   {5, 10},
                   {keys::right(S), keys::right(S), keys::right(S), keys::down(S)},
                   rectangle(5, 10, 6, 12),
                   {{6, 11, 13}, {7, 11, 13}}},
        SelectCase{"shift_down_then_right_is_a_run_of_lines",
                   alphabets(10),
                   {5, 10},
                   {keys::down(S), keys::right(S)},
                   run_of_lines(5, 10, 6, 10),
                   {{6, 11, 79}, {7, 2, 11}}},
        SelectCase{"upwards_the_block_runs_from_the_cursor_to_the_anchor",
                   alphabets(10),
                   {6, 10},
                   {keys::up(S), keys::left(S), keys::left(S)},
                   run_of_lines(5, 8, 6, 10),
                   {{6, 9, 79}, {7, 2, 11}}},
        SelectCase{"the_first_selection_begun_with_shift_left_is_a_run_of_lines",
                   alphabets(10),
                   {5, 10},
                   {keys::left(S), keys::left(S), keys::left(S)},
                   run_of_lines(5, 7, 5, 10),
                   {{6, 8, 11}}},
        SelectCase{"shift_left_left_of_the_previous_block_keeps_a_rectangle",
                   alphabets(10),
                   {1, 20},
                   join({{keys::right(S), keys::right(), keys::down(), keys::down()},
                         repeat(keys::left(), 12),
                         {keys::left(S), keys::down(S)}}),
                   rectangle(3, 9, 4, 10),
                   {{4, 10, 11}, {5, 10, 11}}},
        SelectCase{"narrowing_a_rectangle_with_shift_left_makes_a_run_of_lines",
                   alphabets(10),
                   {5, 5},
                   {keys::right(S), keys::right(S), keys::right(S), keys::down(S), keys::left(S)},
                   run_of_lines(5, 5, 6, 6),
                   {{6, 6, 79}, {7, 2, 7}}},
        SelectCase{"keypad_digits_with_shift_select_as_the_cursor_keys",
                   alphabets(10),
                   {5, 10},
                   {keypad_digit('6'), keypad_digit('6'), keypad_digit('6'), keypad_digit('2')},
                   rectangle(5, 10, 6, 12),
                   {{6, 11, 13}, {7, 11, 13}}},
        SelectCase{"shift_end_selects_to_the_end_of_the_line",
                   alphabets(5),
                   {3, 5},
                   {keys::end(S)},
                   rectangle(3, 5, 3, 26),
                   {{4, 6, 27}}},
        SelectCase{"shift_home_selects_back_to_the_first_character",
                   {"   indented text"},
                   {1, 10},
                   {keys::home(S)},
                   rectangle(1, 4, 1, 10),
                   {{2, 5, 11}}},
        SelectCase{"shift_ctrl_right_selects_a_word",
                   {"one two three"},
                   {1, 1},
                   {shift_ctrl_right()},
                   rectangle(1, 1, 1, 4),
                   {{2, 2, 5}}},
        SelectCase{"shift_page_down_and_back_up",
                   alphabets(20),
                   {1, 3},
                   {keys::page_down(S), keys::page_up(S)},
                   run_of_lines(1, 3, 1, 3),
                   {{2, 4, 4}}},
        SelectCase{"shift_page_down_scrolls_the_window_with_the_block",
                   alphabets(20),
                   {1, 3},
                   {keys::page_down(S)},
                   run_of_lines(1, 3, 9, 2),
                   {{2, 2, 3}}},
        SelectCase{"keypad_3_and_9_page_as_pgdn_and_pgup",
                   alphabets(20),
                   {1, 3},
                   {keypad_digit('3'), keypad_digit('9')},
                   run_of_lines(1, 3, 1, 3),
                   {{2, 4, 4}}},
        SelectCase{"shift_down_past_the_window_scrolls_it",
                   alphabets(20),
                   {1, 2},
                   repeat(keys::down(S), 9),
                   run_of_lines(1, 2, 10, 1),
                   {{2, 2, 79},
                    {3, 2, 79},
                    {4, 2, 79},
                    {5, 2, 79},
                    {6, 2, 79},
                    {7, 2, 79},
                    {8, 2, 79},
                    {9, 2, 2}}},
        SelectCase{"shift_end_past_the_window_edge_scrolls_it_sideways",
                   {std::string(100, 'x')},
                   {1, 1},
                   {keys::end(S)},
                   rectangle(1, 1, 1, 100),
                   {{2, 2, 78}}},
        SelectCase{"at_column_255_a_second_shift_right_makes_a_run_of_lines",
                   {std::string(254, 'a') + "ZBCDE"},
                   {1, 255},
                   {keys::right(S), keys::right(S)},
                   run_of_lines(1, 255, 1, 255),
                   {{2, 79, 79}}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- capture and cut

struct CaptureCase {
  const char* label;
  std::vector<std::string> lines;
  Position start;
  std::vector<Keystroke> keys;  // the selection
  // What the block buffer holds, one string per line. It can differ from what Del removes, as in
  // the run on one line.
  std::vector<std::string> captured;
  bool rectangular;
  std::vector<std::string> after_cut;  // lines 1 on after Del
  // In these cases this is the block's top line and left column, wherever the selecting keys left
  // the cursor.
  Position cursor_after_cut;
  friend void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.label; }
};

class Capturing : public ::testing::TestWithParam<CaptureCase> {};

// End stands for the unshifted keys here: it has to end the selection, copy the block and still do
// its own work, with the text unchanged.
TEST_P(Capturing, AnUnshiftedKeyCopiesTheBlockAndGoesOn) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.lines);
  run.type(go_to(c.start.line, c.start.column)).type(c.keys).type(keys::end()).run();

  EXPECT_EQ(run.document().block.lines, c.captured);
  EXPECT_EQ(run.document().block.rectangular, c.rectangular);
  EXPECT_FALSE(run.pass().selection.active);
  EXPECT_FALSE(window_has_highlight(run));
  EXPECT_EQ(run.lines(1, static_cast<int>(c.lines.size())), c.lines);
  // End went on as the editing key.
  const auto& v = run.layout().view;
  // One past the last character of the cursor line, which shows that End was carried out and not
  // used up by ending the selection.
  EXPECT_EQ(v.cursor_column, static_cast<int>(run.line(v.cursor_line).size()) + 1);
}

// Runs the same cases as the copying test, so cutting must fill the buffer with exactly what
// copying does, and also remove the text and place the cursor.
TEST_P(Capturing, DelCutsTheBlock) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.lines);
  run.type(go_to(c.start.line, c.start.column)).type(c.keys).type(keys::del()).run();

  EXPECT_EQ(run.document().block.lines, c.captured);
  EXPECT_EQ(run.lines(1, static_cast<int>(c.after_cut.size())), c.after_cut);
  EXPECT_EQ(run.layout().view.cursor_line, c.cursor_after_cut.line);
  EXPECT_EQ(run.layout().view.cursor_column, c.cursor_after_cut.column);
  EXPECT_FALSE(run.pass().selection.active);
  EXPECT_FALSE(window_has_highlight(run));
}

const std::string a5 = "abcde";

// Cutting a rectangle closes up each line by itself; cutting a run joins what is left of its first
// and last lines. In run_with_lines_between, "fi" from "first" and "t" from "last" make "fit", and
// "after" moves up two lines. A rectangle takes from a short line just what is there: columns 2 to
// 6 of "abc" give "bc", unpadded. A run ending at column 1 captures an empty last line, and
// cutting it joins "ab" to the whole next line.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Capturing,
    ::testing::Values(
        CaptureCase{"rectangle",
                    alphabets(7),
                    {5, 10},
                    {keys::right(S), keys::right(S), keys::right(S), keys::down(S)},
                    {"jkl", "jkl"},
                    true,
                    {alphabet, alphabet, alphabet, alphabet, "abcdefghimnopqrstuvwxyz",
                     "abcdefghimnopqrstuvwxyz", alphabet},
                    {5, 10}},
        CaptureCase{"run_of_two_lines",
                    {"1", "2", "3", "4", alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "7"},
                    {5, 10},
                    {keys::down(S), keys::right(S)},
                    {"jklmnopqrstuvwxyz", "ABCDEFGHIJ"},
                    false,
                    {"1", "2", "3", "4", "abcdefghiKLMNOPQRSTUVWXYZ", "7", ""},
                    {5, 10}},
        CaptureCase{"run_with_lines_between",
                    {"first", "middle", "last", "after"},
                    {1, 3},
                    {keys::down(S), keys::down(S), keys::right(S)},
                    {"rst", "middle", "las"},
                    false,
                    {"fit", "after", "", ""},
                    {1, 3}},
        // A run on one line takes its line to the end, but cuts only what is highlighted.
        CaptureCase{"run_on_one_line_begun_with_shift_left",
                    {alphabet},
                    {1, 10},
                    {keys::left(S), keys::left(S), keys::left(S)},
                    {"ghijklmnopqrstuvwxyz"},
                    false,
                    {"abcdefklmnopqrstuvwxyz"},
                    {1, 7}},
        CaptureCase{"rectangle_over_a_short_line",
                    {"abc", "abcdefghijkl"},
                    {1, 2},
                    join({repeat(keys::right(S), 5), {keys::down(S)}}),
                    {"bc", "bcdef"},
                    true,
                    {"a", "aghijkl"},
                    {1, 2}},
        CaptureCase{"a_line_left_holding_blanks_becomes_empty",
                    {"   x", "   y", "z"},
                    {1, 4},
                    {keys::right(S), keys::down(S)},
                    {"x", "y"},
                    true,
                    {"", "", "z"},
                    {1, 4}},
        CaptureCase{"run_ending_at_column_1",
                    {a5, a5, a5},
                    {1, 3},
                    {keys::down(S), keys::home(S)},
                    {"cde", ""},
                    false,
                    {"ababcde", a5, ""},
                    {1, 3}},
        CaptureCase{"at_column_255",
                    {std::string(254, 'a') + "ZBCDE"},
                    {1, 255},
                    {keys::right(S), keys::right(S)},
                    {"ZBCDE"},
                    false,
                    {std::string(254, 'a') + "BCDE"},
                    {1, 255}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Cutting, ShiftDelAndShiftKeypadPointCutToo) {
  for (const auto cut_key : {keys::del(S), keys::ch('.', S)}) {
    EditorRun run;
    run.preset_lines({alphabet});
    // Two Shift+Right from column 3 select columns 3 and 4, "cd".
    run.type(go_to(1, 3)).type({keys::right(S), keys::right(S), cut_key}).run();
    EXPECT_EQ(run.line(1), "abefghijklmnopqrstuvwxyz");
    EXPECT_EQ(run.document().block.lines, std::vector<std::string>{"cd"});
  }
}

// Without Shift the point is a character like any other: the block is copied, not cut, and
// the point typed.
TEST(Cutting, APointTypedWithoutShiftCopiesTheBlockAndIsTyped) {
  EditorRun run;
  run.preset_lines({alphabet});
  // The selection leaves the cursor on column 5, so the point overwrites "e", and "cd" stays in
  // the text although it was copied.
  run.type(go_to(1, 3)).type({keys::right(S), keys::right(S), keys::ch('.')}).run();
  EXPECT_EQ(run.line(1), "abcd.fghijklmnopqrstuvwxyz");
  EXPECT_EQ(run.document().block.lines, std::vector<std::string>{"cd"});
}

TEST(Cutting, ABlockEndingOnLine2000) {
  EditorRun run;
  run.preset_lines({"first"});
  run.preset_line(max_lines - 1, "abc");
  run.preset_line(max_lines, "def");
  run.type({keys::ctrl_page_down(), keys::up(S), keys::del()}).run();
  EXPECT_EQ(run.document().block.lines, (std::vector<std::string>{"abc", "d"}));
  EXPECT_EQ(run.line(max_lines - 1), "ef");
  EXPECT_EQ(run.line(max_lines), "");
  // Joining the two lines takes one line out of the text, so the last line drops from 2000 to
  // 1999.
  EXPECT_EQ(run.document().text.last_line, max_lines - 1);
  EXPECT_EQ(run.layout().view.cursor_line, max_lines - 1);
}

TEST(Cutting, TheViewGoesBackToWhereTheSelectionStarted) {
  EditorRun run;
  run.preset_lines(numbered(30));
  // Line 20 at the bottom of the window, top line 13; the selection goes up to line 15.
  run.type(go_to(20, 1)).type(repeat(keys::up(S), 5)).type(keys::del()).run();
  EXPECT_EQ(run.layout().view.top_line, 13);
  EXPECT_EQ(run.layout().view.cursor_line, 15);
  // Upwards the block ends with the anchor's column.
  EXPECT_EQ(run.line(15), "ine 20");
  EXPECT_EQ(run.text_at(4, 2, 8), "ine 20  ");
}

TEST(Cutting, ABlockReachingAboveTheStartViewMovesTheViewTheLeast) {
  EditorRun run;
  run.preset_lines(numbered(30));
  // Top line 5 when the selection starts on line 12; the block's top line is 3.
  run.type(go_to(12, 1)).type(repeat(keys::up(S), 9)).type(keys::del()).run();
  EXPECT_EQ(run.layout().view.cursor_line, 3);
  EXPECT_EQ(run.layout().view.top_line, 3);
  EXPECT_EQ(run.text_at(2, 2, 8), "ine 12  ");
}

TEST(Cutting, ABlockReachingBesideTheStartViewMovesTheViewTheLeast) {
  const std::string long_line(120, 'x');
  for (const bool leftwards : {true, false}) {
    EditorRun run;
    run.preset_lines({"a", long_line, long_line});
    const int start_column = leftwards ? 100 : 5;
    run.type(go_to(3, start_column));
    run.type({keys::up(S), leftwards ? keys::home(S) : keys::end(S), keys::del()});
    run.run();
    const auto& v = run.layout().view;
    EXPECT_EQ(v.cursor_line, 2);
    if (leftwards) {
      EXPECT_EQ(v.cursor_column, 1);
      EXPECT_EQ(v.left_column, 1);
    } else {
      EXPECT_EQ(v.cursor_column, 121);
      // The window is 78 columns wide, screen columns 2 to 79, so the smallest move that shows
      // column 121 puts it at the right edge: the left column is 44.
      EXPECT_EQ(v.left_column, 121 - 78 + 1);
    }
  }
}

TEST(Cutting, WithWrappingOnTheTextIsWrappedAgain) {
  EditorRun run;
  // The file has to be on the disk before run() starts, because the wrapping these lines depend on
  // comes from the settings.
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "10"));
  run.preset_lines({"aaaa bbbb ", "cccc dddd" + mark});
  // Cutting "bbbb" leaves room on line 1 for cccc.
  run.type(go_to(1, 6)).type(repeat(keys::right(S), 4)).type(keys::del()).run();
  EXPECT_EQ(run.line(1), "aaaa  cccc ");
  EXPECT_EQ(run.line(2), "dddd" + mark);
}

// ---- other keys while selecting

// A command that records what the window looked like when it started.
struct CommandSeen {
  bool ran = false;
  bool highlight = false;
  // A copy of the block buffer as the command found it, which tells whether capturing came before
  // the command.
  std::vector<std::string> block;
};

// Starts from the built-in commands and replaces the one for scan_code, so the other keys keep
// working. The lambda holds references to seen and run, so both must outlive the returned table
// and its copies.
CommandTable with_recording_command(std::uint8_t scan_code, CommandSeen& seen, EditorRun& run) {
  auto table = built_in_commands();
  table.set(scan_code, [&seen, &run](CommandContext& context) {
    seen.ran = true;
    seen.highlight = window_has_highlight(run);
    seen.block = context.document.block.lines;
    // Returning to editing lets the run go on, so the test can also check the selection after the
    // command.
    return CommandEnd::back_to_editing;
  });
  return table;
}

TEST(WhileSelecting, EscDropsTheSelectionAndKeepsTheBlockBuffer) {
  EditorRun run;
  run.preset_lines({alphabet, alphabet});
  // Puts something in the buffer first; without it, a buffer left alone and one that Esc emptied
  // could not be told apart.
  run.type({keys::right(S), keys::right()});  // captures "a"
  run.type({keys::down(), keys::right(S), keys::right(S), keys::esc()});
  run.type_text("X").run();
  EXPECT_EQ(run.document().block.lines, std::vector<std::string>{"a"});
  EXPECT_FALSE(run.pass().selection.active);
  EXPECT_FALSE(window_has_highlight(run));
  EXPECT_EQ(run.line(2), "abcdXfghijklmnopqrstuvwxyz") << "Esc does nothing more";
}

// F1 is the exception among the function keys tried here: the command starts with the highlight
// still showing, and the selection outlasts it.
TEST(WhileSelecting, F1KeepsTheHighlightAndCapturesNothing) {
  EditorRun run;
  CommandSeen seen;
  run.preset_lines({alphabet});
  run.type({keys::right(S), keys::right(S), keys::f(1)});
  run.run("", with_recording_command(scan::f1, seen, run));
  EXPECT_TRUE(seen.ran);
  EXPECT_TRUE(seen.highlight);
  EXPECT_TRUE(run.pass().selection.active);
  EXPECT_TRUE(run.document().block.empty());
  EXPECT_EQ(highlight_differences(run, {{2, 2, 3}}), "");
}

TEST(WhileSelecting, AnotherFunctionKeyCapturesAndRemovesTheHighlightFirst) {
  EditorRun run;
  CommandSeen seen;
  run.preset_lines({alphabet});
  run.type({keys::right(S), keys::right(S), keys::f(2)});
  run.run("", with_recording_command(scan::f2, seen, run));
  EXPECT_TRUE(seen.ran);
  // These values come from inside the command. Checking after the run would not show whether
  // capture and redrawing came before or after it.
  EXPECT_FALSE(seen.highlight);
  EXPECT_EQ(seen.block, std::vector<std::string>{"ab"});
  EXPECT_FALSE(run.pass().selection.active);
}

TEST(WhileSelecting, CtrlTwoKeepsTheSelection) {
  EditorRun run;
  run.preset_lines({alphabet});
  run.type({keys::right(S), keys::extended(scan::ctrl_2), keys::right(S)}).run();
  EXPECT_TRUE(run.pass().selection.active);
  // Two steps from column 1 put the cursor on column 3, and the block's right column is one less.
  EXPECT_EQ(run.pass().selection.block.right_column, 2);
}

// Ins without Shift is the mode key, not paste, so it captures the block like other unshifted keys
// and then switches the mode.
TEST(WhileSelecting, InsCapturesAndSwitchesInsertMode) {
  EditorRun run;
  run.preset_lines({alphabet});
  run.type({keys::right(S), keys::insert()}).run();
  EXPECT_EQ(run.document().block.lines, std::vector<std::string>{"a"});
  EXPECT_TRUE(run.modes().insert_mode);
  EXPECT_EQ(run.line(1), alphabet) << "nothing pasted";
}

TEST(WhileSelecting, CtrlYPutsTheCursorLineInTheBlockBufferInsteadAndDeletesIt) {
  EditorRun run;
  run.preset_lines({"one", "two", "three"});
  run.type({keys::right(S), keys::down(S), keys::ctrl('y')}).run();
  EXPECT_EQ(run.document().block.lines, std::vector<std::string>{"two"});
  EXPECT_EQ(run.lines(1, 3), (std::vector<std::string>{"one", "three", ""}));
  EXPECT_FALSE(run.pass().selection.active);
  EXPECT_EQ(run.pass().selection.block.left_column, 1);
}

// ---- paste

struct PasteCase {
  const char* label;
  std::vector<std::string> lines;
  // The cases add no Shift+Ins of their own, since the test types it after these keys.
  std::vector<Keystroke> keys;  // from line 1, column 1: capture, then move to the paste place
  std::vector<std::string> expected;
  friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.label; }
};

// The table cases register under the prefix Blocks/, so the plain Pasting tests further down form
// a suite of their own and do not use this class.
class Pasting : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Pasting, ShiftInsPutsTheBlockAtTheCursor) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.lines);
  run.type(c.keys).type(keys::insert(S)).run();
  // Compares as many lines as the case lists, so a case that needs to show the lines below the
  // paste unchanged has to list them too.
  EXPECT_EQ(run.lines(1, static_cast<int>(c.expected.size())), c.expected);
  EXPECT_FALSE(run.modes().insert_mode) << "Shift+Ins does not switch insert mode";
  // A refused paste shows a message on the bar, so none may be there after these cases.
  EXPECT_FALSE(run.pass().bar_message.shown());
}

std::vector<std::string> two_alphabets() {
  auto lines = numbered(22);
  lines[4] = alphabet;
  lines[5] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return lines;
}

std::vector<std::string> two_alphabets_after_paste() {
  auto lines = two_alphabets();
  lines.insert(lines.begin() + 19, {std::string(9, ' ') + "jklmnopqrstuvwxyz", "ABCDEFGHIJ"});
  return lines;
}

// A rectangle of several lines goes beside the text when the cursor is past the end of the lines,
// padding them: column 5 gives "ab  XYZ". With the cursor on or before their last character it
// comes in on new lines, indented to the cursor column. A rectangle of one line goes into the
// cursor line instead. A run comes in as whole lines above the cursor line, without the empty last
// line it has when it ended at column 1. In the Ctrl+Y case, Down moves from "three" to "four", so
// "two" returns above "four".
INSTANTIATE_TEST_SUITE_P(
    Blocks, Pasting,
    ::testing::Values(
        PasteCase{"run_of_lines_comes_in_above_the_cursor_line", two_alphabets(),
                  join({go_to(5, 10),
                        {keys::down(S), keys::right(S), keys::right()},
                        repeat(keys::down(), 14)}),
                  two_alphabets_after_paste()},
        PasteCase{"rectangle_beside_short_lines",
                  {"ab", "cd", "", "..XYZ..", "..XYZ.."},
                  join({go_to(4, 3),
                        {keys::right(S), keys::right(S), keys::right(S), keys::down(S),
                         keys::ctrl_page_up()},
                        repeat(keys::right(), 4)}),
                  {"ab  XYZ", "cd  XYZ", "", "..XYZ..", "..XYZ.."}},
        PasteCase{"rectangle_before_longer_lines_comes_in_on_new_lines",
                  {"abcdef", "ghijkl", "", "..XYZ..", "..XYZ.."},
                  join({go_to(4, 3),
                        {keys::right(S), keys::right(S), keys::right(S), keys::down(S),
                         keys::ctrl_page_up(), keys::right()}}),
                  {" XYZ", " XYZ", "abcdef", "ghijkl", "", "..XYZ..", "..XYZ.."}},
        PasteCase{"rectangle_at_the_last_character_of_the_lines_comes_in_on_new_lines",
                  {"abc", "def", "", "..XYZ..", "..XYZ.."},
                  join({go_to(4, 3),
                        {keys::right(S), keys::right(S), keys::right(S), keys::down(S),
                         keys::ctrl_page_up()},
                        repeat(keys::right(), 2)}),
                  {"  XYZ", "  XYZ", "abc", "def", "", "..XYZ..", "..XYZ.."}},
        PasteCase{"rectangle_of_one_line_goes_into_the_line",
                  {"ab", "..XYZ.."},
                  join({go_to(2, 3),
                        {keys::right(S), keys::right(S), keys::right(S), keys::up()},
                        repeat(keys::right(), 2)}),
                  {"ab     XYZ", "..XYZ.."}},
        PasteCase{"rectangle_at_column_255",
                  {"", "XYZ"},
                  join({{keys::down(), keys::right(S), keys::right(S), keys::right(S), keys::up(),
                         keys::home()},
                        repeat(keys::right(), 254)}),
                  {std::string(254, ' ') + "XYZ", "XYZ"}},
        PasteCase{"run_ending_at_column_1_leaves_its_empty_last_line_out",
                  {"one", "two", "three"},
                  {keys::down(), keys::down(S), keys::home(S), keys::up(), keys::up()},
                  {"two", "one", "two", "three"}},
        PasteCase{"the_line_ctrl_y_deleted_comes_back",
                  {"one", "two", "three", "four"},
                  {keys::down(), keys::ctrl('y'), keys::down()},
                  {"one", "three", "two", "four"}},
        PasteCase{"paste_below_the_last_line",
                  {"one"},
                  {keys::right(S), keys::right(S), keys::right(), keys::down(), keys::down()},
                  {"one", "", "   on"}}),
    [](const auto& info) { return std::string(info.param.label); });

// With an empty buffer, Shift+Ins must not fall back to switching insert mode, and Shift with the
// keypad 0 must not type a "0".
TEST(Pasting, NothingCapturedPastesNothingAndLeavesInsertMode) {
  EditorRun run;
  run.preset_lines({"one"});
  run.type({keys::insert(S), keys::ch('0', S)}).run();
  EXPECT_EQ(run.line(1), "one");
  EXPECT_FALSE(run.modes().insert_mode);
  EXPECT_TRUE(run.document().block.empty());
}

TEST(Pasting, ShiftKeypadZeroPastesToo) {
  EditorRun run;
  run.preset_lines({"one", "two"});
  run.type({keys::ctrl('y'), keys::down(), keys::ch('0', S)}).run();
  EXPECT_EQ(run.lines(1, 3), (std::vector<std::string>{"two", "one", ""}));
}

TEST(Pasting, WithWrappingOnTheBlockJoinsTheLineAndIsWrapped) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "10"));
  run.preset_lines({"xx" + mark, "aaaa bbbb" + mark});
  // Capture "aaaa " as a rectangle and paste it into line 1 before xx.
  run.type(go_to(2, 1)).type(repeat(keys::right(S), 5));
  run.type({keys::up(), keys::home(), keys::insert(S), keys::insert(S)}).run();
  EXPECT_EQ(run.line(1), "aaaa aaaa ");
  EXPECT_EQ(run.line(2), "xx" + mark);
}

TEST(Pasting, APasteThatWouldPushTextOutOfTheBufferIsRefused) {
  EditorRun run;
  run.preset_lines({"one", "two"});
  run.preset_line(max_lines, "the last line");
  run.type({keys::down(S), keys::right(S), keys::up(), keys::insert(S)}).run();
  EXPECT_EQ(run.line(1), "one");
  EXPECT_EQ(run.line(2), "two");
  EXPECT_EQ(run.line(max_lines), "the last line");
  // The message is padded to the full 80 columns, so nothing of the row's earlier contents may
  // show beside it.
  EXPECT_EQ(run.row(24), std::string(paste_refused_message) +
                             std::string(80 - paste_refused_message.size(), ' '));
}

TEST(Pasting, ARectangleThatWouldPassLine2000IsRefused) {
  EditorRun run;
  run.preset_lines({"ab", "cd"});
  run.type({keys::right(S), keys::down(S), keys::up()});
  run.type(repeat(keys::page_down(), 249)).type({keys::ctrl_end(), keys::insert(S)});
  run.run();
  ASSERT_EQ(run.layout().view.cursor_line, max_lines);
  EXPECT_TRUE(run.line(max_lines).empty());
  EXPECT_EQ(run.document().text.last_line, 2);
  EXPECT_TRUE(run.pass().bar_message.shown());
}

TEST(Pasting, ARunOfLinesFillsTheBufferToLine2000ButNoFurther) {
  EditorRun run;
  run.preset_lines({"one", "two"});
  run.preset_line(max_lines - 1, "next to last");
  run.type({keys::left(S), keys::right()});  // line 1 as a run of lines
  run.type(keys::insert(S)).run();
  EXPECT_EQ(run.lines(1, 3), (std::vector<std::string>{"one", "one", "two"}));
  // The inserted line moves the text down by one, from 1999 to 2000, which is the furthest it can
  // go without being refused.
  EXPECT_EQ(run.line(max_lines), "next to last");
  EXPECT_FALSE(run.pass().bar_message.shown());
}

}  // namespace
}  // namespace editor::testing
