/*
 * Feeds scripted keystrokes to the field editor and the yes/no prompt and checks the result, the
 * screen cells, their attributes and the cursor. A script is queued first, then the call under
 * test reads it until a key ends the edit. Where a test needs the screen as it stands in mid-edit,
 * the script has no ending key, and the ScriptExhausted exception leaves the call at that point.
 * Tables of cases cover the keys and the adapters, while single tests cover pages, clipping and
 * positions off the screen.
 */
#include "console/field.h"

#include <climits>
#include <string>
#include <vector>

#include "tests/console/screen_fixture.h"
#include "tests/support/case_names.h"

namespace {

namespace keys = testing_support::keys;
using console::ExitCode;
using console_test::ScreenTest;
using platform::Keystroke;

constexpr int done_attribute = 0x07;
constexpr int edit_attribute = 0x70;
constexpr int field_row = 5;
constexpr int field_column = 10;

// Joins two scripts, taking the left one by value so that a shared script is not changed. Single
// keys are wrapped as std::vector{...} in the tables because a bare brace list cannot be an
// operand of +.
std::vector<Keystroke> operator+(std::vector<Keystroke> a, const std::vector<Keystroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FieldTest : public ScreenTest {
 protected:
  console::FieldResult edit(const std::string& text, const std::vector<Keystroke>& script,
                            bool numeric_only = false, bool upper_case = false) {
    // The keys are queued before the call because edit_field reads them while it runs. A script
    // without an ending key makes it throw instead of returning a result.
    tm.keyboard.type(script);
    return console::edit_field(m, text, numeric_only, upper_case, done_attribute, edit_attribute,
                               field_row, field_column);
  }
  // Where the cursor stood when the ending key was read, as a 0-based cell of the field.
  int cursor_cell() const { return tm.video.cursor().column - field_column; }
};

// One edit that ends with Enter. The expected text keeps the field's full width, while length
// counts up to the last character that is not blank: "ACD " has length 3, and " X   " has 2
// because the leading blank counts.
struct EditCase {
  const char* name;
  std::string text;
  std::vector<Keystroke> keys;
  std::string expected;
  int length;
  int cursor;  // cell of the field the cursor was on when the edit ended
  bool numeric_only = false;
  bool upper_case = false;
};

// FieldTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class FieldEditTest : public FieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditTest, EditsTheFieldInPlace) {
  const auto& c = GetParam();
  const auto result = edit(c.text, c.keys, c.numeric_only, c.upper_case);
  EXPECT_EQ(result.text, c.expected);
  EXPECT_EQ(result.length, c.length);
  EXPECT_EQ(result.exit, ExitCode::enter);
  EXPECT_EQ(cursor_cell(), c.cursor);
  EXPECT_EQ(text(field_row, field_column, static_cast<int>(c.text.size())), c.expected);
  // Shows that the edit read the script to its end and did not stop at an earlier key.
  EXPECT_TRUE(tm.keyboard.script_done());
}

const auto enter = std::vector<Keystroke>{keys::enter()};

// In "OvertypeOnLastCellStays" the keys 1 and 2 fill cells 0 and 1, then 3, 4 and 5 overwrite cell
// 2 in turn, giving "125". In "BackspaceDeletesLeft" the cursor goes to cell 2, B is removed and
// the rest closes up, leaving "ACD " with the cursor on cell 1. End goes to the cell after the
// last character, but no further than the last cell: 2 in "AB  ", 3 in "ABCD". Numeric fields drop
// letters other than E and e, and blanks: "a1E e+-.9 x" leaves the seven characters "1Ee+-.9".
// Alt-C sends the cursor to cell 0; Alt-R leaves it where it was.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditTest,
    ::testing::Values(
        EditCase{"EnterAtOnce", "ABC  ", enter, "ABC  ", 3, 0},
        EditCase{"BlankField", "     ", enter, "     ", 0, 0},
        EditCase{"LeadingBlanksCount", " X   ", enter, " X   ", 2, 0},
        EditCase{"OvertypeMovesRight", "ABCD", keys::text("xy") + enter, "xyCD", 4, 2},
        EditCase{"OvertypeOnLastCellStays", "ABC", keys::text("12345") + enter, "125", 3, 2},
        EditCase{"InsertPushesRightAndDropsTheLast", "ABCD",
                 std::vector{keys::insert(), keys::ch('Z')} + enter, "ZABC", 4, 1},
        EditCase{"InsertTwiceIsOvertypeAgain", "ABCD",
                 std::vector{keys::insert(), keys::insert(), keys::ch('Z')} + enter, "ZBCD", 4, 1},
        EditCase{"BackspaceOnFirstCellDoesNothing", "ABCD", std::vector{keys::backspace()} + enter,
                 "ABCD", 4, 0},
        EditCase{"BackspaceDeletesLeft", "ABCD",
                 std::vector{keys::right(), keys::right(), keys::backspace()} + enter, "ACD ", 3,
                 1},
        EditCase{"DeleteAtTheCursor", "ABCD", std::vector{keys::right(), keys::del()} + enter,
                 "ACD ", 3, 1},
        EditCase{"DeleteOnLastCell", "ABCD", std::vector{keys::end(), keys::del()} + enter, "ABC ",
                 3, 3},
        EditCase{"LeftStopsAtTheFirstCell", "AB",
                 std::vector{keys::left(), keys::left(), keys::ch('X')} + enter, "XB", 2, 1},
        EditCase{"RightStopsAtTheLastCell", "AB",
                 std::vector{keys::right(), keys::right(), keys::right(), keys::ch('Y')} + enter,
                 "AY", 2, 1},
        EditCase{"HomeGoesToTheFirstCell", "ABC",
                 std::vector{keys::right(), keys::right(), keys::home(), keys::ch('H')} + enter,
                 "HBC", 3, 1},
        EditCase{"EndAfterTheLastCharacter", "AB  ", std::vector{keys::end()} + enter, "AB  ", 2,
                 2},
        EditCase{"EndOnAFullField", "ABCD", std::vector{keys::end()} + enter, "ABCD", 4, 3},
        EditCase{"EndInABlankField", "    ", std::vector{keys::right(), keys::end()} + enter,
                 "    ", 0, 0},
        EditCase{"EndWithInnerBlanks", "A B     ", std::vector{keys::end()} + enter, "A B     ", 3,
                 3},
        EditCase{"AltCBlanksTheField", "ABCD", std::vector{keys::right(), keys::alt('c')} + enter,
                 "    ", 0, 0},
        EditCase{"AltRRestoresTheTextPassedIn", "ABCD",
                 keys::text("zz") + std::vector{keys::alt('r')} + enter, "ABCD", 4, 2},
        EditCase{"UpperCaseShowsAndReturnsUpper", "abc", enter, "ABC", 3, 0, false, true},
        EditCase{"UpperCaseTyping", "   ", keys::text("q1z") + enter, "Q1Z", 3, 2, false, true},
        EditCase{"UpperCaseRestore", "abc", keys::text("x") + std::vector{keys::alt('r')} + enter,
                 "ABC", 3, 1, false, true},
        EditCase{"NumericOnlyFilters", "          ", keys::text("a1E e+-.9 x") + enter,
                 "1Ee+-.9   ", 7, 7, true},
        // With Num Lock on the keypad's 8 and 2 are digits, not Up and Down.
        EditCase{"KeypadDigitsWithNumLockType", "   ",
                 std::vector{Keystroke{'8', 0x48, platform::shift_bits::num_lock},
                             Keystroke{'2', 0x50, platform::shift_bits::num_lock}} +
                     enter,
                 "82 ", 2, 2, true},
        EditCase{"OtherExtendedKeysAreIgnored", "AB",
                 std::vector{keys::page_down(), keys::alt('x'), keys::shift_f(1), keys::f(11),
                             keys::f(12), keys::ctrl_left(), keys::back_tab()} +
                     enter,
                 "AB", 2, 0}),
    [](const auto& info) { return info.param.name; });

struct ExitCase {
  Keystroke key;
  ExitCode exit;
  std::string name;
};

class FieldExitTest : public FieldTest, public ::testing::WithParamInterface<ExitCase> {};

// The ending key must not alter the field: "ab" typed into four blanks comes back as "ab  "
// whichever key follows.
TEST_P(FieldExitTest, EveryExitKeyEndsTheEditAndKeepsTheTypedText) {
  const auto c = GetParam();
  const auto result = edit("    ", keys::text("ab") + std::vector{c.key});
  EXPECT_EQ(result.exit, c.exit);
  EXPECT_EQ(result.text, "ab  ");
  EXPECT_EQ(result.length, 2);
  EXPECT_TRUE(tm.keyboard.script_done());
}

// Up and Down stand here twice, once as extended codes 0x48 and 0x50. The edit table has the same
// two codes with a digit and Num Lock, where they type instead of ending the edit. The names
// become test names, so they must differ.
std::vector<ExitCase> exit_cases() {
  std::vector<ExitCase> cases = {{keys::enter(), ExitCode::enter, "enter"},
                                 {keys::keypad_enter(), ExitCode::enter, "keypad_enter"},
                                 {keys::up(), ExitCode::up, "up"},
                                 {keys::extended(0x48), ExitCode::up, "keypad_up"},
                                 {keys::esc(), ExitCode::esc, "esc"},
                                 {keys::down(), ExitCode::down, "down"},
                                 {keys::extended(0x50), ExitCode::down, "keypad_down"},
                                 {keys::tab(), ExitCode::tab, "tab"}};
  // Relies on the exit codes of F1 to F10 being consecutive, 11 to 20. F11 and F12 are left out
  // because the editor ignores them.
  for (int n = 1; n <= 10; ++n)
    cases.push_back({keys::f(n), static_cast<ExitCode>(10 + n), "f" + std::to_string(n)});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldExitTest, ::testing::ValuesIn(exit_cases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(FieldTest, DrawsInTheEditAttributeAndEndsInTheDoneAttribute) {
  tm.keyboard.hold(0);
  // With no key typed, the call throws at its first read, after the field has been drawn, so the
  // checks below see the edit attribute and a visible cursor.
  EXPECT_THROW(console::edit_field(m, "AB ", false, false, done_attribute, edit_attribute,
                                   field_row, field_column),
               testing_support::ScriptExhausted);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(attr(field_row, field_column + c), edit_attribute);
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{field_row, field_column}));
  EXPECT_FALSE(tm.video.cursor_shape().hidden());

  // A second edit of the same cells, this time ended by Enter, must turn them to the done
  // attribute, the trailing blank included.
  edit("AB ", keys::text("x") + enter);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(attr(field_row, field_column + c), done_attribute);
  EXPECT_TRUE(tm.video.cursor_shape().hidden());
  expect_untouched_except(
      0, [](int r, int c) { return r == field_row && c >= field_column && c < field_column + 3; });
}

TEST_F(FieldTest, AltCBlanksInTheEditAttribute) {
  tm.video.set_attribute(0, platform::Video::index_of(field_row, field_column), 0x4F);
  // No Enter follows, since ending the edit would repaint the field in the done attribute and hide
  // what Alt-C wrote.
  tm.keyboard.type(keys::alt('c'));
  EXPECT_THROW(console::edit_field(m, "AB", false, false, done_attribute, edit_attribute, field_row,
                                   field_column),
               testing_support::ScriptExhausted);
  EXPECT_EQ(text(field_row, field_column, 2), "  ");
  EXPECT_EQ(attr(field_row, field_column + 1), edit_attribute);
}

struct ShapeCase {
  platform::AdapterType adapter;
  platform::CursorShape overtype, insert;
};

// Stands apart from the screen fixture because each case builds a machine of its own with the
// adapter it names.
class FieldCursorShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FieldCursorShapeTest, OvertypeAndInsertShapesFollowTheAdapter) {
  const auto c = GetParam();
  testing_support::TestMachine tm(c.adapter);
  // Starts a new edit on the same machine and returns the cursor shape in force when the script
  // ran out. The shape has to be read then, as a completed edit hides the cursor.
  auto run = [&](std::vector<Keystroke> script) {
    tm.keyboard.type(script);
    EXPECT_THROW(console::edit_field(tm.machine, "ABC", false, false, 7, 0x70, 1, 1),
                 testing_support::ScriptExhausted);
    return tm.video.cursor_shape();
  };
  EXPECT_EQ(run({}), c.overtype);
  EXPECT_EQ(run({keys::insert()}), c.insert);
  // The run before this one was left in insert mode. Were the mode carried over, two more Insert
  // keys would end in insert again; overtype shows that it starts afresh.
  EXPECT_EQ(run({keys::insert(), keys::insert()}), c.overtype);
  EXPECT_EQ(run({keys::insert(), keys::ch('x')}), c.insert) << "typing keeps the mode";
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, FieldCursorShapeTest,
    ::testing::Values(ShapeCase{platform::AdapterType::vga_colour, {6, 7}, {0, 7}},
                      ShapeCase{platform::AdapterType::cga, {6, 7}, {0, 7}},
                      ShapeCase{platform::AdapterType::mda, {12, 13}, {0, 13}},
                      ShapeCase{platform::AdapterType::hercules, {12, 13}, {0, 13}},
                      ShapeCase{platform::AdapterType::vga_mono, {12, 13}, {0, 13}}),
    [](const auto& info) { return testing_support::adapter_name(info.param.adapter); });

TEST_F(FieldTest, InsertModeIsOffAtTheStartOfEveryCall) {
  edit("ABC", std::vector{keys::insert()} + enter);
  // Overtyping gives "ZBC"; had insert mode survived the first call, Z would have pushed the text
  // right and given "ZAB".
  EXPECT_EQ(edit("ABC", keys::text("Z") + enter).text, "ZBC");
}

TEST_F(FieldTest, WorksOnTheActivePage) {
  tm.video.set_active_page(2);
  const auto result = edit("AB", keys::text("Q") + enter);
  EXPECT_EQ(result.text, "QB");
  // The last argument is the page: the text must appear on page 2 while page 0 stays as it was.
  EXPECT_EQ(text(field_row, field_column, 2, 2), "QB");
  EXPECT_EQ(attr(field_row, field_column, 2), done_attribute);
  expect_page_untouched(0);
}

TEST_F(FieldTest, EditsTheScreenCellsNotACopy) {
  // A caller may prefill the cells; the field shows the text passed in over them.
  tm.keyboard.type({keys::end(), keys::enter()});
  // Eight cells from column 73 end exactly at column 80, so nothing is cut. End goes to cell 4,
  // just after "KEYS", which is column 77.
  const auto result =
      console::edit_field(m, "KEYS    ", false, false, done_attribute, edit_attribute, 1, 73);
  EXPECT_EQ(text(1, 73, 8), "KEYS    ");
  EXPECT_EQ(result.length, 4);
  EXPECT_EQ(tm.video.cursor().column, 77);
}

TEST_F(FieldTest, AFieldRunningPastItsRowIsCutAtTheRowsEnd) {
  tm.keyboard.type(keys::text("12345") + enter);
  // Columns 76 to 80 hold only the first five of ten characters. The digits replace those five,
  // and the cursor stays on column 80. The part that is not shown is still returned, in upper case
  // too, so the text is "12345FGHIJ" and the length 10.
  const auto result =
      console::edit_field(m, "abcdefghij", false, true, done_attribute, edit_attribute, 2, 76);
  EXPECT_EQ(result.text, "12345FGHIJ");
  EXPECT_EQ(result.length, 10);
  EXPECT_EQ(text(2, 76, 5), "12345");
  EXPECT_EQ(tm.video.cursor().column, 80);
  expect_untouched_except(0, [](int r, int c) { return r == 2 && c >= 76; });
}

TEST_F(FieldTest, AFieldWithoutCellsReadsNoKeyAndGivesUp) {
  tm.keyboard.type(keys::text("xy"));
  struct Case {
    std::string text;
    int row, column;
  };
  // An empty text has no cells, and the other cases start outside rows 1 to 25 or columns 1 to 80.
  // The INT_MIN and INT_MAX case covers positions where adding the width to the column would
  // overflow.
  for (const auto& c : {Case{"", 1, 1}, Case{"ABC", 0, 1}, Case{"ABC", 26, 1}, Case{"ABC", 1, 81},
                        Case{"ABC", 1, 0}, Case{"ABC", INT_MIN, INT_MAX}}) {
    const auto result = console::edit_field(m, c.text, false, false, done_attribute, edit_attribute,
                                            c.row, c.column);
    EXPECT_EQ(result.exit, ExitCode::esc);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.length, static_cast<int>(c.text.size()));
  }
  // Counted after the loop, so the two queued keys show that none of the six calls read one.
  EXPECT_EQ(tm.keyboard.keys_left(), 2u);
  expect_page_untouched(0);
}

// --- ask_yes_no ----------------------------------------------------------------------------

constexpr int prompt_attribute = 0x1E;
constexpr int answer_attribute = 0x70;

class YesNoTest : public ScreenTest {
 protected:
  console::YesNoResult ask(const std::string& answer, const std::vector<Keystroke>& script,
                           std::string_view prompt = "Clear the text? ") {
    tm.keyboard.type(script);
    return console::ask_yes_no(m, answer, prompt, prompt_attribute, answer_attribute, 24, 10);
  }
};

struct YesNoCase {
  const char* name;
  std::vector<Keystroke> keys;
  std::string answer;
  ExitCode exit;
};

class YesNoAnswerTest : public YesNoTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoAnswerTest, AnswersAndExitCodes) {
  const auto& c = GetParam();
  // Starting from "N", a case that expects "N" after Esc or an arrow shows that the key left the
  // answer alone.
  const auto result = ask("N", c.keys);
  EXPECT_EQ(result.answer, c.answer);
  EXPECT_EQ(result.exit, c.exit);
  EXPECT_TRUE(tm.keyboard.script_done());
  // The default prompt has 16 characters from column 10 on, which puts the answer in column 26.
  EXPECT_EQ(ch(24, 26), static_cast<std::uint8_t>(c.answer[0]));
}

// Y and N in either case answer at once, with the exit code of Enter. In the last case Alt-Y, a
// blank and the other unrelated keys are passed over until a plain y arrives.
INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoAnswerTest,
    ::testing::Values(YesNoCase{"lower_y", {keys::ch('y')}, "Y", ExitCode::enter},
                      YesNoCase{"upper_Y", {keys::ch('Y')}, "Y", ExitCode::enter},
                      YesNoCase{"n", {keys::ch('n')}, "N", ExitCode::enter},
                      YesNoCase{"enter", {keys::enter()}, "N", ExitCode::enter},
                      YesNoCase{"esc", {keys::esc()}, "N", ExitCode::esc},
                      YesNoCase{"tab", {keys::tab()}, "N", ExitCode::tab},
                      YesNoCase{"down", {keys::down()}, "N", ExitCode::down},
                      YesNoCase{"up", {keys::up()}, "N", ExitCode::up},
                      YesNoCase{"f1", {keys::f(1)}, "N", ExitCode::f1},
                      YesNoCase{"f10", {keys::f(10)}, "N", ExitCode::f10},
                      YesNoCase{"other_keys_then_y",
                                {keys::ch('x'), keys::ch('1'), keys::alt('y'), keys::f(11),
                                 keys::left(), keys::ch(' '), keys::ch('y')},
                                "Y",
                                ExitCode::enter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(YesNoTest, WritesThePromptAndWaitsInTheAnswerCell) {
  // "Sure? " takes columns 10 to 15 and the answer column 16. The empty script stops the call
  // while it waits there.
  EXPECT_THROW(ask("N", {}, "Sure? "), testing_support::ScriptExhausted);
  EXPECT_EQ(text(24, 10, 7), "Sure? N");
  EXPECT_EQ(attr(24, 10), prompt_attribute);
  EXPECT_EQ(attr(24, 15), prompt_attribute);
  EXPECT_EQ(attr(24, 16), answer_attribute);
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{24, 16}));
  EXPECT_EQ(tm.video.cursor_shape(), (platform::CursorShape{6, 7}));
}

TEST_F(YesNoTest, EndsWithTheAnswerInThePromptAttributeAndTheCursorHidden) {
  const auto result = ask("N", {keys::ch('y')}, "Sure? ");
  EXPECT_EQ(result.answer, "Y");
  EXPECT_EQ(text(24, 10, 7), "Sure? Y");
  // The answer cell has its own attribute only while the prompt waits; at the end it takes that of
  // the prompt.
  EXPECT_EQ(attr(24, 16), prompt_attribute);
  EXPECT_EQ(tm.video.cursor(), (platform::CursorPosition{24, 16}));
  EXPECT_TRUE(tm.video.cursor_shape().hidden());
  expect_untouched_except(0, [](int r, int c) { return r == 24 && c >= 10 && c <= 16; });
}

TEST_F(YesNoTest, OnlyTheFirstCharacterOfTheAnswerIsUsed) {
  // Only the first character is replaced, so "NO" becomes "YO". An empty answer stays empty on
  // Enter and grows to "N" when n is typed.
  EXPECT_EQ(ask("NO", {keys::ch('y')}).answer, "YO");
  EXPECT_EQ(ask("", {keys::enter()}).answer, "");
  EXPECT_EQ(ask("", {keys::ch('n')}).answer, "N");
}

TEST(YesNoShapeTest, UnderlineCursorFollowsTheVideoMode) {
  testing_support::TestMachine mono(platform::AdapterType::hercules);
  EXPECT_THROW(console::ask_yes_no(mono.machine, "N", "?", 7, 0x70, 1, 1),
               testing_support::ScriptExhausted);
  EXPECT_EQ(mono.video.cursor_shape(), (platform::CursorShape{12, 13}));
}

TEST_F(YesNoTest, UsesTheActivePage) {
  tm.video.set_active_page(1);
  ask("N", {keys::enter()}, "Q");
  EXPECT_EQ(text(24, 10, 2, 1), "QN");
  expect_page_untouched(0);
}

TEST_F(YesNoTest, APromptPastTheRowsEndIsCut) {
  tm.keyboard.type({keys::ch('y')});
  const auto result =
      console::ask_yes_no(m, "N", "0123456789", prompt_attribute, answer_attribute, 3, 75);
  // The answer would stand in column 85, past the row's end, yet the key is still read and the
  // answer returned.
  EXPECT_EQ(result.answer, "Y");
  EXPECT_EQ(text(3, 75, 6), "012345");
  tm.keyboard.type({keys::enter()});
  // From column -2 the letters A, B and C fall left of the screen, D and E land in columns 1 and
  // 2, and the answer in column 3. The dot after "DEN" is a cell the call did not touch.
  console::ask_yes_no(m, "N", "ABCDE", prompt_attribute, answer_attribute, 4, -2);
  EXPECT_EQ(text(4, 1, 4), "DEN.");
  expect_untouched_except(0,
                          [](int r, int c) { return (r == 3 && c >= 75) || (r == 4 && c <= 3); });
}

}  // namespace
