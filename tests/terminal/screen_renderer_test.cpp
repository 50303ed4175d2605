/*
 * Feeds the renderer's output into a model of a terminal and compares what the model then shows
 * with the cells that were drawn. The tests fill a Screen, take a frame of it in one colour mode,
 * render that to a string of bytes and hand the string to a TerminalModel, which collects errors
 * and answers for glyphs, looks and the cursor. A ScreenRenderer sends only differences after its
 * first frame, so a renderer and its model must go through the same frames in the same order. The
 * repaint test at the end breaks that pairing to show when a full frame is sent.
 */
#include "platform/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"
#include "tests/terminal/frame_check.h"
#include "tests/terminal/terminal_model.h"

namespace {

using namespace std::string_literals;
using platform::Cell;
using platform::CursorShape;
using platform::Video;
using terminal::ColourMode;
using terminal::ScreenRenderer;

// Start and end scan lines of the cursor: a low bar from 6 to 7 here, a full block from 0 to 7
// below.
constexpr CursorShape typeover{6, 7};
constexpr CursorShape insert_shape{0, 7};
constexpr CursorShape hidden{0x26, 7};

// Compares the model row by row with the glyphs of the cells; looks are not compared. A failing
// ASSERT returns from this function alone, so the calling test goes on, and the return type has to
// be void.
void expect_glyphs(const TerminalModel& model, const Screen& screen) {
  for (int r = 1; r <= Video::rows; ++r) {
    std::u32string expected;
    for (int c = 1; c <= Video::columns; ++c)
      expected += expected_glyph(screen.cells[Video::index_of(r, c)].character);
    ASSERT_TRUE(model.row_text(r) == expected) << "row " << r;
  }
}

TEST(ScreenRenderer, FullFrameShowsEveryCharacterAsItsGlyph) {
  Screen screen;
  // Byte i lands in row 1 + i / 80, column 1 + i % 80. B0h is 176, which gives row 1 + 2 = 3 and
  // column 1 + 16 = 17; the last byte, 255, lands in row 4, column 16.
  for (int i = 0; i < 256; ++i)
    screen.put(1 + i / 80, 1 + i % 80, static_cast<std::uint8_t>(i), 0x07);
  ScreenRenderer renderer;
  TerminalModel model;
  model.feed(renderer.render(screen.frame(ColourMode::ansi16)));
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(model.errors().empty()) << model.errors().front();
  expect_glyphs(model, screen);
  EXPECT_EQ(model.at(3, 17).glyph, U'\u2591');  // B0h, light shade
  EXPECT_EQ(model.at(3, 42).glyph, U'\u2554');  // C9h, double frame corner
  EXPECT_EQ(model.at(1, 2).glyph, U'\u263A');   // 01h, smiley
  EXPECT_EQ(model.at(2, 48).glyph, U'\u2302');  // 7Fh, house
}

struct ColourCase {
  std::uint8_t attribute;
  ColourMode mode;
  TerminalModel::Look look;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// ColourCase. Without the cast the attribute would be printed as a character.
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << "attribute " << int(c.attribute) << " mode " << int(c.mode);
}

class ColourRendering : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourRendering, AttributeShowsAsThePcShowedIt) {
  const auto& c = GetParam();
  Screen screen;
  screen.put(5, 10, 'X', c.attribute);
  ScreenRenderer renderer;
  TerminalModel model;
  model.feed(renderer.render(screen.frame(c.mode)));
  ASSERT_TRUE(model.errors().empty()) << model.errors().front();
  EXPECT_EQ(model.at(5, 10).look, c.look);
}

TerminalModel::Look look(std::string fg, std::string bg, bool bold = false, bool underline = false,
                         bool blink = false, bool reverse = false) {
  return {std::move(fg), std::move(bg), bold, underline, blink, reverse};
}

// The low four bits of an attribute are the foreground, the next three the background, and the top
// bit blinks. For 0x9E in 16 colours, foreground 14 is bright brown (93), background 1 is blue
// (44) and the top bit adds blink. Monochrome drops the colours: 0x1F expects bold and no trace of
// its background.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourRendering,
    testing::Values(
        // 16 ANSI colours: PC blue (1) is ANSI 4, PC brown (6) is ANSI yellow (3).
        ColourCase{0x07, ColourMode::ansi16, look("ansi:37", "ansi:40")},
        ColourCase{0x1E, ColourMode::ansi16, look("ansi:93", "ansi:44")},
        ColourCase{0x4F, ColourMode::ansi16, look("ansi:97", "ansi:41")},
        ColourCase{0x36, ColourMode::ansi16, look("ansi:33", "ansi:46")},
        ColourCase{0x9E, ColourMode::ansi16, look("ansi:93", "ansi:44", false, false, true)},
        // Exact VGA colours.
        ColourCase{0x06, ColourMode::true_colour, look("rgb:170,85,0", "rgb:0,0,0")},
        ColourCase{0x1F, ColourMode::true_colour, look("rgb:255,255,255", "rgb:0,0,170")},
        ColourCase{0x78, ColourMode::true_colour, look("rgb:85,85,85", "rgb:170,170,170")},
        ColourCase{0x4E, ColourMode::true_colour, look("rgb:255,255,85", "rgb:170,0,0")},
        // Monochrome: plain, bold, underline, reverse, blink.
        ColourCase{0x07, ColourMode::monochrome, look("default", "default")},
        ColourCase{0x0F, ColourMode::monochrome, look("default", "default", true)},
        ColourCase{0x01, ColourMode::monochrome, look("default", "default", false, true)},
        ColourCase{0x09, ColourMode::monochrome, look("default", "default", true, true)},
        ColourCase{112, ColourMode::monochrome,
                   look("default", "default", false, false, false, true)},
        ColourCase{0xF0, ColourMode::monochrome,
                   look("default", "default", false, false, true, true)},
        ColourCase{0x1F, ColourMode::monochrome, look("default", "default", true)}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must differ within the suite.
      // 0x07 and 0x1F each occur in two modes, so the mode is part of the name: 0x1F gives
      // attribute_31_monochrome.
      const auto mode = info.param.mode == ColourMode::ansi16        ? "ansi16"
                        : info.param.mode == ColourMode::true_colour ? "true_colour"
                                                                     : "monochrome";
      return "attribute_" + std::to_string(info.param.attribute) + "_" + mode;
    });

TEST(ScreenRenderer, MonochromeNonDisplayAttributeShowsNoCharacter) {
  Screen screen;
  screen.put(2, 2, 'S', 0x00);
  ScreenRenderer renderer;
  TerminalModel model;
  model.feed(renderer.render(screen.frame(ColourMode::monochrome)));
  EXPECT_EQ(model.at(2, 2).glyph, U' ');
}

// Contents that would do harm if a byte reached the terminal as it is.
const std::vector<std::string> hostile_texts = {
    "\x1b[2J\x1b[31mred"s,
    "\x1b]0;title\x07"s,
    "\x9b"
    "31m"s,
    "\x90q\x9c"s,
    "\r\n\r\n\x08\x08\x7f"s,
    "\x00\x07\x0e\x0f"s,
    "\x18\x1a\x1b\x1b["s,
    "\x85\x8d\x8e\x8f\x9d\x9f"s,
    "\xff\xfe\xc3\xa9\xe2"s,
    "\x1b[?1049l\x1b[<u"s,
};

// Each text is repeated over the whole page, so its sequences start at many columns. The s suffix
// on the texts matters: a plain C string would end at the zero byte that one of them starts with.
TEST(ScreenRenderer, NoContentByteReachesTheTerminalAsAControl) {
  for (const auto& text : hostile_texts) {
    Screen screen;
    // The attributes run 0x17, 0x18, 0x19 and round again, so neighbouring cells never share one.
    for (int i = 0; i < Video::cells_per_page; ++i)
      screen.cells[i] = Cell{static_cast<std::uint8_t>(text[i % text.size()]),
                             static_cast<std::uint8_t>(0x17 + i % 3)};
    for (auto mode : {ColourMode::ansi16, ColourMode::true_colour, ColourMode::monochrome}) {
      ScreenRenderer renderer;
      TerminalModel model;
      model.feed(renderer.render(screen.frame(mode)));
      ASSERT_TRUE(model.errors().empty()) << model.errors().front();
      expect_glyphs(model, screen);
      EXPECT_TRUE(model.alternate_screen() == false);
    }
  }
}

// One renderer serves all 256 frames. From the second frame on just row 13 differs, so the bytes
// are also tried as updates and not only in a full frame.
TEST(ScreenRenderer, EveryByteValueIsSafeAlone) {
  ScreenRenderer renderer;
  TerminalModel model;
  Screen screen;
  for (int byte = 0; byte < 256; ++byte) {
    for (int c = 1; c <= Video::columns; ++c)
      screen.put(13, c, static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(0x07 + c % 2));
    model.feed(renderer.render(screen.frame(ColourMode::ansi16)));
    ASSERT_TRUE(model.errors().empty()) << "byte " << byte << ": " << model.errors().front();
    ASSERT_EQ(model.at(13, 40).glyph, expected_glyph(static_cast<std::uint8_t>(byte)));
  }
}

TEST(ScreenRenderer, SendsNothingForAnUnchangedFrameAndLittleForOneCell) {
  Screen screen;
  for (int c = 1; c <= 80; ++c) screen.put(1, c, 0xCD, 0x1F);
  screen.cursor = {10, 10};
  ScreenRenderer renderer;
  TerminalModel model;
  // CDh becomes a three-byte UTF-8 glyph, so the row takes 80 * 3 = 240 bytes, which leaves 120
  // for clearing, colours and cursor.
  const auto first = renderer.render(screen.frame(ColourMode::true_colour));
  model.feed(first);
  // The screen is cleared to the blanks' look, so only the top row is written.
  EXPECT_LT(first.size(), 80u * 3 + 120) << first;
  EXPECT_EQ(renderer.render(screen.frame(ColourMode::true_colour)), "");

  screen.put(12, 40, 'Q', 0x07);
  const auto one_cell = renderer.render(screen.frame(ColourMode::true_colour));
  model.feed(one_cell);
  // The pen still has the look of the top row, the last cells written, so the SGR to expect is the
  // change from 0x1F to 0x07. The 8 on either side is the length of a cursor move: ESC[12;40H and
  // ESC[10;10H are 8 bytes each.
  std::string pen_change;
  const auto top_row_look = terminal::rendition_of(0x1F, ColourMode::true_colour);
  terminal::append_sgr_change(pen_change, &top_row_look,
                              terminal::rendition_of(0x07, ColourMode::true_colour),
                              ColourMode::true_colour);
  // A move, the SGR, the glyph and a move back.
  EXPECT_LE(one_cell.size(), 8 + pen_change.size() + 1 + 8) << one_cell;
  EXPECT_EQ(model.at(12, 40).glyph, U'Q');
  EXPECT_EQ(model.cursor_row(), 10);
  EXPECT_EQ(model.cursor_column(), 10);

  screen.put(12, 41, 'R', 0x07);  // same look as the pen: no SGR at all
  const auto neighbour = renderer.render(screen.frame(ColourMode::true_colour));
  // An SGR sequence ends in m, and neither a cursor move nor the R contains one.
  EXPECT_EQ(neighbour.find("m"), std::string::npos) << neighbour;
  EXPECT_LE(neighbour.size(), 8u + 1 + 8) << neighbour;
}

TEST(ScreenRenderer, IncrementalFramesKeepTheTerminalEqualToTheCells) {
  std::mt19937 random(7);
  Screen screen;
  ScreenRenderer renderer;
  TerminalModel model;
  // Keep 0x00 out of this list: in monochrome it shows no character, and expect_glyphs would then
  // fail.
  const std::uint8_t attributes[] = {0x07, 0x1F, 0x70, 0x4E, 0x9E};
  for (int round = 0; round < 150; ++round) {
    const int changes = 1 + static_cast<int>(random() % 30);
    for (int k = 0; k < changes; ++k) {
      const int row = 1 + static_cast<int>(random() % 25);
      const int column = 1 + static_cast<int>(random() % 80);
      const int run = 1 + static_cast<int>(random() % 6);
      // A run is cut at the right edge: one of 6 from column 78 writes 78, 79 and 80.
      for (int c = column; c < column + run && c <= 80; ++c)
        screen.put(row, c, static_cast<std::uint8_t>(random() % 256), attributes[random() % 5]);
    }
    screen.cursor = {1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80)};
    // Monochrome takes rounds 40 to 49, 90 to 99 and 140 to 149, so the mode also changes in both
    // directions in mid-stream.
    const auto mode = round % 50 < 40 ? ColourMode::ansi16 : ColourMode::monochrome;
    model.feed(renderer.render(screen.frame(mode)));
    ASSERT_TRUE(model.errors().empty()) << model.errors().front();
    expect_glyphs(model, screen);
    ASSERT_EQ(model.cursor_row(), screen.cursor.row);
    ASSERT_EQ(model.cursor_column(), screen.cursor.column);
  }
}

TEST(ScreenRenderer, CursorShapeAndVisibility) {
  struct Case {
    CursorShape shape;
    bool visible;
    int style;  // DECSCUSR: 1 blinking block, 3 blinking underline
  };
  // The order of the rows counts. The hidden cursor expects style 1, the same as the row before
  // it, and the last row checks that a hidden cursor comes back with its own style.
  const Case cases[] = {{typeover, true, 3}, {insert_shape, true, 1}, {{11, 12}, true, 3},
                        {{0, 12}, true, 1},  {hidden, false, 1},      {typeover, true, 3}};
  Screen screen;
  screen.cursor = {24, 79};
  ScreenRenderer renderer;
  TerminalModel model;
  for (const auto& c : cases) {
    screen.shape = c.shape;
    model.feed(renderer.render(screen.frame(ColourMode::ansi16)));
    EXPECT_EQ(model.cursor_visible(), c.visible) << int(c.shape.start) << "-" << int(c.shape.end);
    EXPECT_EQ(model.cursor_style(), c.style) << int(c.shape.start) << "-" << int(c.shape.end);
    if (c.visible) {
      EXPECT_EQ(model.cursor_row(), 24);
    }
  }
  // The shape is still the visible one of the last case, so the position alone hides the cursor.
  screen.cursor = {26, 1};  // off the screen: hidden
  model.feed(renderer.render(screen.frame(ColourMode::ansi16)));
  EXPECT_FALSE(model.cursor_visible());
}

TEST(ScreenRenderer, InvalidateAndModeChangeRepaintEverything) {
  Screen screen;
  screen.put(3, 3, 'A', 0x1F);
  ScreenRenderer renderer;
  // This output is thrown away: the renderer now counts the A as shown, while the new model below
  // has received nothing. Only a full repaint can make the A appear there.
  renderer.render(screen.frame(ColourMode::ansi16));
  TerminalModel fresh;
  renderer.invalidate();
  fresh.feed(renderer.render(screen.frame(ColourMode::ansi16)));
  EXPECT_EQ(fresh.at(3, 3).glyph, U'A');
  EXPECT_EQ(fresh.at(3, 3).look.background, "ansi:44");

  // Another blank model, this time without invalidate(): the change of mode alone must bring the
  // full frame.
  TerminalModel other;
  other.feed(renderer.render(screen.frame(ColourMode::monochrome)));
  EXPECT_EQ(other.at(3, 3).glyph, U'A');
  EXPECT_TRUE(other.at(3, 3).look.bold);
}

}  // namespace
