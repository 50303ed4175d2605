// Typing the macro: the words on their rows, the key codes line, Backspace, and the four lines
// Enter writes, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key.h"
#include "tests/wizard/wizard_run.h"
#include "wizard/macro_capture.h"

namespace wizard::testing {
namespace {

using Lines = std::vector<std::string>;

// The flags replace those the key helper set and are not added to them. The caller's key is
// unchanged, since the parameter is a copy.
Keystroke with(Keystroke key, std::uint8_t shift) {
  key.shift = shift;
  return key;
}

struct MacroCase {
  std::string name;
  int condition;
  std::vector<Keystroke> keys;  // Enter follows
  // Enter is sampled like any other key, so the flags it arrives with can still add force codes
  // after the last word.
  std::uint8_t shift_at_enter;
  Lines lines;  // the four lines written
};

class Macro : public ::testing::TestWithParam<MacroCase> {};

TEST_P(Macro, WritesTheFourLines) {
  const auto& c = GetParam();
  WizardRun run;
  run.program("f1", c.condition).type(c.keys).type(with(keys::enter(), c.shift_at_enter));
  EXPECT_FALSE(run.run());
  EXPECT_EQ(definition_at(run, 1), c.lines);
  EXPECT_EQ(run.state().list.count, 4);
  EXPECT_EQ(run.state().list.current_line, 4);
  // The list starts out empty, so the definition was made new and not found.
  EXPECT_FALSE(run.state().definition.exists);
}

const auto left = bits::left_shift;

// A force code is written when a modifier differs from the key before: A, B, c give ">>shift A B
// <<shift C". Shift, Ctrl and Alt codes are one word and stay out of RELEASE; lock codes are two,
// and RELEASE repeats the lock's name. Enter's flags count too: CapsLock first seen there adds ">>
// capslock", whereas NumLock already on adds nothing. A key without a word still brings its codes,
// and the right Shift brings none.
INSTANTIATE_TEST_SUITE_P(
    Typed, Macro,
    ::testing::Values(
        MacroCase{"HelloWithAShiftedH",
                  2,
                  {keys::ch('H'), keys::ch('e'), keys::ch('l'), keys::ch('l'), keys::ch('o')},
                  0,
                  {"ON f1 [Shift::Ctrl User Alt]", "PRESS >>shift H <<shift E L L O",
                   "RELEASE H E L L O", "DONE"}},
        MacroCase{
            "Empty", 1, {}, 0, {"ON f1 [::Shift User Ctrl Alt]", "PRESS ", "RELEASE ", "DONE"}},
        MacroCase{"ShiftHeldOverSeveralKeys",
                  1,
                  {keys::ch('A'), keys::ch('B'), keys::ch('c')},
                  0,
                  {"ON f1 [::Shift User Ctrl Alt]", "PRESS >>shift A B <<shift C", "RELEASE A B C",
                   "DONE"}},
        MacroCase{
            "ShiftedDigitsThenAPlainOne",
            1,
            {keys::ch('!'), keys::ch('2')},
            0,
            {"ON f1 [::Shift User Ctrl Alt]", "PRESS >>shift 1 <<shift 2", "RELEASE 1 2", "DONE"}},
        MacroCase{"RightShiftAddsNoCode",
                  1,
                  {keys::ch('A', bits::right_shift), keys::ch('b')},
                  0,
                  {"ON f1 [::Shift User Ctrl Alt]", "PRESS A B", "RELEASE A B", "DONE"}},
        MacroCase{"CapsLockOnThenOff",
                  5,
                  {keys::ch('A', bits::caps_lock), keys::ch('B', bits::caps_lock), keys::ch('c')},
                  0,
                  {"ON f1 [Capslock]", "PRESS >> capslock A B << capslock C",
                   "RELEASE capslock A B capslock C", "DONE"}},
        MacroCase{"CtrlAndAlt",
                  13,
                  {{0x00, 0x20, bits::ctrl | bits::alt}, keys::ch('e')},
                  0,
                  {"ON f1 [Ctrl Alt::Shift User]", "PRESS >>ctrl >>alt D <<ctrl <<alt E",
                   "RELEASE D E", "DONE"}},
        MacroCase{"NumLockLeftOnAtEnter",
                  6,
                  {{'7', 0x47, bits::num_lock}, {'8', 0x48, bits::num_lock}},
                  bits::num_lock,
                  {"ON f1 [Numlock]", "PRESS >> numlock 7k 8k", "RELEASE numlock 7k 8k", "DONE"}},
        MacroCase{
            "CapsLockSwitchedOnForEnter",
            1,
            {keys::ch('a')},
            bits::caps_lock,
            {"ON f1 [::Shift User Ctrl Alt]", "PRESS A >> capslock", "RELEASE A capslock", "DONE"}},
        MacroCase{"ShiftStillHeldAtEnter",
                  1,
                  {keys::ch('a')},
                  left,
                  {"ON f1 [::Shift User Ctrl Alt]", "PRESS A >>shift", "RELEASE A", "DONE"}},
        MacroCase{"AnUnnamedExtendedKeyAddsOnlyItsCodes",
                  1,
                  {{0x00, 0xC8, left}},
                  0,
                  {"ON f1 [::Shift User Ctrl Alt]", "PRESS >>shift <<shift", "RELEASE ", "DONE"}},
        MacroCase{"NamedKeys",
                  1,
                  {keys::f(1),
                   keys::f(1),
                   keys::tab(),
                   {' ', 0x39, 0},
                   keys::home(),
                   {'*', 0x37, 0},
                   keys::keypad_enter(),
                   {0x00, 0x53, 0}},
                  0,
                  {"ON f1 [::Shift User Ctrl Alt]", "PRESS F1 F1 tab space home *k enterk .k",
                   "RELEASE F1 F1 tab space home *k enterk .k", "DONE"}}),
    [](const auto& info) { return info.param.name; });

TEST(Capture, TheScreenShowsTheCommandsTheMacroAndTheLastKeysCodes) {
  WizardRun run;
  run.program("f1", 2).type({keys::ch('H'), keys::ch('a')});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(18, 1, 1), "\xC9");
  EXPECT_EQ(run.text_at(24, 80, 1), "\xBC");
  const std::string texts[] = {
      "         Enter new key definition using the main computer keyboard.",
      "Commands: Enter=accept, Backspace=erase a keytroke, ESC=special functions",
      "To program ENTER, ESC, BACKSPACE, PNTSCRN, SCROLLOCK, PAUSE, etc. press ESC.",
      "Characters above 128  press ESC then select 'High ASCII INFO' for information"};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(run.text_at(19 + k, 2, static_cast<int>(texts[k].size()) + 1), texts[k] + " ");
  EXPECT_EQ(run.attribute_at(19, 20), 0x1F);
  EXPECT_EQ(run.attribute_at(20, 20), 0x17);
  // The line describes the last key only. Ascii is 97, the a as typed, while Value shows the key's
  // name, a capital A.
  std::string codes_row =
      "\xBA   Key Codes    -    Shift:  0    Scan:  30    Ascii:  97     Value: A";
  // The frame's right edge stands in column 80, so the text is filled out to 79 characters before
  // it is added.
  codes_row.resize(79, ' ');
  EXPECT_EQ(run.row(23), codes_row + "\xBA");
  EXPECT_EQ(run.trimmed_row(6), " >>shift H <<shift A\xB1");
}

TEST(Capture, TheKeyCodesLineKeepsTheKeyBeforeEsc) {
  WizardRun run;
  // Esc opens the special keys menu; Esc again leaves it.
  run.program("f1", 1).type({keys::ch('!'), keys::esc(), keys::esc()});
  EXPECT_FALSE(run.run());
  // What the menu's window at columns 58 to 80 did not cover.
  const std::string codes = "Key Codes    -    Shift:  2    Scan:  2    Ascii:  33";
  EXPECT_EQ(run.text_at(23, 5, static_cast<int>(codes.size())), codes);
  // The state does take in Esc, scan code 1, although the line on the screen still shows the codes
  // of the ! typed before it.
  EXPECT_EQ(run.state().last_keystroke.scan, 1);
}

TEST(Capture, KeyCodesLineNumbers) {
  // Numbers from 0 up are written with an extra blank where a minus sign would stand: 0x42 becomes
  // "  66" after the colon, and -1 below becomes " -1". The value is appended as it is, even a
  // carriage return.
  EXPECT_EQ(key_codes_line({0x42, 0xE0, 13, "\r"}),
            "Key Codes    -    Shift:  66    Scan:  224    Ascii:  13     Value: \r");
  EXPECT_EQ(key_codes_line({-1, 0, 0, ""}),
            "Key Codes    -    Shift: -1    Scan:  0    Ascii:  0     Value: ");
}

TEST(Capture, BackspaceTakesTheLastWordForceCodesIncluded) {
  WizardRun erased_once;
  erased_once.program("f1", 1).type({keys::ch('A'), keys::backspace()});
  EXPECT_FALSE(erased_once.run());
  EXPECT_EQ(erased_once.trimmed_row(6), " >>shift\xB1");

  WizardRun run;
  // A shifted A adds two words, >>shift and A, so it takes two Backspaces to clear them. The third
  // finds the macro empty and changes nothing.
  run.program("f1", 1).type({keys::ch('A'), keys::backspace(), keys::backspace(), keys::backspace(),
                             keys::ch('b'), keys::enter()});
  EXPECT_FALSE(run.run());
  // The modifier state still holds the Shift the erased word put into effect.
  EXPECT_EQ(run.lines(2, 2), (Lines{"PRESS <<shift B", "RELEASE B"}));
}

TEST(Capture, TheShiftFlagsOfBackspaceNeitherAddNorKeepForceCodes) {
  WizardRun run;
  // The first Backspace takes A, and its own Shift is ignored; otherwise B would be preceded by
  // <<shift. The second takes C but leaves >>shift standing, so d, typed without Shift, puts
  // <<shift right after it.
  run.program("f1", 1).type({keys::ch('a'), with(keys::backspace(), bits::left_shift),
                             keys::ch('b'), keys::ch('C'), keys::backspace(), keys::ch('d'),
                             keys::enter()});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.lines(2, 2), (Lines{"PRESS B >>shift <<shift D", "RELEASE B D"}));
}

TEST(Capture, WithoutLastWord) {
  EXPECT_EQ(without_last_word(""), "");
  EXPECT_EQ(without_last_word(" A"), "");
  // A lock code is two words and goes in two steps. The cut falls at the last blank: a blank at
  // the end is taken by itself, as in " A B ", and a text without one is emptied.
  EXPECT_EQ(without_last_word(" >> numlock"), " >>");
  EXPECT_EQ(without_last_word(" A B "), " A B");
  EXPECT_EQ(without_last_word("PRESS"), "");
}

TEST(Capture, AKeystrokeWithScanCodeZeroAndNoShiftFlagEndsTheWait) {
  WizardRun run;
  run.program("f1", 1).type({{'A', 0x00, 0}, keys::enter()});
  EXPECT_FALSE(run.run());
  // A scan code and flags that are both 0 must not be mistaken for no key at all. The script being
  // used up shows that this keystroke was taken and the Enter after it read too.
  EXPECT_TRUE(run.keyboard().script_done());
  EXPECT_EQ(definition_at(run, 1),
            (Lines{"ON f1 [::Shift User Ctrl Alt]", "PRESS ", "RELEASE ", "DONE"}));
  EXPECT_EQ(run.text_at(3, 2, 14), "<1>Program Key");
}

// A character code page 437 cannot hold, typed on the terminal, has no word: row 24 says so
// until Enter, and the macro goes on as if it had not been typed, its modifiers too.
TEST(Capture, ACharacterNotInCodePage437IsNotTypedAndRow24SaysSo) {
  Keystroke not_in_code_page = keys::extended(console::scan::character_not_in_code_page);
  // The Shift is there to be ignored: if the refused keystroke counted, >>shift would follow A and
  // <<shift would come before b in the second run.
  not_in_code_page.shift = bits::left_shift;
  WizardRun shown;
  shown.program("f1", 1).type({keys::ch('a'), not_in_code_page});
  EXPECT_FALSE(shown.run());
  EXPECT_NE(shown.row(24).find(
                "That character is not in code page 437 and cannot be typed - Press Enter"),
            std::string::npos)
      << shown.dump();
  EXPECT_EQ(shown.state().definition.macro_text, " A");
  EXPECT_NE(shown.dump().find("Value: A"), std::string::npos) << "the last key's codes stay";

  WizardRun typed_on;
  // The first Enter only answers the message; it does not accept the macro, which goes on with b.
  typed_on.program("f1", 1).type({keys::ch('a'), not_in_code_page, keys::enter(), keys::ch('b')});
  typed_on.type(keys::enter());
  EXPECT_FALSE(typed_on.run());
  EXPECT_EQ(definition_at(typed_on, 1),
            (Lines{"ON f1 [::Shift User Ctrl Alt]", "PRESS A B", "RELEASE A B", "DONE"}));
}

// A PRESS line longer than 255 characters would be refused by the checker and cut by the
// editor: the keystroke that would make it longer is left out.
TEST(Capture, AMacroStopsGrowingWhenItsPressLineIsFull) {
  const std::string full_press = "PRESS" + std::string(125 * 2, ' ');
  WizardRun shown;
  // Each a adds two characters, " A". With the five of PRESS, 125 of them make 5 + 250 = 255, and
  // the 126th would make 257, so it is dropped and the message appears.
  shown.program("f1", 1).type(std::vector<Keystroke>(126, keys::ch('a')));
  EXPECT_FALSE(shown.run());
  EXPECT_EQ(shown.state().definition.macro_text.size(), 250u);
  EXPECT_NE(
      shown.row(24).find("The macro is full: its PRESS line holds 255 characters - Press Enter"),
      std::string::npos)
      << shown.dump();

  WizardRun accepted;
  accepted.program("f1", 1).type(std::vector<Keystroke>(126, keys::ch('a')));
  // Enter clears the message and Backspace brings the macro down to 124 words. That leaves room
  // for one more, so b fits and the line is 255 characters again.
  accepted.type({keys::enter(), keys::backspace(), keys::ch('b'), keys::enter()});
  EXPECT_FALSE(accepted.run());
  std::string press = "PRESS";
  for (int k = 0; k < 124; ++k) press += " A";
  EXPECT_EQ(accepted.state().list.lines[2], press + " B");
  EXPECT_EQ(accepted.state().list.lines[2].size(), 255u);
}

// An old macro longer than the rows that show it, from a file written elsewhere, stays in them;
// Backspace still shortens it.
TEST(Capture, AnOldMacroLongerThanItsRowsStaysInThem) {
  std::string old_press = "PRESS";
  for (int k = 0; k < 400; ++k) old_press += " A";
  WizardRun run;
  run.preset_list({"ON f1 [::Shift User Ctrl Alt]", old_press, "RELEASE", "DONE"});
  run.key_to_program("f1").condition(1).type({keys::backspace(), keys::backspace()});
  EXPECT_FALSE(run.run_program_key());
  // The old words take 400 * 2 = 800 characters, followed by the blank that a macro read from the
  // list ends with. The first Backspace removes that blank and the second the last " A", which
  // leaves 798.
  EXPECT_EQ(run.state().definition.macro_text.size(), 798u);
  std::string row_of_words;
  for (int k = 0; k < 40; ++k) row_of_words += " A";
  // Rows 6 to 13 hold 40 words each, 640 characters in all. The rest would run past row 14 if
  // nothing stopped it, so rows 15 to 17 must be empty and the frame on row 18 whole.
  for (int row = 6; row <= 13; ++row) EXPECT_EQ(run.row(row), row_of_words) << row;
  for (int row = 15; row <= 17; ++row) EXPECT_EQ(run.trimmed_row(row), "") << row;
  EXPECT_EQ(run.text_at(18, 1, 2), "\xC9\xCD");
}

}  // namespace
}  // namespace wizard::testing
