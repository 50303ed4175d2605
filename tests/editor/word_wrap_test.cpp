/*
 * Tests the three word wrap operations: splitting overlong lines forward, pulling words up from
 * below, and re-wrapping the whole text. Tables of small texts at wrap column 10 spell out the
 * rules, and further tests cover the cursor and the end of the buffer, where a split can run out
 * of lines. The second half holds a plain implementation of the same operations and runs both on
 * generated texts, which must come out identical in text, view and returned line. Lines count from
 * 1, a mark at a line's end closes a paragraph, and no operation may lose or add a character.
 */
#include "editor/word_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

// The mark as a string of one character, so that it can be added to literals.
const std::string mark(1, line_end_mark);

Text text_of(const std::vector<std::string>& lines, int last_line = -1) {
  Text text;
  for (std::size_t k = 0; k < lines.size(); ++k) text.lines[k + 1] = lines[k];
  text.last_line = last_line < 0 ? static_cast<int>(lines.size()) : last_line;
  return text;
}

std::vector<std::string> first_lines(const Text& text, std::size_t count) {
  return {text.lines.begin() + 1, text.lines.begin() + 1 + static_cast<std::ptrdiff_t>(count)};
}

// Everything the buffer holds, in order: no wrap operation may change it.
std::string all_characters(const Text& text) {
  std::string all;
  // Goes through the whole buffer, also behind last_line, so that text left there is not missed.
  for (const auto& line : text.lines) all += line;
  return all;
}

// The window is 78 wide and 8 high, as in the editor; only the wrap column matters to most tests.
WrapGeometry wrap_at(int column) {
  return WrapGeometry{column, 78, 8};
}

View cursor_at(int line, int column) {
  View view;
  view.cursor_line = line;
  view.cursor_column = column;
  return view;
}

// ---------------------------------------------------------------------------------------------
// Wrap forward

struct WrapCase {
  // `expected` may end with an empty string to show that no stray line follows. `expected_reached`
  // is the line the call returns, the last one it got to.
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> expected;
  int expected_last_line;
  int expected_reached;
  bool expected_repaint;
};

class WrapForwardCases : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapForwardCases, SplitsAtTheWrapColumn) {
  const WrapCase& c = GetParam();
  Text text = text_of(c.lines);
  // The cursor is at the very start, where no split can take it along; the cases further down deal
  // with that.
  View view = cursor_at(1, 1);
  const int reached = wrap_forward(text, view, wrap_at(10), 1);
  EXPECT_EQ(first_lines(text, c.expected.size()), c.expected);
  EXPECT_EQ(text.last_line, c.expected_last_line);
  EXPECT_EQ(reached, c.expected_reached);
  EXPECT_EQ(view.repaint, c.expected_repaint);
}

// A break is looked for backwards from column 11, one past the wrap column, since a blank there
// may stay on the upper line. In the cascade, "aa bb cc dd" breaks at column 9, and "dd" goes in
// front of the next line without a blank: "ddee ff gg hh". That line is 13 long and breaks at
// column 11, so "hh" moves on to "hhii". A line with a mark never shares its tail with the next
// one but gets a new line, and the mark goes there.
INSTANTIATE_TEST_SUITE_P(
    WrapColumnTen, WrapForwardCases,
    testing::Values(WrapCase{"TwelfthCharacterMovesLastWordToANewLine",
                             {"abcdefg hijk"},
                             {"abcdefg ", "hijk", ""},
                             2,
                             2,
                             true},
                    WrapCase{"OverflowGoesInFrontOfTheParagraphsNextLine",
                             {"aaaa bbbb cccc", "x" + mark},
                             {"aaaa bbbb ", "ccccx" + mark, ""},
                             2,
                             2,
                             true},
                    WrapCase{"MarkedLineSplitsIntoANewLineThatTakesTheMark",
                             {"aaaa bbbb cccc" + mark, "next" + mark},
                             {"aaaa bbbb ", "cccc" + mark, "next" + mark, ""},
                             3,
                             2,
                             true},
                    WrapCase{"OverflowCascadesThroughTheParagraph",
                             {"aa bb cc dd", "ee ff gg hh", "ii" + mark, "jj" + mark},
                             {"aa bb cc ", "ddee ff gg ", "hhii" + mark, "jj" + mark},
                             4,
                             3,
                             true},
                    WrapCase{"LineWithoutABlankUpToWrapColumnPlusOneStaysWhole",
                             {"abcdefghijkl mn", "x"},
                             {"abcdefghijkl mn", "x"},
                             2,
                             1,
                             false},
                    WrapCase{"BlankAtWrapColumnPlusOneIsABreak",
                             {"abcdefghij klm"},
                             {"abcdefghij ", "klm"},
                             2,
                             2,
                             true},
                    WrapCase{"OnlyBlanksAfterTheBreakGoesOnToTheNextLine",
                             {"aaaa bbbb      ", "short"},
                             {"aaaa bbbb      ", "short"},
                             2,
                             2,
                             false},
                    WrapCase{"LineOfWrapColumnLengthIsLeftAlone",
                             {"aaaa bbbbb", "c"},
                             {"aaaa bbbbb", "c"},
                             2,
                             1,
                             false},
                    WrapCase{"LongLineSplitsIntoSeveralNewLines",
                             {"aaaa bbbb cccc dddd eeee ffff" + mark},
                             {"aaaa bbbb ", "cccc dddd ", "eeee ffff" + mark, ""},
                             3,
                             3,
                             true}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST(WrapForward, StopsAtOnceOnAShortLine) {
  // None of these lines can be split, and the call must end there. The overlong second line shows
  // that it does not go on to look further down.
  for (const std::string& line : {std::string(), mark, std::string("a")}) {
    Text text = text_of({line, "aaaa bbbb cccc dddd"});
    View view = cursor_at(1, 1);
    EXPECT_EQ(wrap_forward(text, view, wrap_at(10), 1), 1);
    EXPECT_EQ(text.lines[2], "aaaa bbbb cccc dddd");
    EXPECT_FALSE(view.repaint);
  }
}

TEST(WrapForward, DoesNothingWhileWrappingIsOff) {
  Text text = text_of({"aaaa bbbb cccc dddd"});
  View view = cursor_at(1, 1);
  // A wrap column of 0 means that wrapping is off, not that each line is too long.
  EXPECT_EQ(wrap_forward(text, view, wrap_at(0), 1), 1);
  EXPECT_EQ(text.lines[1], "aaaa bbbb cccc dddd");
  EXPECT_EQ(text.last_line, 1);
}

// ---------------------------------------------------------------------------------------------
// Cursor following

struct FollowCase {
  const char* name;
  View before;
  WrapGeometry geometry;
  View expected;
};

class CursorFollowCases : public testing::TestWithParam<FollowCase> {};

// Line 1 splits after column 8 (tail start 9) into line 2, whose old text moves behind it.
TEST_P(CursorFollowCases, CursorGoesWithTheTextUnderIt) {
  const FollowCase& c = GetParam();
  Text text = text_of({"abcdefg hijk", "lm" + mark});
  View view = c.before;
  wrap_forward(text, view, c.geometry, 1);
  // The expected positions hold only if the split came out this way, so there is no point in
  // comparing them otherwise.
  ASSERT_EQ(text.lines[2], "hijklm" + mark);
  EXPECT_EQ(view.cursor_line, c.expected.cursor_line);
  EXPECT_EQ(view.cursor_column, c.expected.cursor_column);
  EXPECT_EQ(view.left_column, c.expected.left_column);
  EXPECT_EQ(view.top_line, c.expected.top_line);
}

View view_of(int line, int column, int top, int left) {
  View view;
  view.cursor_line = line;
  view.cursor_column = column;
  view.top_line = top;
  view.left_column = left;
  return view;
}

INSTANTIATE_TEST_SUITE_P(
    TailStartNine, CursorFollowCases,
    testing::Values(
        FollowCase{
            "BeforeTheTailStartStays", view_of(1, 8, 1, 1), {10, 78, 8}, view_of(1, 8, 1, 1)},
        FollowCase{"AtTheTailStartFollows", view_of(1, 9, 1, 1), {10, 78, 8}, view_of(2, 1, 1, 1)},
        FollowCase{
            "AfterTheLineEndFollows", view_of(1, 13, 1, 1), {10, 78, 8}, view_of(2, 5, 1, 1)},
        FollowCase{"LeftColumnBecomesTheStartOfTheCursorsBand",
                   view_of(1, 16, 1, 11),
                   {10, 3, 8},
                   view_of(2, 8, 1, 7)},
        FollowCase{"LeftColumnBackToOneInTheFirstBand",
                   view_of(1, 12, 1, 9),
                   {10, 5, 8},
                   view_of(2, 4, 1, 1)},
        FollowCase{"TopLineGrowsToKeepTheCursorInTheWindow",
                   view_of(1, 12, 1, 1),
                   {10, 78, 1},
                   view_of(2, 4, 2, 1)},
        FollowCase{
            "CursorOnAnotherLineStays", view_of(2, 2, 1, 1), {10, 78, 8}, view_of(2, 2, 1, 1)}),
    [](const testing::TestParamInfo<FollowCase>& info) { return info.param.name; });

TEST(CursorFollow, FollowsThroughSeveralSplits) {
  Text text = text_of({"aa bb cc dd ee ff gg hh ii" + mark});
  // Column 27 is the mark itself. Each of the two splits has its tail at column 10 and takes 9
  // columns off: 27, 18, 9.
  View view = cursor_at(1, 27);
  wrap_forward(text, view, wrap_at(10), 1);
  EXPECT_EQ(first_lines(text, 3),
            (std::vector<std::string>{"aa bb cc ", "dd ee ff ", "gg hh ii" + mark}));
  EXPECT_EQ(view.cursor_line, 3);
  EXPECT_EQ(view.cursor_column, 9);
}

// ---------------------------------------------------------------------------------------------
// Pull up

struct PullCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> expected;
  int expected_last_line;
  bool expected_repaint;
};

class PullUpCases : public testing::TestWithParam<PullCase> {};

TEST_P(PullUpCases, FillsSoftLinesFromBelow) {
  const PullCase& c = GetParam();
  Text text = text_of(c.lines);
  View view = cursor_at(1, 1);
  pull_up(text, view, wrap_at(10), 1);
  EXPECT_EQ(first_lines(text, c.expected.size()), c.expected);
  EXPECT_EQ(text.last_line, c.expected_last_line);
  EXPECT_EQ(view.repaint, c.expected_repaint);
  // Pulling text up does not move the cursor, even if characters around it change lines.
  EXPECT_EQ(view.cursor_line, 1);
  EXPECT_EQ(view.cursor_column, 1);
}

// The room is wrap column - length + 1, so a line may grow to 11 characters. "abc " has room for
// 7; "def ghi jkl" has a letter in column 7, and the last blank before that is in column 4, so
// "def " goes up. If the room ends on a blank, the whole run goes along, which makes "abcdef xy
// " 13 long. A word that does not fit stays, and the work goes on one line down. A next line that
// is used up disappears, and the same line tries the one after it.
INSTANTIATE_TEST_SUITE_P(
    WrapColumnTen, PullUpCases,
    testing::Values(PullCase{"MovesTheWordsThatFitWithTheirBlank",
                             {"abc ", "def ghi jkl" + mark},
                             {"abc def ", "ghi jkl" + mark},
                             2,
                             true},
                    PullCase{"FirstWordLongerThanTheRoomStaysAndPullUpMovesOn",
                             {"abcdefgh ", "ijklmn ", "op" + mark},
                             {"abcdefgh ", "ijklmn op" + mark, ""},
                             2,
                             true},
                    PullCase{"EmptiedLinesGoAwayAndTheLinesBelowMoveUp",
                             {"ab ", "cd ", "ef" + mark, "next" + mark},
                             {"ab cd ef" + mark, "next" + mark, "", ""},
                             2,
                             true},
                    PullCase{"BlanksAtTheRoomsEndGoUpWithTheirWholeRun",
                             {"abcdef ", "xy    z" + mark},
                             {"abcdef xy    ", "z" + mark},
                             2,
                             true},
                    PullCase{"ALineEndingTheParagraphTakesNothing",
                             {"ab" + mark, "cd" + mark},
                             {"ab" + mark, "cd" + mark},
                             2,
                             false},
                    PullCase{"AMarkInsideTheLineStopsItToo",
                             {"a" + mark + "b ", "cd" + mark},
                             {"a" + mark + "b ", "cd" + mark},
                             2,
                             false},
                    PullCase{"ANextLineOfJustTheMarkStays", {"ab ", mark}, {"ab ", mark}, 2, false},
                    PullCase{"AFullLineTakesNothing",
                             {"aaaa bbbb c", "d" + mark},
                             {"aaaa bbbb c", "d" + mark},
                             2,
                             false},
                    PullCase{"ANextLineThatFillsTheRoomExactlyMovesUpWhole",
                             {"aaaa ", "bbbbbb", "c" + mark},
                             {"aaaa bbbbbb", "c" + mark, ""},
                             2,
                             true}),
    [](const testing::TestParamInfo<PullCase>& info) { return info.param.name; });

TEST(PullUp, StopsAtTheLastLine) {
  Text text = text_of({"ab ", "cd" + mark}, 1);
  View view = cursor_at(1, 1);
  pull_up(text, view, wrap_at(10), 1);
  EXPECT_EQ(text.lines[1], "ab ");
  EXPECT_EQ(text.lines[2], "cd" + mark);
  EXPECT_EQ(text.last_line, 1);
}

TEST(PullUp, StartsAtTheGivenLine) {
  Text text = text_of({"ab ", "cd ", "ef" + mark});
  View view = cursor_at(2, 1);
  pull_up(text, view, wrap_at(10), 2);
  EXPECT_EQ(first_lines(text, 3), (std::vector<std::string>{"ab ", "cd ef" + mark, ""}));
  EXPECT_EQ(text.last_line, 2);
}

// ---------------------------------------------------------------------------------------------
// The end of the buffer

Text text_with_last_lines(const std::vector<std::string>& tail, int last_line) {
  Text text;
  for (int k = 1; k <= max_lines; ++k) text.lines[k] = "line" + mark;
  const int first = max_lines - static_cast<int>(tail.size()) + 1;
  for (std::size_t k = 0; k < tail.size(); ++k) text.lines[first + static_cast<int>(k)] = tail[k];
  text.last_line = last_line;
  return text;
}

TEST(BufferEnd, OverlongLastLineOfTheBufferIsLeftAsItIs) {
  Text text = text_with_last_lines({"aaaa bbbb cccc" + mark}, max_lines);
  const std::string before = all_characters(text);
  View view = cursor_at(max_lines, 15);
  EXPECT_EQ(wrap_forward(text, view, wrap_at(10), max_lines), max_lines);
  EXPECT_EQ(all_characters(text), before);
  EXPECT_EQ(text.lines[max_lines], "aaaa bbbb cccc" + mark);
  EXPECT_EQ(view.cursor_line, max_lines);
}

TEST(BufferEnd, SplitThatWouldPushTextOutOfTheBufferIsRefused) {
  Text text = text_with_last_lines({"aaaa bbbb cccc" + mark, "end" + mark}, max_lines);
  const std::string before = all_characters(text);
  View view = cursor_at(max_lines - 1, 15);
  // The marked line needs a new line below it, which would push "end" out of the buffer. The call
  // returns the line it started on and leaves text, cursor and repaint flag as they were.
  EXPECT_EQ(wrap_forward(text, view, wrap_at(10), max_lines - 1), max_lines - 1);
  EXPECT_EQ(all_characters(text), before);
  EXPECT_EQ(text.lines[max_lines - 1], "aaaa bbbb cccc" + mark);
  EXPECT_EQ(text.lines[max_lines], "end" + mark);
  EXPECT_EQ(text.last_line, max_lines);
  EXPECT_EQ(view.cursor_line, max_lines - 1);
  EXPECT_FALSE(view.repaint);
}

TEST(BufferEnd, SplitPushesOutAnEmptyLastLine) {
  // Here last_line is 2000 although that line is empty. Pushing it out loses nothing, so the split
  // goes ahead and last_line cannot grow any further.
  Text text = text_with_last_lines({"aaaa bbbb cccc" + mark, "end" + mark, ""}, max_lines);
  View view = cursor_at(1, 1);
  wrap_forward(text, view, wrap_at(10), max_lines - 2);
  EXPECT_EQ(text.lines[max_lines], "end" + mark);
  EXPECT_EQ(text.lines[max_lines - 2], "aaaa bbbb ");
  EXPECT_EQ(text.lines[max_lines - 1], "cccc" + mark);
  EXPECT_EQ(text.last_line, max_lines);
}

TEST(BufferEnd, SplitFillsLineTwoThousand) {
  Text text = text_with_last_lines({"aaaa bbbb cccc" + mark, ""}, max_lines - 1);
  // Column 12 lies in the tail, which starts at 11, so the cursor moves along to the new last
  // line.
  View view = cursor_at(max_lines - 1, 12);
  EXPECT_EQ(wrap_forward(text, view, wrap_at(10), max_lines - 1), max_lines);
  EXPECT_EQ(text.lines[max_lines], "cccc" + mark);
  EXPECT_EQ(text.last_line, max_lines);
  EXPECT_EQ(view.cursor_line, max_lines);
}

TEST(BufferEnd, SplitNeverWritesOverTextBeyondAnOutdatedLastLine) {
  Text text = text_of({"aaaa bbbb cccc" + mark, "stray"}, 1);
  View view = cursor_at(1, 1);
  EXPECT_EQ(wrap_forward(text, view, wrap_at(10), 1), 1);
  EXPECT_EQ(text.lines[1], "aaaa bbbb cccc" + mark);
  EXPECT_EQ(text.lines[2], "stray");
  EXPECT_EQ(text.last_line, 1);
}

TEST(BufferEnd, PullUpAtTheEndLeavesLineTwoThousandEmpty) {
  Text text = text_with_last_lines({"ab ", "cd" + mark}, max_lines);
  View view = cursor_at(1, 1);
  pull_up(text, view, wrap_at(10), max_lines - 1);
  EXPECT_EQ(text.lines[max_lines - 1], "ab cd" + mark);
  // The lines below an emptied one move up, and at the end of the buffer there is none to follow,
  // so 2000 has to be left empty.
  EXPECT_EQ(text.lines[max_lines], "");
  EXPECT_EQ(text.last_line, max_lines - 1);
}

// ---------------------------------------------------------------------------------------------
// Re-wrap all

TEST(RewrapAll, ReflowsEveryParagraphAndKeepsTheView) {
  // The first paragraph is too loose and gets pulled together, the one with "ff" is too long and
  // gets split. The empty line and the line of just a mark stay as they are between them.
  Text text = text_of(
      {"aa ", "bb ", "cc ", "dd ", "ee" + mark, "", "ff gg hh ii jj kk" + mark, mark, "ll"});
  View view = view_of(3, 2, 2, 1);
  rewrap_all(text, view, wrap_at(10));
  EXPECT_EQ(first_lines(text, 8),
            (std::vector<std::string>{"aa bb cc ", "dd ee" + mark, "", "ff gg hh ",
                                      "ii jj kk" + mark, mark, "ll", ""}));
  EXPECT_EQ(text.last_line, 7);
  // The line under the cursor has changed, but line and column are the ones from before the call:
  // a re-wrap puts the view back and keeps only the request to repaint.
  EXPECT_EQ(view.cursor_line, 3);
  EXPECT_EQ(view.cursor_column, 2);
  EXPECT_EQ(view.top_line, 2);
  EXPECT_EQ(view.left_column, 1);
  EXPECT_TRUE(view.repaint);
}

TEST(RewrapAll, WrappedTextStaysAsItIs) {
  Text text = text_of({"aaaa bbbb ", "cccc" + mark, "dd" + mark});
  View view;
  rewrap_all(text, view, wrap_at(10));
  EXPECT_EQ(first_lines(text, 3),
            (std::vector<std::string>{"aaaa bbbb ", "cccc" + mark, "dd" + mark}));
  // Nothing moved, so nothing has to be drawn again.
  EXPECT_FALSE(view.repaint);
}

TEST(RewrapAll, EmptyBufferStaysEmpty) {
  Text text;
  View view;
  rewrap_all(text, view, wrap_at(10));
  EXPECT_EQ(text.last_line, 0);
  EXPECT_FALSE(view.repaint);
}

// ---------------------------------------------------------------------------------------------
// The operations compared with a plain step-by-step implementation on generated texts.

namespace reference {

// Moves line `first` behind lines first + 1 .. first + n by exchanging neighbours.
void remove_line(std::vector<std::string>& lines, int first, int n) {
  // The line that was first ends up at first + n with its content. With n of 0 or less nothing
  // happens.
  for (int k = first; k < first + n; ++k) std::swap(lines[k], lines[k + 1]);
}

// Exchanges `text` into line `first` after moving lines first .. first + n - 1 down one.
void insert_line(std::vector<std::string>& lines, int first, std::string& text, int n) {
  // With no lines to move, `text` is not put in at all; the caller writes it itself in that case.
  if (n < 1) return;
  // The exchanges carry the content of line first + n up to `first`, and the last swap hands it
  // out through `text`. The caller has to make sure beforehand that this line is empty.
  for (int k = first + n; k > first; --k) std::swap(lines[k], lines[k - 1]);
  std::swap(lines[first], text);
}

bool ends_with_mark(const std::string& line) {
  return !line.empty() && line.back() == line_end_mark;
}

int size_of(const std::string& line) {
  return static_cast<int>(line.size());
}

// Columns count from 1: character(line, k) is the k-th character.
char character(const std::string& line, int column) {
  return line[column - 1];
}

int wrap_forward(Text& t, View& v, const WrapGeometry& g, int w) {
  // Such a line has nothing to split: it is empty, a single character or just the mark.
  if (t.lines[w] == mark || size_of(t.lines[w]) < 2) return w;
  // The condition looks at line w anew after each step, and w moves down with the tail. That is
  // how one overflow runs through a paragraph until a line is short enough.
  while (size_of(t.lines[w]) > g.wrap_column) {
    const std::string& line = t.lines[w];
    int break_column = 0;
    // Starts one column past the wrap column. At wrap column 10, "abcdefghij klm" breaks at its
    // blank in column 11 and leaves 11 characters on the upper line.
    for (int k = std::min(g.wrap_column + 1, size_of(line)); k >= 1 && break_column == 0; --k) {
      if (character(line, k) == ' ') break_column = k;
    }
    if (break_column == 0) return w;
    int tail_start = 0;
    // Skips the whole run of blanks, which stays behind on the upper line, so the tail begins with
    // a character other than a blank.
    for (int k = break_column; k <= size_of(line) && tail_start == 0; ++k) {
      if (character(line, k) != ' ') tail_start = k;
    }
    if (tail_start == 0) {
      // With only blanks behind the break the line may stay overlong, and the work goes on with
      // the next one if there is one.
      if (w + 1 > max_lines) return w;
      ++w;
      continue;
    }
    // Copied before anything moves, because `line` refers to a line of the buffer that is cut
    // further down.
    std::string tail = line.substr(tail_start - 1);
    if (w + 1 > max_lines) return w;
    ++w;
    // From here on w is the line below the split. A mark above means that the next line belongs to
    // another paragraph, and an empty line is not to be filled either; both call for a new line.
    if (ends_with_mark(t.lines[w - 1]) || t.lines[w].empty()) {
      const int new_last = std::min(t.last_line + 1, max_lines);
      // The line whose content the shift would drop. If last_line lags behind the text, it is w
      // itself, which may hold text the count does not know of.
      const int leaving = new_last > w ? new_last : w;
      // Checked before last_line, text or view are changed, so a refused split leaves no trace.
      if (!t.lines[leaving].empty()) return w - 1;  // the split would lose that line's text
      t.last_line = new_last;
      if (t.last_line > w) {
        // Here last_line has already grown by one, so last_line - w is the number of lines that
        // move down.
        insert_line(t.lines, w, tail, t.last_line - w);
      } else {
        t.lines[w] = tail;
      }
    } else {
      // Joined without a blank between them: the characters stay the same, and only the line
      // boundary moves.
      t.lines[w] = tail + t.lines[w];
    }
    // The cursor goes along if it stands on the tail or behind it. With the tail at column 9,
    // column 13 becomes 13 - 8 = 5 on the line below.
    if (v.cursor_line == w - 1 && v.cursor_column >= tail_start) {
      v.cursor_column -= tail_start - 1;
      v.cursor_line = w;
      // The whole-number division gives the start of the band the cursor is in: column 8 in a
      // window 3 wide gives 7 / 3 * 3 + 1 = 7.
      v.left_column = (v.cursor_column - 1) / g.window_width * g.window_width + 1;
      if (v.cursor_line > v.top_line + g.window_height - 1) {
        v.top_line = v.cursor_line - g.window_height + 1;
      }
    }
    // The upper line is cut last, when its tail already stands below. It keeps its blanks up to
    // the column before the tail.
    t.lines[w - 1] = t.lines[w - 1].substr(0, tail_start - 1);
    v.repaint = true;
  }
  return w;
}

void pull_up(Text& t, View& v, const WrapGeometry& g, int w) {
  for (;;) {
    // A mark anywhere in the line ends the pull, not only one at its end. The check against
    // last_line also makes sure that line w + 1 belongs to the text.
    if (t.lines[w].empty() || t.lines[w].find(line_end_mark) != std::string::npos ||
        w >= t.last_line) {
      return;
    }
    // One more than the space up to the wrap column, to match the blank that a split leaves in the
    // column after it. It can be 0 or less on a full line, which then takes nothing.
    const int room = g.wrap_column - size_of(t.lines[w]) + 1;
    // Taken before words move up, because the step at the foot of the loop needs the length the
    // next line had at first.
    const int n = size_of(t.lines[w + 1]);
    if (t.lines[w + 1].empty() || t.lines[w + 1] == mark) return;
    if (room > 0) {
      const std::string& next = t.lines[w + 1];
      int c = 0;
      if (n <= room) {
        c = n;
      } else if (character(next, room) == ' ') {
        // The room ends on a blank, so the words before it fit. The rest of the run goes up too,
        // or the next line would begin with blanks.
        c = room;
        while (c + 1 <= n && character(next, c + 1) == ' ') ++c;
      } else {
        // The room ends inside a word, so the text goes up to the last blank before it. If there
        // is none, c stays 0 and the first word is left where it is.
        for (int k = room - 1; k >= 1 && c == 0; --k) {
          if (character(next, k) == ' ') c = k;
        }
      }
      if (c != 0) {
        // Must come before the next statement, which changes the very line `next` refers to.
        t.lines[w] += next.substr(0, c);
        t.lines[w + 1] = next.substr(c);
        v.repaint = true;
      }
      if (t.lines[w + 1].empty()) {
        // Carries the emptied line down to last_line, moving the ones below it up by one, and then
        // takes it off the end.
        remove_line(t.lines, w + 1, t.last_line - (w + 1));
        t.lines[t.last_line].clear();
        --t.last_line;
        if (w == t.last_line) return;
      }
    }
    // If the next line was shorter than the room, it went up whole and was taken out, so the same
    // line tries again with the one that followed. Otherwise this line is done. Either w grows or
    // last_line shrinks in each turn, so the loop comes to an end.
    if (n >= room) ++w;
  }
}

void rewrap_all(Text& t, View& v, const WrapGeometry& g) {
  // Splits move the cursor and the view along, which is right while typing but not here, so the
  // view is kept aside and put back at the end.
  const View before = v;
  int line = 1;
  while (line <= t.last_line) {
    if (t.lines[line].empty()) {
      ++line;
      continue;
    }
    // Pulling up first and splitting afterwards lets a loose paragraph fill its lines before the
    // overlong ones are cut. The functions are named with their namespace because the argument
    // types would otherwise bring in the tested functions of the same name.
    reference::pull_up(t, v, g, line);
    // Goes on behind the last line the split reached, as the lines up to there are finished.
    line = reference::wrap_forward(t, v, g, line) + 1;
  }
  const bool repaint = v.repaint;
  v = before;
  v.repaint = repaint;
}

}  // namespace reference

// Texts with the shapes that matter to wrapping: words and runs of blanks, marks at the end
// and inside, words longer than the wrap column, overlong lines, empty lines.
class TextGenerator {
 public:
  // The same seed gives the same texts, so a failing round can be run again.
  explicit TextGenerator(unsigned seed) : random_(seed) {}

  Text text(int line_count) {
    Text text;
    for (int k = 1; k <= line_count; ++k) text.lines[k] = line();
    // Empty lines at the end are taken off again below, so last_line names a line with text, or is
    // 0.
    text.last_line = line_count;
    while (text.last_line > 0 && text.lines[text.last_line].empty()) --text.last_line;
    return text;
  }

  std::string line() {
    // Of a hundred lines about 8 are empty, 4 hold just the mark, 3 are one long word and 15 may
    // reach for a length of 300; the others aim for 40 at most.
    const int kind = number(0, 99);
    if (kind < 8) return "";
    if (kind < 12) return mark;
    if (kind < 15) return std::string(static_cast<std::size_t>(number(1, 300)), 'L');
    std::string line;
    const int target = number(1, kind < 30 ? 300 : 40);
    while (static_cast<int>(line.size()) < target) {
      line += word();
      // One gap in ten is a run of 2 to 6 blanks, for the rules on runs at a break.
      line += std::string(static_cast<std::size_t>(number(0, 9) == 0 ? number(2, 6) : 1), ' ');
      // Now and then a mark in the middle of the line, which stops a pull up but not a split.
      if (number(0, 40) == 0) line += mark;
    }
    // Takes off the closing blank, or the mark that came behind it. The line cannot be empty here,
    // as the target is at least 1.
    if (number(0, 3) == 0) line.pop_back();
    if (number(0, 1) == 0) line += mark;
    return line;
  }

  // Both ends are included, and `low` must not be greater than `high`.
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::string word() {
    // One word in sixteen has 10 to 40 letters, enough to leave a line without a break at the
    // narrower wrap columns.
    const int length = number(0, 15) == 0 ? number(10, 40) : number(1, 8);
    return std::string(static_cast<std::size_t>(length), static_cast<char>('a' + number(0, 25)));
  }

  // Shared by all draws, so one more or one fewer changes everything that follows it.
  std::mt19937 random_;
};

// What one implementation left behind. `reached` stays 0 on both sides for the operations that
// return no line.
struct Outcome {
  Text text;
  View view;
  int reached = 0;
};

void expect_same(const Outcome& fast, const Outcome& plain, const std::string& where) {
  // A failed ASSERT leaves only this function, so the callers look at HasFailure() to end their
  // own loops.
  ASSERT_EQ(fast.text.last_line, plain.text.last_line) << where;
  for (int k = 0; k <= max_lines; ++k) {
    ASSERT_EQ(fast.text.lines[k], plain.text.lines[k]) << where << " line " << k;
  }
  EXPECT_EQ(fast.view.cursor_line, plain.view.cursor_line) << where;
  EXPECT_EQ(fast.view.cursor_column, plain.view.cursor_column) << where;
  EXPECT_EQ(fast.view.top_line, plain.view.top_line) << where;
  EXPECT_EQ(fast.view.left_column, plain.view.left_column) << where;
  EXPECT_EQ(fast.view.repaint, plain.view.repaint) << where;
  EXPECT_EQ(fast.reached, plain.reached) << where;
}

class AgainstStepByStep : public testing::TestWithParam<int> {
 protected:
  WrapGeometry geometry(TextGenerator& generate) const {
    // The braces fix the order of the two draws from left to right, which keeps the sequence of
    // numbers the same everywhere.
    return WrapGeometry{GetParam(), generate.number(1, 78), generate.number(1, 8)};
  }

  View some_view(TextGenerator& generate, const Text& text) const {
    View view;
    // An empty text has last_line 0, and a range from 1 to 0 is not allowed.
    view.cursor_line = generate.number(1, std::max(text.last_line, 1));
    // Reaches past the end of most lines on purpose, since a cursor behind the text has to follow
    // a split too.
    view.cursor_column = generate.number(1, 300);
    view.top_line = std::max(1, view.cursor_line - generate.number(0, 7));
    view.left_column = generate.number(1, 200);
    return view;
  }
};

TEST_P(AgainstStepByStep, RewrapAllGivesTheSameText) {
  TextGenerator generate(1000 + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 150; ++round) {
    // Every 25th of the 150 rounds uses a nearly full buffer, where splits are refused for want of
    // lines. The rest stay small to keep the test quick.
    const int line_count =
        round % 25 == 0 ? generate.number(1500, max_lines) : generate.number(0, 120);
    Text start = generate.text(line_count);
    // A last line of 2000 over empty lines, or one that lags behind the text.
    const int oddity = generate.number(0, 9);
    if (oddity == 0) start.last_line = max_lines;
    if (oddity == 1) start.last_line = generate.number(0, start.last_line);
    const WrapGeometry g = geometry(generate);
    const View view = some_view(generate, start);
    // Both sides start from their own copy of the same text and view.
    Outcome fast{start, view};
    Outcome plain{start, view};
    rewrap_all(fast.text, fast.view, g);
    reference::rewrap_all(plain.text, plain.view, g);
    expect_same(fast, plain, "round " + std::to_string(round));
    // Agreement alone would not show a loss that both implementations share, so the characters are
    // also compared with those at the start.
    EXPECT_EQ(all_characters(fast.text), all_characters(start)) << "round " << round;
    if (HasFailure()) return;
  }
}

// Paragraphs of many soft lines, where pull up walks far ahead of the re-wrap.
TEST_P(AgainstStepByStep, RewrapAllOfLongParagraphsGivesTheSameText) {
  TextGenerator generate(2000 + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 40; ++round) {
    Text start;
    const int line_count = generate.number(1, round % 10 == 0 ? max_lines : 300);
    for (int k = 1; k <= line_count; ++k) {
      std::string line = generate.line();
      // Thirty lines in 31 lose all their marks, also those inside, so paragraphs run over many
      // lines before one ends.
      if (generate.number(0, 30) != 0) {
        line.erase(std::remove(line.begin(), line.end(), line_end_mark), line.end());
      }
      start.lines[k] = line;
    }
    // Not trimmed as in the generator, so the text may end with empty lines that still count.
    start.last_line = line_count;
    const WrapGeometry g = geometry(generate);
    Outcome fast{start, View{}};
    Outcome plain{start, View{}};
    rewrap_all(fast.text, fast.view, g);
    reference::rewrap_all(plain.text, plain.view, g);
    expect_same(fast, plain, "round " + std::to_string(round));
    EXPECT_EQ(all_characters(fast.text), all_characters(start)) << "round " << round;
    if (HasFailure()) return;
  }
}

TEST_P(AgainstStepByStep, SingleStepsGiveTheSameText) {
  TextGenerator generate(3000 + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 300; ++round) {
    const int line_count = round % 50 == 0 ? max_lines : generate.number(1, 60);
    Text start = generate.text(line_count);
    // Now and then a last line that lags behind the text, as after editing beyond it.
    if (generate.number(0, 9) == 0) start.last_line = generate.number(0, start.last_line);
    const WrapGeometry g = geometry(generate);
    const View view = some_view(generate, start);
    // Starts up to two lines behind the last one as well, but within the buffer, to cover calls
    // from outside the text.
    const int from = generate.number(1, std::min(max_lines, std::max(start.last_line, 1) + 2));
    const std::string where = "round " + std::to_string(round);

    Outcome fast{start, view};
    Outcome plain{start, view};
    fast.reached = wrap_forward(fast.text, fast.view, g, from);
    plain.reached = reference::wrap_forward(plain.text, plain.view, g, from);
    expect_same(fast, plain, "wrap forward, " + where);
    EXPECT_EQ(all_characters(fast.text), all_characters(start)) << where;

    // Pull up begins with the untouched text again and not with the result of the wrap. This also
    // sets `reached` back to 0.
    fast = Outcome{start, view};
    plain = Outcome{start, view};
    pull_up(fast.text, fast.view, g, from);
    reference::pull_up(plain.text, plain.view, g, from);
    expect_same(fast, plain, "pull up, " + where);
    EXPECT_EQ(all_characters(fast.text), all_characters(start)) << where;
    if (HasFailure()) return;
  }
}

// Column 10 is narrower than many of the long words, and even 255 is exceeded by the generated
// lines that go up to about 300.
INSTANTIATE_TEST_SUITE_P(WrapColumns, AgainstStepByStep, testing::Values(10, 37, 255),
                         [](const testing::TestParamInfo<int>& info) {
                           return "WrapColumn" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace editor
