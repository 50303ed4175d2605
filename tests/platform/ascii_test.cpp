/*
 * Checks that case conversion, comparison and search treat A to Z and a to z as pairs and leave
 * each other byte tested here as it is, whatever a code page might make of it.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace {

using platform::equal_ignoring_case;
using platform::find_ignoring_case;
using platform::is_ascii_letter;
using platform::lower_ascii;
using platform::upper_ascii;

TEST(AsciiCase, OnlyTheAsciiLettersChange) {
  EXPECT_EQ(upper_ascii('a'), 'A');
  EXPECT_EQ(upper_ascii('z'), 'Z');
  EXPECT_EQ(lower_ascii('A'), 'a');
  EXPECT_EQ(lower_ascii('Z'), 'z');
  // The neighbours of the letter runs, and the accented letters of code page 437 (u and U
  // with diaeresis, 81h and 9Ah), stay as they are.
  for (const char c : {'@', '[', '`', '{', '1', ' ', '\x81', '\x9A', '\xE0', '\xFF'}) {
    // The cast makes a failure print the byte as a number from 0 to 255, where a signed char could
    // come out negative.
    EXPECT_EQ(upper_ascii(c), c) << int{static_cast<unsigned char>(c)};
    EXPECT_EQ(lower_ascii(c), c) << int{static_cast<unsigned char>(c)};
    EXPECT_FALSE(is_ascii_letter(c)) << int{static_cast<unsigned char>(c)};
  }
  EXPECT_TRUE(is_ascii_letter('a'));
  EXPECT_TRUE(is_ascii_letter('Z'));
  EXPECT_EQ(upper_ascii("keys\x81.src"), "KEYS\x81.SRC");
}

TEST(AsciiCase, EqualIgnoringCaseComparesEveryOtherByteExactly) {
  EXPECT_TRUE(equal_ignoring_case("Keys.Src", "KEYS.SRC"));
  EXPECT_TRUE(equal_ignoring_case("", ""));
  EXPECT_FALSE(equal_ignoring_case("KEYS.SRC", "KEYS.SRC "));
  EXPECT_FALSE(equal_ignoring_case("\x81", "\x9A"));
  // These two differ in the same single bit as a capital and its small letter, so a comparison
  // that merely masked that bit would call them equal.
  EXPECT_FALSE(equal_ignoring_case("[", "{"));
}

TEST(AsciiCase, FindIgnoringCaseGivesTheFirstPlace) {
  // The blank is at 0, so the first match is at 1; the one at 9 is not reported.
  EXPECT_EQ(find_ignoring_case(" >>shift >>SHIFT", ">>Shift"), 1u);
  // An empty search text is found at the very start.
  EXPECT_EQ(find_ignoring_case("ab", ""), 0u);
  EXPECT_EQ(find_ignoring_case("", "a"), std::string_view::npos);
  EXPECT_EQ(find_ignoring_case(">>shif", ">>shift"), std::string_view::npos);
  EXPECT_EQ(find_ignoring_case("\x81", "\x9A"), std::string_view::npos);
}

}  // namespace
