/*
 * Checks the small functions that read the form of one line of a definition file: what kind of
 * line it is, its first word, whether it ends the macros, and its text with runs of blanks made
 * single. The kind rests on the first word, save that a terminator must fill its line. Each table
 * pairs a text with the expected result, and its test compares the two.
 */
#include "language/line_form.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using language::LineKind;

struct ClassifyCase {
  std::string line;
  LineKind kind;
};

void PrintTo(const ClassifyCase& c, std::ostream* out) {
  *out << '"' << c.line << '"';
}

class ClassifyLine : public testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyLine, ByFirstWord) {
  EXPECT_EQ(language::classify_line(GetParam().line), GetParam().kind) << GetParam().line;
}

// RELEASE q DONE is a release line, for later words don't count. ENDMACROS is the exception: with
// a word after it the line is other. A remark ends a word without a blank, so DONE// is done, but
// a single slash as in /k starts none. The last argument makes the test names, which GoogleTest
// needs to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClassifyLine,
    testing::Values(
        ClassifyCase{"", LineKind::blank}, ClassifyCase{"    ", LineKind::blank},
        ClassifyCase{"// keys for the office", LineKind::remark},
        ClassifyCase{"   //indented remark", LineKind::remark},
        ClassifyCase{"//", LineKind::remark},
        ClassifyCase{"ON f1 [Shift::Ctrl User Alt]", LineKind::on},
        ClassifyCase{"on g []", LineKind::on},
        ClassifyCase{"  On g [] PRESS q RELEASE q DONE", LineKind::on},
        ClassifyCase{"ON", LineKind::on}, ClassifyCase{"PRESS ", LineKind::press},
        ClassifyCase{"press >>shift H <<shift", LineKind::press},
        ClassifyCase{"RELEASE q DONE", LineKind::release},
        ClassifyCase{"Release", LineKind::release}, ClassifyCase{"DONE", LineKind::done},
        ClassifyCase{"DONE// end of f1", LineKind::done},
        ClassifyCase{"done // end", LineKind::done},
        ClassifyCase{"ENDMACROS", LineKind::terminator},
        ClassifyCase{"  endmacros  ", LineKind::terminator},
        ClassifyCase{"ENDMACROS now", LineKind::other}, ClassifyCase{"ONE f1 []", LineKind::other},
        ClassifyCase{"PRESSED", LineKind::other}, ClassifyCase{"ONf1 []", LineKind::other},
        ClassifyCase{"H E L L O", LineKind::other}, ClassifyCase{"/k /", LineKind::other}),
    [](const auto& info) { return testing_support::text_name(info.param.line); });

// A line that opens with a remark gives "//" as its word, which keeps it apart from a blank line,
// whose word is empty.
TEST(FirstWord, StopsAtBlankOrRemark) {
  EXPECT_EQ(language::first_word("   PRESS A B"), "PRESS");
  EXPECT_EQ(language::first_word("DONE//x"), "DONE");
  EXPECT_EQ(language::first_word("  // x"), "//");
  EXPECT_EQ(language::first_word("   "), "");
}

struct TerminatorCase {
  std::string line;
  bool terminator;
};

void PrintTo(const TerminatorCase& c, std::ostream* out) {
  *out << '"' << c.line << '"';
}

class IsTerminator : public testing::TestWithParam<TerminatorCase> {};

// Only blanks are trimmed, so a tab before the word makes the line an ordinary one. A remark after
// it does too, unlike after DONE.
TEST_P(IsTerminator, TrimsBlanksAndIgnoresCase) {
  EXPECT_EQ(language::is_terminator(GetParam().line), GetParam().terminator) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, IsTerminator,
    testing::Values(TerminatorCase{"ENDMACROS", true}, TerminatorCase{"endmacros", true},
                    TerminatorCase{"   EndMacros   ", true}, TerminatorCase{" ENDMACROS", true},
                    TerminatorCase{"", false}, TerminatorCase{"   ", false},
                    TerminatorCase{"ENDMACRO", false}, TerminatorCase{"ENDMACROSS", false},
                    TerminatorCase{"END MACROS", false}, TerminatorCase{"ENDMACROS //", false},
                    TerminatorCase{"\tENDMACROS", false}, TerminatorCase{"// ENDMACROS", false}),
    [](const auto& info) { return testing_support::text_name(info.param.line); });

struct CollapseCase {
  std::string text;
  std::string collapsed;
};

// Quotes show the blanks at either end, which are what these cases turn on.
void PrintTo(const CollapseCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class CollapseBlanks : public testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseBlanks, EveryRunBecomesOneBlank) {
  EXPECT_EQ(language::collapse_blanks(GetParam().text), GetParam().collapsed);
}

// Blanks at the ends shrink to one but are not trimmed: three before ON and three after the
// bracket leave one on each side. Tabs are not blanks here, so two in a row stay, and bytes above
// 0x7F pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, CollapseBlanks,
    testing::Values(
        CollapseCase{"", ""}, CollapseCase{" ", " "}, CollapseCase{"     ", " "},
        CollapseCase{"PRESS A B", "PRESS A B"}, CollapseCase{"PRESS  A   B", "PRESS A B"},
        CollapseCase{"   ON f1 [ ]   ", " ON f1 [ ] "}, CollapseCase{"PRESS ", "PRESS "},
        CollapseCase{"PRESS    ", "PRESS "}, CollapseCase{"RELEASE  H  E", "RELEASE H E"},
        CollapseCase{"a\t\tb  c", "a\t\tb c"}, CollapseCase{"// \x87  \xFF", "// \x87 \xFF"}),
    [](const auto& info) { return testing_support::text_name(info.param.text); });

}  // namespace
