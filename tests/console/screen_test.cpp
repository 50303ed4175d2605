#include "console/screen.h"

#include <climits>
#include <string>

#include "console/cursor.h"
#include "tests/console/screen_fixture.h"
#include "tests/support/case_names.h"

namespace {

using console_test::background_attribute;
using console_test::ScreenTest;
using platform::AdapterType;

class PrintAtCursorTest : public ScreenTest {};

TEST_F(PrintAtCursorTest, WritesFromTheCursorWithoutMovingIt) {
  console::locate(m, 3, 10);
  console::print_at_cursor(m, "HELLO", 0x4E);
  EXPECT_EQ(text(3, 10, 5), "HELLO");
  EXPECT_EQ(attr(3, 10), 0x4E);
  EXPECT_EQ(attr(3, 14), 0x4E);
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{3, 10}));
  expect_untouched_except(0, [](int r, int c) { return r == 3 && c >= 10 && c < 15; });
}

TEST_F(PrintAtCursorTest, EmptyTextChangesNothing) {
  console::locate(m, 5, 5);
  const auto shape = tm.video.cursor_shape();
  console::print_at_cursor(m, "", 0x70);
  expect_page_untouched(0);
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{5, 5}));
  EXPECT_EQ(tm.video.cursor_shape(), shape);
}

TEST_F(PrintAtCursorTest, KeepAttributeChangesCharactersOnly) {
  // The three values share the low byte 0xFF, which means keep. The pages are refilled in each
  // pass, so text from the pass before cannot satisfy the checks.
  for (int keep : {-1, 255, 0x7FF}) {
    fill_pages();
    tm.video.set_attribute(0, platform::Video::index_of(2, 2), 0x70);  // a highlighted cell
    console::locate(m, 2, 1);
    console::print_at_cursor(m, "abc", keep);
    EXPECT_EQ(text(2, 1, 3), "abc") << keep;
    EXPECT_EQ(attr(2, 1), background_attribute) << keep;
    EXPECT_EQ(attr(2, 2), 0x70) << keep;
  }
}

TEST_F(PrintAtCursorTest, OnlyTheLowByteOfTheAttributeCounts) {
  console::locate(m, 1, 1);
  console::print_at_cursor(m, "X", 0x11E);
  EXPECT_EQ(attr(1, 1), 0x1E);
}

TEST_F(PrintAtCursorTest, LongTextRunsOnToTheNextRow) {
  console::locate(m, 4, 1);
  // Eighty Z's fill row 4 and five go on in row 5, where the sixth cell still shows its dot.
  console::print_at_cursor(m, std::string(85, 'Z'), 0x07);
  EXPECT_EQ(text(4, 1, 80), std::string(80, 'Z'));
  EXPECT_EQ(text(5, 1, 6), "ZZZZZ.");
}

TEST_F(PrintAtCursorTest, WritesTheActivePage) {
  tm.video.set_active_page(2);
  console::locate(m, 1, 1);
  console::print_at_cursor(m, "P2", 0x07);
  EXPECT_EQ(text(1, 1, 2, 2), "P2");
  expect_page_untouched(0);
}

TEST_F(PrintAtCursorTest, TextPastTheLastCellIsDropped) {
  console::locate(m, 25, 78);
  // Columns 78 to 80 take A, B and C. The other four characters must not run on into the cells of
  // page 1.
  console::print_at_cursor(m, "ABCDEFG", 0x07);
  EXPECT_EQ(text(25, 78, 3), "ABC");
  expect_page_untouched(1);
}

class PrintAtTest : public ScreenTest {};

TEST_F(PrintAtTest, WritesTheGivenPageWithTheAttribute) {
  for (int page = 0; page < 4; ++page) {
    // Refilled in each pass, because the text left on the page written before would fail the check
    // of the other pages.
    fill_pages();
    console::print_at(m, "MENU", page, 7, 30, 255);
    EXPECT_EQ(text(7, 30, 4, page), "MENU");
    EXPECT_EQ(attr(7, 30, page), 255) << "255 is an ordinary attribute here";
    for (int other = 0; other < 4; ++other)
      if (other != page) expect_page_untouched(other);
  }
}

TEST_F(PrintAtTest, PagesOutsideZeroToThreeGetNothing) {
  for (int page : {4, -1, 255, INT_MIN}) {
    console::print_at(m, "X", page, 1, 1, 0x07);
    console::print_chars_at(m, "X", page, 1, 1);
  }
  for (int page = 0; page < 4; ++page) expect_page_untouched(page);
}

TEST_F(PrintAtTest, DoesNotMoveTheCursor) {
  console::locate(m, 9, 9);
  console::print_at(m, "ABC", 0, 1, 1, 0x07);
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{9, 9}));
}

TEST_F(PrintAtTest, PrintCharsAtKeepsTheAttributes) {
  console::print_chars_at(m, "xyz", 1, 10, 10);
  EXPECT_EQ(text(10, 10, 3, 1), "xyz");
  EXPECT_EQ(attr(10, 11, 1), background_attribute);
}

TEST_F(PrintAtTest, OffScreenPositionsNeverWriteOutsideThePage) {
  // The B would go behind the last cell, so just the A is written. The calls below start off the
  // screen and write nothing.
  console::print_at(m, "AB", 0, 25, 80, 0x07);
  EXPECT_EQ(ch(25, 80), 'A');
  console::print_at(m, std::string(300, 'Q'), 0, INT_MAX, INT_MAX, 0x07);
  console::print_at(m, "Q", 0, INT_MIN, INT_MIN, 0x07);
  console::print_chars_at(m, std::string(5000, 'Q'), 0, 30, 1);
  expect_untouched_except(0, [](int r, int c) { return r == 25 && c == 80; });
  expect_page_untouched(1);
}

class BoxTest : public ScreenTest {};

TEST_F(BoxTest, ClearBoxBlanksARectangleOfPageZero) {
  tm.video.set_active_page(1);
  // The arguments are top row, left column, bottom row and right column, with both ends included:
  // 3 rows by 4 columns here.
  console::clear_box(m, 2, 3, 4, 6, 0x30);
  const auto inside = [](int r, int c) { return r >= 2 && r <= 4 && c >= 3 && c <= 6; };
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(text(r, 3, 4), "    ");
    EXPECT_EQ(attr(r, 3), 0x30);
    EXPECT_EQ(attr(r, 6), 0x30);
  }
  expect_untouched_except(0, inside);
  expect_page_untouched(1);
}

TEST_F(BoxTest, ClearBoxWithKeepAttributeBlanksCharactersOnly) {
  console::clear_box(m, 1, 1, 1, 2, -1);
  EXPECT_EQ(text(1, 1, 3), "  .");
  EXPECT_EQ(attr(1, 1), background_attribute);
}

TEST_F(BoxTest, ColorBoxSetsAttributesOfTheActivePage) {
  tm.video.set_active_page(3);
  console::color_box(m, 5, 10, 6, 11, 112);
  EXPECT_EQ(attr(5, 10, 3), 112);
  EXPECT_EQ(attr(6, 11, 3), 112);
  EXPECT_EQ(text(5, 10, 2, 3), "..");
  expect_untouched_except(3, [](int r, int c) { return r >= 5 && r <= 6 && c >= 10 && c <= 11; });
  expect_page_untouched(0);
}

TEST_F(BoxTest, ColorBoxStoresTwoFiftyFive) {
  // color_box has no keep value: -1, which makes clear_box keep the attributes, is stored here as
  // its low byte, 255.
  console::color_box(m, 1, 1, 1, 1, -1);
  EXPECT_EQ(attr(1, 1), 255);
}

TEST_F(BoxTest, RectanglesPastTheEdgeAreClippedToTheScreen) {
  // Row 40 and column 200 are cut to 25 and 80, which leaves four cells. The color_box from -5 to
  // 1 covers just row 1, column 1.
  console::clear_box(m, 24, 79, 40, 200, 0x07);
  console::color_box(m, -5, -5, 1, 1, 0x70);
  console::clear_box(m, INT_MIN, INT_MIN, INT_MAX, 0, 0x07);  // no column on the screen
  EXPECT_EQ(text(24, 79, 2), "  ");
  EXPECT_EQ(text(25, 79, 2), "  ");
  EXPECT_EQ(attr(1, 1), 0x70);
  expect_untouched_except(0,
                          [](int r, int c) { return (r >= 24 && c >= 79) || (r == 1 && c == 1); });
}

TEST_F(BoxTest, InvertedRectangleTouchesNothing) {
  // First the bottom row is above the top row, then the right column is left of the left one. The
  // corners are not swapped to make a valid box.
  console::clear_box(m, 5, 5, 4, 10, 0x07);
  console::color_box(m, 5, 10, 6, 9, 0x07);
  expect_page_untouched(0);
}

struct FrameCase {
  int style;
  std::uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

class DrawFrameTest : public ScreenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DrawFrameTest, DrawsTheStylesCharactersAndLeavesTheInside) {
  const auto f = GetParam();
  tm.video.set_active_page(1);
  console::draw_frame(m, 3, 4, 6, 9, f.style, 0x1F);
  EXPECT_EQ(ch(3, 4), f.top_left);
  EXPECT_EQ(ch(3, 9), f.top_right);
  EXPECT_EQ(ch(6, 4), f.bottom_left);
  EXPECT_EQ(ch(6, 9), f.bottom_right);
  for (int c = 5; c <= 8; ++c) {
    EXPECT_EQ(ch(3, c), f.horizontal);
    EXPECT_EQ(ch(6, c), f.horizontal);
  }
  for (int r = 4; r <= 5; ++r) {
    EXPECT_EQ(ch(r, 4), f.vertical);
    EXPECT_EQ(ch(r, 9), f.vertical);
  }
  EXPECT_EQ(attr(4, 9), 0x1F);
  // The inner cells, rows 4 and 5 by columns 5 to 8, are not named here, so they must still hold
  // their dots.
  expect_untouched_except(0, [](int r, int c) {
    const bool edge_row = (r == 3 || r == 6) && c >= 4 && c <= 9;
    const bool edge_column = r > 3 && r < 6 && (c == 4 || c == 9);
    return edge_row || edge_column;
  });
  expect_page_untouched(1);
}

INSTANTIATE_TEST_SUITE_P(Styles, DrawFrameTest,
                         ::testing::Values(FrameCase{1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
                                           FrameCase{2, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
                                           FrameCase{3, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
                                           FrameCase{4, 0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
                                           FrameCase{219, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
                                           FrameCase{32, ' ', ' ', ' ', ' ', ' ', ' '},
                                           FrameCase{0x101, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}),
                         [](const auto& info) {
                           return "style_" + std::to_string(info.param.style);
                         });

TEST_F(ScreenTest, DrawFrameWithKeepAttributeTakesTheScreensColours) {
  console::draw_frame(m, 11, 25, 23, 50, 1, 255);
  EXPECT_EQ(ch(11, 25), 0xDA);
  EXPECT_EQ(ch(11, 50), 0xBF);
  EXPECT_EQ(ch(23, 25), 0xC0);
  EXPECT_EQ(ch(23, 50), 0xD9);
  EXPECT_EQ(ch(12, 25), 0xB3);
  EXPECT_EQ(ch(12, 26), '.');
  EXPECT_EQ(attr(11, 25), background_attribute);
  EXPECT_EQ(attr(17, 50), background_attribute);
}

TEST_F(ScreenTest, DrawFramePastTheEdgeDrawsOnlyItsVisiblePart) {
  // The right and bottom edges are off the screen, so row 24 ends in a horizontal piece instead of
  // a corner, and row 25 shows the left side.
  console::draw_frame(m, 24, 78, 30, 90, 2, 0x07);
  EXPECT_EQ(ch(24, 78), 0xC9);
  EXPECT_EQ(text(24, 79, 2), "\xCD\xCD");
  EXPECT_EQ(ch(25, 78), 0xBA);
  // This frame encloses the whole page, but its four edges are off the screen, so it draws
  // nothing.
  console::draw_frame(m, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 0x07);
  expect_untouched_except(0, [](int r, int c) { return r >= 24 && c >= 78; });
}

struct AdapterCase {
  AdapterType adapter;
  int code;
  int mode;
};

class VideoQueryTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(VideoQueryTest, ReportsTheAdapterAndTheVideoState) {
  const auto c = GetParam();
  // The adapter is fixed when the machine is built, so each case makes its own instead of using
  // the one in ScreenTest.
  testing_support::TestMachine tm(c.adapter);
  tm.video.set_active_page(2);
  EXPECT_EQ(console::display_adapter_type(tm.machine), c.code);
  const auto state = console::get_video_state(tm.machine);
  EXPECT_EQ(state.mode, c.mode);
  EXPECT_EQ(state.page, 2);
  // A page takes 4096 bytes, more than the 25 * 80 * 2 = 4000 that its characters and attributes
  // fill.
  EXPECT_EQ(state.page_size, 4096);
  EXPECT_EQ(state.rows, 25);
  EXPECT_EQ(state.columns, 80);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, VideoQueryTest,
    ::testing::Values(AdapterCase{AdapterType::mda, 1, 7}, AdapterCase{AdapterType::hercules, 2, 7},
                      AdapterCase{AdapterType::cga, 3, 3}, AdapterCase{AdapterType::ega_mono, 4, 7},
                      AdapterCase{AdapterType::ega_colour, 5, 3},
                      AdapterCase{AdapterType::vga_mono, 6, 7},
                      AdapterCase{AdapterType::vga_colour, 7, 3}),
    [](const auto& info) { return testing_support::adapter_name(info.param.adapter); });

TEST(SplitAttributeTest, SplitsForegroundWithBlinkAndBackground) {
  struct Case {
    int attribute, foreground, background;
  };
  // The foreground is bits 0 to 3, plus 16 when bit 7 is set, and the background is bits 4 to 6:
  // 0x9E gives 14 + 16 = 30 and 1. Higher bits are dropped, so -1 counts as 0xFF and 0x14E as
  // 0x4E.
  for (const auto c : {Case{0x9E, 30, 1}, Case{0x07, 7, 0}, Case{0x70, 0, 7}, Case{0x1F, 15, 1},
                       Case{0x80, 16, 0}, Case{-1, 31, 7}, Case{0x14E, 14, 4}}) {
    const auto pair = console::split_attribute(c.attribute);
    EXPECT_EQ(pair.foreground, c.foreground) << c.attribute;
    EXPECT_EQ(pair.background, c.background) << c.attribute;
  }
}

TEST(CursorTest, LocateSetsTheActivePagesCursor) {
  testing_support::TestMachine tm;
  tm.video.set_active_page(1);
  console::locate(tm.machine, 12, 40);
  EXPECT_EQ(tm.video.cursor(1), (platform::CursorPosition{12, 40}));
  // Page 0 was not active during the call, so its cursor is still at row 1, column 1.
  EXPECT_EQ(tm.video.cursor(0), (platform::CursorPosition{1, 1}));
}

TEST(CursorTest, HideAndShowToggleOnlyTheHiddenBit) {
  testing_support::TestMachine tm;
  console::set_cursor_shape(tm.machine, 12, 13);
  console::hide_cursor(tm.machine);
  EXPECT_EQ(tm.video.cursor_shape(), (platform::CursorShape{12 | 0x20, 13}));
  EXPECT_TRUE(tm.video.cursor_shape().hidden());
  console::hide_cursor(tm.machine);
  console::show_cursor(tm.machine);
  EXPECT_EQ(tm.video.cursor_shape(), (platform::CursorShape{12, 13}));
}

}  // namespace
