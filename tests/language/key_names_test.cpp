/*
 * Checks the names that definitions use for keys, reached by scan code, by typed character or by
 * number. The lookups by scan code and by character must agree with each other, and an empty
 * string is the answer for whatever has no name.
 */
#include "language/key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "language/words.h"
#include "tests/support/keys.h"

namespace {

TEST(KeyNameForScan, NamesOfTheTable) {
  // Codes past the end of the table and negative ones must give an empty name too.
  const struct {
    int scan;
    std::string name;
  } cases[] = {{0, ""},     {1, "ESC"},    {2, "1"},   {11, "0"},    {12, "-"},    {13, "="},
               {14, ""},    {15, ""},      {16, "Q"},  {26, "["},    {27, "]"},    {28, ""},
               {29, ""},    {30, "A"},     {39, ";"},  {40, "'"},    {41, "`"},    {42, ""},
               {43, "\\"},  {44, "Z"},     {51, ","},  {52, "."},    {53, "/"},    {54, ""},
               {55, ""},    {57, ""},      {58, ""},   {59, "F1"},   {68, "F10"},  {69, ""},
               {70, ""},    {71, "HOME"},  {72, "UP"}, {73, "PGUP"}, {74, "-d"},   {75, "LEFT"},
               {76, ""},    {77, "RIGHT"}, {78, "+d"}, {79, "END"},  {80, "DOWN"}, {81, "PGDN"},
               {82, "INS"}, {83, "DEL"},   {84, ""},   {200, ""},    {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(language::key_name_for_scan(c.scan), c.name) << c.scan;
}

// The test keyboard types each printable character with the scan code of the key that
// carries it; the word for the character must be that key's entry in the table.
TEST(KeyWordForCharacter, AgreesWithTheKeyThatCarriesIt) {
  // Starts after the blank, whose word "space" is not a name the scan table gives.
  for (int code = 33; code < 127; ++code) {
    const char c = static_cast<char>(code);
    const auto scan = testing_support::keys::scan_code_of(c);
    EXPECT_EQ(language::key_word_for_character(c), language::key_name_for_scan(scan))
        << "character " << c;
    // Two empty strings would compare equal above, so a character that has a key must also have a
    // word.
    if (scan != 0) {
      EXPECT_FALSE(language::key_word_for_character(c).empty()) << c;
    }
  }
}

// Letters give the capital, and shifted characters give the key's unshifted one: '!' is typed on
// "1".
TEST(KeyWordForCharacter, SpecialCases) {
  const struct {
    char character;
    std::string word;
  } cases[] = {{' ', "space"}, {'a', "A"}, {'Z', "Z"},   {'!', "1"}, {'?', "/"}, {'|', "\\"},
               {'~', "`"},     {'"', "'"}, {'\x87', ""}, {'\t', ""}, {'\r', ""}, {'\0', ""}};
  for (const auto& c : cases)
    EXPECT_EQ(language::key_word_for_character(c.character), c.word)
        << static_cast<int>(static_cast<unsigned char>(c.character));
}

// Function keys run from 1 to 12, beyond the F10 where the scan table ends, and keypad digits from
// 0 to 9.
TEST(NamedKeys, NumberedKeysOutsideTheirRangeAreEmpty) {
  EXPECT_EQ(language::key::function_key(1), "F1");
  EXPECT_EQ(language::key::function_key(12), "F12");
  EXPECT_EQ(language::key::function_key(0), "");
  EXPECT_EQ(language::key::function_key(13), "");
  EXPECT_EQ(language::key::keypad_digit(0), "0k");
  EXPECT_EQ(language::key::keypad_digit(9), "9k");
  EXPECT_EQ(language::key::keypad_digit(-1), "");
  EXPECT_EQ(language::key::keypad_digit(10), "");
}

}  // namespace
