/*
 * Two tables pair small sources with the full list of messages each must give, and each table row
 * becomes one parameterized test. The checker's test runs a row's source through check_lines,
 * turns each diagnostic into text with describe and compares the whole vector, so a message that
 * is missing, extra or out of order fails just like one with a wrong column. A row with an empty
 * list therefore claims that its source gives no warning either. form_cases holds mistakes in the
 * shape of a file, and macro_cases those in its words and between definitions. Both tables are
 * inline, so several test sources can include them.
 */
#pragma once

// Small sources and the exact diagnostics the checker gives for each, shared by the checker's
// tests and the compiler's, which must give the same.
#include <ostream>
#include <string>
#include <vector>

#include "language/line_form.h"

namespace language_testing {

// One row of the tables. It is a plain aggregate that the rows fill by position, so a change in
// the order of the fields changes what each row means; source and diagnostics have the same type,
// and swapping them would still compile. A row can expect several messages: FileEndsInADefinition
// has two at the same place, 2:10, first for the RELEASE that is absent and then for the absent
// ENDMACROS. One mistake can also hide others, as in TwoMistakesInOneDefinitionGiveTheFirst, where
// the line "ON a PRESS t DONE" lacks both a condition and RELEASE but yields just the message
// about the condition.
struct CheckCase {
  // Becomes the last part of the test's name, so it has to be a valid gtest parameter name: not
  // empty, made of letters, digits or underscores, and different from the other names in its
  // table. The two tables are instantiated under separate prefixes, Form and Macros, so a name
  // used in one does not clash with the same name in the other. The row holds just the pointer;
  // string literals suit it because they last as long as the program.
  const char* name;
  std::vector<std::string> source;
  // The messages as describe writes them, in the order they are reported: line, column, severity
  // and text. Columns start at 1 and count bytes, also for bytes that do not print. In the row
  // with the escape byte, the word after PRESS starts at column 15 and is five bytes long, so
  // RELEASE starts at 21 and its key at 29, which is where the second message points. The message
  // shows that byte as four visible characters, a backslash and x1B, so the expected text needs a
  // doubled backslash while the source line holds the raw byte.
  std::vector<std::string> diagnostics;
};

// gtest calls this when it shows the parameter of a test, and finds it by argument-dependent
// lookup, so it has to stay in the namespace of CheckCase. Without it gtest would fall back on the
// raw bytes of the struct, which are mostly pointers and lengths that say nothing about the row
// and may differ from run to run. The name is enough to find the row, since a failed comparison
// prints both lists of messages anyway. It is inline because the header can be included in more
// than one source.
inline void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

// Builds the lines of form_cases that are too long to write out. Both callers start from "// ", so
// the whole line is a remark and its length is the one thing left to complain about.
// with_length("// ", 300) keeps the three characters and adds 297 times x; the expected message
// names the limit of 255 and points at column 256, the first character past it. The row for the
// greatest permitted length takes longest_line from the language itself, so it follows a change of
// the limit, while the row with 300 has its numbers written out and would need an edit.
inline std::string with_length(std::string line, std::size_t length) {
  // The result has exactly this length whatever comes in: resize fills just the places it adds and
  // leaves the start alone, but it also cuts a line that is already longer. A start longer than
  // the wanted length would thus lose its end silently, and a length of 0 gives an empty line.
  line.resize(length, 'x');
  // The parameter is the function's own copy, so the caller's text is untouched, and returning it
  // moves the string out instead of copying it again.
  return line;
}

using Lines = std::vector<std::string>;
using language::longest_line;

// Where a file breaks the form of the language.
inline const std::vector<CheckCase> form_cases = {
    CheckCase{"SpreadOverLinesWithRemarksBetween",
              {"// Hello on b", "ON b []    // b",
               "// the macro:", "PRESS >>shift H <<shift e l l o // x", "", "RELEASE",
               "  H e l l o", "DONE  // done", "ENDMACROS"},
              {}},
    CheckCase{"OnOneLine", {"ON b [] PRESS >>shift H <<shift e RELEASE H e DONE", "ENDMACROS"}, {}},
    CheckCase{"KnownWordsInEitherCase",
              {"on F1 [alt shift :: ctrl] press save clear >>Shift Enter enterK F12 7K "
               "<<shift Restore",
               "release ENTER enterk f12 7k done", "endmacros"},
              {}},
    CheckCase{"ConditionSpreadOverLines",
              {"ON a [Shift", "Alt::Ctrl]", "PRESS t RELEASE t DONE", "ENDMACROS"},
              {}},
    CheckCase{"KeyNamedOpeningBracket", {"ON [ [Shift] PRESS [ RELEASE [ DONE", "ENDMACROS"}, {}},
    CheckCase{"StrayWordsBeforeOnReportedOnce",
              {"PRESS a", "RELEASE a", "DONE", "ON a [] PRESS a RELEASE a DONE", "ENDMACROS"},
              {"1:1: error: expected ON to begin a definition, found 'PRESS'"}},
    CheckCase{"NoKeyName",
              {"ON [Shift] PRESS a RELEASE a DONE", "ENDMACROS"},
              {"1:4: error: expected a key name after ON, found '[Shift]'"}},
    // The reader goes on after a mistake but reports only the first of each definition; the
    // next definition reports its own.
    CheckCase{"TwoMistakesInOneDefinitionGiveTheFirst",
              {"ON a PRESS t DONE", "ON b [] PRESS t DONE", "ENDMACROS"},
              {"1:6: error: expected a condition in [ ] after the key name, found 'PRESS'",
               "2:17: error: expected RELEASE after the PRESS words, found 'DONE'"}},
    CheckCase{"NoCondition",
              {"ON a PRESS t RELEASE t DONE", "ENDMACROS"},
              {"1:6: error: expected a condition in [ ] after the key name, found 'PRESS'"}},
    CheckCase{"ConditionWithoutBrackets",
              {"ON a Shift", "PRESS t", "RELEASE t", "DONE", "ENDMACROS"},
              {"1:6: error: expected a condition in [ ] after the key name, found 'Shift'"}},
    CheckCase{"ConditionNotClosed",
              {"ON a [Shift", "  // remark", "PRESS t RELEASE t DONE", "ENDMACROS"},
              {"3:1: error: expected ] to close the condition, found 'PRESS'"}},
    CheckCase{"TwoNotOperators",
              {"ON a [Shift::Alt :: Ctrl] PRESS t RELEASE t DONE", "ENDMACROS"},
              {"1:18: error: expected at most one :: in a condition, found a second"}},
    CheckCase{"NoPress",
              {"ON g []", "Q u i", "RELEASE Q u i", "DONE", "ENDMACROS"},
              {"2:1: error: expected PRESS after the condition, found 'Q'"}},
    CheckCase{"NoRelease",
              {"ON g [] PRESS a DONE", "ENDMACROS"},
              {"1:17: error: expected RELEASE after the PRESS words, found 'DONE'"}},
    CheckCase{
        "OnBeforeDone",
        {"ON g [] PRESS a", "RELEASE a  // no DONE", "ON h [] PRESS b RELEASE b DONE", "ENDMACROS"},
        {"3:1: error: expected DONE after the RELEASE words, found 'ON': the "
         "definition begun at line 1 has no DONE"}},
    CheckCase{"OnBeforeDoneOnOneLine",
              {"ON g [] PRESS a RELEASE a ON h [] PRESS b RELEASE b DONE", "ENDMACROS"},
              {"1:27: error: expected DONE after the RELEASE words, found 'ON': the "
               "definition begun at line 1 has no DONE"}},
    CheckCase{"TerminatorInsideADefinition",
              {"ON g [] PRESS a", "ENDMACROS"},
              {"2:1: error: expected RELEASE after the PRESS words, found 'ENDMACROS'"}},
    CheckCase{"NoTerminator",
              {"ON g [] PRESS a RELEASE a DONE"},
              {"1:31: error: expected ENDMACROS as the last line, found the end of the file"}},
    CheckCase{"FileEndsInADefinition",
              {"ON g []", "PRESS a  "},
              {"2:10: error: expected RELEASE after the PRESS words, found the end of the file",
               "2:10: error: expected ENDMACROS as the last line, found the end of the file"}},
    CheckCase{"EmptyFile",
              {},
              {"1:1: error: expected ENDMACROS as the last line, found the end of the file"}},
    CheckCase{"TerminatorInEitherCaseWithBlanks", {"  endmacros "}, {}},
    CheckCase{"LinesAfterTheTerminatorReportedOnce",
              {"ENDMACROS", "  // late", "ON h [] PRESS b RELEASE b DONE"},
              {"2:3: error: expected the end of the file after ENDMACROS, found a remark"}},
    CheckCase{"SecondTerminator",
              {"ENDMACROS", "ENDMACROS"},
              {"2:1: error: expected the end of the file after ENDMACROS, found 'ENDMACROS'"}},
    CheckCase{"BlankLineAfterTheTerminator",
              {"ENDMACROS", "", "   "},
              {"2:1: warning: expected the end of the file after ENDMACROS, found a blank "
               "line"}},
    CheckCase{"TerminatorNotAlone",
              {"ON g [] PRESS a RELEASE a DONE ENDMACROS // end"},
              {"1:32: warning: expected ENDMACROS alone on its line, found more on the line"}},
    CheckCase{
        "LineOfTheLongestLength", {with_length("// ", language::longest_line), "ENDMACROS"}, {}},
    CheckCase{"LineTooLong",
              {with_length("// ", 300), "ENDMACROS"},
              {"1:256: error: expected at most 255 characters on a line, found 300"}},
    CheckCase{"TabBetweenWords",
              {"ON\tg [] PRESS a RELEASE a DONE // a\ttab in a remark is fine", "ENDMACROS"},
              {"1:3: warning: expected a blank between words, found a tab"}},
    CheckCase{"NoBlankAfterTheCondition",
              {"ON a [Shift]PRESS <<shift t RELEASE t DONE", "ENDMACROS"},
              {"1:13: warning: expected a blank after the condition's ], found 'PRESS'"}},
    CheckCase{"BytesAbove127InRemarksAndControlBytesInWordsQuotedSafely",
              {"// \x80\x82\xB0\xDB\xFF", "ON a [] PRESS a\x1B[2J RELEASE a DONE", "ENDMACROS"},
              {"2:15: error: expected one character or a key word such as space, enter, F1 "
               "or 7k, found 'a\\x1B[2J'",
               "2:29: warning: RELEASE keys differ from the PRESS keys: expected "
               "'a\\x1B[2J' as in the PRESS words, found 'a'"}}};

// The rules of the words after PRESS and RELEASE, and of definitions among themselves.
inline const std::vector<CheckCase> macro_cases = {
    CheckCase{"ForcedDownAndNeverUp",
              {"ON a []", "PRESS >>shift A", "RELEASE A", "DONE", "ENDMACROS"},
              {"2:7: warning: expected <<shift, CLEAR or RESTORE after >>shift, found the end "
               "of the PRESS words"}},
    CheckCase{"ForcedDownAgainAfterUp",
              {"ON a [] PRESS >>shift A <<shift >>shift B RELEASE A B DONE", "ENDMACROS"},
              {"1:33: warning: expected <<shift, CLEAR or RESTORE after >>shift, found the end "
               "of the PRESS words"}},
    CheckCase{"LockForcedDownInTwoWordsAndNeverUp",
              {"ON a [] PRESS >> numlock 7k RELEASE numlock 7k DONE", "ENDMACROS"},
              {"1:15: warning: expected << numlock, CLEAR or RESTORE after >> numlock, found "
               "the end of the PRESS words"}},
    CheckCase{"ForcedDownInTheReleaseWords",
              {"ON a [] PRESS A RELEASE >>Ctrl A DONE", "ENDMACROS"},
              {"1:25: warning: expected <<Ctrl, CLEAR or RESTORE after >>Ctrl, found the end "
               "of the RELEASE words"}},
    CheckCase{"UndoneByUpCodeClearOrRestore",
              {"ON a [] PRESS >>Shift >>ctrl q <<Ctrl <<shift RELEASE q DONE",
               "ON b [] PRESS >>ctrl c CLEAR RELEASE c DONE",
               "ON c [] PRESS SAVE >>alt x RESTORE RELEASE x DONE", "ENDMACROS"},
              {}},
    CheckCase{"ForcedUpAndNeitherDownNorHeld",
              {"ON a [] PRESS <<shift t RELEASE t DONE", "ENDMACROS"},
              {"1:15: warning: expected shift forced down earlier or held by the condition, "
               "found '<<shift'"}},
    CheckCase{"ForcedUpWhileOnlyForbiddenByTheCondition",
              {"ON a [::Shift] PRESS << numlock <<Shift t RELEASE t DONE", "ENDMACROS"},
              {"1:22: warning: expected numlock forced down earlier or held by the condition, "
               "found '<< numlock'",
               "1:33: warning: expected Shift forced down earlier or held by the condition, "
               "found '<<Shift'"}},
    CheckCase{"ForcedUpWhileHeldByTheCondition",
              {"ON a [Shift] PRESS <<Shift t RELEASE t DONE",
               "ON b [Shift Alt Control::User] PRESS <<ctrl x RELEASE x DONE", "ENDMACROS"},
              {}},
    CheckCase{"RestoreWithoutSave",
              {"ON a [] PRESS CLEAR >>shift A RESTORE", "RELEASE A DONE", "ENDMACROS"},
              {"1:31: warning: expected SAVE earlier in the definition, found 'RESTORE'"}},
    CheckCase{"WordOfSeveralCharactersThatIsNoKey",
              {"ON b []", "PRESS Hello", "RELEASE Hello", "DONE", "ENDMACROS"},
              {"2:7: error: expected one character or a key word such as space, enter, F1 "
               "or 7k, found 'Hello'",
               "3:9: error: expected one character or a key word such as space, enter, F1 "
               "or 7k, found 'Hello'"}},
    CheckCase{"ForceCodesWithoutAModifier",
              {"ON b [] PRESS >>shfit a >> H b >>", "RELEASE a H b DONE", "ENDMACROS"},
              {"1:15: error: expected a modifier name after >>, found 'shfit'",
               "1:28: warning: expected a modifier name after >>, found 'H'",
               "1:28: warning: expected >>shift before 'H' for a capital: a letter names its "
               "key whatever its case, and without Shift it types 'h'",
               "1:32: warning: expected a modifier name after >>, found the end of the PRESS "
               "words"}},
    CheckCase{"SameKeyUnderTheSameConditionTwice",
              {"ON a [Shift Alt::Ctrl] PRESS t RELEASE t DONE",
               "ON a [Shift::Ctrl] PRESS u RELEASE u DONE", "  on A [alt shift :: ctrl control]",
               "PRESS v RELEASE v DONE", "ON f1 [] PRESS w RELEASE w DONE",
               "ON F1 [ ] PRESS x RELEASE x DONE", "ENDMACROS"},
              {"3:3: warning: expected one definition of 'A' under [alt shift :: ctrl "
               "control], found a second that is never reached: the first is at line 1",
               "6:1: warning: expected one definition of 'F1' under [ ], found a second that "
               "is never reached: the first is at line 5"}},
    CheckCase{"ReleaseKeysOtherThanThePressKeys",
              {"ON a [] PRESS q RELEASE w DONE", "ON b [] PRESS q r RELEASE q DONE",
               "ON c [] PRESS q RELEASE q r DONE", "ENDMACROS"},
              {"1:25: warning: RELEASE keys differ from the PRESS keys: expected 'q' as in "
               "the PRESS words, found 'w'",
               "2:29: warning: RELEASE keys differ from the PRESS keys: expected 'r' as in "
               "the PRESS words, found 'DONE'",
               "3:27: warning: RELEASE keys differ from the PRESS keys: expected the end of "
               "the RELEASE words where the PRESS words end, found 'r'"}},
    CheckCase{"ReleaseKeysInAnotherSpelling",
              {"ON a [] PRESS >>shift H <<shift e >>shift @ <<shift F1 SAVE CLEAR x RESTORE",
               "RELEASE h E 2 f1 x DONE", "ON b [] PRESS >> capslock a << capslock",
               "RELEASE a DONE", "ENDMACROS"},
              {}},
    CheckCase{"NamesThatNameNothing",
              {"ON f13 [] PRESS a RELEASE a DONE", "ON user [] PRESS a RELEASE a DONE",
               "ON a [Shfit :: Alt] PRESS a RELEASE a DONE", "ON \x87 [] PRESS a RELEASE a DONE",
               "ENDMACROS"},
              {"1:4: error: expected a key name after ON such as g, F1, esc or -k, found 'f13'",
               "2:4: error: expected a key of the keyboard after ON, found 'user': a definition "
               "makes that key, no keyboard has it",
               "3:7: error: expected a modifier name such as Shift, Ctrl, Alt, User or Capslock "
               "in the condition, found 'Shfit'",
               "4:4: warning: expected a key of a US keyboard after ON, found '\\x87': no key "
               "types it there, so the compiled file leaves this definition out"}},
    CheckCase{"ConditionsThatNeverHoldOrAreCoveredByAnEarlierOne",
              {"ON a [Shift :: shift] PRESS a RELEASE a DONE", "ON b [] PRESS b RELEASE b DONE",
               "ON B [Shift] PRESS b RELEASE b DONE", "ON c [Ctrl] PRESS c RELEASE c DONE",
               "ON c [Shift] PRESS c RELEASE c DONE",
               "ON c [Ctrl Alt :: User] PRESS c RELEASE c DONE", "ENDMACROS"},
              {"1:6: warning: expected each modifier on one side of ::, found [Shift :: shift]: "
               "the condition never holds",
               "3:1: warning: expected a condition that [] at line 2 does not cover, found "
               "[Shift]: the first definition that matches acts, so this one is never reached",
               "6:1: warning: expected a condition that [Ctrl] at line 4 does not cover, found "
               "[Ctrl Alt :: User]: the first definition that matches acts, so this one is never "
               "reached"}},
    CheckCase{
        "CharactersThatRelyOnTheirCaseOrShiftedForm",
        {"ON g [] PRESS Q u i l l RELEASE Q u i l l DONE",
         "ON h [] PRESS >>shift Q <<shift u i l l RELEASE Q u i l l DONE",
         "ON i [] PRESS Q U I L L @ RELEASE Q U I L L @ DONE",
         "ON j [Shift] PRESS @ s u m ( RELEASE @ s u m ( DONE",
         "ON k [] PRESS >> capslock Q << capslock u RELEASE Q u DONE",
         "ON A [] PRESS a RELEASE a DONE", "ON ! [Shift] PRESS a RELEASE a DONE", "ENDMACROS"},
        {"1:15: warning: expected >>shift before 'Q' for a capital: a letter names its key "
         "whatever its case, and without Shift it types 'q'",
         "3:25: warning: expected >>shift before '@': a character names the key that "
         "carries it, and without Shift that key types '2'",
         "6:4: warning: expected a key name with Shift in the condition, found 'A': it "
         "names the key that carries it, and the condition does not name Shift"}}};

}  // namespace language_testing
