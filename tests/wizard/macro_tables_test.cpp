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

struct KeyCase {
  std::string name;
  Keystroke key;  // ASCII, scan, shift
  std::string words;
  KeyAction action = KeyAction::add_words;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

Translation translate(Keystroke key) {
  WizardRun run;
  run.type(key);
  return translate_keystroke(sample_keystroke(run.machine()));
}

class KeyWords : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyWords, FromTheKeyTables) {
  const auto& c = GetParam();
  const auto t = translate(c.key);
  EXPECT_EQ(t.words, c.words);
  EXPECT_EQ(t.action, c.action);
}

constexpr std::uint8_t cursor = 0xE0;

INSTANTIATE_TEST_SUITE_P(
    Characters, KeyWords,
    ::testing::Values(
        KeyCase{"LetterAsItsCapital", {'a', 0x1E, 0}, " A"},
        KeyCase{"ShiftedLetter", {'A', 0x1E, bits::left_shift}, " A"},
        KeyCase{"Digit", {'1', 0x02, 0}, " 1"},
        KeyCase{"ShiftedDigitIsItsKey", {'!', 0x02, bits::left_shift}, " 1"},
        KeyCase{"Backquote", {'`', 0x29, 0}, " `"}, KeyCase{"Backslash", {'\\', 0x2B, 0}, " \\"},
        KeyCase{"Slash", {'/', 0x35, 0}, " /"}, KeyCase{"Equals", {'=', 0x0D, 0}, " ="},
        KeyCase{"CtrlLetter", {0x01, 0x1E, bits::ctrl}, " A"},
        KeyCase{"CtrlBracketIsNoEsc", {0x1B, 0x1A, bits::ctrl}, " ["},
        KeyCase{"CtrlTwo", {0x00, 0x03, bits::ctrl}, " 2"},
        KeyCase{"Space", {' ', 0x39, 0}, " space"}, KeyCase{"Tab", {0x09, 0x0F, 0}, " tab"},
        KeyCase{"ShiftTabHasNoWord", {0x00, 0x0F, bits::left_shift}, ""},
        KeyCase{"AltKeypadCharacterIsABlank", {'A', 0x00, 0}, " "},
        KeyCase{"TypedAccentIsABlank", {0x82, 0x00, 0}, " "},
        KeyCase{"TypedAlphaHasNoWord", {0xE0, 0x00, 0}, ""}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    KeysThatAct, KeyWords,
    ::testing::Values(
        KeyCase{"Enter", {0x0D, 0x1C, 0}, "", KeyAction::accept},
        KeyCase{"CtrlEnter", {0x0A, 0x1C, bits::ctrl}, "", KeyAction::accept},
        KeyCase{"Backspace", {0x08, 0x0E, 0}, "", KeyAction::erase_last_word},
        KeyCase{"CtrlBackspace", {0x7F, 0x0E, bits::ctrl}, "", KeyAction::erase_last_word},
        KeyCase{"Esc", {0x1B, 0x01, 0}, "", KeyAction::special_keys},
        KeyCase{"KeypadEnter", {0x0D, 0xE0, 0}, " enterk"},
        KeyCase{"CtrlKeypadEnter", {0x0A, 0xE0, bits::ctrl}, " enterk"},
        KeyCase{"AltKeypadEnter", {0x00, 0xA6, bits::alt}, " enterk"},
        KeyCase{"AltBackspace", {0x00, 0x0E, bits::alt}, " backspace"},
        KeyCase{"ExtendedFive", {0x00, 0x05, 0}, " backspace"},
        KeyCase{"ExtendedF4h", {0x00, 0xF4, 0}, " enterk"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyWords,
    ::testing::Values(KeyCase{"F1", {0x00, 0x3B, 0}, " F1"},
                      KeyCase{"ShiftF1", {0x00, 0x54, bits::left_shift}, " F1"},
                      KeyCase{"CtrlF1", {0x00, 0x5E, bits::ctrl}, " F1"},
                      KeyCase{"CtrlF5", {0x00, 0x62, bits::ctrl}, " F5"},
                      KeyCase{"AltF1", {0x00, 0x68, bits::alt}, " F1"},
                      KeyCase{"AltF10", {0x00, 0x71, bits::alt}, " F10"},
                      KeyCase{"F10", {0x00, 0x44, 0}, " F10"},
                      KeyCase{"F11", {0x00, 0x85, 0}, " F11"},
                      KeyCase{"F12", {0x00, 0x86, 0}, " F12"},
                      KeyCase{"ShiftF11", {0x00, 0x87, bits::left_shift}, " F11"},
                      KeyCase{"CtrlF12", {0x00, 0x8A, bits::ctrl}, " F12"},
                      KeyCase{"AltF12", {0x00, 0x8C, bits::alt}, " F12"},
                      KeyCase{"UnlistedCode", {0x00, 0xC8, 0}, ""}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Keypad, KeyWords,
    ::testing::Values(KeyCase{"SevenNumLockOff", {0x00, 0x47, 0}, " 7k"},
                      KeyCase{"FiveNumLockOff", {0x00, 0x4C, 0}, " 5k"},
                      KeyCase{"PointNumLockOff", {0x00, 0x53, 0}, " .k"},
                      KeyCase{"SevenNumLockOn", {'7', 0x47, bits::num_lock}, " 7k"},
                      KeyCase{"ZeroNumLockOn", {'0', 0x52, bits::num_lock}, " 0k"},
                      KeyCase{"PointNumLockOn", {'.', 0x53, bits::num_lock}, " .k"},
                      KeyCase{"Star", {'*', 0x37, 0}, " *k"},
                      KeyCase{"Minus", {'-', 0x4A, 0}, " -k"},
                      KeyCase{"Plus", {'+', 0x4E, 0}, " +k"},
                      KeyCase{"SlashEnhanced", {'/', 0xE0, 0}, " /k"},
                      KeyCase{"AltMinus", {0x00, 0x4A, bits::alt}, " -k"},
                      KeyCase{"CtrlMinus", {0x00, 0x8E, bits::ctrl}, " -k"},
                      KeyCase{"CtrlPlus", {0x00, 0x90, bits::ctrl}, " +k"},
                      KeyCase{"AltSlash", {0x00, 0xA4, bits::alt}, " /k"},
                      KeyCase{"CtrlSlash", {0x00, 0x95, bits::ctrl}, " /k"},
                      KeyCase{"AltStar", {0x00, 0x37, bits::alt}, " *k"},
                      KeyCase{"CtrlStar", {0x00, 0x96, bits::ctrl}, " *k"},
                      KeyCase{"CtrlTab", {0x00, 0x94, bits::ctrl}, " tab"},
                      KeyCase{"AltTab", {0x00, 0xA5, bits::alt}, " tab"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    CursorKeys, KeyWords,
    ::testing::Values(KeyCase{"BlockHome", {cursor, 0x47, 0}, " home"},
                      KeyCase{"BlockCtrlHome", {cursor, 0x77, bits::ctrl}, " home"},
                      KeyCase{"BlockUp", {cursor, 0x48, 0}, " up"},
                      KeyCase{"BlockCtrlUp", {cursor, 0x8D, bits::ctrl}, " up"},
                      KeyCase{"BlockCtrlPageUp", {cursor, 0x84, bits::ctrl}, " pgup"},
                      KeyCase{"BlockLeft", {cursor, 0x4B, 0}, " left"},
                      KeyCase{"BlockCtrlRight", {cursor, 0x74, bits::ctrl}, " right"},
                      KeyCase{"BlockEnd", {cursor, 0x4F, 0}, " end"},
                      KeyCase{"BlockCtrlDown", {cursor, 0x91, bits::ctrl}, " down"},
                      KeyCase{"BlockPageDown", {cursor, 0x51, 0}, " pgdn"},
                      KeyCase{"BlockCtrlInsert", {cursor, 0x92, bits::ctrl}, " ins"},
                      KeyCase{"BlockDelete", {cursor, 0x53, 0}, " del"},
                      KeyCase{"BlockCtrlDelete", {cursor, 0x93, bits::ctrl}, " del"},
                      KeyCase{"BlockThirteen", {cursor, 0x0D, 0}, " enterk"},
                      KeyCase{"AltHome", {0x00, 0x97, bits::alt}, " home"},
                      KeyCase{"AltEnd", {0x00, 0x9F, bits::alt}, " end"},
                      KeyCase{"AltPageUp", {0x00, 0x99, bits::alt}, " pgup"},
                      KeyCase{"AltPageDown", {0x00, 0xA1, bits::alt}, " pgdn"},
                      KeyCase{"AltUp", {0x00, 0x98, bits::alt}, " up"},
                      KeyCase{"AltDown", {0x00, 0xA0, bits::alt}, " down"},
                      KeyCase{"AltLeft", {0x00, 0x9B, bits::alt}, " left"},
                      KeyCase{"AltRight", {0x00, 0x9D, bits::alt}, " right"},
                      KeyCase{"AltInsert", {0x00, 0xA2, bits::alt}, " ins"},
                      KeyCase{"AltDelete", {0x00, 0xA3, bits::alt}, " del"}),
    [](const auto& info) { return info.param.name; });

// A key typed with Alt keeps its own word; the Alt held is its force code.
INSTANTIATE_TEST_SUITE_P(AltKeys, KeyWords,
                         ::testing::Values(KeyCase{"AltLetter", {0x00, 0x1E, bits::alt}, " A"},
                                           KeyCase{"AltSemicolon", {0x00, 0x27, bits::alt}, " ;"},
                                           KeyCase{"AltOne", {0x00, 0x78, bits::alt}, " 1"},
                                           KeyCase{"AltEquals", {0x00, 0x83, bits::alt}, " ="},
                                           KeyCase{"AltEnter", {0x00, 0x1C, bits::alt}, " enter"},
                                           KeyCase{"AltEsc", {0x00, 0x01, bits::alt}, " esc"}),
                         [](const auto& info) { return info.param.name; });

TEST(SampleKeystroke, TheKeyNameTextIsTheTableEntryBelowScanCode84) {
  struct Case {
    Keystroke key;
    std::string name;
  };
  for (const auto& c :
       {Case{{'a', 0x1E, 0}, "A"}, Case{{cursor, 0x47, 0}, "HOME"},
        Case{{0x00, 0x4A, bits::alt}, "-d"}, Case{{0x00, 0x3B, 0}, "F1"}, Case{{0x0D, 0x1C, 0}, ""},
        Case{{'A', 0x00, 0}, ""}, Case{{0x0D, 0xE0, 0}, "\r"},
        Case{{0x00, 0xC8, 0}, std::string("\0\xC8", 2)}}) {
    WizardRun run;
    run.type(c.key);
    const auto sampled = sample_keystroke(run.machine());
    EXPECT_EQ(sampled.key_name_text, c.name) << int{c.key.scan};
    EXPECT_EQ(sampled.scan, c.key.scan);
    EXPECT_EQ(sampled.ascii, c.key.ascii);
    EXPECT_TRUE(run.keyboard().script_done()) << "the keystroke is taken";
  }
}

TEST(SampleKeystroke, TheShiftFlagsAreThoseTheKeystrokeCameWith) {
  WizardRun run;
  run.keyboard().hold(bits::ctrl);
  run.type(keys::ch('a', bits::right_shift | bits::caps_lock));
  EXPECT_EQ(sample_keystroke(run.machine()).shift_flags, bits::right_shift | bits::caps_lock);
}

}  // namespace
}  // namespace wizard::testing
