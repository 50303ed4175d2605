/*
 * Runs console::input_line on a scripted keyboard and a dot-filled screen, then checks the
 * returned string, the cells drawn and the final cursor. The input helper queues the keys, places
 * the cursor and makes the call, and the tests compare what is left on the screen. A dot still
 * standing behind the text shows that the next cell was not written.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cursor.h"
#include "tests/console/screen_fixture.h"

namespace {

namespace keys = testing_support::keys;
using platform::Keystroke;

constexpr int attribute = 0x1F;

class LineInputTest : public console_test::ScreenTest {
 protected:
  // The keys must be queued before the call, since input_line takes them while it runs. Keys left
  // over when it returns fail the test.
  std::string input(const std::vector<Keystroke>& script, int row, int column,
                    std::string_view prompt = "? ") {
    tm.keyboard.type(script);
    console::locate(m, row, column);
    const auto line = console::input_line(m, prompt, attribute);
    EXPECT_TRUE(tm.keyboard.script_done());
    return line;
  }
};

struct InputCase {
  const char* label;
  std::vector<Keystroke> keys;
  std::string line;
  std::string shown;  // the row from column 10, after the prompt
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.label;
}

class LineInputCases : public LineInputTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(LineInputCases, GivesTheTypedLineAndShowsItBehindThePrompt) {
  const auto& c = GetParam();
  EXPECT_EQ(input(c.keys, 24, 10), c.line);
  EXPECT_EQ(text(24, 10, 2), "? ");
  EXPECT_EQ(text(24, 12, static_cast<int>(c.shown.size())), c.shown);
  EXPECT_EQ(attr(24, 10), attribute);
  // The cursor goes to the start of the next row.
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{25, 1}));
}

// The last dot in shown is the first cell not written. After a, b and Backspace the row reads "a
// .", because the erased b leaves a blank. Esc returns an empty line but leaves the typed Y on the
// screen.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineInputCases,
    ::testing::Values(InputCase{"enter_at_once", {keys::enter()}, "", "."},
                      InputCase{"letters_kept_as_typed",
                                {keys::ch('y'), keys::ch('E'), keys::enter()},
                                "yE",
                                "yE."},
                      InputCase{"backspace_takes_the_last_back",
                                {keys::ch('a'), keys::ch('b'), keys::backspace(), keys::enter()},
                                "a",
                                "a ."},
                      InputCase{"backspace_on_nothing_does_nothing",
                                {keys::backspace(), keys::ch('Y'), keys::enter()},
                                "Y",
                                "Y."},
                      InputCase{"esc_ends_the_line_empty", {keys::ch('Y'), keys::esc()}, "", "Y."},
                      InputCase{"extended_keys_are_ignored",
                                {keys::f(1), keys::left(), keys::ch('n'), keys::enter()},
                                "n",
                                "n."}),
    [](const auto& info) { return std::string(info.param.label); });

// The prompt takes columns 73 and 74, which leaves six cells, 75 to 80. Of ten x's the last four
// are dropped, and Enter still ends the line.
TEST_F(LineInputTest, TypingStopsAtTheEndOfTheRow) {
  std::vector<Keystroke> script(10, keys::ch('x'));
  script.push_back(keys::enter());
  EXPECT_EQ(input(script, 5, 73), "xxxxxx");
  EXPECT_EQ(text(5, 73, 8), "? xxxxxx");
  EXPECT_EQ(text(6, 1, 3), "...");
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{6, 1}));
}

TEST_F(LineInputTest, OnTheLastRowTheCursorStaysThere) {
  // With no prompt and no text, the dots show that row 25 was neither written nor blanked by a
  // scroll.
  input({keys::enter()}, 25, 1, "");
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{25, 1}));
  EXPECT_EQ(text(25, 1, 3), "...");
}

}  // namespace
