// The renderer's moves of rows and characters, its erases and its synchronized updates,
// checked on a model terminal: after the bytes, the terminal shows the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/screen_renderer.h"
#include "tests/terminal/frame_check.h"
#include "tests/terminal/terminal_model.h"

namespace {

using platform::Cell;
using platform::Video;
using terminal::ColourMode;
using terminal::ScreenRenderer;
using terminal::TerminalFeatures;

// Shifts fill the cells they uncover with text_look wherever the rectangle lies, so a shift of the
// whole screen puts it in the frame column, the scroll bar and the status row too.
constexpr std::uint8_t frame_look = 0x0F, text_look = 0x1F, bar_look = 0x70;
// The random test picks its mode with `% 3`, so that divisor has to change with the number of
// entries here.
constexpr ColourMode modes[] = {ColourMode::ansi16, ColourMode::true_colour,
                                ColourMode::monochrome};

// A screen laid out as the editor's: a frame column on the left, rows of text of any length,
// a scroll bar with a thumb on the right, a status row at the bottom.
Screen window_screen(std::mt19937& random, bool full_rows = false) {
  // What is drawn from `random` depends on the row lengths, so the same seed and the same
  // `full_rows` give the same screen, while changing either gives another text.
  Screen screen;
  for (int c = 1; c <= Video::columns; ++c) screen.put(1, c, 0xC4, frame_look);
  for (int r = 2; r <= 24; ++r) {
    screen.put(r, 1, 0xB3, frame_look);
    // The remainder is 0 to 78, the number of text columns between 2 and 79, so a row may be empty
    // or fill the window.
    const int length = full_rows ? 78 : static_cast<int>(random() % 79);
    for (int c = 2; c <= 79; ++c)
      screen.put(r, c, c - 2 < length ? static_cast<std::uint8_t>(' ' + random() % 95) : ' ',
                 text_look);
    screen.put(r, 80, r == 9 ? 0x04 : 0xB0, bar_look);
  }
  // The literal has 15 characters, so `c % 15` stays inside it: column 2 gets the '1' of 12, and
  // column 15 wraps to index 0.
  for (int c = 1; c <= Video::columns; ++c) screen.put(25, c, "  12:  5 status"[c % 15], bar_look);
  // Row first, then column.
  screen.cursor = {5, 20};
  return screen;
}

// The BIOS scroll of a rectangle: rows move `by` (down when positive) within its columns, and
// the rows uncovered are blanks, or new text.
void shift_rows(Screen& screen, int top, int bottom, int left, int right, int by, bool new_text,
                std::mt19937& random) {
  // Sources are read from a copy, so one loop direction serves both signs of `by`. In place, a
  // move down would copy the row just written again and again.
  const Screen before = screen;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      // With rows 2 to 24 and `by` 1, row 3 takes row 2, and row 2 would need row 1, outside the
      // rectangle, so it is uncovered. With `by` -1 it is row 24 that is uncovered.
      const int from = r - by;
      const bool uncovered = from < top || from > bottom;
      auto cell = uncovered ? Cell{' ', text_look} : before.at(from, c);
      // New text stops short of the right edge: with `right` 79 the last letter is in column 68,
      // and columns 69 to 79 stay blank, so an uncovered row has both text and a blank tail to
      // draw.
      if (uncovered && new_text && c < right - 10)
        cell.character = static_cast<std::uint8_t>('a' + random() % 26);
      screen.put(r, c, cell.character, cell.attribute);
    }
}

// Characters inserted at `column` (the row moving right as far as `limit`) or deleted there
// (the row moving left from `limit`, blanks coming in).
void shift_characters(Screen& screen, int row, int column, int count, bool insert, int limit) {
  // A copy again, since an insertion reads cells to the left that the loop has already
  // overwritten.
  const Screen before = screen;
  for (int c = column; c <= limit; ++c) {
    Cell cell;
    // With column 32, count 1 and limit 79, an insertion puts '#' in 32, moves 32 to 78 into 33 to
    // 79 and drops the old 79. A deletion moves 33 to 79 into 32 to 78 and leaves a blank in 79.
    // Cells past the limit keep their place.
    if (insert)
      cell = c < column + count ? Cell{'#', text_look} : before.at(row, c - count);
    else
      cell = c + count <= limit ? before.at(row, c + count) : Cell{' ', text_look};
    screen.put(row, c, cell.character, cell.attribute);
  }
}

// The UTF-8 size of the glyphs in a rectangle, both ends included. Cursor moves and SGR are not
// counted, so it is the least that writing each of these cells would cost, and a test can demand
// fewer bytes than that.
std::size_t glyph_bytes(const Screen& screen, int top, int bottom, int left, int right) {
  std::size_t bytes = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      std::string utf8;
      platform::append_utf8(utf8, expected_glyph(screen.at(r, c).character));
      bytes += utf8.size();
    }
  return bytes;
}

// Looks for a control sequence with at most one number whose last byte is any one of `finals`.
// With "LM", "\x1b[M" and "\x1b[3M" match, while "\x1b[5;2H" and "\x1b[?25l" do not, as the scan
// stops at ';' or '?'.
bool has_sequence(const std::string& bytes, const std::string& finals) {
  for (std::size_t i = bytes.find("\x1b["); i != std::string::npos;
       i = bytes.find("\x1b[", i + 1)) {
    std::size_t j = i + 2;
    while (j < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[j]))) ++j;
    if (j < bytes.size() && finals.find(bytes[j]) != std::string::npos) return true;
  }
  return false;
}

// The bytes without their SGR sequences, whose length depends on the colour mode.
std::string without_sgr(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t j = i;
    // At the end of the string `compare` takes just the bytes that are left, so a lone Esc there
    // does not match and is copied.
    if (bytes.compare(i, 2, "\x1b[") == 0) {
      j = i + 2;
      while (j < bytes.size() &&
             (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';'))
        ++j;
      // "\x1b[0;30mab" leaves "ab". A sequence with another last byte, such as a cursor move,
      // falls through and is copied byte by byte, so it still counts towards the length.
      if (j < bytes.size() && bytes[j] == 'm') {
        i = j + 1;
        continue;
      }
    }
    out += bytes[i++];
  }
  return out;
}

// Counts sequences, not parameters: one that sets several colours at once counts as one.
int sgr_count(const std::string& bytes) {
  int count = 0;
  for (std::size_t i = bytes.find("\x1b["); i != std::string::npos;
       i = bytes.find("\x1b[", i + 1)) {
    std::size_t j = i + 2;
    while (j < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';'))
      ++j;
    if (j < bytes.size() && bytes[j] == 'm') ++count;
  }
  return count;
}

// A terminal with or without back colour erase, and a renderer told which.
struct Terminal {
  // The model and the renderer must agree on back colour erase and on the number of rows, or the
  // renderer would rely on something the model does not do. Synchronized output is told to the
  // renderer alone.
  explicit Terminal(bool back_colour_erase, bool synchronized_output = false,
                    int rows = Video::rows)
      : model(rows, Video::columns, back_colour_erase),
        renderer(TerminalFeatures{synchronized_output, back_colour_erase}) {
    renderer.set_shown_rows(rows);
  }
  // Returns the bytes for the change from the screen shown before. The model keeps its state
  // between calls, so whatever is rendered has to be fed to it, or later differences would apply
  // to the wrong picture.
  std::string show(const Screen& screen, ColourMode mode) {
    const auto bytes = renderer.render(screen.frame(mode));
    model.feed(bytes);
    return bytes;
  }
  TerminalModel model;
  ScreenRenderer renderer;
};

// Rows and columns count from 1 and both ends belong to the rectangle. A negative `by` moves the
// rows up.
struct RowShift {
  int top, bottom, left, right, by;
  bool new_text;
};

class RowMoves : public testing::TestWithParam<RowShift> {};

// Shows a screen, changes it, and shows it again, in every colour mode and on terminals with
// and without back colour erase; checks that the terminal then shows the frame and gives the
// bytes of the change to `check`.
template <typename Change, typename Check>
void show_a_change(bool full_rows, Change change, Check check) {
  // Three modes on two kinds of terminal make six runs. Each has a fresh generator with the same
  // seed and a fresh terminal, so all six start from the same screen and undergo the same change.
  for (const auto mode : modes)
    for (const bool erase_in_colour : {true, false}) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) +
                   (erase_in_colour ? ", back colour erase" : ""));
      std::mt19937 random(11);
      Terminal terminal(erase_in_colour);
      auto screen = window_screen(random, full_rows);
      terminal.show(screen, mode);
      change(screen, random);
      const auto bytes = terminal.show(screen, mode);
      // A failed ASSERT leaves just this function, so `check` and the remaining runs are skipped,
      // but the calling test goes on after it.
      ASSERT_EQ(difference(terminal.model, screen, mode, reference_looks(mode)), "");
      check(screen, bytes);
    }
}

TEST_P(RowMoves, TheTerminalMovesTheRowsAndOnlyWhatElseChangedIsWritten) {
  const auto& shift = GetParam();
  // Rows of differing lengths, so that blank tails move along with the text.
  show_a_change(
      false,
      [&](Screen& screen, std::mt19937& random) {
        shift_rows(screen, shift.top, shift.bottom, shift.left, shift.right, shift.by,
                   shift.new_text, random);
      },
      [&](const Screen& screen, const std::string& bytes) {
        EXPECT_TRUE(has_sequence(bytes, "LM")) << "no insert or delete line";
        // The rows that hold moved text afterwards: 1 to 25 moved by 3 leaves it in 4 to 25, and 2
        // to 24 moved by -1 leaves it in 2 to 23.
        const int moved_top = shift.by > 0 ? shift.top + shift.by : shift.top;
        const int moved_bottom = shift.by > 0 ? shift.bottom : shift.bottom + shift.by;
        // Everything sent except SGR, including the uncovered rows and the cursor moves, has to
        // cost less than the glyphs of the moved rows alone. Leaving SGR out lets one bound serve
        // all colour modes.
        EXPECT_LT(without_sgr(bytes).size(),
                  glyph_bytes(screen, moved_top, moved_bottom, shift.left, shift.right))
            << "the moved rows were written again";
      });
}

// In the cases with columns 2 to 79 the frame column and the scroll bar must stay in place while
// the text beside them moves.
INSTANTIATE_TEST_SUITE_P(
    Table, RowMoves,
    testing::Values(RowShift{1, 25, 1, 80, -1, true},   // the whole screen up a row
                    RowShift{1, 25, 1, 80, 3, false},   // and down three
                    RowShift{2, 24, 2, 79, 1, false},   // a line inserted in the window
                    RowShift{2, 24, 2, 79, -1, true},   // the window scrolled a line
                    RowShift{5, 12, 2, 79, -2, false},  // lines deleted inside the window
                    RowShift{10, 25, 1, 80, 1, true},   // down to the bottom of the screen
                    RowShift{2, 24, 2, 79, 7, true},    // seven lines pasted
                    RowShift{1, 6, 1, 80, -2, false}),
    [](const auto& info) {
      // Test names may hold letters, digits and underscores and must differ from each other, so
      // the sign of `by` becomes a word, as in rows_2_to_24_columns_2_to_79_up_1_with_new_text.
      const auto& s = info.param;
      return "rows_" + std::to_string(s.top) + "_to_" + std::to_string(s.bottom) + "_columns_" +
             std::to_string(s.left) + "_to_" + std::to_string(s.right) +
             (s.by < 0 ? "_up_" : "_down_") + std::to_string(std::abs(s.by)) +
             (s.new_text ? "_with_new_text" : "");
    });  // from the top of the screen

// Characters are inserted or deleted at `column`, and `count` is how many.
struct CharacterShift {
  int row, column, count;
  bool insert;
  int limit;  // the last column that moves
};

class CharacterMoves : public testing::TestWithParam<CharacterShift> {};

TEST_P(CharacterMoves, TheTerminalMovesTheCharactersAndOnlyWhatElseChangedIsWritten) {
  const auto& shift = GetParam();
  // Full rows, so that the cells to the right of the change hold text and writing them again would
  // show in the byte count.
  show_a_change(
      true,
      [&](Screen& screen, std::mt19937&) {
        shift_characters(screen, shift.row, shift.column, shift.count, shift.insert, shift.limit);
      },
      [&](const Screen&, const std::string& bytes) {
        EXPECT_TRUE(has_sequence(bytes, "@P")) << "no insert or delete character";
        // The cells that survive the shift: for one letter at column 32 with limit 79, 79 - 32 - 1
        // + 1 = 47. Each would take at least one byte to write, so fewer bytes than that prove
        // that the terminal moved them.
        const int moved = shift.limit - shift.column - shift.count + 1;
        EXPECT_LT(without_sgr(bytes).size(), static_cast<std::size_t>(moved))
            << "the moved cells were written";
      });
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterMoves,
                         testing::Values(CharacterShift{9, 32, 1, true, 79},  // a letter typed
                                         CharacterShift{4, 10, 4, true, 79},
                                         CharacterShift{9, 32, 1, false, 79},  // Del
                                         CharacterShift{12, 3, 6, false, 79},
                                         CharacterShift{25, 1, 2, true, 80},  // to the row's end
                                         CharacterShift{20, 20, 3, false, 80}),
                         [](const auto& info) {
                           const auto& s = info.param;
                           return std::string(s.insert ? "insert_" : "delete_") +
                                  std::to_string(s.count) + "_at_row_" + std::to_string(s.row) +
                                  "_column_" + std::to_string(s.column) + "_to_" +
                                  std::to_string(s.limit);
                         });

// On a terminal of 24 rows the first 24 are shown, whatever row 25 holds and whatever moves
// into or out of it.
TEST(ScreenRenderer, RandomFramePairsKeepTheTerminalEqualToTheFrame) {
  for (const int rows : {Video::rows, Video::rows - 1})
    for (const bool erase_in_colour : {true, false})
      for (const bool synchronized : {false, true}) {
        // Seeds 0 to 3, one for each pair of features. Both screen heights use the same four, so
        // they go through the same edits.
        std::mt19937 random(erase_in_colour * 2 + synchronized);
        Terminal terminal(erase_in_colour, synchronized, rows);
        auto screen = window_screen(random);
        const std::uint8_t attributes[] = {text_look, frame_look, bar_look, 0x07, 0x4E, 0x9E, 0x00};
        for (int round = 0; round < 300; ++round) {
          // The mode changes every 25 rounds on the same terminal: rounds 0 to 24 are ansi16, 25
          // to 49 true colour, 50 to 74 monochrome, then ansi16 again. A change of mode must
          // therefore also leave the right looks on cells whose contents stay the same.
          const auto mode = modes[round / 25 % 3];
          // Both ends are included, and `high` must not be below `low`: one below would make the
          // divisor zero.
          const auto pick = [&](int low, int high) {
            return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
          };
          switch (random() % 5) {
            case 0: {
              // `top` stops at 24, so `bottom` has at least one row to choose from. The distance
              // is at most `bottom - top`, so at least one row survives the shift.
              const int top = pick(1, 24), bottom = pick(top + 1, 25);
              const bool window = random() % 2 != 0;
              shift_rows(screen, top, bottom, window ? 2 : 1, window ? 79 : 80,
                         pick(1, bottom - top) * (random() % 2 ? 1 : -1), random() % 2 != 0,
                         random);
              break;
            }
            case 1: {
              // The limit is at least 9 columns past `column` and at most 8 characters go in or
              // out, so at least two cells move. Column 70 is the last start that keeps the limit
              // within 80.
              const int column = pick(1, 70);
              shift_characters(screen, pick(1, 25), column, pick(1, 8), random() % 2 != 0,
                               pick(column + 9, 80));
              break;
            }
            case 2:
              // Up to 40 neighbouring cells in one row get any of the 256 character codes, control
              // codes included, each with its own attribute. The column wraps within 1 to 80: c =
              // 80 and k = 1 give column 2.
              for (int r = pick(1, 25), c = pick(1, 80), k = pick(1, 40); k > 0; --k)
                screen.put(r, 1 + (c + k) % 80, static_cast<std::uint8_t>(random()),
                           attributes[random() % std::size(attributes)]);
              break;
            // Twenty blanks whose attributes change from cell to cell, so a single erase in one
            // colour cannot stand for the run. Starting at 60 at the latest, they end by column
            // 79.
            case 3:
              for (int r = pick(1, 25), c = pick(1, 60), k = 0; k < 20; ++k)
                screen.put(r, c + k, ' ', attributes[random() % std::size(attributes)]);
              break;
            // The cells stay as they were, and the new frame differs by its cursor, and by its
            // mode when that changes.
            default:
              break;
          }
          // Row 25 can be picked on the terminal of 24 rows too, which puts the cursor outside the
          // rows shown.
          screen.cursor = {pick(1, 25), pick(1, 80)};
          const auto looks = reference_looks(mode);
          terminal.show(screen, mode);
          // Checked after each round, so a failure names the frame that caused it and not a later
          // one drawn over a wrong picture.
          ASSERT_EQ(difference(terminal.model, screen, mode, looks, rows), "")
              << "round " << round << ", " << rows << " rows"
              << (erase_in_colour ? ", back colour erase" : "")
              << (synchronized ? ", synchronized" : "");
        }
      }
}

TEST(ScreenRenderer, ATypedLetterSendsTheLetterTheColumnNumberAndTheCursorMovesOnly) {
  std::mt19937 random(3);
  Terminal terminal(true);
  auto screen = window_screen(random, true);
  // Eight characters in the bar's look, set into the row below the typed letter. The last digit,
  // in column 9, is the one that changes with the cursor's column.
  for (int c = 2; c <= 9; ++c) screen.put(10, c, "  13: 31"[c - 2], bar_look);
  screen.cursor = {9, 32};
  terminal.show(screen, ColourMode::ansi16);
  screen.put(9, 32, 'x', text_look);  // typeover
  screen.put(10, 9, '2', bar_look);   // the column number
  screen.cursor = {9, 33};
  const auto typeover = terminal.show(screen, ColourMode::ansi16);
  // Two looks are drawn with one SGR, which works if one of them is still in force from the end of
  // the frame before.
  EXPECT_EQ(sgr_count(typeover), 1) << typeover;  // the text's look and the number's differ
  // The letter and the digit take two bytes, leaving 20 for the SGR and the cursor moves.
  EXPECT_LE(typeover.size(), 22u) << typeover;

  // The new cell is at column 33, where the cursor stands after the typeover. Columns 33 to 78
  // move right, and the scroll bar in column 80 must stay.
  shift_characters(screen, 9, 33, 1, true, 79);  // insert mode
  screen.put(10, 9, '3', bar_look);
  screen.cursor = {9, 34};
  const auto inserted = terminal.show(screen, ColourMode::ansi16);
  EXPECT_TRUE(has_sequence(inserted, "@")) << inserted;
  EXPECT_EQ(sgr_count(inserted), 1) << inserted;
  EXPECT_EQ(
      difference(terminal.model, screen, ColourMode::ansi16, reference_looks(ColourMode::ansi16)),
      "");
}

TEST(ScreenRenderer, AFrameOfManyCellsIsOneSynchronizedUpdateWhereTheTerminalHasThem) {
  std::mt19937 random(9);
  Terminal terminal(true, true);
  auto screen = window_screen(random);
  const auto first = terminal.show(screen, ColourMode::ansi16);
  EXPECT_TRUE(first.starts_with("\x1b[?2026h")) << first;
  // The closing sequence comes last, so nothing of the frame, its cursor position included, is
  // sent outside the update.
  EXPECT_TRUE(first.ends_with("\x1b[?2026l"));
  EXPECT_EQ(first.find("\x1b[?25l"), std::string::npos) << "no need to hide the cursor";
  screen.put(3, 3, 'Q', text_look);
  const auto small = terminal.show(screen, ColourMode::ansi16);
  // A single changed cell goes out bare: neither the opening nor the closing sequence appears.
  EXPECT_EQ(small.find("2026"), std::string::npos) << small;
  shift_rows(screen, 2, 24, 2, 79, -1, true, random);
  const auto moved = terminal.show(screen, ColourMode::ansi16);
  EXPECT_TRUE(moved.starts_with("\x1b[?2026h")) << moved;
  // The first frame and the scrolled one; the single letter between them added none.
  EXPECT_EQ(terminal.model.synchronized_updates(), 2);
  EXPECT_EQ(
      difference(terminal.model, screen, ColourMode::ansi16, reference_looks(ColourMode::ansi16)),
      "");
}

TEST(ScreenRenderer, WithoutSynchronizedOutputTheCursorIsHiddenWhileManyCellsAreDrawn) {
  std::mt19937 random(9);
  Terminal terminal(true);
  auto screen = window_screen(random);
  terminal.show(screen, ColourMode::ansi16);
  // One column through 23 rows: many cells that lie apart, so drawing them takes the cursor across
  // the screen.
  for (int r = 2; r <= 24; ++r) screen.put(r, 40, '*', text_look);
  const auto many = terminal.show(screen, ColourMode::ansi16);
  EXPECT_TRUE(many.starts_with("\x1b[?25l")) << many;
  // The frame began by hiding the cursor, so this holds if the same bytes also show it again.
  EXPECT_TRUE(terminal.model.cursor_visible());
  EXPECT_EQ(many.find("2026"), std::string::npos);
  screen.put(3, 3, 'Q', text_look);
  const auto small = terminal.show(screen, ColourMode::ansi16);
  // Neither hidden nor shown again: for one cell the cursor's visibility is left alone.
  EXPECT_EQ(small.find("?25"), std::string::npos) << small;
  EXPECT_EQ(terminal.model.synchronized_updates(), 0);
}

}  // namespace
