// Clear (F3), Quit (F6) and New (F8).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

TEST(Clear, EmptiesTheBufferForgetsTheFileAndPutsTheCursorHome) {
  // With ENDMACROS the file has 2004 lines, over the 2000 the buffer holds, so the load is cut and
  // truncated_load has something to forget.
  auto file = numbered_lines(2003);
  file.emplace_back("ENDMACROS");
  EditorRun run;
  run.disk().put("KEYS.SRC", file_bytes(file));
  run.type(go_to(30, 4)).type({keys::f(3), keys::ch('y')});
  EXPECT_FALSE(run.run("keys.src"));

  // The first line, the one the cursor stood on and the last of the buffer stand for the rest.
  for (const int line : {1, 30, 2000}) EXPECT_EQ(run.line(line), "") << line;
  const auto& view = run.layout().view;
  EXPECT_EQ(
      (std::vector<int>{view.cursor_line, view.cursor_column, view.top_line, view.left_column}),
      (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(run.document().current_file_name, "");
  EXPECT_FALSE(run.document().truncated_load.has_value()) << "the cut file is not in the buffer";
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(run.text_at(1, 38, 11), "File Name: ");
  EXPECT_EQ(run.text_at(2, 2, 78), std::string(78, ' '));
  EXPECT_EQ(run.text_at(10, 2, 8), "   1:  1");
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
  // Clearing works on the buffer alone: the file on the disk keeps its 2004 lines.
  EXPECT_EQ(run.disk().contents("KEYS.SRC"), file_bytes(file));
}

TEST(Quit, ClearsTheWholeScreenInThePlainColoursAndEnds) {
  for (const bool colour : {false, true}) {
    EditorRun run;
    if (colour) run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
    run.type_text("text").type({keys::f(6), keys::ch('Y')}).type_text("after");
    EXPECT_TRUE(run.run());
    EXPECT_EQ(run.outcome(), Outcome::quit);
    // 0x1F is bright white on blue, 0x0F bright white on black.
    const int plain = colour ? 0x1F : 0x0F;
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(run.row(row), std::string(80, ' ')) << row;
      EXPECT_EQ(run.attribute_at(row, 1), plain) << row;
      EXPECT_EQ(run.attribute_at(row, 80), plain) << row;
    }
    EXPECT_EQ(run.video().cursor(), (platform::CursorPosition{1, 1}));
    // The 5 is the length of "after", typed behind the answer.
    EXPECT_EQ(run.machine().keyboard.keys_left(), 5u) << "the keys after it are not read";
  }
}

// The tests compare against this line for line, so its blanks count, and its length of five
// decides whether a definition still fits.
const std::vector<std::string> definition_template = {"//", "ON     []", "PRESS", "RELEASE",
                                                      "DONE"};

TEST(New, OnAnEmptyBufferFillsLines1To5AndGoesStraightBack) {
  EditorRun run;
  run.type(keys::f(8));
  EXPECT_FALSE(run.run());
  auto expected = definition_template;
  // The empty sixth line shows that nothing is written past the template.
  expected.emplace_back();
  EXPECT_EQ(run.lines(1, 6), expected);
  EXPECT_EQ(run.layout().view.cursor_line, 1);
  EXPECT_EQ(run.document().text.last_line, 5);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass) << "straight back to editing";
  EXPECT_EQ(run.text_at(3, 2, 9), "ON     []");
  EXPECT_EQ(run.text_at(10, 2, 8), "   1:  1");
}

TEST(New, GoesAfterTheLastNonEmptyLineAndTopsTheWindowWithIt) {
  EditorRun run;
  run.preset_lines({"a", "", "", "b"});
  run.preset_line(12, "  ");  // blanks count as text
  run.type(go_to(3, 5)).type(keys::f(1)).type(keys::esc()).type(keys::f(8));
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.lines(13, 5), definition_template);
  EXPECT_EQ(run.line(18), "");
  const auto& view = run.layout().view;
  EXPECT_EQ(view.cursor_line, 13);
  EXPECT_EQ(view.cursor_column, 1);
  EXPECT_EQ(view.top_line, 13);
  EXPECT_EQ(run.document().text.last_line, 17);
  EXPECT_EQ(run.text_at(2, 2, 2), "//");
  // The lower panel keeps what stood there: the help list.
  EXPECT_EQ(run.text_at(11, 35, 4), "Help");
}

TEST(New, WithWrappingOnEachLineEndsWithTheMark) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "40"));
  run.type(keys::f(8));
  run.run();
  EXPECT_EQ(run.line(1), "//" + mark);
  EXPECT_EQ(run.line(5), "DONE" + mark);
}

TEST(New, FillsTheLastFiveLinesOfTheBuffer) {
  EditorRun run;
  run.preset_line(1995, "text");
  run.type(keys::f(8));
  run.run();
  EXPECT_EQ(run.lines(1996, 5), definition_template);
  EXPECT_EQ(run.layout().view.cursor_line, 1996);
}

TEST(New, WithFewerThanFiveLinesLeftAddsNothingAndSaysSo) {
  EditorRun run;
  run.preset_line(1996, "text");
  run.preset_line(1997, "more");
  run.type(keys::f(8));
  EXPECT_FALSE(run.run());
  for (int line = 1998; line <= 2000; ++line) EXPECT_EQ(run.line(line), "") << line;
  EXPECT_EQ(run.line(1997), "more");
  EXPECT_EQ(run.layout().view.cursor_line, 1);
  EXPECT_NE(run.row(24).find("No room for a new definition"), std::string::npos) << run.dump();

  // A run shows only the screen after its last key, so the going of the message needs a run of its
  // own.
  EditorRun next_key;
  next_key.preset_line(1997, "more");
  next_key.type({keys::f(8), keys::down()});
  next_key.run();
  EXPECT_EQ(next_key.row(24).substr(0, 7), "F1-Help") << "the message goes at the next key";
}

}  // namespace
}  // namespace editor::testing
