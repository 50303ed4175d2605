// The words of each keystroke of a macro, from the key tables: a keystroke is scripted as the
// keyboard stores it, sampled and translated.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/wizard/wizard_run.h"
#include "wizard/macro_capture.h"
#include "wizard/macro_tables.h"

namespace wizard::testing {
namespace {

// One keystroke and what the tables should make of it. Each word carries its leading blank, ready
// to be appended to the macro text. A case that names no action expects add_words, even when its
// words are empty: a key without a word is no error and does nothing else.
struct KeyCase {
  std::string name;
  Keystroke key;  // ASCII, scan, shift
  std::string words;
  KeyAction action = KeyAction::add_words;
};

// GoogleTest finds this function through the namespace of KeyCase and uses it to print a
// parameter. Without it the struct would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

// Each key gets a wizard run of its own, so no earlier keystroke can affect the result. The key
// goes through the scripted keyboard and sample_keystroke() rather than straight to the tables.
// Force codes are not part of this step, so a shifted A and a plain a both give " A".
Translation translate(Keystroke key) {
  WizardRun run;
  run.type(key);
  return translate_keystroke(sample_keystroke(run.machine()));
}

class KeyWords : public ::testing::TestWithParam<KeyCase> {};

// The word belongs to the key and not to the character it typed: ! gives " 1" because it comes
// from the key of the 1. A character that arrives with scan code 0 has no key to go by, so 'A'
// gives a lone blank, and 0xE0, the byte the cursor block's keys also carry, gives nothing.
TEST_P(KeyWords, FromTheKeyTables) {
  const auto& c = GetParam();
  const auto t = translate(c.key);
  EXPECT_EQ(t.words, c.words);
  // Both results are needed to tell keys apart: Enter and a key without a word each give empty
  // words, and only the action separates them.
  EXPECT_EQ(t.action, c.action);
}

// Codes of the separate cursor block with Ctrl that the key helpers do not name.
constexpr std::uint8_t cursor = 0xE0;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Characters, KeyWords, ::testing::Values(
    KeyCase{"LetterAsItsCapital",         keys::ch('a'),                                      " A"},
    KeyCase{"ShiftedLetter",              keys::ch('A'),                                      " A"},
    KeyCase{"Digit",                      keys::ch('1'),                                      " 1"},
    KeyCase{"ShiftedDigitIsItsKey",       keys::ch('!'),                                      " 1"},
    KeyCase{"Backquote",                  keys::ch('`'),                                      " `"},
    KeyCase{"Backslash",                  keys::ch('\\'),                                     " \\"},
    KeyCase{"Slash",                      keys::ch('/'),                                      " /"},
    KeyCase{"Equals",                     keys::ch('='),                                      " ="},
    KeyCase{"CtrlLetter",                 keys::ctrl('a'),                                    " A"},
    KeyCase{"CtrlBracketIsNoEsc",         {0x1B, keys::scan_code_of('['), bits::ctrl},        " ["},
    KeyCase{"CtrlTwo",                    keys::extended(keys::scan_code_of('2'), bits::ctrl), " 2"},
    KeyCase{"Space",                      keys::ch(' '),                                      " space"},
    KeyCase{"Tab",                        keys::tab(),                                        " tab"},
    KeyCase{"ShiftTabHasNoWord",          keys::back_tab(),                                   ""},
    KeyCase{"AltKeypadCharacterIsABlank", {'A', 0, 0},                                        " "},
    KeyCase{"TypedAccentIsABlank",        {0x82, 0, 0},                                       " "},  // e acute
    KeyCase{"TypedAlphaHasNoWord",        {0xE0, 0, 0},                                       ""}),
    [](const auto& info) { return info.param.name; });

// The scan code decides, not the character: '\n' accepts the macro when it comes from the main
// Enter, but from the keypad's Enter it adds " enterk". Only the main Enter, Backspace and Esc
// act, with Ctrl as well; Alt+Backspace adds its word like an ordinary key.
INSTANTIATE_TEST_SUITE_P(KeysThatAct, KeyWords, ::testing::Values(
    KeyCase{"Enter",           keys::enter(),                                           "", KeyAction::accept},
    KeyCase{"CtrlEnter",       {'\n', keys::enter().scan, bits::ctrl},                  "", KeyAction::accept},
    KeyCase{"Backspace",       keys::backspace(),                                       "", KeyAction::erase_last_word},
    KeyCase{"CtrlBackspace",   {0x7F, keys::backspace().scan, bits::ctrl},              "", KeyAction::erase_last_word},
    KeyCase{"Esc",             keys::esc(),                                             "", KeyAction::special_keys},
    KeyCase{"KeypadEnter",     keys::keypad_enter(),                                    " enterk"},
    KeyCase{"CtrlKeypadEnter", {'\n', keys::keypad_enter().scan, bits::ctrl},           " enterk"},
    KeyCase{"AltKeypadEnter",  keys::extended(0xA6, bits::alt),                         " enterk"},
    KeyCase{"AltBackspace",    keys::extended(keys::backspace().scan, bits::alt),       " backspace"},
    KeyCase{"ExtendedFive",    keys::extended(0x05),                                    " backspace"},
    KeyCase{"ExtendedF4h",     keys::extended(0xF4),                                    " enterk"}),
    [](const auto& info) { return info.param.name; });

// A function key sends other codes when Shift, Ctrl or Alt is held, so each combination needs its
// own entry, but the word stays the same. The modifier is not lost, since the macro records it as
// a force code. Code 0xC8 is in no table and gives no word.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyWords, ::testing::Values(
    KeyCase{"F1",           keys::f(1),        " F1"},
    KeyCase{"ShiftF1",      keys::shift_f(1),  " F1"},
    KeyCase{"CtrlF1",       keys::ctrl_f(1),   " F1"},
    KeyCase{"CtrlF5",       keys::ctrl_f(5),   " F5"},
    KeyCase{"AltF1",        keys::alt_f(1),    " F1"},
    KeyCase{"AltF10",       keys::alt_f(10),   " F10"},
    KeyCase{"F10",          keys::f(10),       " F10"},
    KeyCase{"F11",          keys::f(11),       " F11"},
    KeyCase{"F12",          keys::f(12),       " F12"},
    KeyCase{"ShiftF11",     keys::shift_f(11), " F11"},
    KeyCase{"CtrlF12",      keys::ctrl_f(12),  " F12"},
    KeyCase{"AltF12",       keys::alt_f(12),   " F12"},
    KeyCase{"UnlistedCode", keys::extended(0xC8), ""}),
    [](const auto& info) { return info.param.name; });

// The keypad's words end in k, and NumLock makes no difference to them: 7 is " 7k" whether it
// sends the digit or the cursor code. They must not be confused with the separate cursor block,
// whose Home is " home". Ctrl and Alt change the codes sent, as with minus and its 0x8E, yet lead
// to the same word. The last two cases check Tab with Ctrl and Alt in the same way.
INSTANTIATE_TEST_SUITE_P(Keypad, KeyWords, ::testing::Values(
    KeyCase{"SevenNumLockOff", keys::keypad_cursor('7'),                           " 7k"},
    KeyCase{"FiveNumLockOff",  keys::keypad_cursor('5'),                           " 5k"},
    KeyCase{"PointNumLockOff", keys::keypad_cursor('.'),                           " .k"},
    KeyCase{"SevenNumLockOn",  keys::keypad('7', bits::num_lock),                  " 7k"},
    KeyCase{"ZeroNumLockOn",   keys::keypad('0', bits::num_lock),                  " 0k"},
    KeyCase{"PointNumLockOn",  keys::keypad('.', bits::num_lock),                  " .k"},
    KeyCase{"Star",            keys::keypad('*'),                                  " *k"},
    KeyCase{"Minus",           keys::keypad('-'),                                  " -k"},
    KeyCase{"Plus",            keys::keypad('+'),                                  " +k"},
    KeyCase{"SlashEnhanced",   keys::keypad('/'),                                  " /k"},
    KeyCase{"AltMinus",        keys::extended(keys::keypad('-').scan, bits::alt),  " -k"},
    KeyCase{"CtrlMinus",       keys::extended(0x8E, bits::ctrl),                   " -k"},
    KeyCase{"CtrlPlus",        keys::extended(0x90, bits::ctrl),                   " +k"},
    KeyCase{"AltSlash",        keys::extended(0xA4, bits::alt),                    " /k"},
    KeyCase{"CtrlSlash",       keys::extended(0x95, bits::ctrl),                   " /k"},
    KeyCase{"AltStar",         keys::extended(keys::keypad('*').scan, bits::alt),  " *k"},
    KeyCase{"CtrlStar",        keys::extended(0x96, bits::ctrl),                   " *k"},
    KeyCase{"CtrlTab",         keys::extended(0x94, bits::ctrl),                   " tab"},
    KeyCase{"AltTab",          keys::extended(0xA5, bits::alt),                    " tab"}),
    [](const auto& info) { return info.param.name; });

// Here the first byte matters: 0xE0 in place of the ASCII code marks the separate block, and it
// stays there with Ctrl, as in 0xE0 0x8D for Ctrl+Up. With Alt these keys arrive as plain extended
// codes, such as 0x98 for Up, and need entries of their own. Either way the word is the one of the
// unmodified key.
INSTANTIATE_TEST_SUITE_P(CursorKeys, KeyWords, ::testing::Values(
    KeyCase{"BlockHome",       keys::home(),                     " home"},
    KeyCase{"BlockCtrlHome",   keys::ctrl_home(),                " home"},
    KeyCase{"BlockUp",         keys::up(),                       " up"},
    KeyCase{"BlockCtrlUp",     {cursor, 0x8D, bits::ctrl},       " up"},
    KeyCase{"BlockCtrlPageUp", keys::ctrl_page_up(),             " pgup"},
    KeyCase{"BlockLeft",       keys::left(),                     " left"},
    KeyCase{"BlockCtrlRight",  keys::ctrl_right(),               " right"},
    KeyCase{"BlockEnd",        keys::end(),                      " end"},
    KeyCase{"BlockCtrlDown",   {cursor, 0x91, bits::ctrl},       " down"},
    KeyCase{"BlockPageDown",   keys::page_down(),                " pgdn"},
    KeyCase{"BlockCtrlInsert", {cursor, 0x92, bits::ctrl},       " ins"},
    KeyCase{"BlockDelete",     keys::del(),                      " del"},
    KeyCase{"BlockCtrlDelete", {cursor, 0x93, bits::ctrl},       " del"},
    KeyCase{"BlockThirteen",   {cursor, 0x0D, 0},                " enterk"},
    KeyCase{"AltHome",         keys::extended(0x97, bits::alt),  " home"},
    KeyCase{"AltEnd",          keys::extended(0x9F, bits::alt),  " end"},
    KeyCase{"AltPageUp",       keys::extended(0x99, bits::alt),  " pgup"},
    KeyCase{"AltPageDown",     keys::extended(0xA1, bits::alt),  " pgdn"},
    KeyCase{"AltUp",           keys::extended(0x98, bits::alt),  " up"},
    KeyCase{"AltDown",         keys::extended(0xA0, bits::alt),  " down"},
    KeyCase{"AltLeft",         keys::extended(0x9B, bits::alt),  " left"},
    KeyCase{"AltRight",        keys::extended(0x9D, bits::alt),  " right"},
    KeyCase{"AltInsert",       keys::extended(0xA2, bits::alt),  " ins"},
    KeyCase{"AltDelete",       keys::extended(0xA3, bits::alt),  " del"}),
    [](const auto& info) { return info.param.name; });

// A key typed with Alt keeps its own word; the Alt held is its force code.
INSTANTIATE_TEST_SUITE_P(AltKeys, KeyWords, ::testing::Values(
    KeyCase{"AltLetter",    keys::alt('a'),                                 " A"},
    KeyCase{"AltSemicolon", keys::alt(';'),                                 " ;"},
    KeyCase{"AltOne",       keys::extended(0x78, bits::alt),                " 1"},
    KeyCase{"AltEquals",    keys::extended(0x83, bits::alt),                " ="},
    KeyCase{"AltEnter",     keys::extended(keys::enter().scan, bits::alt),  " enter"},
    KeyCase{"AltEsc",       keys::extended(keys::esc().scan, bits::alt),    " esc"}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(SampleKeystroke, TheKeyNameTextIsTheTableEntryBelowScanCode84) {
  // This name is a different text from the macro's word: Alt with the keypad's minus is named "-d"
  // here but adds " -k" to a macro. Some keys have an empty name, among them Enter. Past the table
  // the name is what the key sent: "\r" for the keypad's Enter, and for 0xC8 a zero byte followed
  // by the code. That last string is given its length of 2, since it would otherwise end at the
  // zero.
  struct Case {
    Keystroke key;
    std::string name;
  };
  // clang-format off
  for (const auto& c : {Case{keys::ch('a'),                     "A"},
                        Case{keys::home(),                      "HOME"},
                        Case{keys::extended(keys::keypad('-').scan, bits::alt), "-d"},
                        Case{keys::f(1),                        "F1"},
                        Case{keys::enter(),                     ""},
                        Case{{'A', 0, 0},                       ""},
                        Case{keys::keypad_enter(),              "\r"},
                        Case{keys::extended(0xC8),              std::string("\0\xC8", 2)}}) {
    // clang-format on
    WizardRun run;
    run.type(c.key);
    const auto sampled = sample_keystroke(run.machine());
    // The conversion to int makes the message show the scan code as a number; a byte would be
    // printed as a character.
    EXPECT_EQ(sampled.key_name_text, c.name) << int{c.key.scan};
    EXPECT_EQ(sampled.scan, c.key.scan);
    EXPECT_EQ(sampled.ascii, c.key.ascii);
    // Sampling has to remove the keystroke from the keyboard, not just look at it, or the next
    // sample would return the same key again.
    EXPECT_TRUE(run.keyboard().script_done()) << "the keystroke is taken";
  }
}

TEST(SampleKeystroke, TheShiftFlagsAreThoseTheKeystrokeCameWith) {
  WizardRun run;
  // The keyboard is set to a state that shares no flag with the keystroke's own, so the two
  // sources cannot be mixed up.
  run.keyboard().hold(bits::ctrl);
  run.type(keys::ch('a', bits::right_shift | bits::caps_lock));
  // Ctrl must be absent from the result. Reading the keyboard's present state instead would give
  // keys typed ahead the modifiers held later, and the macro would get the wrong force codes.
  EXPECT_EQ(sample_keystroke(run.machine()).shift_flags, bits::right_shift | bits::caps_lock);
}

}  // namespace
}  // namespace wizard::testing
