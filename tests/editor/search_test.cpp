// F7: finding the line of a key's definition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// Shown at row 16, column 10, and left there until Enter is pressed.
const std::string miss_message = "Match not found  -  Press Enter to resume";

// Keys typed into the search field after "ON": End puts the field's cursor after it.
std::vector<Keystroke> after_on(std::string_view text) {
  std::vector<Keystroke> out{keys::end()};
  const auto typed = keys::text(text);
  out.insert(out.end(), typed.begin(), typed.end());
  out.push_back(keys::enter());
  return out;
}

// The order and spacing matter to the cases below: f10 stands before f1, a remark mentions F1
// without a bracket, and a1 appears first with two blanks after ON and then with one. Changing a
// line shifts the expected numbers.
std::vector<std::string> definitions() {
  return {"// Definitions for the left pad",  // 1
          "ON f10 [ ]",                       // 2
          "PRESS A",                          // 3
          "DONE",                             // 4
          "// Hello on F1",                   // 5
          "ON f1 [ ]",                        // 6
          "PRESS H E L L O",                  // 7
          "DONE",                             // 8
          "ON  a1 [ ]",                       // 9
          "ON a1 [ ]"};                       // 10
}

struct HitCase {
  const char* label;
  std::vector<Keystroke> keys;  // in the field
  int cursor_line;              // the line above the match
};

class SearchHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(SearchHit, PutsTheLineAboveTheMatchAtTheTop) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(definitions());
  run.type(keys::f(7)).type(c.keys).run();

  const auto& v = run.layout().view;
  EXPECT_EQ(v.cursor_line, c.cursor_line);
  EXPECT_EQ(v.top_line, c.cursor_line);
  EXPECT_EQ(v.cursor_column, 1);
  EXPECT_EQ(v.left_column, 1);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass) << "a hit goes straight back to editing";
  // Row 2, column 2 is the first cell of the window inside the frame. The expected line is filled
  // with blanks and then cut to the 20 cells read, so short and long lines compare alike.
  EXPECT_EQ(run.text_at(2, 2, 20),
            (definitions()[c.cursor_line - 1] + std::string(20, ' ')).substr(0, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchHit,
    ::testing::Values(
        // "Definitions" holds "on".
        HitCase{"on_as_it_stands_matches_any_case", {keys::enter()}, 1},
        HitCase{"on_f1_finds_f10_first", after_on(" F1"), 1},
        HitCase{"on_f1_bracket_finds_only_f1", after_on(" F1 ["), 5},
        HitCase{"question_mark_matches_any_character", after_on(" ?1 ["), 5},
        HitCase{"two_blanks_do_not_match_one", after_on("  A1"), 8},
        HitCase{"one_blank_does_not_match_two", after_on(" A1"), 9},
        HitCase{"lower_case_typed_is_upper_case", after_on(" a1 ["), 9},
        HitCase{"esc_leaves_the_field_and_searches",
                {keys::end(), keys::ch(' '), keys::ch('A'), keys::ch('1'), keys::esc()},
                9},
        HitCase{"overtyping_the_whole_text",
                {keys::ch('H'), keys::ch('E'), keys::ch('L'), keys::ch('L'), keys::ch('O'),
                 keys::enter()},
                4},
        // Alt+C empties the field: an empty text matches at once.
        HitCase{"an_empty_text_matches_line_1", {keys::alt('c'), keys::enter()}, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// The text is shown in upper case although the buffer has "a1". The field keeps its 24 cells after
// the search: 7 characters and 17 blanks.
TEST(Search, ShowsItsPromptAndKeepsItAfterAHit) {
  EditorRun run;
  run.preset_lines(definitions());
  run.type(keys::f(7)).type(after_on(" A1 [")).run();
  EXPECT_EQ(run.text_at(14, 1, 47), "Enter the key switch to search based on Table 1");
  EXPECT_EQ(run.text_at(14, 53, 24), "ON A1 [                 ");
  EXPECT_EQ(run.attribute_at(14, 53), 15);
  EXPECT_EQ(run.row(11), std::string(80, ' '));
  EXPECT_EQ(run.text_at(24, 1, 7), "F1-Help") << "the command bar stays";
}

// No key follows F7, so the run stops with the field open. The cursor on the O explains why plain
// typing replaces the preset text, and why other tests press End first.
TEST(Search, TheFieldOpensWithONAndTheCursorOnTheO) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.type(keys::f(7)).run();
  EXPECT_EQ(run.text_at(14, 53, 24), "ON" + std::string(22, ' '));
  EXPECT_EQ(run.attribute_at(14, 53), 32) << "the field attribute while edited";
  EXPECT_EQ(run.video().cursor(), (platform::CursorPosition{14, 53}));
}

TEST(Search, AMatchFarDownBringsItsRemarkLineToTheTop) {
  EditorRun run;
  auto lines = std::vector<std::string>(45, "DONE");
  lines[38] = "// the remark";
  lines[39] = "ON x [ ]";
  run.preset_lines(lines);
  run.type(keys::f(7)).type(after_on(" X")).run();
  EXPECT_EQ(run.layout().view.top_line, 39);
  EXPECT_EQ(run.layout().view.cursor_line, 39);
  EXPECT_EQ(run.text_at(2, 2, 13), "// the remark");
  EXPECT_EQ(run.text_at(3, 2, 8), "ON x [ ]");
}

TEST(Search, AMatchBringsASidewaysViewBackToColumn1) {
  EditorRun run;
  run.preset_lines({std::string(150, 'x'), "ON y [ ]"});
  run.type(go_to(1, 120)).type(keys::f(7)).type(after_on(" Y")).run();
  EXPECT_EQ(run.layout().view.cursor_column, 1);
  EXPECT_EQ(run.layout().view.left_column, 1);
  EXPECT_EQ(run.text_at(2, 2, 3), "xxx");
}

TEST(Search, AMatchOnLine2000KeepsTheWindowInsideTheBuffer) {
  EditorRun run;
  run.preset_lines({"first"});
  run.preset_line(max_lines, "ON z [ ]");
  run.type(keys::f(7)).type(after_on(" Z")).run();
  const auto& v = run.layout().view;
  EXPECT_EQ(v.cursor_line, max_lines - 1);
  EXPECT_EQ(v.top_line, max_lines - 8 + 1);
  EXPECT_EQ(run.text_at(9, 2, 8), "ON z [ ]");
}

// Insert is pressed before F7, so the shape expected at the end is the one belonging to that state
// of the editor. Editing the field must not leave a different shape behind.
TEST(Search, AfterAHitTheCursorHasTheEditorsShapeAgain) {
  EditorRun run;
  run.preset_lines(definitions());
  run.type({keys::insert(), keys::f(7)}).type(after_on(" F1")).run();
  EXPECT_EQ(run.video().cursor_shape(), (platform::CursorShape{0, 7}));
}

// Two sessions look at two moments: the first stops while the message waits, the second goes on
// past it. The x before Enter tries a key that the message does not name.
TEST(Search, AMissSaysSoAndEndsThroughTheCommonExit) {
  EditorRun run;
  run.preset_lines(definitions());
  run.type(keys::f(7)).type(after_on(" Q"));
  run.run();
  EXPECT_EQ(run.text_at(16, 10, static_cast<int>(miss_message.size())), miss_message);
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass) << "waiting for Enter";

  EditorRun resumed;
  resumed.preset_lines(definitions());
  resumed.type(keys::f(7)).type(after_on(" Q")).type({keys::ch('x'), keys::enter()});
  resumed.run();
  EXPECT_EQ(resumed.pass().entry_mode, EntryMode::after_command);
  EXPECT_EQ(resumed.text_at(12, 5, 10), "Refer to t") << "the header text is back";
  EXPECT_EQ(resumed.layout().view.cursor_line, 1) << "the view stays";
}

// There is no line to compare with, so even the preset ON ends in the miss message.
TEST(Search, OnAnEmptyBufferEveryTextMisses) {
  EditorRun run;
  run.type(keys::f(7)).type(keys::enter()).run();
  EXPECT_EQ(run.text_at(16, 10, static_cast<int>(miss_message.size())), miss_message);
}

}  // namespace
}  // namespace editor::testing
