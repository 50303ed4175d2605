/*
 * Checks the screen cell by cell after a script of keys: the frame with its number fields and
 * scroll bars, the text window inside it, and the lower panel. Tests fill the buffer with preset
 * lines, move the cursor with keys, call run, and then compare characters and attributes at given
 * rows and columns. The text window takes rows 2 to 9 and columns 2 to 79, the vertical bar is in
 * column 80, and row 10 holds the line and column numbers and the horizontal bar. Some window
 * tests have F7 leave a mark on the screen, which shows whether a row was moved or painted afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

struct CellCase {
  int row;
  int column;
  std::uint8_t character;
  std::uint8_t attribute;
};

class FrameLayout : public ::testing::TestWithParam<CellCase> {};

// Colour set: frame 31, bar 47, status 47, scroll bars 112.
TEST_P(FrameLayout, DrawsEachPieceInItsAttribute) {
  EditorRun run;
  // The colours come from this file, so it has to be on the disk before run starts; the attributes
  // in the table hold only for these settings.
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.run();
  const auto& c = GetParam();
  EXPECT_EQ(run.character_at(c.row, c.column), c.character) << c.row << "," << c.column;
  EXPECT_EQ(run.attribute_at(c.row, c.column), c.attribute) << c.row << "," << c.column;
}

// The cells are mostly chosen at the edges of each piece. On row 10 the line number ends in column
// 5, the colon is in 6 and the column number ends in 9; the arrows are in 10 and 79, which leaves
// columns 11 to 78, 68 cells, for the thumb. On row 1 the label runs from column 38 to 48, and the
// shade goes on at 49 because there is no name.
INSTANTIATE_TEST_SUITE_P(
    Cells, FrameLayout,
    ::testing::Values(CellCase{1, 1, 218, 31},
                      CellCase{1, 2, 177, 112},  // the left arrow, shaded by the first turn
                      CellCase{1, 3, 176, 112}, CellCase{1, 37, 176, 112}, CellCase{1, 38, 'F', 47},
                      CellCase{1, 48, ' ', 47}, CellCase{1, 49, 176, 112},
                      CellCase{1, 79, 176, 112}, CellCase{1, 80, 191, 31}, CellCase{2, 1, 179, 31},
                      CellCase{9, 1, 179, 31}, CellCase{2, 80, 24, 112}, CellCase{3, 80, 4, 112},
                      CellCase{4, 80, 176, 112}, CellCase{8, 80, 176, 112},
                      CellCase{9, 80, 25, 112}, CellCase{10, 1, 192, 31}, CellCase{10, 5, '1', 47},
                      CellCase{10, 6, ':', 47}, CellCase{10, 9, '1', 47}, CellCase{10, 10, 27, 112},
                      CellCase{10, 11, 4, 112}, CellCase{10, 12, 176, 112},
                      CellCase{10, 78, 176, 112}, CellCase{10, 79, 26, 112},
                      CellCase{10, 80, 18, 31}, CellCase{2, 2, ' ', 31}, CellCase{9, 79, ' ', 31}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names and needs each one
      // to be unique, so no cell may be listed twice.
      return "row_" + std::to_string(info.param.row) + "_column_" +
             std::to_string(info.param.column);
    });

TEST(Frame, EmptyBufferShowsOneInBothNumbersAndTheThumbsAtTheStart) {
  EditorRun run;
  run.run();
  // The buffer has no lines, yet the number shown is that of the line the cursor is on, so it
  // starts at 1 and not at 0.
  EXPECT_EQ(run.text_at(10, 2, 8), "   1:  1");
  EXPECT_EQ(run.character_at(3, 80), 4);
  EXPECT_EQ(run.character_at(10, 11), 4);
}

TEST(Frame, VerticalThumbStaysWhileTheTextIsShorterThanTheWindow) {
  EditorRun run;
  run.preset_lines({"a", "b", "c"});
  run.type({keys::down(), keys::down()}).run();
  EXPECT_EQ(run.text_at(10, 2, 4), "   3");
  EXPECT_EQ(run.character_at(3, 80), 4);
}

// The thumb moves once the text fills the window: on its last line it stands at the foot of
// the bar; a line shorter, it stays at the top.
TEST(Frame, VerticalThumbMovesForATextExactlyAsLongAsTheWindow) {
  for (const int lines : {8, 7}) {
    EditorRun run;
    run.preset_lines(numbered(lines));
    run.type(go_to(lines, 1)).run();
    ASSERT_EQ(run.layout().window.height, 8);
    const int thumb_row = lines == 8 ? 3 + 5 : 3;  // 8 * (8 - 3) / 8 rows down the bar
    // The whole track is checked, rows 3 to 8, so a second thumb left behind by an earlier
    // position would be found as well.
    for (int row = 3; row <= 8; ++row)
      EXPECT_EQ(run.character_at(row, 80), row == thumb_row ? 4 : 176) << lines << " " << row;
  }
}

TEST(Frame, VerticalThumbFollowsTheCursorThroughTheText) {
  EditorRun run;
  run.preset_line(100, "end");
  run.type(go_to(50, 1)).run();
  EXPECT_EQ(run.text_at(10, 2, 4), "  50");
  // 50 * (8 - 3) / 100 gives 2 rows below row 3, the top of the track, hence row 5.
  for (int row = 3; row <= 8; ++row)
    EXPECT_EQ(run.character_at(row, 80), row == 5 ? 4 : 176) << row;
}

TEST(Frame, HorizontalThumbFollowsTheCursorColumn) {
  EditorRun run;
  run.type(go_to(1, 128)).run();
  EXPECT_EQ(run.text_at(10, 7, 3), "128");
  // 2 + 9 is column 11, the first cell of the track. Column 128 is halfway along the line, so the
  // thumb stands 34 of the 68 cells further on.
  EXPECT_EQ(run.character_at(10, 2 + 9 + 34), 4);
  EXPECT_EQ(run.character_at(10, 11), 176);
}

TEST(Frame, HorizontalThumbScalesToTheWrapColumnWhileWrapping) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes("0", "67"));
  run.preset_lines({std::string(60, 'x')});
  run.type(keys::end()).run();
  EXPECT_EQ(run.layout().view.cursor_column, 61);
  // With wrapping at 67 the scale is 68, so column 61 falls on cell 61. On the scale used without
  // wrapping the thumb would be at about cell 16.
  EXPECT_EQ(run.character_at(10, 2 + 9 + 61), 4);  // 61 * 68 / 68
}

TEST(Frame, HorizontalThumbScaleIsTheWrapColumnPlusOne) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes("0", "20"));
  run.preset_lines({"abcdefghijklm"});
  run.type(go_to(1, 10)).run();
  EXPECT_EQ(run.character_at(10, 2 + 9 + 32), 4);  // 10 * 68 / 21
  // This is where the thumb would stand if the scale were the wrap column itself: 10 * 68 / 20 =
  // 34. The division by 21 gives 32, with the fraction dropped.
  EXPECT_EQ(run.character_at(10, 2 + 9 + 34), 176);
}

TEST(Frame, NumbersFitUpToLine2000AndColumn256) {
  EditorRun run;
  run.preset_line(2000, std::string(254, 'y'));
  // End goes to column 255, just past the 254 characters, and the typed z takes the cursor to 256.
  run.type({keys::ctrl_page_down(), keys::end()}).type_text("z").run();
  EXPECT_EQ(run.layout().view.cursor_line, 2000);
  EXPECT_EQ(run.layout().view.cursor_column, 256);
  // The literal is split because a hex escape takes in as many hex digits as follow: written as
  // one string, the 2000 would become part of \xC0.
  EXPECT_EQ(run.text_at(10, 1, 10),
            "\xC0"
            "2000:256\x1B");
  // Scaling alone could carry the thumb past the track at the last column; it must stop at column
  // 78, next to the arrow in 79.
  EXPECT_EQ(run.character_at(10, 78), 4);
  EXPECT_EQ(run.character_at(9, 80), 25);
  EXPECT_EQ(run.character_at(8, 80), 4);
}

TEST(Frame, ALongFileNameStopsBeforeTheCorner) {
  EditorRun run;
  const std::string name = "\\A234567\\B234567\\C234567\\D234567\\E.SRC";
  run.disk().put(name, file_bytes({"x"}));
  run.run(name);
  ASSERT_EQ(run.document().current_file_name, name);
  // The name has 38 characters, but from column 49 to 79 there is room for 31. The document keeps
  // the full name; only the frame cuts it.
  EXPECT_EQ(run.text_at(1, 38, 42), "File Name: " + name.substr(0, 31));
  EXPECT_EQ(run.character_at(1, 80), 191);
  // The first cell of the next row is checked too, since text running past column 80 would carry
  // on there.
  EXPECT_EQ(run.character_at(2, 1), 179);
}

TEST(Frame, LeftArrowIsShadedWhenTheViewMovesSideways) {
  EditorRun run;
  run.type(go_to(1, 80)).run();
  // The window is 78 columns wide, so column 80 is visible only once the view starts at 80 - 78 +
  // 1 = 3.
  EXPECT_EQ(run.layout().view.left_column, 3);
  EXPECT_EQ(run.character_at(1, 2), 177);
  EXPECT_EQ(run.attribute_at(1, 2), 112);
}

// F7 stands in for a command that leaves a mark in the window and goes straight back.
CommandTable leave_a_mark() {
  auto table = built_in_commands();
  table.set(console::scan::f7, [](CommandContext& c) {
    // Column 40 lies beyond the short lines these tests use, so a repaint of row 5 leaves a blank
    // there. Going straight back repaints nothing, and the mark stays until the next key moves or
    // rewrites its row.
    c.machine.video.set_cell(0, platform::Video::index_of(5, 40), {'#', 15});
    return CommandEnd::back_to_editing;
  });
  return table;
}

TEST(Window, ShowsTheLinesFromTheTopLineAndTheLeftColumn) {
  EditorRun run;
  run.preset_lines(numbered_lines(20, "line "));
  run.type(go_to(10, 1)).run();
  EXPECT_EQ(run.layout().view.top_line, 3);
  EXPECT_EQ(run.text_at(2, 2, 7), "line 3 ");
  EXPECT_EQ(run.text_at(9, 2, 7), "line 10");
  EXPECT_EQ(run.machine().video.cursor(), (platform::CursorPosition{9, 2}));
}

TEST(Window, OneLineScrollMovesTheShownRowsAndWritesOnlyTheNewLine) {
  EditorRun run;
  run.preset_lines(numbered_lines(20, "line "));
  run.type(go_to(8, 1)).type({keys::f(7), keys::down()}).run("", leave_a_mark());
  EXPECT_EQ(run.layout().view.top_line, 2);
  // The mark was put on row 5 and has moved up with its line. A full repaint would have wiped it,
  // and row 5 now shows the blank from the row below.
  EXPECT_EQ(run.character_at(4, 40), '#') << run.dump();
  EXPECT_EQ(run.character_at(5, 40), ' ');
  EXPECT_EQ(run.text_at(9, 2, 7), "line 9 ");
}

TEST(Window, PageDownRepaintsWhatTheScreenHeld) {
  EditorRun run;
  run.preset_lines(numbered_lines(30, "line "));
  run.type({keys::f(7), keys::page_down()}).run("", leave_a_mark());
  // Here the view jumps a whole window, so the mark may survive neither in its own place nor one
  // row higher, as it would after a scroll.
  EXPECT_EQ(run.character_at(5, 40), ' ');
  EXPECT_EQ(run.character_at(4, 40), ' ');
}

TEST(Window, ScrollingDownAndUpAtTheEdgesMovesTheWindowOneLine) {
  EditorRun run;
  const auto lines = numbered_lines(20, "line ");
  run.preset_lines(lines);
  run.type(go_to(9, 1)).run();
  EXPECT_EQ(run.layout().view.top_line, 2);
  EXPECT_EQ(run.text_at(2, 2, 6), "line 2");
  EXPECT_EQ(run.text_at(9, 2, 6), "line 9");

  EditorRun back;
  back.preset_lines(lines);
  back.type(go_to(9, 1))
      .type(go_to(1, 1))
      .type({keys::up(), keys::up(), keys::up(), keys::up(), keys::up(), keys::up(), keys::up(),
             keys::up()});
  back.run();
  EXPECT_EQ(back.layout().view.top_line, 1);
  EXPECT_EQ(back.text_at(2, 2, 6), "line 1");
  EXPECT_EQ(back.text_at(9, 2, 6), "line 8");
}

TEST(Window, PageDownRepaintsTheWholeWindow) {
  EditorRun run;
  run.preset_lines(numbered_lines(30, "line "));
  run.type(keys::page_down()).run();
  EXPECT_EQ(run.layout().view.top_line, 9);
  for (int row = 2; row <= 9; ++row)
    EXPECT_EQ(run.text_at(row, 2, 8), ("line " + std::to_string(row + 7) + "   ").substr(0, 8));
}

TEST(LowerPanel, ShowsTheHeaderTextAndTheCommandBar) {
  EditorRun run;
  run.run();
  EXPECT_NE(run.row(11).find("Quillborne"), std::string::npos);
  EXPECT_NE(run.row(11).find("QUILMAC"), std::string::npos);
  // The thirteen entries fill rows 12 to 24, so the last one, the command bar, is on the row that
  // messages take over.
  const std::vector<std::string> rows = {
      "    Refer to the Quillborne Redefinition Manual or Press F1 for help",
      "    Lines starting with // are Remark lines. Use to explain your definitions.",
      "Definition format:       ON key [Modifiers]          ",
      "                             PRESS macro",
      "                             RELEASE macro ",
      "                         DONE",
      "COMMANDS:          <<  force upcode,  >>  force downcode",
      "            [Modifiers] Select from Table 2. Always enclose in brackets",
      "          SAVE CLEAR RESTORE  control modifier states during programming",
      "         :: is the NOT operator to specify keys that must not be pressed",
      "          Be sure that a space exists between each character within a macro",
      "            A space should also be between each table 1 or 2 Entry Word",
      "F1-Help F2-Config F3-Clear F4-Print F6-QUIT F7-Search  F8-NEW  F9-Load  F10-Save"};
  // Each text is padded to 80 columns, so stray characters to its right fail the test. An entry
  // longer than 80 would make the unsigned subtraction wrap.
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_EQ(run.row(12 + static_cast<int>(k)), rows[k] + std::string(80 - rows[k].size(), ' '))
        << "row " << 12 + k;
  EXPECT_EQ(run.row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace editor::testing
