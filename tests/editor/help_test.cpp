/*
 * Runs the help viewer on a prepared screen and compares what it leaves there with a panel the
 * tests build for themselves. A script of keys goes in through the fixture, the viewer reports how
 * it ended and on which topic, and the panel is then checked cell by cell. The topic remembered
 * from one run to the next lives in the fixture, so several runs inside one test share both that
 * memory and the screen the earlier run left. The final test needs no screen and checks the topic
 * and page tables against the panel's size.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "editor/help_pages.h"
#include "editor/help_viewer.h"
#include "tests/console/screen_fixture.h"

namespace {

namespace keys = testing_support::keys;
using console_test::background_attribute;
using editor::HelpOutcome;
using platform::Keystroke;
using platform::Video;

constexpr int first_row = 11;
constexpr int last_row = 23;

// Rows 11 to 23 as they should stand after the help has run on the prepared screen: every
// cell starts as a blank in the screen's background attribute.
class ExpectedPanel {
 public:
  // Starting from the background attribute makes any cell the help colours without need show up as
  // a difference.
  ExpectedPanel() {
    for (auto& row : rows_) row.fill({' ', background_attribute});
  }

  // Writes character and attribute for the length of the text only, with no clipping, so the text
  // must end by column 80. Seventy-nine blanks from column 1 leave column 80 as it was.
  void put(int row, int column, std::string_view text, int attribute) {
    for (std::size_t i = 0; i < text.size(); ++i)
      cell(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]),
                                                 static_cast<std::uint8_t>(attribute)};
  }
  // Leaves the attribute alone, so a frame character takes on whatever colour the cell already
  // has.
  void put_character(int row, int column, std::uint8_t character) {
    cell(row, column).character = character;
  }

  // Cell by cell, characters and attributes; with `attributes` false, characters only.
  void check(const Video& video, bool attributes = true) const {
    // ASSERT returns from this function at the first wrong cell, which keeps one shifted row from
    // printing hundreds of failures. The calling test goes on after it.
    for (int row = first_row; row <= last_row; ++row)
      for (int column = 1; column <= Video::columns; ++column) {
        const auto want = rows_[row - first_row][column - 1];
        const auto got = video.cell(0, Video::index_of(row, column));
        ASSERT_EQ(got.character, want.character) << "row " << row << " column " << column << "\n"
                                                 << testing_support::screen_dump(video);
        if (attributes) {
          ASSERT_EQ(got.attribute, want.attribute) << "row " << row << " column " << column;
        }
      }
  }

 private:
  // Turns screen positions, counted from 1, into array indices: row 11 column 1 is [0][0], row 23
  // column 80 is [12][79].
  platform::Cell& cell(int row, int column) { return rows_[row - first_row][column - 1]; }

  std::array<std::array<platform::Cell, Video::columns>, last_row - first_row + 1> rows_;
};

// The same table is handed to the viewer, so the tests name colours by role and hold no attribute
// numbers.
const editor::Attributes colours = editor::colour_attributes();

// The framed topic list with the bar on `bar_topic`, over a panel whose cells kept the
// background attribute (row 14 takes the text attribute up to column 79).
ExpectedPanel topic_list(int bar_topic) {
  ExpectedPanel p;
  // Goes first because put overwrites characters: the hint on this row and the frame's sides come
  // later. Those sides, in columns 25 and 50, therefore have the text attribute on row 14 and the
  // background attribute on the other rows.
  p.put(14, 1, std::string(79, ' '), colours.text);
  p.put(12, 1, "Use arrow keys", colours.text);
  p.put(13, 1, "Home/End keys", colours.text);
  p.put(14, 1, "To select help", colours.text);
  // Columns 26 to 49 are the 24 columns of a topic entry; the corners at 25 and 50 are set
  // separately.
  for (int column = 26; column <= 49; ++column) {
    p.put_character(11, column, 0xC4);
    p.put_character(23, column, 0xC4);
  }
  for (int row = 12; row <= 22; ++row) {
    p.put_character(row, 25, 0xB3);
    p.put_character(row, 50, 0xB3);
  }
  p.put_character(11, 25, 0xDA);
  p.put_character(11, 50, 0xBF);
  p.put_character(23, 25, 0xC0);
  p.put_character(23, 50, 0xD9);
  // Must follow the top border, since it replaces four of its line characters, in columns 35 to
  // 38.
  p.put(11, 35, "Help", colours.status);
  // Written out here so that the expectation does not lean on editor::help_topics. Each entry is
  // padded to 24 characters because the bar colours the full width.
  const std::array<std::string_view, 11> entries = {
      "How to use // REMARKS   ", "How to select a Key     ", "PRESS code definitions  ",
      "RELEASE code definitions", "<< >>force down/up codes", "Key press Modifiers     ",
      "Lock Keys-Caps-Num-User ", "SAVE, RESTORE and CLEAR ", "Editor Instructions     ",
      "------------------------", "   Sample Definition    ",
  };
  // Topic 1 stands on row 12 and topic 11 on row 22.
  for (int topic = 1; topic <= 11; ++topic)
    p.put(11 + topic, 26, entries[topic - 1], topic == bar_topic ? colours.status : colours.text);
  return p;
}

// Keys that move the bar from topic 1 to `topic` and choose it.
std::vector<Keystroke> choose_from_first(int topic) {
  // Topic 7 gives six Downs and Enter, topic 1 just Enter. The topic must be at least 1, and the
  // count is right only when the bar starts on topic 1.
  std::vector<Keystroke> script(static_cast<std::size_t>(topic - 1), keys::down());
  script.push_back(keys::enter());
  return script;
}

class HelpTest : public console_test::ScreenTest {
 protected:
  // Fails if the viewer returns with keys still unread. EXPECT is needed here, as ASSERT cannot be
  // used in a function that returns a value.
  editor::HelpResult help(const std::vector<Keystroke>& script) {
    tm.keyboard.type(script);
    const auto result = editor::run_help(m, colours, last);
    EXPECT_TRUE(tm.keyboard.script_done());
    return result;
  }
  // Rows 1 to 10, 24 and 25 hold the prepared screen still.
  void expect_outside_panel_untouched() {
    // The lambda names the rows that may differ, in whatever column.
    expect_untouched_except(0, [](int row, int) { return row >= first_row && row <= last_row; });
  }

  // Handed to each run and changed when a topic is chosen; leaving with Esc keeps the earlier
  // value. Zero means that none has been chosen yet.
  editor::LastHelpTopic last;
};

// With nothing chosen before, the bar is drawn on topic 1 although both the result and the memory
// stay at 0.
TEST_F(HelpTest, EscLeavesTheFramedListOnScreen) {
  const auto result = help({keys::esc()});
  EXPECT_EQ(result.outcome, HelpOutcome::list_left);
  EXPECT_EQ(result.topic, 0);
  EXPECT_EQ(last.topic, 0);
  topic_list(1).check(tm.video);
  expect_outside_panel_untouched();
}

TEST_F(HelpTest, TheBarStartsOnTheTopicChosenLast) {
  auto result = help(choose_from_first(7));
  EXPECT_EQ(result.outcome, HelpOutcome::page_shown);
  EXPECT_EQ(result.topic, 7);
  EXPECT_EQ(last.topic, 7);

  // The list comes back over the blanked panel; the page is gone.
  result = help({keys::esc()});
  EXPECT_EQ(result.outcome, HelpOutcome::list_left);
  EXPECT_EQ(last.topic, 7);
  // Characters only, because the page shown before left its text attribute in cells where a first
  // list would still have the background. The loop below checks the bar's colours on their own.
  topic_list(7).check(tm.video, false);
  for (int topic = 1; topic <= 11; ++topic)
    EXPECT_EQ(attr(11 + topic, 26), topic == 7 ? colours.status : colours.text) << topic;

  // A single Up reaches topic 6 only if the bar started on 7.
  result = help({keys::up(), keys::enter()});
  EXPECT_EQ(result.topic, 6);
  EXPECT_EQ(last.topic, 6);
}

// A row missing from the list must be blank on screen. The name becomes part of the test's name,
// so it must be unique and hold only characters an identifier may have.
struct PageCase {
  const char* name;
  int topic;
  std::vector<std::pair<int, std::string_view>> rows;
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one HelpTest already has.
class HelpPageTest : public HelpTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HelpPageTest, ShowsThePageOverABlankPanel) {
  const auto& c = GetParam();
  const auto result = help(choose_from_first(c.topic));
  EXPECT_EQ(result.outcome, HelpOutcome::page_shown);
  EXPECT_EQ(result.topic, c.topic);

  // The list left the text attribute on row 14, the hints and the list's rows; the rest of the
  // panel kept its colours.
  ExpectedPanel p;
  p.put(14, 1, std::string(79, ' '), colours.text);
  p.put(12, 1, std::string(14, ' '), colours.text);
  p.put(13, 1, std::string(13, ' '), colours.text);
  for (int row = 12; row <= 22; ++row) p.put(row, 26, std::string(24, ' '), colours.text);
  // The bar's colour stays on the row where Enter was pressed, so this must follow the loop that
  // gives the list's rows the text attribute. For topic 4 that is row 15.
  p.put(11 + c.topic, 26, std::string(24, ' '), colours.status);
  p.put(11, 35, "    ", colours.status);
  // Page text goes last and recolours what it covers. The page of topic 4 has a row 15 that runs
  // well past column 49, so nothing of the bar's colour is left there.
  for (const auto& [row, text] : c.rows) p.put(row, 1, text, colours.text);
  p.check(tm.video);
  expect_outside_panel_untouched();
}

// Blanks at the end of a row count: the cells under them must have the text attribute, and
// trimming them would make the check expect the background beyond the list's columns.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPageTest,
    ::testing::Values(
        PageCase{"Remarks",
                 1,
                 {{11, "Remarks are preceeded by //.  Remarks may start at the beginning of"},
                  {12, "a line and take the whole line, or at the end of a definition line."},
                  {13, "Use Remarks to explain each definition as you construct it otherwise,"},
                  {14, "you will forget its desired function later."},
                  {16, "Example:"},
                  {18, "// This example will not produce code, only visual explanations"}}},
        PageCase{
            "Release",
            4,
            {{11, "The Upcodes for a key follow the word RELEASE.  Normally, they are the same"},
             {12, "as the Downcodes.  Example of a simple key definition:"},
             {14, "// Definitions should begin with a remark to identify the macro"},
             {15, "ON b []    // when the letter 'b' is pressed, the new def. will execute"},
             {16, "PRESS H e l l o    // the word  Hello   will display   "},
             {17, "RELEASE H e l l o   // notice how remarks are used ?"},
             {18, "DONE       // the word DONE means that the definition is complete."},
             {20, "While the new definitions took several lines, you may program it all on"},
             {21, "one line with a space between each word if you prefer. If you do, remarks must"},
             {22, "be either before the definition line or at the end of the line."}}},
        PageCase{
            "Editor",
            9,
            {{11, "Home/End keys      - Move cursor to start/end of line"},
             {12, "Ctrl-Home/End      - Move cursor to top/bottom of screen"},
             {13, "PgUp/PgDn          - Display previous/next page         "},
             {14, "Ctrl-Left/Right    - Move cursor by word             "},
             {15, "Ctrl-Y             - Delete the current line         "},
             {16, "Ctrl-N             - Insert a new line above         "},
             {17, "Insert key         - Toggles insert/typeover         "},
             {18, "Block operations: Select block with Shift cursor keys (any rectangular block)"},
             {19, "To copy block, capture it by pressing any unshifted cursor key"},
             {20, "To Capture and Delete block, press Delete key after highlighting block"},
             {21, "To Paste block, position cursor and press Shift Insert"},
             {22, "You may enter a file name on the Command line.     QUILMAC program.SRC  "}}}),
    [](const auto& info) { return std::string(info.param.name); });

class HelpHeaderTest : public HelpTest, public ::testing::WithParamInterface<int> {};

// These topics also write rows 24 and 25, outside the panel, so the check for an untouched
// surrounding does not apply here.
TEST_P(HelpHeaderTest, TheLastTwoTopicsBringTheHeaderBack) {
  const int topic = GetParam();
  const auto result = help(choose_from_first(topic));
  EXPECT_EQ(result.outcome, HelpOutcome::header_shown);
  EXPECT_EQ(result.topic, topic);
  EXPECT_EQ(last.topic, topic);
  EXPECT_EQ(text(12, 1, 68),
            "    Refer to the Quillborne Redefinition Manual or Press F1 for help");
  EXPECT_EQ(text(24, 1, 80),
            "F1-Help F2-Config F3-Clear F4-Print F6-QUIT F7-Search  F8-NEW  F9-Load  F10-Save");
  EXPECT_EQ(attr(24, 80), colours.bar);
  EXPECT_EQ(testing_support::row_text(tm.video, 25), std::string(80, ' '));
  EXPECT_EQ(attr(25, 1), colours.text);
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpHeaderTest, ::testing::Values(10, 11),
                         [](const auto& info) { return "topic_" + std::to_string(info.param); });

struct NavigationCase {
  const char* name;
  int last_topic;
  std::vector<Keystroke> keys;  // before the Enter that chooses
  int chosen;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
  *os << c.name;
}

class HelpNavigationTest : public HelpTest, public ::testing::WithParamInterface<NavigationCase> {};

// Placing the memory by hand puts the bar on any starting topic, and the added Enter then reveals
// where the keys took it.
TEST_P(HelpNavigationTest, ChoosesTheTopicUnderTheBar) {
  const auto& c = GetParam();
  last.topic = c.last_topic;
  auto script = c.keys;
  script.push_back(keys::enter());
  EXPECT_EQ(help(script).topic, c.chosen);
  EXPECT_EQ(last.topic, c.chosen);
}

// The bar stops at both ends and does not wrap. The typed 7 must not work as a shortcut either:
// the bar stays on topic 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, HelpNavigationTest,
    ::testing::Values(
        NavigationCase{"FirstRunStartsOnTopicOne", 0, {}, 1},
        NavigationCase{"UpOnTopicOneStays", 0, {keys::up()}, 1},
        NavigationCase{"DownOnTopicElevenStays", 11, {keys::down()}, 11},
        NavigationCase{"UpFromElevenMovesOne", 11, {keys::up()}, 10},
        NavigationCase{"HomeJumpsToTheFirst", 6, {keys::home()}, 1},
        NavigationCase{"EndJumpsToTheLast", 2, {keys::end()}, 11},
        NavigationCase{"PageUpChangesNothing", 5, {keys::page_up()}, 5},
        NavigationCase{"PageDownChangesNothing", 5, {keys::page_down()}, 5},
        NavigationCase{"LettersAndF1AreIgnored", 3, {keys::ch('a'), keys::ch('7'), keys::f(1)}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpPages, EntriesAndPagesFitTheirPlaces) {
  for (const auto entry : editor::help_topics)
    EXPECT_EQ(entry.size(), static_cast<std::size_t>(editor::help_topic_width)) << entry;
  for (int topic = 1; topic <= editor::help_page_count; ++topic) {
    const auto page = editor::help_page(topic);
    EXPECT_FALSE(page.empty()) << "page " << topic;
    // One less than the first panel row, so that a page may begin on row 11. Each row must then
    // lie below the one before, which rules out duplicates and rows out of order.
    int previous_row = first_row - 1;
    for (const auto& row : page) {
      EXPECT_GT(row.row, previous_row) << "page " << topic;
      EXPECT_LE(row.row, last_row) << "page " << topic;
      EXPECT_LE(row.text.size(), static_cast<std::size_t>(Video::columns))
          << "page " << topic << " row " << row.row;
      previous_row = row.row;
    }
  }
  // Numbers without a page, below and above the range, give an empty page; topic 10 brings the
  // header back instead.
  EXPECT_TRUE(editor::help_page(0).empty());
  EXPECT_TRUE(editor::help_page(10).empty());
}

}  // namespace
