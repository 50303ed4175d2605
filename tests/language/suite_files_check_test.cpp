// The checker on what the suite itself shows and writes: the definitions of the help pages,
// saved as a user would type them into the editor, and the definitions of the wizard's writer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/help_pages.h"
#include "language/checker.h"
#include "language/definition_layout.h"
#include "language/source_file.h"
#include "tests/support/memory_disk.h"
#include "wizard/modifier_conditions.h"

namespace {

using Lines = std::vector<std::string>;

// The diagnostics of these lines once saved as a definition file, read back as keycheck
// reads a file.
Lines diagnostics_of_saved(const Lines& lines) {
  // Writing adds ENDMACROS after the given lines, so a diagnostic can point one line past them:
  // three lines without a RELEASE are reported at 4:1.
  testing_support::MemoryDisk disk;
  EXPECT_EQ(language::write_source(disk, "KEYS.SRC", lines), platform::DiskStatus::ok);
  std::istringstream file(disk.contents("KEYS.SRC").value_or(""));
  Lines described;
  const auto checked = language::check_stream(file, [&](const language::Diagnostic& diagnostic) {
    described.push_back(language::describe(diagnostic));
  });
  // A stream that failed to read could also give no diagnostics, so the tests that expect none
  // depend on this check.
  EXPECT_TRUE(checked.read);
  return described;
}

// The rows `first` to `last` of a help page that hold text.
Lines page_rows(int topic, int first, int last) {
  // Rows without an entry on the page are passed over, so an index into the result is a row offset
  // only where each row in the range holds text.
  Lines rows;
  for (const auto& row : editor::help_page(topic))
    if (row.row >= first && row.row <= last) rows.emplace_back(row.text);
  return rows;
}

std::string page_row(int topic, int row) {
  // A page with no text in that row makes at() throw, which fails the test instead of checking an
  // empty line.
  return page_rows(topic, row, row).at(0);
}

// The first list is taken by value, so the caller's own stays as it was.
Lines joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(HelpPageDefinitions, TheCompleteDefinitionsAreClean) {
  EXPECT_EQ(diagnostics_of_saved(page_rows(5, 13, 17)), Lines{});
  EXPECT_EQ(diagnostics_of_saved(page_rows(6, 20, 23)), Lines{});
  EXPECT_EQ(diagnostics_of_saved(page_rows(7, 13, 21)), Lines{});
}

TEST(HelpPageDefinitions, PageFivesLessonForcesUpTheShiftThatTheConditionHolds) {
  auto lesson = page_rows(5, 13, 17);
  // The page offers this row as a replacement for the lesson's PRESS line, the third of the
  // definition's rows. The assertion stops the test if the page has moved and another row would be
  // put in.
  const auto instead = page_row(5, 21);
  ASSERT_TRUE(instead.starts_with("PRESS <<Shift t"));
  lesson[2] = instead;
  EXPECT_EQ(diagnostics_of_saved(lesson), Lines{});
}

TEST(HelpPageDefinitions, PageEightsDefinitionWithTheReleaseItsTextGivesIsClean) {
  // The RELEASE line stands inside a sentence of the page, so it is cut from that word to the end
  // of the row. Without the word, find gives npos and substr throws.
  const auto prose = page_row(8, 23);
  const auto release = prose.substr(prose.find("RELEASE"));
  EXPECT_EQ(diagnostics_of_saved(joined(page_rows(8, 16, 18), {release})), Lines{});
}

// A letter names its key whatever its case: the capital that pages 3 and 4 write without
// Shift types a small letter, and the checker says so.
TEST(HelpPageDefinitions, ACapitalWithoutShiftAmongSmallLettersIsWarnedOf) {
  EXPECT_EQ(diagnostics_of_saved(page_rows(4, 14, 18)),
            Lines{"3:7: warning: expected >>shift before 'H' for a capital: a letter names its key "
                  "whatever its case, and without Shift it types 'h'"});
}

TEST(HelpPageDefinitions, TheFragmentsGiveWhatACarefulReaderExpects) {
  EXPECT_EQ(diagnostics_of_saved(page_rows(3, 16, 18)),
            (Lines{"3:7: warning: expected >>shift before 'Q' for a capital: a letter names its "
                   "key whatever its case, and without Shift it types 'q'",
                   "4:1: error: expected RELEASE after the PRESS words, found 'ENDMACROS'"}));
  EXPECT_EQ(diagnostics_of_saved(page_rows(8, 16, 18)),
            Lines{"4:1: error: expected RELEASE after the PRESS words, found 'ENDMACROS'"});
  EXPECT_EQ(diagnostics_of_saved(page_rows(6, 12, 15)),
            Lines{"5:1: error: expected DONE after the RELEASE words, found 'ENDMACROS'"});
  EXPECT_EQ(diagnostics_of_saved(joined(page_rows(6, 12, 15), page_rows(6, 20, 23))),
            Lines{"6:1: error: expected DONE after the RELEASE words, found 'ON': the definition "
                  "begun at line 2 has no DONE"});
}

// The macro text and the flag that build_definition takes along with a key and a condition.
struct WizardMacro {
  std::string text;  // as the capture builds it, each word after a blank
  bool lock_key;
};

// Macros whose modifiers end as they began.
const std::vector<WizardMacro> balanced_macros = {
    {"", false},
    {" A B C", false},
    {" >>shift H <<shift E L L O", false},
    {" >>ctrl >>alt del <<ctrl <<alt", false},
    {" >> numlock 7k << numlock", false},
    {" >> capslock A << capslock 1 .", false},
    {" >>Alt 1k 3k 5k <<Alt", true},
    {" SAVE CLEAR >>shift 2 RESTORE", false},
    {" F1 F12 space tab enterk backspace backsp esc prtsc enter home pgdn /k .k", false},
    {" numlock", true},
    {" scrllock", true},
};

TEST(WizardDefinitions, EveryDefinitionOfABalancedMacroIsClean) {
  // Each key is tried with each condition and each macro, so a failure prints the lines built to
  // show which combination it was.
  for (const auto key : {"f1", "-k", "[", "g"})
    for (const auto condition : wizard::modifier_texts)
      for (const auto& macro : balanced_macros) {
        const auto built = language::build_definition(key, condition, macro.text, macro.lock_key);
        EXPECT_EQ(diagnostics_of_saved({built.on, built.press, built.release, built.done}), Lines{})
            << built.on << " / " << built.press << " / " << built.release;
      }
}

// The built line is PRESS A >>shift, where >>shift begins at column 9. A modifier left down is a
// warning and not an error, since the definition is otherwise complete.
TEST(WizardDefinitions, EnterWithShiftStillHeldLeavesAModifierDown) {
  const auto built =
      language::build_definition("f1", " [Shift::Ctrl User Alt]", " A >>shift", false);
  EXPECT_EQ(diagnostics_of_saved({built.on, built.press, built.release, built.done}),
            Lines{"2:9: warning: expected <<shift, CLEAR or RESTORE after >>shift, found the end "
                  "of the PRESS words"});
}

}  // namespace
