/*
 * Checks how a key name, a modifier text and a macro text become the ON, PRESS, RELEASE and DONE
 * lines of a definition. One table compares whole definitions from build_definition; the later
 * tests pin single pieces: the macro without its force codes, an ON line that already exists, and
 * an ON line joined without change. Blanks matter throughout, because some results collapse them
 * and others keep them.
 */
#include "language/definition_layout.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using language::DefinitionLines;

// Both modifier_text and a non-empty macro_text begin with a blank; in the ON line that blank is
// what parts the key name from the bracket.
struct DefinitionCase {
  std::string name;
  std::string key_name;
  std::string modifier_text;
  std::string macro_text;
  // When true, the condition becomes [ ] whatever modifier_text holds: HighAscii turns [Alt::shift
  // User Ctrl] into [ ].
  bool lock_key;
  DefinitionLines lines;
};

class BuildDefinition : public testing::TestWithParam<DefinitionCase> {};

TEST_P(BuildDefinition, FourLineLayout) {
  const auto& c = GetParam();
  EXPECT_EQ(language::build_definition(c.key_name, c.modifier_text, c.macro_text, c.lock_key),
            c.lines);
}

// RELEASE repeats the PRESS words without the force codes and without a trailing blank, yet keeps
// the blank after RELEASE itself when no word is left. For the key named [ the condition has to be
// looked for after the name, or the name's own bracket would be taken for its start.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BuildDefinition,
    testing::Values(
        DefinitionCase{"ShiftedHello",
                       "f1",
                       " [Shift::Ctrl User Alt]",
                       " >>shift H <<shift E L L O",
                       false,
                       {"ON f1 [Shift::Ctrl User Alt]", "PRESS >>shift H <<shift E L L O",
                        "RELEASE H E L L O", "DONE"}},
        DefinitionCase{"NumlockEmptiesCondition",
                       "f1",
                       " [::Shift User Ctrl Alt]",
                       " numlock",
                       true,
                       {"ON f1 [ ]", "PRESS numlock", "RELEASE numlock", "DONE"}},
        DefinitionCase{"EmptyMacro",
                       "g",
                       " [::Shift User Ctrl Alt]",
                       "",
                       false,
                       {"ON g [::Shift User Ctrl Alt]", "PRESS ", "RELEASE ", "DONE"}},
        DefinitionCase{"ForceCodesOnly",
                       "g",
                       " [Ctrl::Alt User Shift]",
                       " >>ctrl >>alt",
                       false,
                       {"ON g [Ctrl::Alt User Shift]", "PRESS >>ctrl >>alt", "RELEASE ", "DONE"}},
        DefinitionCase{"LockCodeLeavesItsName",
                       "b",
                       " [Numlock]",
                       " >> numlock 7k << numlock",
                       false,
                       {"ON b [Numlock]", "PRESS >> numlock 7k << numlock",
                        "RELEASE numlock 7k numlock", "DONE"}},
        DefinitionCase{"HighAscii",
                       "c",
                       " [Alt::shift User Ctrl]",
                       " >>Alt 1k 3k 5k <<Alt",
                       true,
                       {"ON c [ ]", "PRESS >>Alt 1k 3k 5k <<Alt", "RELEASE 1k 3k 5k", "DONE"}},
        DefinitionCase{"ShiftHeldAtEnter",
                       "x",
                       " [User::Shift Ctrl Alt]",
                       " A >>shift",
                       false,
                       {"ON x [User::Shift Ctrl Alt]", "PRESS A >>shift", "RELEASE A", "DONE"}},
        DefinitionCase{"BlanksInsideTheMacroCollapse",
                       "-k",
                       " [Capslock]",
                       " SAVE CLEAR   >>shift  2 RESTORE ",
                       false,
                       {"ON -k [Capslock]", "PRESS SAVE CLEAR >>shift 2 RESTORE ",
                        "RELEASE SAVE CLEAR 2 RESTORE", "DONE"}},
        DefinitionCase{"KeyNamedBracketKeepsItsName",
                       "[",
                       " [Shift::Ctrl User Alt]",
                       " shift",
                       true,
                       {"ON [ [ ]", "PRESS shift", "RELEASE shift", "DONE"}}),
    [](const auto& info) { return info.param.name; });

struct ReleaseCase {
  std::string macro_text;
  std::string release_words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReleaseCase.
void PrintTo(const ReleaseCase& c, std::ostream* out) {
  *out << '"' << c.macro_text << '"';
}

class ReleaseWords : public testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseWords, ForceCodesRemovedUpToTheNextBlank) {
  EXPECT_EQ(language::release_words(GetParam().macro_text), GetParam().release_words);
}

// Only the code goes, the blanks around it stay: " >>shift 1 <<shift 2" gives two blanks before 1
// and two before 2. Blanks at the end are dropped, so a macro of codes alone gives an empty text.
// In " >> numlock" the code ends at the blank, and numlock remains as a word.
INSTANTIATE_TEST_SUITE_P(
    Macros, ReleaseWords,
    testing::Values(ReleaseCase{"", ""}, ReleaseCase{" A B C", " A B C"},
                    ReleaseCase{" >>shift", ""}, ReleaseCase{" >>shift 1 <<shift 2", "  1  2"},
                    ReleaseCase{" >> numlock", "  numlock"},
                    ReleaseCase{" << capslock Q", "  capslock Q"}, ReleaseCase{" <<alt >>ctrl", ""},
                    ReleaseCase{" A>>x B", " A B"}, ReleaseCase{" >>shift A   ", "  A"}),
    [](const auto& info) { return testing_support::text_name(info.param.macro_text); });

TEST(AcceptedOnLine, ExistingLineCollapsedAndEmptiedForALockKey) {
  EXPECT_EQ(language::accepted_on_line("ON  f1  [Shift::Ctrl User Alt]", "f1", false),
            "ON f1 [Shift::Ctrl User Alt]");
  // The name matches in either case, ON and F1 stay as written, and the remark after the bracket
  // is dropped.
  EXPECT_EQ(language::accepted_on_line("on F1 [Shift::Ctrl User Alt] // old", "f1", true),
            "on F1 [ ]");
  // A line found through a "?" in the key name does not hold the name itself.
  EXPECT_EQ(language::accepted_on_line("ON a1 [Shift]", "?1", true), "ON a1 [ ]");
  // Without a bracket there is nothing to empty, so the line stays as it is even for a lock key.
  EXPECT_EQ(language::accepted_on_line("ON f1 no condition", "f1", true), "ON f1 no condition");
}

TEST(OnLine, KeptAsReservedWithItsBlanks) {
  EXPECT_EQ(language::on_line("f1", " [Capslock]"), "ON f1 [Capslock]");
  // Unlike build_definition, on_line collapses nothing: two blanks within the name and two at the
  // end survive.
  EXPECT_EQ(language::on_line("a  b", " [Capslock]  "), "ON a  b [Capslock]  ");
}

}  // namespace
