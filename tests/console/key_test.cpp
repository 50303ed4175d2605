/*
 * Checks how console::Key turns a raw keystroke into a pair of ASCII and scan code and classifies
 * it, without a keyboard or a screen. In these cases a key is extended when its ASCII half is 0 in
 * the standard form, and only then does the scan code say which key it is. One table covers
 * construction and classification; a second ties the named scan codes to the test keystrokes.
 */
#include "console/key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/keys.h"

namespace {

namespace keys = testing_support::keys;
namespace scan = console::scan;
namespace ascii = console::ascii;
using console::Key;
using platform::Keystroke;

struct KeyCase {
  const char* label;
  Keystroke stroke;
  Key key;  // as the standard read reports it
  bool extended;
  bool printable;
  std::optional<int> function_key;
  // googletest calls this to show the case in its messages; without it a struct like this is
  // printed as raw bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }
};

class KeyFromKeystroke : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFromKeystroke, TakesTheStandardFormAndClassifiesIt) {
  const auto& c = GetParam();
  const Key key(c.stroke);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(key.extended(), c.extended);
  EXPECT_EQ(key.printable(), c.printable);
  EXPECT_EQ(key.function_key_number(), c.function_key);
}

// keypad_8_with_num_lock has Up's scan code but the ASCII 8, so it is a character. keypad_enter is
// expected with scan code 0x1C. 0xE0 with scan code 0 stays a character. Function key numbers are
// for plain F1 to F10: f11, shift_f1, ctrl_f10 and alt_f1 give none, nor does
// scan_0x3b_with_ascii, whose ASCII half is a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFromKeystroke,
    ::testing::Values(
        KeyCase{"cursor_block_up", keys::up(), {0, scan::up}, true, false, {}},
        KeyCase{"keypad_8_with_num_lock", {'8', 0x48, 0}, {'8', 0x48}, false, true, {}},
        KeyCase{"keypad_enter", keys::keypad_enter(), {ascii::enter, 0x1C}, false, false, {}},
        KeyCase{"typed_alpha_e0", {0xE0, 0, 0}, {0xE0, 0}, false, true, {}},
        KeyCase{"blank", keys::ch(' '), {' ', scan::space}, false, true, {}},
        KeyCase{"character_255", {0xFF, 0, 0}, {0xFF, 0}, false, true, {}},
        KeyCase{"ctrl_y", keys::ctrl('y'), {ascii::ctrl_y, 0x15}, false, false, {}},
        KeyCase{"f1", keys::f(1), {0, scan::f1}, true, false, 1},
        KeyCase{"f5", keys::f(5), {0, scan::f5}, true, false, 5},
        KeyCase{"f10", keys::f(10), {0, scan::f10}, true, false, 10},
        KeyCase{"f11", keys::f(11), {0, scan::f11}, true, false, {}},
        KeyCase{"shift_f1", keys::shift_f(1), {0, scan::shift_f1}, true, false, {}},
        KeyCase{"ctrl_f10", keys::extended(scan::ctrl_f1 + 9), {0, 0x67}, true, false, {}},
        KeyCase{"alt_f1", keys::extended(scan::alt_f1), {0, 0x68}, true, false, {}},
        KeyCase{"scan_0x3b_with_ascii", {';', scan::f1, 0}, {';', scan::f1}, false, true, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KeyIs, OnlyAnExtendedKeyIsItsScanCode) {
  EXPECT_TRUE(Key(keys::up()).is(scan::up));
  EXPECT_FALSE(Key(keys::up()).is(scan::down));
  EXPECT_FALSE(Key({'8', scan::up, 0}).is(scan::up));
  EXPECT_TRUE(Key(keys::enter()).is_character(ascii::enter));
  // An extended key whose scan code happens to equal the character code of Enter is still not
  // Enter.
  EXPECT_FALSE(Key(keys::extended(ascii::enter)).is_character(ascii::enter));
}

// The named codes are those the keyboard reports for the keys of their names.
TEST(ScanNames, MatchTheKeysOfTheKeyboard) {
  // back_tab is listed under scan::tab because both keys share that scan code; Tab itself carries
  // an ASCII code and so is checked below as a pair.
  const std::pair<Keystroke, std::uint8_t> named[] = {
      {keys::alt('e'), scan::alt_e},
      {keys::alt('i'), scan::alt_i},
      {keys::alt('l'), scan::alt_l},
      {keys::alt('c'), scan::alt_c},
      {keys::alt('r'), scan::alt_r},
      {keys::home(), scan::home},
      {keys::up(), scan::up},
      {keys::page_up(), scan::page_up},
      {keys::left(), scan::left},
      {keys::right(), scan::right},
      {keys::end(), scan::end},
      {keys::down(), scan::down},
      {keys::page_down(), scan::page_down},
      {keys::insert(), scan::insert},
      {keys::del(), scan::del},
      {keys::ctrl_left(), scan::ctrl_left},
      {keys::ctrl_right(), scan::ctrl_right},
      {keys::ctrl_home(), scan::ctrl_home},
      {keys::ctrl_end(), scan::ctrl_end},
      {keys::ctrl_page_up(), scan::ctrl_page_up},
      {keys::ctrl_page_down(), scan::ctrl_page_down},
      {keys::back_tab(), scan::tab},
      {keys::shift_f(10), scan::shift_f1 + 9},
  };
  for (const auto& [stroke, code] : named) {
    const Key key(stroke);
    // int{} makes the codes print as numbers; a std::uint8_t would go out as a character.
    EXPECT_TRUE(key.is(code)) << "scan code " << int{code} << ", read " << int{key.scan};
  }
  EXPECT_EQ(Key(keys::esc()), Key(ascii::esc, scan::esc));
  EXPECT_EQ(Key(keys::backspace()), Key(ascii::backspace, scan::backspace));
  EXPECT_EQ(Key(keys::tab()), Key(ascii::tab, scan::tab));
  EXPECT_EQ(Key(keys::enter()), Key(ascii::enter, scan::enter));
  EXPECT_EQ(Key(keys::ctrl('n')).ascii, ascii::ctrl_n);
}

}  // namespace
