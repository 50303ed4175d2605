#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// Wrapping at column 10: the settings file sets it, the editing keys call the wrap steps.
class WrapAtTen : public ::testing::Test {
 protected:
  // The second argument is the wrap column. The file has to be on the disk before a test calls
  // run().
  void SetUp() override { run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "10")); }
  EditorRun run;
};

TEST_F(WrapAtTen, TypingPastTheWrapColumnCarriesTheWordToTheNextLine) {
  run.type_text("aaaa bbbb cccc").run();
  EXPECT_EQ(run.line(1), "aaaa bbbb ");
  EXPECT_EQ(run.line(2), "cccc");
  EXPECT_EQ(run.layout().view.cursor_line, 2);
  EXPECT_EQ(run.layout().view.cursor_column, 5);
}

TEST_F(WrapAtTen, EnterEndsTheParagraphWithTheMark) {
  run.type({keys::insert()}).type_text("ab").type(keys::enter()).type_text("cd").run();
  EXPECT_EQ(run.line(1), "ab" + mark);
  // No mark here: only Enter put one in, and "cd" was not ended with it.
  EXPECT_EQ(run.line(2), "cd");
}

TEST_F(WrapAtTen, DeletingPullsTheNextLineUp) {
  // The pass's re-wrap already made these "abcddef " and "ghi jkl".
  run.preset_lines({"abcd", "def ghi jkl" + mark});
  // Right moves to column 2, so Del removes the b. "abcddef ghi" needed 11 columns; "acddef ghi"
  // needs 10, so "ghi " comes up and its blank is left hanging in column 11.
  run.type({keys::right(), keys::del()}).run();
  EXPECT_EQ(run.line(1), "acddef ghi ");
  EXPECT_EQ(run.line(2), "jkl" + mark);
}

TEST_F(WrapAtTen, APassReWrapsTheWholeText) {
  run.preset_lines({"aaaa bbbb cccc dddd" + mark, "x" + mark});
  run.run();
  EXPECT_EQ(run.lines(1, 3),
            (std::vector<std::string>{"aaaa bbbb ", "cccc dddd" + mark, "x" + mark}));
  EXPECT_EQ(run.document().text.last_line, 3);
}

TEST_F(WrapAtTen, RightPastTheWrapColumnGoesToTheNextLine) {
  run.type(go_to(1, 11)).run();
  EXPECT_EQ(run.layout().view.cursor_line, 2);
  EXPECT_EQ(run.layout().view.cursor_column, 1);
}

TEST_F(WrapAtTen, LeftAtColumnOneGoesToTheWrapColumnOfTheLineAbove) {
  run.type({keys::down(), keys::left()}).run();
  EXPECT_EQ(run.layout().view.cursor_line, 1);
  EXPECT_EQ(run.layout().view.cursor_column, 10);
}

struct HookCase {
  const char* label;
  std::vector<std::string> lines;  // lines 1 on, as the pass's re-wrap leaves them
  // Start position, counted from 1 in the wrapped lines; the cursor goes there before insert mode
  // is switched on.
  int line;
  int column;
  std::vector<Keystroke> keys;  // in insert mode
  // Its size decides how many lines are compared, so a closing "" checks that a pulled-up line
  // leaves nothing behind.
  std::vector<std::string> expected;
  int cursor_line;
  int cursor_column;
  // Makes GoogleTest print the label instead of the raw bytes of the case.
  friend void PrintTo(const HookCase& c, std::ostream* os) { *os << c.label; }
};

class WrapHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(WrapHook, KeyReWrapsTheText) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "10"));
  run.preset_lines(c.lines);
  run.type(go_to(c.line, c.column)).type(keys::insert()).type(c.keys).run();
  EXPECT_EQ(run.lines(1, static_cast<int>(c.expected.size())), c.expected);
  EXPECT_EQ(run.layout().view.cursor_line, c.cursor_line);
  EXPECT_EQ(run.layout().view.cursor_column, c.cursor_column);
}

// The cases pin a difference between the two directions. "Xabcd efgh" fills columns 1 to 10 and
// its mark would come after them, so "efgh" moves down; the tab case does the same with "cd". When
// text is pulled up, "abcd ef hi" also fills 10 columns, yet it stays on one line with the mark
// beyond the wrap column.
INSTANTIATE_TEST_SUITE_P(Keys, WrapHook,
                         ::testing::Values(HookCase{"inserting_wraps_forward",
                                                    {"abcd efgh" + mark},
                                                    1,
                                                    1,
                                                    {keys::ch('X')},
                                                    {"Xabcd ", "efgh" + mark},
                                                    1,
                                                    2},
                                           HookCase{"tab_wraps_forward",
                                                    {"ab cd" + mark},
                                                    1,
                                                    1,
                                                    {keys::tab()},
                                                    {"     ab ", "cd" + mark},
                                                    1,
                                                    6},
                                           HookCase{"backspace_pulls_up",
                                                    {"abcd efg ", "hi" + mark},
                                                    1,
                                                    9,
                                                    {keys::backspace()},
                                                    {"abcd ef hi" + mark, ""},
                                                    1,
                                                    8},
                                           HookCase{"back_tab_pulls_up",
                                                    {"abcdefgh ", "ij" + mark},
                                                    1,
                                                    7,
                                                    {back_tab_key()},
                                                    {"agh ij" + mark, ""},
                                                    1,
                                                    2},
                                           HookCase{"backspace_join_wraps_forward",
                                                    {"abcd" + mark, "efgh ijkl" + mark},
                                                    2,
                                                    1,
                                                    {keys::backspace()},
                                                    {"abcdefgh ", "ijkl" + mark},
                                                    1,
                                                    5},
                                           HookCase{"del_join_wraps_forward",
                                                    {"abcd" + mark, "efgh ijkl" + mark},
                                                    1,
                                                    5,
                                                    {keys::del()},
                                                    {"abcdefgh ", "ijkl" + mark},
                                                    1,
                                                    5},
                                           HookCase{"enter_pulls_up_the_new_line",
                                                    {"abcd efgh", "ij" + mark},
                                                    1,
                                                    6,
                                                    {keys::enter()},
                                                    {"abcd " + mark, "efghij" + mark, ""},
                                                    2,
                                                    1}),
                         [](const auto& info) { return std::string(info.param.label); });

// A word typed after blanks wraps whole to the next line, where the cursor lands on the last
// column of the window; the letters typed after it must stay inside the window, never on the
// frame to its right.
class WrapWholeWord : public ::testing::TestWithParam<int> {};

TEST_P(WrapWholeWord, KeepsTheCursorAndTheTypingInsideTheWindow) {
  const int wrap = GetParam();
  const std::string blanks(static_cast<std::size_t>(wrap - 77), ' ');
  const std::string word(78, 'x');
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", std::to_string(wrap)));
  run.type_text(blanks + word + "ABCDEFG").run();

  const auto& layout = run.layout();
  const auto& v = layout.view;
  EXPECT_EQ(run.line(1), blanks);
  EXPECT_EQ(run.line(2), word + "ABCDEFG");
  EXPECT_EQ(v.cursor_line, 2);
  EXPECT_EQ(v.cursor_column, 86);
  EXPECT_GE(v.cursor_column, v.left_column);
  EXPECT_LE(v.cursor_column, v.left_column + layout.window.width - 1);
  const auto cursor = run.video().cursor();
  EXPECT_GE(cursor.column, layout.window.left_column);
  EXPECT_LE(cursor.column, layout.window.right_column());
  for (int row = 1; row <= 10; ++row) {
    const auto c = run.character_at(row, 80);
    EXPECT_FALSE(c == 'x' || (c >= 'A' && c <= 'G')) << "typed onto the frame at row " << row;
  }
  EXPECT_EQ(run.text_at(cursor.row, cursor.column - 7, 7), "ABCDEFG");
}

INSTANTIATE_TEST_SUITE_P(WrapColumns, WrapWholeWord, ::testing::Values(78, 79, 120, 200),
                         [](const auto& info) {
                           return "wrap_column_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace editor::testing
