// Program Key up to the macro: the key to program, the modifier condition, and the definition
// it opens, existing or new.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/wizard/wizard_run.h"
#include "wizard/key_selection.h"

namespace wizard::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// These two texts follow the key's name on an ON line, the first for condition 1 and the second
// for condition 2. Both begin with the blank that parts them from the name, so "ON f" +
// shift_condition gives "ON f [Shift::Ctrl User Alt]".
const std::string no_modifier = " [::Shift User Ctrl Alt]";
const std::string shift_condition = " [Shift::Ctrl User Alt]";

TEST(KeyToProgram, ABurstThatSpellsAKeyNameIsThatName) {
  WizardRun run;
  run.menu(1).key_to_program("-k");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(3, 2, 43), "      Key being programmed                 ");
  // Columns 50 and 51 hold the two characters of the name and column 52 the blank after it. The
  // two attribute checks below show that the name stands out and that its attribute does not run
  // on past it.
  EXPECT_EQ(run.text_at(3, 50, 3), "-k ");
  EXPECT_EQ(run.attribute_at(3, 50), 0x1F);
  EXPECT_EQ(run.attribute_at(3, 52), 0x17);
  EXPECT_EQ(run.text_at(22, 30, 16), "Selection Please");
  // The condition field comes up already holding 1. A test that presses Enter here without typing
  // a number therefore chooses condition 1 and expects no_modifier.
  EXPECT_EQ(run.text_at(22, 49, 2), "1 ");
}

struct BurstCase {
  std::string name;
  std::chrono::milliseconds gap;
  std::string on_line;
};

class BurstAndPause : public ::testing::TestWithParam<BurstCase> {};

// A key pressed within the quiet wait joins the name; one pressed after it is the first key
// of the modifier field.
TEST_P(BurstAndPause, TheQuietWaitEndsTheName) {
  WizardRun run;
  // With a gap 1 ms under quiet_wait the 2 joins the burst and the key is f2. With 1 ms over, the
  // name is already closed as f, and the 2 replaces the 1 waiting in the condition field.
  run.menu(1).type(keys::ch('f')).pause(GetParam().gap).type(keys::ch('2'));
  // This pause has to outlast quiet_wait, or in the short-gap cases the first Enter would join the
  // burst instead of answering the condition field. The second Enter accepts an empty macro.
  run.pause(2 * quiet_wait).type({keys::enter(), keys::enter()});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.state().list.lines[1], GetParam().on_line);
}

// The cases stand 1 ms to either side of quiet_wait; a key arriving exactly at the limit is left
// open here.
INSTANTIATE_TEST_SUITE_P(
    Gaps, BurstAndPause,
    ::testing::Values(BurstCase{"JustUnder", quiet_wait - 1ms, "ON f2" + no_modifier},
                      BurstCase{"NoGap", 0ms, "ON f2" + no_modifier},
                      BurstCase{"JustOver", quiet_wait + 1ms, "ON f" + shift_condition},
                      BurstCase{"Long", 2s, "ON f" + shift_condition}),
    [](const auto& info) { return info.param.name; });

TEST(KeyToProgram, EscAloneOrInTheBurstGoesBackToTheMenu) {
  // In the second burst Esc follows the a without a pause. The a is then not kept as a name: Esc
  // gives up the whole burst and the list stays empty.
  for (const auto& burst :
       {std::vector<Keystroke>{keys::esc()}, std::vector<Keystroke>{keys::ch('a'), keys::esc()}}) {
    WizardRun run;
    run.menu(1).key_to_program(burst);
    EXPECT_FALSE(run.run());
    EXPECT_EQ(run.text_at(3, 2, 14), "<1>Program Key") << run.dump();
    EXPECT_EQ(run.state().list.count, 0);
    EXPECT_FALSE(run.state().saved);
  }
}

// The ON line holds the key's name as text, whatever the key sends.
TEST(KeyToProgram, AKeyThatTypesNoCharacterIsWrittenAsItsName) {
  // Enter, Tab and Backspace are keys to be named here, not commands. Modifiers held with the key
  // are dropped, so Ctrl+A gives "a" and Shift+Tab gives "tab", while the keypad's Enter keeps a
  // name of its own, "enterk".
  const struct {
    Keystroke key;
    std::string name;
  } cases[] = {
      {keys::f(5), "f5"},       {keys::up(), "up"},           {keys::enter(), "enter"},
      {keys::tab(), "tab"},     {keys::back_tab(), "tab"},    {keys::ctrl('a'), "a"},
      {keys::alt('q'), "q"},    {keys::f(12), "f12"},         {keys::keypad_enter(), "enterk"},
      {keys::ch(' '), "space"}, {keys::backspace(), "backsp"}};
  for (const auto& c : cases) {
    WizardRun run;
    run.menu(1).key_to_program(std::vector<Keystroke>{c.key}).condition(1).type(keys::enter());
    EXPECT_FALSE(run.run());
    EXPECT_EQ(run.state().list.lines[1], "ON " + c.name + no_modifier) << run.dump();
  }
}

// Two keys at once, or a key without a name, make no name for the ON line: the wizard says so
// and asks for the key again.
TEST(KeyToProgram, ABurstThatNamesNoKeyIsAskedForAgain) {
  const std::string refused =
      "These keys name no key: press the key to program alone - Press Enter";
  // The bursts fail in different ways: two keys that each have a name do not combine into one, the
  // characters a-B spell no name, and the single key with code 0xC8 has none. A burst of several
  // characters is not refused as such, since "-k" above is accepted.
  for (const auto& burst : {std::vector<Keystroke>{keys::enter(), keys::up()}, keys::text("a-B"),
                            std::vector<Keystroke>{keys::extended(0xC8)}}) {
    WizardRun shown;
    shown.menu(1).key_to_program(burst);
    EXPECT_FALSE(shown.run());
    EXPECT_NE(shown.row(24).find(refused), std::string::npos) << shown.dump();
    EXPECT_EQ(shown.attribute_at(24, 6), 0x4F);

    WizardRun again;
    again.menu(1).key_to_program(burst).type(keys::enter());
    // menu(1) is not repeated: after Enter clears the message the wizard is still in Program Key,
    // waiting for a key.
    again.key_to_program(std::vector<Keystroke>{keys::f(5)}).condition(1).type(keys::enter());
    EXPECT_FALSE(again.run());
    EXPECT_EQ(again.trimmed_row(24), "");
    EXPECT_EQ(again.state().list.lines[1], "ON f5" + no_modifier);
    // Four lines are one definition, so the refused burst has left nothing in the list.
    EXPECT_EQ(again.state().list.count, 4);
  }
}

struct ConditionCase {
  int number;
  std::string modifier_text;
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, EachNumberGivesItsModifierText) {
  WizardRun run;
  // The Enter accepts an empty macro, which is why PRESS and RELEASE are expected with a blank and
  // no words after them.
  run.program("g", GetParam().number).type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(definition_at(run, 1),
            (Lines{"ON g" + GetParam().modifier_text, "PRESS ", "RELEASE ", "DONE"}));
}

// The texts are compared exactly, letter case included, so the lower-case shift of number 4 and
// the word Control of number 12 are part of the expected output.
INSTANTIATE_TEST_SUITE_P(
    Sixteen, Conditions,
    ::testing::Values(
        ConditionCase{1, " [::Shift User Ctrl Alt]"}, ConditionCase{2, " [Shift::Ctrl User Alt]"},
        ConditionCase{3, " [Ctrl::Alt User Shift]"}, ConditionCase{4, " [Alt::shift User Ctrl]"},
        ConditionCase{5, " [Capslock]"}, ConditionCase{6, " [Numlock]"},
        ConditionCase{7, " [Scrllock]"}, ConditionCase{8, " [User::Shift Ctrl Alt]"},
        ConditionCase{9, " [Userlock]"}, ConditionCase{10, " [Shift Ctrl::Alt User]"},
        ConditionCase{11, " [Shift Alt::Ctrl User]"},
        ConditionCase{12, " [Shift Alt Control::User]"},
        ConditionCase{13, " [Ctrl Alt::Shift User]"}, ConditionCase{14, " [Shift User::Ctrl Alt]"},
        ConditionCase{15, " [Shift Alt User::Ctrl]"}, ConditionCase{16, " [Shift Ctrl User::Alt]"}),
    [](const auto& info) { return "No" + std::to_string(info.param.number); });

TEST(Conditions, ANumberOutsideOneToSixteenShowsTheScreenAgain) {
  for (const int wrong : {0, 17, 99}) {
    WizardRun run;
    // program() enters the wrong number, and condition(3) answers the screen that comes up again.
    // The key is not asked for a second time: g is still the one written.
    run.program("g", wrong).condition(3).type(keys::enter());
    EXPECT_FALSE(run.run());
    EXPECT_EQ(run.state().list.lines[1], "ON g [Ctrl::Alt User Shift]") << wrong;
  }
}

TEST(Conditions, LeavingTheFieldOtherThanWithEnterGoesBackToTheMenu) {
  // The field still holds its 1 when these keys arrive, yet none of them accepts it. No lines have
  // been added when the menu returns.
  for (const auto key : {keys::tab(), keys::esc(), keys::up(), keys::down(), keys::f(1)}) {
    WizardRun run;
    run.menu(1).key_to_program("g").type(key);
    EXPECT_FALSE(run.run());
    EXPECT_EQ(run.text_at(3, 2, 14), "<1>Program Key") << run.dump();
    EXPECT_EQ(run.state().list.count, 0);
  }
}

TEST(Conditions, TheKeyAndItsConditionStandOnRowThree) {
  WizardRun run;
  run.program("f1", 2);
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(3, 37, 25), "f1 [Shift::Ctrl User Alt]");
  EXPECT_EQ(run.text_at(6, 1, 1), "\xB1");
  // The script stops before a macro key is typed, but the four lines already stand in the list:
  // they are added once the condition is chosen, not when the macro is accepted. The current line
  // is the ON line until then.
  EXPECT_EQ(run.state().list.count, 4);
  EXPECT_EQ(run.state().list.current_line, 1);
  EXPECT_EQ(run.state().list.lines[1], "ON f1 [Shift::Ctrl User Alt]");
}

TEST(ExistingDefinition, ProgrammingTheSameKeyAgainExtendsItsMacro) {
  // The second program() has no macro keys after it, so each run is left with the old macro open:
  // one run looks at the screen there, the other types on.
  const auto twice = [](WizardRun& run) {
    run.program("f1", 2).type({keys::ch('H'), keys::ch('i'), keys::enter()});
    run.program("f1", 2);
  };
  WizardRun shown;
  twice(shown);
  EXPECT_FALSE(shown.run());
  EXPECT_EQ(shown.text_at(3, 2, 26), "Definition already exists ");
  const std::string old_macro = " >>shift H <<shift I ";
  // A macro read back from the list is shown with a blank between its last word and the 0xB1 mark.
  // That blank is not doubled when typing goes on, as the single one before J below shows.
  EXPECT_EQ(shown.text_at(6, 1, 22), old_macro + "\xB1");

  WizardRun extended;
  twice(extended);
  extended.type({keys::ch('j'), keys::enter()});
  EXPECT_FALSE(extended.run());
  EXPECT_EQ(extended.state().list.count, 4);
  EXPECT_EQ(definition_at(extended, 1),
            (Lines{"ON f1 [Shift::Ctrl User Alt]", "PRESS >>shift H <<shift I J", "RELEASE H I J",
                   "DONE"}));
}

// Program Key on a list prepared as a loaded file would leave it.
class ProgramKeyOnAList : public ::testing::Test {
 protected:
  // No menu choice is made here, because these tests enter Program Key directly through
  // run_program_key(). The list must be preset before that call, and the macro has to end with
  // Enter for the call to return true.
  void program(std::string_view key, int condition, const std::vector<Keystroke>& macro) {
    run_.key_to_program(key).condition(condition).type(macro);
  }
  WizardRun run_;
};

TEST_F(ProgramKeyOnAList, AnEmptyConditionAnswersForAnyCondition) {
  run_.preset_list({"ON g [ ]", "PRESS numlock", "RELEASE numlock", "DONE"});
  // Condition 2 is asked for, but the definition with the blank brackets is taken. Its ON line
  // keeps "[ ]" and is not rewritten to the chosen condition.
  program("g", 2, {keys::ch('a'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  EXPECT_EQ(run_.lines(1, 4), (Lines{"ON g [ ]", "PRESS numlock A", "RELEASE numlock A", "DONE"}));
  EXPECT_EQ(run_.state().list.count, 4);
}

TEST_F(ProgramKeyOnAList, AQuestionMarkInTheKeyNameMatchesAnyCharacter) {
  run_.preset_list({"on G [::Shift User Ctrl Alt]", "PRESS A", "RELEASE A", "DONE"});
  // The ? finds G, and the lower-case "on" does not hinder the match. The ON line found is kept as
  // it was; only PRESS and RELEASE grow.
  program("?", 1, {keys::ch('b'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  EXPECT_EQ(run_.lines(1, 4),
            (Lines{"on G [::Shift User Ctrl Alt]", "PRESS A B", "RELEASE A B", "DONE"}));
}

TEST_F(ProgramKeyOnAList, ARemarkThatMentionsTheKeyIsNeverTakenForItsDefinition) {
  const Lines remarks{"// ON g [::Shift User Ctrl Alt] was the old key",
                      "// keep this line",
                      "ON h [ ] // ON g [::Shift User Ctrl Alt]",
                      "PRESS A",
                      "RELEASE A",
                      "DONE"};
  run_.preset_list(remarks);
  program("g", 1, {keys::ch('b'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  EXPECT_EQ(run_.lines(1, 6), remarks);
  EXPECT_EQ(run_.state().list.count, 10);
  EXPECT_EQ(run_.lines(7, 4),
            (Lines{"ON g [::Shift User Ctrl Alt]", "PRESS B", "RELEASE B", "DONE"}));
}

// Program Key on the list for the key g with no modifier; the message on row 24, or nothing
// once the key after it has been read.
struct Refusal {
  std::string message;
  int count;
  Lines lines;
};

Refusal refusal(const Lines& list, bool read_on) {
  WizardRun run;
  run.preset_list(list);
  run.key_to_program("g").condition(1);
  // Enter answers the message. If Program Key opened the macro instead of refusing, these keys
  // would end in a written definition, and the comparison of the lines would fail.
  if (read_on) run.type({keys::enter(), keys::ch('x'), keys::enter()});
  EXPECT_EQ(run.run_program_key(), read_on);
  // Three lines past the end of the list are read as well, so that anything added there is
  // noticed; padded() gives the matching expectation.
  return {run.trimmed_row(24), run.state().list.count,
          run.lines(1, std::max(static_cast<int>(list.size()), 1) + 3)};
}

Lines padded(Lines lines) {
  lines.insert(lines.end(), 3, "");
  return lines;
}

TEST(RefusedDefinition, ADefinitionNotInFourLinesIsLeftAlone) {
  // The layouts differ in how they miss the four lines: everything on one line, a remark between
  // ON and PRESS, and a list that ends before DONE. In none of them is a new definition added
  // beside the old one.
  for (const auto& list :
       {Lines{"ON g [::Shift User Ctrl Alt] PRESS A RELEASE A DONE", "ON h [ ]", "PRESS B",
              "RELEASE B", "DONE"},
        Lines{"ON g [::Shift User Ctrl Alt]", "// a remark", "PRESS A", "RELEASE A", "DONE"},
        Lines{"// the end", "ON g [::Shift User Ctrl Alt]", "PRESS A", "RELEASE A"}}) {
    EXPECT_NE(refusal(list, false).message.find("Definition is not in 4 lines"), std::string::npos)
        << list[0];
    const auto after = refusal(list, true);
    EXPECT_EQ(after.message, "");
    EXPECT_EQ(after.count, static_cast<int>(list.size()));
    EXPECT_EQ(after.lines, padded(list));
  }
}

TEST_F(ProgramKeyOnAList, APressLineWithoutWordsGivesAnEmptyMacro) {
  run_.preset_list({"ON g [::Shift User Ctrl Alt]", "PRESS", "RELEASE", "DONE"});
  program("g", 1, {keys::ch('a'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  EXPECT_EQ(run_.lines(2, 2), (Lines{"PRESS A", "RELEASE A"}));
}

TEST_F(ProgramKeyOnAList, ForceCodesInEffectAtTheEndOfTheOldMacroAreReleased) {
  // The old macro ends with Shift and NumLock still on. As b arrives with neither, " <<shift <<
  // numlock" goes before B. RELEASE leaves out the shift codes but repeats numlock for each
  // switch, hence its second numlock.
  run_.preset_list({"ON g [::Shift User Ctrl Alt]", "PRESS >>shift A >> numlock 7k",
                    "RELEASE A numlock 7k", "DONE"});
  program("g", 1, {keys::ch('b'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  EXPECT_EQ(run_.lines(2, 2), (Lines{"PRESS >>shift A >> numlock 7k <<shift << numlock B",
                                     "RELEASE A numlock 7k numlock B"}));
}

Lines numbered_remarks(int count) {
  Lines lines;
  for (int k = 1; k <= count; ++k) lines.push_back("// line " + std::to_string(k));
  return lines;
}

TEST_F(ProgramKeyOnAList, ANewDefinitionTakesTheLastFourLines) {
  run_.preset_list(numbered_remarks(1496));
  program("g", 1, {keys::ch('a'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  // 1496 lines and 4 new ones reach the limit of 1500 exactly; with 1497 the definition would need
  // 1501 and is refused.
  EXPECT_EQ(run_.state().list.count, 1500);
  EXPECT_EQ(run_.lines(1497, 4),
            (Lines{"ON g [::Shift User Ctrl Alt]", "PRESS A", "RELEASE A", "DONE"}));
  EXPECT_EQ(run_.state().list.lines[1496], "// line 1496");
}

TEST(RefusedDefinition, WithFewerThanFourFreeLinesANewDefinitionIsRefused) {
  const auto full = numbered_remarks(1497);
  EXPECT_NE(refusal(full, false).message.find("The list is full (1500 lines)"), std::string::npos);
  const auto after = refusal(full, true);
  EXPECT_EQ(after.message, "");
  EXPECT_EQ(after.count, 1497);
  EXPECT_EQ(after.lines, padded(full));
}

TEST_F(ProgramKeyOnAList, AFullListStillExtendsAnExistingDefinition) {
  auto lines = numbered_remarks(1496);
  for (const auto* line : {"ON g [::Shift User Ctrl Alt]", "PRESS A", "RELEASE A", "DONE"})
    lines.push_back(line);
  run_.preset_list(lines);
  program("g", 1, {keys::ch('b'), keys::enter()});
  EXPECT_TRUE(run_.run_program_key());
  EXPECT_EQ(run_.lines(1497, 4),
            (Lines{"ON g [::Shift User Ctrl Alt]", "PRESS A B", "RELEASE A B", "DONE"}));
  // Extending reuses the four lines at 1497 to 1500, so a full list is no obstacle. The current
  // line ends on DONE, the last of them.
  EXPECT_EQ(run_.state().list.current_line, 1500);
}

}  // namespace
}  // namespace wizard::testing
