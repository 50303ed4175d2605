#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// Wrapping at column 10: the settings file sets it, the editing keys call the wrap steps.
class WrapAtTen : public ::testing::Test {
 protected:
  void SetUp() override { run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "10")); }
  EditorRun run;
};

TEST_F(WrapAtTen, TypingPastTheWrapColumnCarriesTheWordToTheNextLine) {
  run.type_text("aaaa bbbb cccc").run();
  EXPECT_EQ(run.line(1), "aaaa bbbb ");
  EXPECT_EQ(run.line(2), "cccc");
  EXPECT_EQ(run.state().view.cursor_line, 2);
  EXPECT_EQ(run.state().view.cursor_column, 5);
}

TEST_F(WrapAtTen, EnterEndsTheParagraphWithTheMark) {
  run.type({keys::insert()}).type_text("ab").type(keys::enter()).type_text("cd").run();
  EXPECT_EQ(run.line(1), "ab" + mark);
  EXPECT_EQ(run.line(2), "cd");
}

TEST_F(WrapAtTen, DeletingPullsTheNextLineUp) {
  // The pass's re-wrap already made these "abcddef " and "ghi jkl".
  run.preset_lines({"abcd", "def ghi jkl" + mark});
  run.type({keys::right(), keys::del()}).run();
  EXPECT_EQ(run.line(1), "acddef ghi ");
  EXPECT_EQ(run.line(2), "jkl" + mark);
}

TEST_F(WrapAtTen, APassReWrapsTheWholeText) {
  run.preset_lines({"aaaa bbbb cccc dddd" + mark, "x" + mark});
  run.run();
  EXPECT_EQ(run.lines(1, 3),
            (std::vector<std::string>{"aaaa bbbb ", "cccc dddd" + mark, "x" + mark}));
  EXPECT_EQ(run.state().text.last_line, 3);
}

TEST_F(WrapAtTen, RightPastTheWrapColumnGoesToTheNextLine) {
  run.type(go_to(1, 11)).run();
  EXPECT_EQ(run.state().view.cursor_line, 2);
  EXPECT_EQ(run.state().view.cursor_column, 1);
}

TEST_F(WrapAtTen, LeftAtColumnOneGoesToTheWrapColumnOfTheLineAbove) {
  run.type({keys::down(), keys::left()}).run();
  EXPECT_EQ(run.state().view.cursor_line, 1);
  EXPECT_EQ(run.state().view.cursor_column, 10);
}

}  // namespace
}  // namespace editor::testing
