// A paste the terminal brackets, taken as text: at the cursor in either mode, line ends as new
// lines, characters in code page 437, the limits refused whole, one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pasted_text.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// Each case starts from the same three lines, so the expected lines show both what was pasted and
// where the old text went.
struct TextPasteCase {
  std::string name;
  // The editor starts in typeover mode, so true means pressing Insert once before the paste. The
  // first two cases differ only here and expect the same result: a paste pushes text along even in
  // typeover mode.
  bool insert_mode;
  // May lie past the end of a line. With "two" and column 6, blanks fill columns 4 and 5 and the
  // pasted x lands in column 6.
  CursorPlace at;
  std::string paste;
  std::vector<std::string> lines;  // lines 1 to 5 after it
  // Just behind the last pasted character, or in column 1 of the next line when the paste ends
  // with a line end.
  CursorPlace cursor;
};

const std::vector<std::string> existing = {"one", "two", "three"};

class PastingText : public ::testing::TestWithParam<TextPasteCase> {};

// Goes through the keyboard script like typed keys, so the mode and the cursor are set before the
// paste arrives.
TEST_P(PastingText, PutsTheLinesAtTheCursorAndKeepsTheTextAfterIt) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(existing);
  if (c.insert_mode) run.type(keys::insert());
  run.type(go_to(c.at.line, c.at.column));
  run.paste(c.paste);
  run.run();
  EXPECT_EQ(run.lines(1, 5), c.lines);
  EXPECT_EQ(run.layout().view.cursor_line, c.cursor.line);
  EXPECT_EQ(run.layout().view.cursor_column, c.cursor.column);
  EXPECT_TRUE(run.document().modified);
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help") << "no message";
}

// The text behind the cursor moves to the end of the last pasted line: X and Y pasted at column 3
// of "one" give "onX" and "Ye". A CR LF pair counts as one line end, so a, b, c and d make four
// lines, the last joining "one" as "done". Each tab here adds five blanks, which leaves the cursor
// in column 12 after tab, A, tab. Five UTF-8 bytes become two characters, so the cursor stops in
// column 3.
INSTANTIATE_TEST_SUITE_P(
    Paste, PastingText,
    ::testing::Values(TextPasteCase{"three_lines_in_typeover_mode_over_existing_text",
                                    false,
                                    {2, 1},
                                    "ON a []\r\nPRESS A\r\nDONE\r\n",
                                    {"one", "ON a []", "PRESS A", "DONE", "two"},
                                    {5, 1}},
                      TextPasteCase{"the_same_in_insert_mode",
                                    true,
                                    {2, 1},
                                    "ON a []\r\nPRESS A\r\nDONE\r\n",
                                    {"one", "ON a []", "PRESS A", "DONE", "two"},
                                    {5, 1}},
                      TextPasteCase{"inside_a_line_splits_it",
                                    false,
                                    {1, 3},
                                    "X\nY",
                                    {"onX", "Ye", "two", "three", ""},
                                    {2, 2}},
                      TextPasteCase{"cr_lf_and_cr_lf_each_end_one_line",
                                    false,
                                    {1, 1},
                                    "a\rb\nc\r\nd",
                                    {"a", "b", "c", "done", "two"},
                                    {4, 2}},
                      TextPasteCase{"text_without_a_line_end_goes_into_the_line",
                                    false,
                                    {3, 3},
                                    "AB",
                                    {"one", "two", "thABree", "", ""},
                                    {3, 5}},
                      TextPasteCase{"past_the_line_end_blanks_fill_up_to_the_cursor",
                                    false,
                                    {2, 6},
                                    "x",
                                    {"one", "two  x", "three", "", ""},
                                    {2, 7}},
                      TextPasteCase{"a_tab_is_as_far_as_the_tab_key_goes",
                                    false,
                                    {1, 1},
                                    "\tA\t",
                                    {"     A     one", "two", "three", "", ""},
                                    {1, 12}},
                      TextPasteCase{"utf8_comes_in_as_code_page_437",
                                    false,
                                    {1, 1},
                                    "\xc3\xa9\xe2\x94\x80",  // é and ─
                                    {"\x82\xc4one", "two", "three", "", ""},
                                    {1, 3}}),
    [](const auto& info) { return info.param.name; });

// The message is compared with the start of row 24, so the rest of that row is left open.
struct RefusedCase {
  std::string name;
  std::vector<std::string> preset;
  CursorPlace at;
  std::string paste;
  std::string_view message;
};

class RefusedPastes : public ::testing::TestWithParam<RefusedCase> {};

// A refusal takes in no part of the paste, not even the lines that would have fitted, and does not
// mark the document as modified.
TEST_P(RefusedPastes, ChangeNothingAndSaySo) {
  const auto& c = GetParam();
  EditorRun run;
  run.preset_lines(c.preset);
  run.type(go_to(c.at.line, c.at.column));
  run.paste(c.paste);
  run.run();
  EXPECT_EQ(run.lines(1, static_cast<int>(c.preset.size())), c.preset);
  EXPECT_FALSE(run.document().modified);
  EXPECT_EQ(run.row(24).substr(0, c.message.size()), c.message);
}

// Each case goes over its limit by one. In the first, "ok" behind 254 characters makes 256. In the
// second the paste ends early in the line, but 250 and 6 again make 256 once the rest is pushed
// along. In the third, three line ends added to 1998 lines make 2001.
INSTANTIATE_TEST_SUITE_P(Paste, RefusedPastes,
                         ::testing::Values(RefusedCase{"a_line_past_255_characters",
                                                       {std::string(254, 'a'), "b"},
                                                       {1, 255},
                                                       "ok\r\n123456",
                                                       paste_line_too_long_message},
                                           RefusedCase{"the_rest_of_the_line_pushed_past_255",
                                                       {std::string(250, 'a'), "b"},
                                                       {1, 10},
                                                       "123456",
                                                       paste_line_too_long_message},
                                           RefusedCase{"a_paste_past_line_2000",
                                                       numbered_lines(1998),
                                                       {5, 1},
                                                       "1\n2\n3\n",
                                                       paste_past_last_line_message}),
                         [](const auto& info) { return info.param.name; });

TEST(PastedText, CharactersCodePage437CannotHoldAreLeftOutAndReportedOnce) {
  EditorRun run;
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the letters b and c would become part of the escapes before them.
  run.paste(
      "a\xe2\x82\xac"
      "b\xe2\x82\xac\x01"
      "c");  // two euro signs and a control character
  run.run();
  EXPECT_EQ(run.line(1), "abc");
  // Three characters were dropped, yet the paste is taken and a single message covers them all.
  EXPECT_EQ(run.row(24).substr(0, paste_characters_left_out_message.size()),
            paste_characters_left_out_message);
}

TEST(PastedText, IsOneUndoStepAndTheKeysAfterItAreKeys) {
  EditorRun run;
  run.preset_lines(existing);
  run.paste("A\nB\nC");
  run.type_text("!").type(keys::ctrl('z'));
  run.run();
  EXPECT_EQ(run.lines(1, 5), (std::vector<std::string>{"A", "B", "Cone", "two", "three"}))
      << "the typed ! undone, the paste kept";
  EditorRun again;
  again.preset_lines(existing);
  again.paste("A\nB\nC");
  again.type_text("!").type({keys::ctrl('z'), keys::ctrl('z')});
  again.run();
  EXPECT_EQ(again.lines(1, 4), (std::vector<std::string>{"one", "two", "three", ""}));
  EXPECT_EQ(again.layout().view.cursor_line, 1);
}

// The paste has two line ends and the result has two marks. The second line is wrapped after 20
// characters, the blank behind G included, and that break gets no mark, so it can be told from a
// line end that was pasted.
TEST(PastedText, WithWrappingOnTheHardLineEndsGetTheMark) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 0 ", "20 "));
  run.paste("ON a []\nPRESS A B C D E F G H I J\n");
  run.run();
  EXPECT_EQ(run.line(1), "ON a []" + mark);
  EXPECT_EQ(run.line(2), "PRESS A B C D E F G ");
  EXPECT_EQ(run.line(3), "H I J" + mark);
}

}  // namespace
}  // namespace editor::testing
