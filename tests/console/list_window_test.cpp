/*
 * Checks the scrolling pick list, the text window and the box scrolling by looking at the cells
 * they leave on a dot-filled screen. For the pick list, keys are queued first, the call runs until
 * Enter or Esc, and the result is compared with the items and the bar still on the screen. Scroll
 * tests label each row with its own character and attribute, so a cell tells which row it came
 * from. Rows, columns and list indexes count from 1, window rows in the pick tests from 0.
 */
#include "console/list_window.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/console/screen_fixture.h"

namespace {

namespace keys = testing_support::keys;
using console::ExitCode;
using console_test::background_attribute;
using console_test::ScreenTest;
using platform::Keystroke;
using Lines = std::vector<std::string>;

constexpr int normal = 0x07;
constexpr int bar = 0x70;
constexpr int list_row = 3;
constexpr int list_column = 20;

std::string item(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "ITEM %02d", n);
  return text;
}

// Item numbers start at 1, like the index that pick_from_list takes and returns, so index n
// belongs to the text item(n).
Lines items(int count) {
  Lines out;
  for (int n = 1; n <= count; ++n) out.push_back(item(n));
  return out;
}

class PickTest : public ScreenTest {
 protected:
  console::PickResult pick(const Lines& list, int height, int index,
                           const std::vector<Keystroke>& script) {
    tm.keyboard.type(script);
    return console::pick_from_list(m, list, height, index, normal, bar, list_row, list_column);
  }
  // The item shown on a window row (0-based) and the row that carries the bar, -1 for none.
  std::string shown(int window_row, int page = 0) const {
    return text(list_row + window_row, list_column, 7, page);
  }
  // Judges a row by the attribute of its first column. Anything but bar or normal fails, so height
  // must cover just the rows that hold items.
  int bar_row(int height, int page = 0) const {
    int found = -1;
    for (int i = 0; i < height; ++i) {
      const auto a = attr(list_row + i, list_column, page);
      if (a == bar) {
        EXPECT_EQ(found, -1) << "two bars";
        found = i;
      } else {
        EXPECT_EQ(a, normal) << "window row " << i;
      }
    }
    return found;
  }
};

struct PickCase {
  const char* name;
  int count, height, index;
  std::vector<Keystroke> keys;
  int chosen;     // index returned after the final Enter
  int top_item;   // item shown on the window's first row at the end
  int bar_index;  // window row of the bar at the end
};

class PickNavigationTest : public PickTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickNavigationTest, MovesTheBarAndScrolls) {
  const auto& c = GetParam();
  auto script = c.keys;
  script.push_back(keys::enter());
  const auto result = pick(items(c.count), c.height, c.index, script);
  EXPECT_EQ(result.exit, ExitCode::enter);
  EXPECT_EQ(result.index, c.chosen);
  EXPECT_EQ(shown(0), item(c.top_item));
  // Rows below a short list are not drawn and keep the background attribute, which bar_row would
  // report as a failure. Hence the smaller of height and count.
  EXPECT_EQ(bar_row(std::min(c.height, c.count)), c.bar_index);
  EXPECT_TRUE(tm.keyboard.script_done());
}

const auto up = keys::up();
const auto down = keys::down();

// With 20 items in 5 rows, the last possible top item is 20 - 5 + 1 = 16. From index 11, shown at
// the top, four Downs take the bar to the last row and the fifth scrolls, giving item 16 under top
// 12. Page Down adds 5 to both, and 21 and 17 are cut to 20 and 16. Page Up takes 5 from both:
// item 12 under top 11 becomes 7 under 6.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickNavigationTest,
    ::testing::Values(
        PickCase{"StartsOnTheIndex", 11, 11, 3, {}, 3, 1, 2},
        PickCase{"UpTwiceReachesTheFirst", 11, 11, 3, {up, up}, 1, 1, 0},
        PickCase{"UpAtTheTopDoesNothing", 11, 11, 3, {up, up, up}, 1, 1, 0},
        PickCase{"EndGoesToTheLast", 11, 11, 3, {keys::end()}, 11, 1, 10},
        PickCase{"IndexZeroCountsAsOne", 11, 11, 0, {}, 1, 1, 0},
        PickCase{"LateIndexShowsTheLastPage", 20, 5, 18, {}, 18, 16, 2},
        PickCase{"IndexPastTheEndIsTheLast", 5, 5, 9, {}, 5, 1, 4},
        PickCase{"DownScrollsAtTheLastRow", 20, 5, 11, {down, down, down, down, down}, 16, 12, 4},
        PickCase{"PageDownStopsAtMaxTop",
                 20,
                 5,
                 11,
                 {down, down, down, down, down, keys::page_down()},
                 20,
                 16,
                 4},
        PickCase{"PageDownByAWindow", 20, 5, 2, {keys::page_down()}, 7, 7, 0},
        PickCase{"PageUpFromTopFourGoesToZero", 20, 5, 5, {keys::page_up()}, 1, 1, 0},
        PickCase{"PageUpByAWindow", 20, 5, 11, {down, keys::page_up()}, 7, 6, 1},
        PickCase{"DownAtTheEndDoesNothing", 20, 5, 20, {down, down}, 20, 16, 4},
        PickCase{"UpScrollsAtTheFirstRow", 20, 5, 11, {up}, 10, 10, 0},
        PickCase{"HomeGoesToTheFirst", 20, 5, 18, {keys::home()}, 1, 1, 0},
        PickCase{"EndShowsTheLastPage", 20, 5, 1, {keys::end()}, 20, 16, 4},
        PickCase{
            "KeypadArrowsWork", 20, 5, 1, {keys::extended(0x50), keys::extended(0x50)}, 3, 1, 2},
        PickCase{
            "OtherKeysAreIgnored",
            20,
            5,
            2,
            {keys::ch('a'), keys::ch('1'), keys::tab(), keys::left(), keys::f(1), keys::ch(' ')},
            2,
            2,
            0},
        PickCase{"FewerItemsThanRows", 3, 5, 2, {down, down, down}, 3, 1, 2},
        PickCase{"FewerItemsEnd", 3, 5, 1, {keys::end(), keys::page_down()}, 3, 1, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(PickTest, EscLeavesTheIndexAsPassed) {
  // Index 0 comes back as 0, although the list counts it as 1, and the two Downs before Esc do not
  // show in the result.
  for (int index : {0, 7}) {
    const auto result = pick(items(20), 5, index, {down, down, keys::esc()});
    EXPECT_EQ(result.exit, ExitCode::esc);
    EXPECT_EQ(result.index, index);
  }
}

TEST_F(PickTest, DrawsEachItemAtItsLengthOnTheActivePage) {
  tm.video.set_active_page(1);
  // The items bring their own padding, because an item is drawn as wide as its text. Here that is
  // five cells, so the bar reaches column 24.
  const Lines list{"ONE  ", "TWO  ", "THREE"};
  pick(list, 3, 2, {keys::enter()});
  EXPECT_EQ(text(list_row, list_column, 5, 1), "ONE  ");
  EXPECT_EQ(text(list_row + 2, list_column, 5, 1), "THREE");
  EXPECT_EQ(attr(list_row + 1, list_column + 4, 1), bar);
  EXPECT_EQ(attr(list_row, list_column + 4, 1), normal);
  expect_untouched_except(1, [](int r, int c) {
    return r >= list_row && r < list_row + 3 && c >= list_column && c < list_column + 5;
  });
  expect_page_untouched(0);
}

TEST_F(PickTest, AShortListDrawsOnlyItsItems) {
  pick(items(2), 6, 1, {keys::end(), keys::enter()});
  expect_untouched_except(0, [](int r, int c) {
    return r >= list_row && r < list_row + 2 && c >= list_column && c < list_column + 7;
  });
}

TEST_F(PickTest, NoItemsOrNoRowsGiveUpWithoutReadingAKey) {
  // One Enter waits before three calls that queue no keys of their own. It is still there at the
  // end, so none of them read it.
  tm.keyboard.type({keys::enter()});
  for (const auto& [list, height] :
       {std::pair{Lines{}, 5}, std::pair{items(4), 0}, std::pair{items(4), -3}}) {
    const auto result = pick(list, height, 2, {});
    EXPECT_EQ(result.exit, ExitCode::esc);
    EXPECT_EQ(result.index, 2);
  }
  EXPECT_EQ(tm.keyboard.keys_left(), 1u);
  expect_page_untouched(0);
}

TEST_F(PickTest, AWindowPastTheScreensEdgeIsClipped) {
  // The window would reach row 28, but the screen ends at row 25 and column 80. Four Downs put the
  // bar on row 27, out of sight, and the pick still returns 5: clipping limits the drawing, not
  // the choice.
  tm.keyboard.type({down, down, down, down, keys::enter()});
  const auto result = console::pick_from_list(m, items(10), 6, 1, normal, bar, 23, 76);
  EXPECT_EQ(result.index, 5);
  EXPECT_EQ(text(25, 76, 5), "ITEM ");
  expect_untouched_except(0, [](int r, int c) { return r >= 23 && c >= 76; });
}

// --- show_lines ----------------------------------------------------------------------------

class ShowLinesTest : public ScreenTest {
 protected:
  void show(const Lines& lines, int rows, int first_column, int width, int attribute,
            platform::CursorPosition at = {2, 5}) {
    // show_lines starts at page 0's cursor whichever page is active, so that cursor is set
    // directly. console::locate would move the active page's cursor instead.
    tm.video.set_cursor(0, at);
    console::show_lines(m, lines, rows, first_column, width, attribute);
  }
};

TEST_F(ShowLinesTest, FillsEveryRowToTheWidth) {
  show({"HELLO", "AB", ""}, 3, 1, 6, 0x1E);
  EXPECT_EQ(text(2, 5, 6), "HELLO ");
  EXPECT_EQ(text(3, 5, 6), "AB    ");
  EXPECT_EQ(text(4, 5, 6), "      ");
  EXPECT_EQ(attr(4, 10), 0x1E);
  expect_untouched_except(0, [](int r, int c) { return r >= 2 && r <= 4 && c >= 5 && c <= 10; });
  EXPECT_EQ(tm.video.cursor(0), (platform::CursorPosition{2, 5}));
}

TEST_F(ShowLinesTest, StartsAtTheFirstColumn) {
  const std::string line = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s.push_back(static_cast<char>('!' + i % 90));
    return s;
  }();
  // first_column counts from 1, so 5 skips four characters, hence substr(4, 78). For abc, column 5
  // is behind the end and the row is filled with blanks.
  show({line, "abc"}, 2, 5, 78, 0x07, {1, 2});
  EXPECT_EQ(text(1, 2, 78), line.substr(4, 78));
  EXPECT_EQ(text(2, 2, 78), std::string(78, ' ')) << "first column past the line's end";
}

TEST_F(ShowLinesTest, KeepAttributeWritesCharactersOnly) {
  // -1 keeps the attributes, also under the blank that pads XY to three columns.
  show({"XY"}, 1, 1, 3, -1);
  EXPECT_EQ(text(2, 5, 3), "XY ");
  EXPECT_EQ(attr(2, 5), background_attribute);
  EXPECT_EQ(attr(2, 7), background_attribute);
}

TEST_F(ShowLinesTest, UsesPageZerosCursorAndPageZero) {
  tm.video.set_active_page(1);
  // Page 1 is active and has a cursor of its own, so taking the page or the position from it would
  // put P0 in the wrong place.
  tm.video.set_cursor(1, {10, 10});
  show({"P0"}, 1, 1, 2, 0x07, {7, 7});
  EXPECT_EQ(text(7, 7, 2), "P0");
  expect_page_untouched(1);
}

TEST_F(ShowLinesTest, RowsPastTheLinesGiveBlankRows) {
  show({"ONLY"}, 3, 1, 4, 0x07);
  EXPECT_EQ(text(3, 5, 4), "    ");
  EXPECT_EQ(text(4, 5, 4), "    ");
}

TEST_F(ShowLinesTest, NothingReachesPastTheScreen) {
  // From row 24, column 76, two rows and five columns remain, so the third line and whatever
  // follows a line's fifth character are dropped.
  show({"ABCDEFGH", "IJKLMNOP", "QRSTUVWX"}, 5, 1, 10, 0x07, {24, 76});
  EXPECT_EQ(text(24, 76, 5), "ABCDE");
  EXPECT_EQ(text(25, 76, 5), "IJKLM");
  // Seen from first_column INT_MIN, the Z lies far to the right of the visible part, so row 25
  // shows blanks.
  show({"Z"}, INT_MAX, INT_MIN, INT_MAX, 0x07, {25, 1});
  EXPECT_EQ(text(25, 1, 3), "   ");
  show({"Z"}, 0, 1, 10, 0x07, {1, 1});
  show({"Z"}, 3, 1, -4, 0x07, {1, 1});
  show({"Z"}, 3, 1, 3, 0x07, {INT_MIN, INT_MAX});
  // A 3 by 3 block that starts at -1, -1 meets the screen only in its last cell, at row 1, column
  // 1. There is no third line, so that cell turns blank.
  show({"Z"}, 3, 1, 3, 0x07, {-1, -1});
  EXPECT_EQ(ch(1, 1), ' ');
  expect_untouched_except(
      0, [](int r, int c) { return (r >= 24 && c >= 76) || r == 25 || (r == 1 && c == 1); });
}

// --- scrolling -----------------------------------------------------------------------------

class ScrollTest : public ScreenTest {
 protected:
  // Row r holds the character 'A' + r and the attribute r in every column.
  void label_rows(int page = 0) {
    // Row 1 holds B and row 25 holds Z. The attribute carries the same number, which shows whether
    // colours moved along with the characters.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        tm.video.set_cell(page, platform::Video::index_of(r, c),
                          {static_cast<std::uint8_t>('A' + r), static_cast<std::uint8_t>(r)});
  }
  // The row a cell's contents came from, by its character; 0 for a blank.
  int origin(int r, int c, int page = 0) const {
    const auto character = ch(r, c, page);
    return character == ' ' ? 0 : character - 'A';
  }
};

TEST_F(ScrollTest, UpMovesRowsUpAndBlanksTheBottomKeepingItsColours) {
  label_rows();
  // Row 3 gets row 4, and so on to row 22, which gets row 23. The vacated row 23 turns blank but
  // keeps attribute 23. Columns 1 and 80 lie outside the box and stay.
  console::scroll_box_up(m, 3, 2, 23, 79, 1, 0);
  for (int r = 3; r <= 22; ++r) {
    EXPECT_EQ(origin(r, 2), r + 1);
    EXPECT_EQ(attr(r, 79), r + 1) << "attributes move with the characters";
  }
  EXPECT_EQ(origin(23, 50), 0);
  EXPECT_EQ(attr(23, 50), 23);
  EXPECT_EQ(origin(3, 1), 3);
  EXPECT_EQ(origin(3, 80), 3);
  EXPECT_EQ(origin(2, 10), 2);
  EXPECT_EQ(origin(24, 10), 24);
}

TEST_F(ScrollTest, DownMovesRowsDownAndBlanksTheTop) {
  label_rows();
  // Moving by 2, row 7 gets row 5 and row 10 gets row 8, while rows 5 and 6 turn blank. Page -1
  // reaches page 0 here, whereas -2 has no effect in the next test.
  console::scroll_box_down(m, 5, 1, 10, 80, 2, -1);
  for (int r = 7; r <= 10; ++r) EXPECT_EQ(origin(r, 40), r - 2);
  EXPECT_EQ(origin(5, 40), 0);
  EXPECT_EQ(origin(6, 40), 0);
  EXPECT_EQ(attr(6, 40), 6);
  EXPECT_EQ(origin(11, 40), 11);
}

TEST_F(ScrollTest, PageArgumentOr255ForTheActivePage) {
  label_rows(2);
  label_rows(3);
  tm.video.set_active_page(3);
  console::scroll_box_up(m, 1, 1, 3, 3, 1, 2);
  EXPECT_EQ(origin(1, 1, 2), 2);
  console::scroll_box_up(m, 1, 1, 3, 3, 1, 255);
  EXPECT_EQ(origin(1, 1, 3), 2);
  // Neither 4 nor -2 selects a page. Had one of these calls reached page 3, its first row would no
  // longer hold the contents of row 2.
  console::scroll_box_down(m, 1, 1, 3, 3, 1, 4);
  console::scroll_box_up(m, 1, 1, 3, 3, 1, -2);
  expect_page_untouched(0);
  expect_page_untouched(1);
  EXPECT_EQ(origin(1, 1, 3), 2);
}

TEST_F(ScrollTest, AmountsOutsideTheHeightAreSafe) {
  label_rows();
  console::scroll_box_up(m, 3, 1, 5, 80, 0, 0);
  console::scroll_box_down(m, 3, 1, 5, 80, -1, 0);
  EXPECT_EQ(origin(3, 1), 3);
  EXPECT_EQ(origin(5, 1), 5);
  // The amount equals the height of rows 3 to 5, so no row is left to move and the whole box turns
  // blank.
  console::scroll_box_up(m, 3, 1, 5, 80, 3, 0);
  for (int r = 3; r <= 5; ++r) EXPECT_EQ(origin(r, 1), 0);
  // The box is blank by now, so the rows need their labels back before the next call.
  label_rows();
  console::scroll_box_down(m, 3, 1, 5, 80, INT_MAX, 0);
  for (int r = 3; r <= 5; ++r) EXPECT_EQ(attr(r, 1), r);
  EXPECT_EQ(origin(6, 1), 6);
}

TEST_F(ScrollTest, RectanglesPastTheEdgeAreClipped) {
  label_rows();
  // The box is cut to rows 20 to 25 and columns 70 to 80, so column 69 keeps its contents.
  console::scroll_box_up(m, 20, 70, 40, 200, 1, 0);
  EXPECT_EQ(origin(24, 75), 25);
  EXPECT_EQ(origin(25, 75), 0);
  EXPECT_EQ(origin(24, 69), 24);
  console::scroll_box_down(m, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 0);
  EXPECT_EQ(origin(1, 1), 0);
  EXPECT_EQ(origin(2, 1), 1);
}

}  // namespace
