// The key name after ON of a keystroke and of a burst, and which names stand for one key.
#include "language/keystroke_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/keys.h"

namespace {

namespace keys = testing_support::keys;
using platform::Keystroke;

// Stands in the ASCII byte for keys of the separate cursor block. The scan code alone can't tell
// them from the keypad: 0x48 is "up" with this byte, but "8k" with 0 or a digit.
constexpr std::uint8_t cursor = 0xE0;

struct NameCase {
  // Printed when a case fails, since the key bytes say little to a reader.
  const char* what;
  Keystroke key;  // ASCII, scan, as the keyboard stores it
  std::string name;
};

// The name comes from both bytes. Shift, Ctrl and Alt change the codes but not the key: F5 is scan
// 0x3F and Shift+F5 is 0x58, and both give "f5". The scan code also parts twin keys: 0x0D with
// 0x1C is "enter", with 0xE0 it is "enterk". A printable character from the main block keeps its
// typed case, while Alt+Q, which has no character, gives a small "q". A keystroke that stands for
// no key gives an empty name.
TEST(KeyNameOf, EachKindOfKeystroke) {
  // clang-format off
  const NameCase cases[] = {
      {"letter", {'g', 0x22, 0}, "g"},
      {"capital as typed", {'G', 0x22, 0}, "G"},
      {"shifted symbol as typed", {'!', 0x02, 0}, "!"},
      {"bracket", {'[', 0x1A, 0}, "["},
      {"typed accent", {0x82, 0x00, 0}, "\x82"},
      {"space", {' ', 0x39, 0}, "space"},
      {"Enter", {0x0D, 0x1C, 0}, "enter"},
      {"Ctrl+Enter", {0x0A, 0x1C, 0}, "enter"},
      {"Tab", {0x09, 0x0F, 0}, "tab"},
      {"Shift+Tab", {0x00, 0x0F, 0}, "tab"},
      {"Backspace", {0x08, 0x0E, 0}, "backsp"},
      {"Ctrl+Backspace", {0x7F, 0x0E, 0}, "backsp"},
      {"Esc", {0x1B, 0x01, 0}, "esc"},
      {"Ctrl+A", {0x01, 0x1E, 0}, "a"},
      {"Ctrl+6", {0x1E, 0x07, 0}, "6"},
      {"Ctrl+2", {0x00, 0x03, 0}, "2"},
      {"F1", {0x00, 0x3B, 0}, "f1"},
      {"F5", {0x00, 0x3F, 0}, "f5"},
      {"F10", {0x00, 0x44, 0}, "f10"},
      {"Shift+F5", {0x00, 0x58, 0}, "f5"},
      {"Ctrl+F1", {0x00, 0x5E, 0}, "f1"},
      {"Alt+F1", {0x00, 0x68, 0}, "f1"},
      {"F11", {0x00, 0x85, 0}, "f11"},
      {"Alt+F12", {0x00, 0x8C, 0}, "f12"},
      {"Up of the cursor block", {cursor, 0x48, 0}, "up"},
      {"Ctrl+Up", {cursor, 0x8D, 0}, "up"},
      {"Home", {cursor, 0x47, 0}, "home"},
      {"Delete", {cursor, 0x53, 0}, "del"},
      {"Alt+Left", {0x00, 0x9B, 0}, "left"},
      {"keypad 8, Num Lock off", {0x00, 0x48, 0}, "8k"},
      {"keypad 7, Num Lock on", {'7', 0x47, 0}, "7k"},
      {"keypad point, Num Lock on", {'.', 0x53, 0}, ".k"},
      {"keypad minus", {'-', 0x4A, 0}, "-k"},
      {"keypad star", {'*', 0x37, 0}, "*k"},
      {"keypad slash", {'/', 0xE0, 0}, "/k"},
      {"keypad Enter", {0x0D, 0xE0, 0}, "enterk"},
      {"Alt+Q", {0x00, 0x10, 0}, "q"},
      {"Alt+1", {0x00, 0x78, 0}, "1"},
      {"Alt+Enter", {0x00, 0x1C, 0}, "enter"},
      {"an extended code no key sends", {0x00, 0xC8, 0}, ""},
      {"a control character without a key", {0x1C, 0x00, 0}, ""},
      {"DEL without a key", {0x7F, 0x00, 0}, ""},
      {"byte 255", {0xFF, 0x00, 0}, ""},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(language::key_name_of(c.key), c.name) << c.what;
}

// Whatever the keyboard stores, the name is text that stands for one key: no control byte,
// no blank, letters of a named key in lower case.
TEST(KeyNameOf, EveryKeystrokeGivesAKeyNameOrNothing) {
  // The counters are int because an eight-bit counter would wrap from 255 to 0 and the loop would
  // not end. Together the loops cover all 65536 pairs of bytes.
  for (int ascii = 0; ascii < 256; ++ascii) {
    for (int scan = 0; scan < 256; ++scan) {
      const Keystroke key{static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan), 0};
      const auto name = language::key_name_of(key);
      // An empty name is a valid answer and has nothing to check.
      if (name.empty()) continue;
      EXPECT_TRUE(language::is_key_name(name)) << ascii << ' ' << scan << ": " << name;
      // As unsigned char, accented letters such as 0x82 compare above the blank; a signed char
      // would make them negative.
      for (const unsigned char c : name) {
        EXPECT_GT(c, ' ') << ascii << ' ' << scan;
        EXPECT_NE(c, 0x7F) << ascii << ' ' << scan;
        // A single character may be a capital, as "G" is; only longer names must be in lower case.
        if (name.size() > 1) {
          EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
        }
      }
    }
  }
}

// The names of the keystrokes are joined and the result must itself name a key: '-' and 'k' give
// "-k", but "gg" names nothing. One keystroke without a name spoils the burst, even beside a 'g'
// that would do alone. Letters typed as a name keep their case, so "F1" stays "F1".
TEST(KeyNameOfBurst, TheNamesJoinedMustNameOneKey) {
  const struct {
    const char* what;
    std::vector<Keystroke> burst;
    // Empty when the burst names no key, which keeps that apart from a name of no characters.
    std::optional<std::string> name;
  } cases[] = {
      {"one keystroke", {keys::f(5)}, "f5"},
      {"one character", {keys::ch('g')}, "g"},
      {"a keyboard typing a key's name", keys::text("-k"), "-k"},
      {"a function key's name typed", keys::text("F1"), "F1"},
      {"a long name typed", keys::text("capslock"), "capslock"},
      {"three characters that name no key", keys::text("a-B"), std::nullopt},
      {"Enter and Up", {keys::enter(), keys::up()}, std::nullopt},
      {"one key repeated", keys::text("gg"), std::nullopt},
      {"a keystroke that names no key", {keys::extended(0xC8)}, std::nullopt},
      {"a name and a keystroke without one", {keys::ch('g'), keys::extended(0xC8)}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(language::key_name_of_burst(c.burst), c.name) << c.what;
}

// Case doesn't matter for the longer names, and some keys have more than one: both "backspace"
// here and the "backsp" that key_name_of gives are accepted. A single character counts unless it
// is a blank, a control byte, 0x7F or 0xFF, so "\x87" is a name. A valid beginning is not enough:
// "f13" and "[x" are refused.
TEST(IsKeyName, OneCharacterOrANamedKey) {
  const struct {
    std::string name;
    bool is_one;
  } cases[] = {
      {"g", true},        {"G", true},        {"[", true},      {"\x87", true},
      {"f1", true},       {"F12", true},      {"esc", true},    {"capslock", true},
      {"CapsLock", true}, {"-k", true},       {"enterk", true}, {"backspace", true},
      {"0k", true},       {"userlock", true}, {"f13", false},   {"", false},
      {" ", false},       {"\x01", false},    {"\x7F", false},  {"\xFF", false},
      {"ab", false},      {"-d", false},      {"HOME2", false}, {"[x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(language::is_key_name(c.name), c.is_one) << c.name;
}

}  // namespace
