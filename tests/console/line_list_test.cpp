#include "console/line_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <span>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string long_text(char c) {
  return std::string(40, c);
}  // too long for in-place storage

TEST(RemoveLineTest, MovesTheFirstEntryBehindTheNext) {
  Lines lines{"A", "B", "C", "D", "E"};
  // n is the index where the first entry ends up: B, C and D move up one, A lands at index 3, and
  // E at index 4 stays.
  console::remove_line(lines, 3);
  EXPECT_EQ(lines, (Lines{"B", "C", "D", "A", "E"}));
}

TEST(RemoveLineTest, ExchangesEntriesInsteadOfCopyingThem) {
  Lines lines{long_text('a'), long_text('b'), long_text('c')};
  // The buffer's address moves along with an exchange, whereas a copy would have a buffer of its
  // own. The entry now at index 0 must therefore show the same address at index 2 afterwards.
  const char* storage = lines[0].data();
  console::remove_line(lines, 2);
  EXPECT_EQ(lines[2].data(), storage);
}

TEST(RemoveLineTest, StartsAtTheEntryGivenAndStaysInsideTheSpan) {
  Lines lines{"X", "A", "B", "C"};
  console::remove_line(std::span(lines).subspan(1), 2);
  EXPECT_EQ(lines, (Lines{"X", "B", "C", "A"}));
  // The span now holds B, C, A and INT_MAX is cut to 2, so B goes to the end. X lies in front of
  // the span.
  console::remove_line(std::span(lines).subspan(1), INT_MAX);
  EXPECT_EQ(lines, (Lines{"X", "C", "A", "B"}));
  console::remove_line(std::span<std::string>(), 3);
}

TEST(RemoveLineTest, NothingHappensBelowOne) {
  Lines lines{"A", "B"};
  for (int n : {0, -1, INT_MIN}) console::remove_line(lines, n);
  EXPECT_EQ(lines, (Lines{"A", "B"}));
}

TEST(InsertLineTest, PlacesTheTextAndHandsBackTheEntryPushedOut) {
  Lines lines{"A", "B", "C", "", "Z"};
  std::string text = "X";
  // A, B and C move down one, X takes index 0, and the empty string from index 3 comes back in
  // text. Z lies behind index 3 and stays.
  console::insert_line(lines, text, 3);
  EXPECT_EQ(lines, (Lines{"X", "A", "B", "C", "Z"}));
  EXPECT_EQ(text, "");
}

TEST(InsertLineTest, ExchangesTheCallersTextIntoPlace) {
  Lines lines{long_text('a'), ""};
  std::string text = long_text('x');
  const char* storage = text.data();
  console::insert_line(lines, text, 1);
  EXPECT_EQ(lines[0].data(), storage);
}

TEST(InsertLineTest, NothingHappensBelowOneNotEvenThePlacing) {
  Lines lines{"A", "B"};
  std::string text = "X";
  for (int n : {0, -5}) console::insert_line(lines, text, n);
  EXPECT_EQ(lines, (Lines{"A", "B"}));
  EXPECT_EQ(text, "X");
}

TEST(InsertLineTest, ACountPastTheSpanPushesOutItsLastEntry) {
  Lines lines{"W", "A", "B"};
  std::string text = "X";
  // The span covers A and B, so 10 is cut to 1: X goes in front, A moves down and B comes back in
  // text.
  console::insert_line(std::span(lines).subspan(1), text, 10);
  EXPECT_EQ(lines, (Lines{"W", "X", "A"}));
  EXPECT_EQ(text, "B");
  std::string untouched = "Y";
  console::insert_line(std::span<std::string>(), untouched, 1);
  EXPECT_EQ(untouched, "Y");
}

TEST(LastNonemptyLineTest, LooksFromNDownToOne) {
  struct Case {
    Lines lines;
    int n;
    int expected;
  };
  const std::vector<Case> cases = {
      {{"", "A", "", "B", "", ""}, 5, 3},
      {{"", "", "", "", "", ""}, 5, 0},
      {{"ZERO", "", "", ""}, 3, 0},  // entry 0 is never looked at
      {{"", "A", "B"}, 1, 1},
      {{"", "A", "B"}, 0, 0},
      {{"", "A", "B"}, -3, 0},
      {{"", "A", "B"}, 99, 2},  // clamped to the span
      {{}, 5, 0},
  };
  // A result of 0 means that none was found, which is unambiguous because entry 0 is not
  // considered. In the first case entries 5 and 4 are empty, so entry 3 is the answer.
  for (const auto& c : cases)
    EXPECT_EQ(console::last_nonempty_line(c.lines, c.n), c.expected) << "n = " << c.n;
}

struct FindCase {
  const char* name;
  Lines lines;
  // The last index searched, so n + 1 entries are looked at.
  int n;
  std::string pattern;
  int expected;
};

class FindLineTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindLineTest, FindsTheFirstEntryHoldingThePattern) {
  const auto& c = GetParam();
  // find_line upper-cases its pattern argument in place, so it gets a copy of the const parameter.
  std::string pattern = c.pattern;
  EXPECT_EQ(console::find_line(c.lines, c.n, pattern), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindLineTest,
    ::testing::Values(
        FindCase{"ignores_case", {"REM", "ON F1", "ON F2"}, 2, "on", 1},
        FindCase{"a_capital_pattern_in_small_letters", {"rem", "on f1"}, 1, "ON F1", 1},
        FindCase{"a_question_mark_needs_a_character",
                 {"KEY F", "ON F9", "F1"},
                 2,
                 "F?",
                 1},  // lone F at the end: no
        FindCase{"a_question_mark_at_the_end_of_an_entry", {"F", "AF"}, 1, "F?", -1},
        FindCase{"not_found", {"AB", "CD"}, 1, "X", -1},
        FindCase{"n_0_searches_one_entry", {"AB", "ON"}, 0, "ON", -1},  // n = 0 searches one entry
        FindCase{"n_1_searches_two_entries", {"AB", "ON"}, 1, "ON", 1},
        FindCase{"an_empty_pattern_matches_at_once", {"", "X"}, 1, "", 0},  // an empty pattern
                                                                            // matches at once
        FindCase{"shorter_entries_never_match", {"ON", "ON F1"}, 1, "ON F1", 1},  // shorter entries
                                                                                  // never match
        FindCase{"n_clamped_to_the_span", {"A", "ON"}, 50, "on", 1},  // n clamped to the span
        FindCase{"a_negative_n_searches_nothing", {"ON"}, -1, "ON", -1},
        FindCase{"no_entries", {}, 3, "", -1},
        FindCase{"only_the_patterns_question_mark_is_a_wildcard",
                 {"A?C"},
                 0,
                 "ABC",
                 -1},  // only the pattern's ? is a wildcard
        FindCase{"a_wildcard_inside_an_entry", {"xABCx"}, 0, "a?c", 0},
        FindCase{"a_byte_above_127", {"\xE9"}, 0, "\xE9", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindLineTest, UpperCasesThePatternInPlace) {
  Lines lines{"nothing"};
  std::string pattern = "on f?-x\xE9";
  console::find_line(lines, 0, pattern);
  EXPECT_EQ(pattern, "ON F?-X\xE9");
  std::string unused = "abc";
  // With n = -1 no entry is searched, yet the pattern is still upper-cased.
  console::find_line(lines, -1, unused);
  EXPECT_EQ(unused, "ABC");
}

TEST(FindLineTest, StartsAtTheEntryGiven) {
  Lines lines{"ON F1", "REM", "on f1"};
  std::string pattern = "ON F1";
  // The result 1 is relative to the span, so it stands for index 2 of lines.
  EXPECT_EQ(console::find_line(std::span(lines).subspan(1), 1, pattern), 1);
}

// The search goes on behind each match: in ababa the first match uses up aba, and the remaining ba
// is too short. An empty pattern counts as 0 here, although find_line matches it at once.
TEST(CountMatchesTest, CountsLeftToRightWithoutOverlap) {
  struct Case {
    std::string text, pattern;
    int expected;
  };
  const std::vector<Case> cases = {
      {"aaaa", "aa", 2},     {"aaa", "aa", 1},
      {"ababa", "aba", 1},   {"x >>shift y >>Shift", ">>SHIFT", 2},
      {"SHIFT", "shift", 1}, {"ABACAD", "A?", 3},
      {"AB", "ABC", 0},      {"text", "", 0},
      {"", "a", 0},          {"", "", 0},
      {"a?c", "ABC", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(console::count_matches(c.text, c.pattern), c.expected)
        << c.pattern << " in " << c.text;
}

TEST(MinMaxTest, CompareSigned) {
  // An unsigned comparison would take -3 for a huge value and swap these two results.
  EXPECT_EQ(console::max_of(-3, 2), 2);
  EXPECT_EQ(console::min_of(-3, 2), -3);
  EXPECT_EQ(console::max_of(INT_MIN, -1), -1);
  EXPECT_EQ(console::min_of(7, 7), 7);
}

}  // namespace
