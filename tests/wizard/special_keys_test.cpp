// The special keys menu: its window, the word of each entry, the lock-key flag, the high-ASCII
// help and abandoning a definition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wizard/wizard_run.h"

namespace wizard::testing {
namespace {

using Lines = std::vector<std::string>;

// The script stops after Esc, so run() returns false with the menu still on the screen. The frame
// runs from row 5, column 58 to row 24, column 80, and entry n stands on row 5 + n: entry 1 on row
// 6, entry 15 on row 20 and entry 18 on row 23.
TEST(SpecialKeys, EscOpensTheMenuAtTheRightEdge) {
  WizardRun run;
  run.program("f1", 1).type(keys::esc());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(5, 58, 1), "\xDA");
  EXPECT_EQ(run.text_at(24, 80, 1), "\xD9");
  EXPECT_EQ(run.attribute_at(5, 58), 0x1F);
  EXPECT_EQ(run.text_at(5, 64, 12), "Special Keys");
  EXPECT_EQ(run.text_at(6, 59, 21), "Main Enter           ");
  EXPECT_EQ(run.attribute_at(6, 59), 0x4F) << "the bar on entry 1";
  EXPECT_EQ(run.text_at(20, 59, 21), "High Order ASCII INFO");
  EXPECT_EQ(run.text_at(23, 59, 21), "Abort This Definition");
  EXPECT_EQ(run.attribute_at(23, 59), 0x17);
}

struct EntryCase {
  int entry;
  std::string word;
  bool lock_key;
};

class SpecialKeyEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SpecialKeyEntry, AddsItsWordAndEmptiesTheConditionForALockKey) {
  const auto& c = GetParam();
  WizardRun run;
  run.program("f1", 2).special_key(c.entry).type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.state().list.lines[1], c.lock_key ? "ON f1 [ ]" : "ON f1 [Shift::Ctrl User Alt]");
  EXPECT_EQ(run.state().list.lines[2], "PRESS" + c.word);
  EXPECT_FALSE(run.state().definition.lock_key) << "the flag ends with the definition";
}

// Entries 15 and 18 are left out because they add no word: 15 shows the high-ASCII help and 18
// abandons the definition. Both have tests of their own below.
INSTANTIATE_TEST_SUITE_P(
    Entries, SpecialKeyEntry,
    ::testing::Values(EntryCase{1, " enter", false}, EntryCase{2, " SAVE CLEAR", false},
                      EntryCase{3, " RESTORE", false}, EntryCase{4, " backsp", false},
                      EntryCase{5, " esc", false}, EntryCase{6, " prtsc", false},
                      EntryCase{7, " scrllock", true}, EntryCase{8, " pause", true},
                      EntryCase{9, " shift", true}, EntryCase{10, " ctrl", true},
                      EntryCase{11, " alt", true}, EntryCase{12, " user", true},
                      EntryCase{13, " userlock", true}, EntryCase{14, " numlock", true},
                      EntryCase{16, " >>Alt", true}, EntryCase{17, " <<Alt", true}),
    [](const auto& info) { return "Entry" + std::to_string(info.param.entry); });

// Opening the menu is a keystroke like any other for the modifiers: the shifted Esc puts "
// >>shift" after the A. The keys after it come without Shift, so " <<shift" must follow before the
// definition is accepted, or Shift would stay down in the macro.
TEST(SpecialKeys, EscInTheMenuAddsNothingButTheShiftItWasPressedWith) {
  WizardRun run;
  Keystroke shifted_esc = keys::esc();
  shifted_esc.shift = bits::left_shift;
  run.program("f1", 1).type({keys::ch('a'), shifted_esc, keys::esc(), keys::enter()});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.state().list.lines[2], "PRESS A >>shift <<shift");
}

// Entry 14 sets the flag and entry 5, no lock key, clears it again, so the condition is kept
// although numlock stays in the macro. The last entry chosen decides, not whether a lock key
// occurs.
TEST(SpecialKeys, ChoosingAnEntryClearsTheLockKeyFlagLeavingWithEscDoesNot) {
  WizardRun chosen;
  chosen.program("f1", 2).special_key(14).special_key(5).type(keys::enter());
  EXPECT_FALSE(chosen.run());
  EXPECT_EQ(definition_at(chosen, 1), (Lines{"ON f1 [Shift::Ctrl User Alt]", "PRESS numlock esc",
                                             "RELEASE numlock esc", "DONE"}));

  // Here the first Esc opens the menu again and the second leaves it without a choice. The flag
  // from entry 14 survives that and the X typed afterwards, so the condition is emptied.
  WizardRun left;
  left.program("f1", 2).special_key(14).type({keys::esc(), keys::esc(), keys::ch('x')});
  left.type(keys::enter());
  EXPECT_FALSE(left.run());
  EXPECT_EQ(definition_at(left, 1),
            (Lines{"ON f1 [ ]", "PRESS numlock X", "RELEASE numlock X", "DONE"}));
}

// The three keypad scan codes are those of 1, 3 and 5, which spell 135, or 0x87. Alt is scripted
// through entries 16 and 17 rather than held. The PRESS line keeps both Alt codes, while the
// RELEASE line has just the digits.
TEST(SpecialKeys, ACharacterAbove127FromTheAltCodesAndTheKeypad) {
  WizardRun run;
  run.program("c", 4).special_key(16);
  run.type({keys::extended(0x4F), keys::extended(0x51), keys::extended(0x4C)});
  run.special_key(17).type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(definition_at(run, 1),
            (Lines{"ON c [ ]", "PRESS >>Alt 1k 3k 5k <<Alt", "RELEASE 1k 3k 5k", "DONE"}));
}

// Entry 6 stands on row 5 + 6 = 11, and the bar is there when the menu opens again. In the second
// run the first Esc opens the menu, the second leaves it, which resets the bar to entry 1, and the
// third opens it to show that.
TEST(SpecialKeys, TheMenuOpensOnTheEntryChosenLastAndOnTheFirstAfterEsc) {
  WizardRun last;
  last.program("f1", 1).special_key(6).type(keys::esc());
  EXPECT_FALSE(last.run());
  EXPECT_EQ(last.attribute_at(11, 59), 0x4F);
  EXPECT_EQ(last.attribute_at(6, 59), 0x17);

  WizardRun after_esc;
  after_esc.program("f1", 1).special_key(6).type({keys::esc(), keys::esc(), keys::esc()});
  EXPECT_FALSE(after_esc.run());
  EXPECT_EQ(after_esc.attribute_at(6, 59), 0x4F);
  EXPECT_EQ(after_esc.attribute_at(11, 59), 0x17);
}

// The help takes the place of the entries inside the same window. Enter returns to the menu with
// the bar still on entry 15, row 20. In the last run one more Esc leaves the menu, and accepting
// then writes a PRESS line with no words, so reading the help adds nothing.
TEST(SpecialKeys, TheHighAsciiHelpShowsItsBoxThenTheMenuAgain) {
  WizardRun help;
  help.program("f1", 1).special_key(15);
  EXPECT_FALSE(help.run());
  EXPECT_EQ(help.text_at(7, 59, 20), "For high order ASCII");
  EXPECT_EQ(help.text_at(16, 59, 21), "Example: To display \x87");
  EXPECT_EQ(help.text_at(17, 59, 21), ">>Alt 1k 3k 5k <<Alt ");
  EXPECT_EQ(help.text_at(20, 59, 21), "Press Enter to cont. ");
  EXPECT_EQ(help.text_at(3, 77, 1), " ");

  WizardRun again;
  again.program("f1", 1).special_key(15).type(keys::enter());
  EXPECT_FALSE(again.run());
  EXPECT_EQ(again.text_at(20, 59, 21), "High Order ASCII INFO") << "the entries cover the help";
  EXPECT_EQ(again.attribute_at(20, 59), 0x4F);

  WizardRun accepted;
  accepted.program("f1", 1).special_key(15).type({keys::enter(), keys::esc(), keys::enter()});
  EXPECT_FALSE(accepted.run());
  EXPECT_EQ(accepted.state().list.lines[2], "PRESS ");
}

TEST(SpecialKeys, AbortGivesBackTheNewLinesAndLeavesAnExistingDefinitionAlone) {
  WizardRun new_one;
  new_one.program("g", 1).type({keys::ch('a'), keys::enter()});
  new_one.program("h", 1).type(keys::ch('b')).special_key(18);
  EXPECT_FALSE(new_one.run());
  EXPECT_EQ(new_one.state().list.count, 4);
  EXPECT_EQ(new_one.state().list.lines[5], "");
  EXPECT_EQ(new_one.text_at(3, 2, 14), "<1>Program Key");

  // Programming g a second time works on the definition already there. Aborting must not take back
  // its four lines, nor let the B reach them: PRESS is still A.
  WizardRun existing;
  existing.program("g", 1).type({keys::ch('a'), keys::enter()});
  existing.program("g", 1).type(keys::ch('b')).special_key(18);
  EXPECT_FALSE(existing.run());
  EXPECT_EQ(existing.state().list.count, 4);
  EXPECT_EQ(definition_at(existing, 1),
            (Lines{"ON g [::Shift User Ctrl Alt]", "PRESS A", "RELEASE A", "DONE"}));
}

}  // namespace
}  // namespace wizard::testing
