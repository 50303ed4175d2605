// KEYPILOT's start-up, main menu, Clear and Quit.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_names.h"
#include "tests/wizard/wizard_run.h"
#include "wizard/startup.h"

namespace wizard::testing {
namespace {

using platform::AdapterType;

// The text is 74 characters long, so from column 2 it ends at column 75, clear of the choice field
// at column 78. There is no choice 5, which the test of refused numbers relies on.
const std::string menu_text =
    "<1>Program Key     <2>Load file     <3>Save file     <4>Clear      <6>Quit";

struct AdapterCase {
  AdapterType adapter;
  Attributes attributes;
};

class AttributesByAdapter : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AttributesByAdapter, ChosenFromTheAdapterCode) {
  const auto& c = GetParam();
  const auto chosen = attributes_for_adapter(static_cast<int>(c.adapter));
  EXPECT_EQ(chosen.normal, c.attributes.normal);
  EXPECT_EQ(chosen.highlight, c.attributes.highlight);
  EXPECT_EQ(chosen.alert, c.attributes.alert);
}

// The values stand in the order normal, highlight, alert. In text mode the high digit is the
// background and the low digit the foreground, so 0x70 is reverse video; here highlight and alert
// look the same.
constexpr Attributes monochrome{0x07, 0x70, 0x70};
// Light grey on blue, bright white on blue, and bright white on red for alerts.
constexpr Attributes colour{0x17, 0x1F, 0x4F};

// Only the EGA and VGA colour adapters get the colour set. CGA is grouped with the monochrome ones
// although it can show colour.
INSTANTIATE_TEST_SUITE_P(Adapters, AttributesByAdapter,
                         ::testing::Values(AdapterCase{AdapterType::mda, monochrome},
                                           AdapterCase{AdapterType::hercules, monochrome},
                                           AdapterCase{AdapterType::cga, monochrome},
                                           AdapterCase{AdapterType::ega_mono, monochrome},
                                           AdapterCase{AdapterType::ega_colour, colour},
                                           AdapterCase{AdapterType::vga_mono, monochrome},
                                           AdapterCase{AdapterType::vga_colour, colour}),
                         [](const auto& info) {
                           return testing_support::adapter_name(info.param.adapter);
                         });

TEST(StartScreen, ShowsTheProgramTheNoticeAndTheVersion) {
  WizardRun run;
  // Draws the screen directly, without run(), so nothing can overwrite it before the checks.
  show_start_screen(run.machine(), colour);
  EXPECT_EQ(run.text_at(12, 25, 24), "    Loading KEYPILOT.EXE");
  EXPECT_NE(run.trimmed_row(14).find("Quillborne"), std::string::npos) << run.row(14);
  // The index counts from 0, so the notice starts in column 23.
  EXPECT_EQ(run.row(14).find_first_not_of(' '), 22u);
  EXPECT_EQ(run.text_at(18, 35, 11), "Version 2.4");
}

TEST(StartUp, TheStartScreenStaysForAMomentAndTheMenuFollowsWhiteOnBlue) {
  WizardRun run;
  // No keys are scripted, so the run stops at the main menu's field and returns false, leaving the
  // menu on the screen for the checks.
  EXPECT_FALSE(run.run());
  EXPECT_GE(run.machine().clock.monotonic(), start_screen_time);

  const auto title = run.trimmed_row(1);
  EXPECT_EQ(title.find_first_not_of(' '), 6u) << title;
  EXPECT_TRUE(title.ends_with(" - Version 2.4")) << title;
  EXPECT_EQ(run.text_at(3, 2, static_cast<int>(menu_text.size())), menu_text);
  // Double-line corners of the PC character set: the menu's frame opens at row 2, column 1 and
  // closes at row 4, column 80.
  EXPECT_EQ(run.text_at(2, 1, 2), "\xC9\xCD");
  EXPECT_EQ(run.text_at(4, 79, 2), "\xCD\xBC");
  EXPECT_EQ(run.text_at(3, 78, 1), "1");
  EXPECT_EQ(run.attribute_at(3, 78), 0x1F) << "the field is edited in the highlight attribute";
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The one cell of the choice field has the highlight attribute, checked above; all other
      // cells must be normal.
      if (row == 3 && column == 78) continue;
      ASSERT_EQ(run.attribute_at(row, column), 0x17) << row << "," << column;
    }
  }
}

TEST(StartUp, ACgaKeepsTheMonochromeAttributes) {
  WizardRun run(AdapterType::cga);
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.attribute_at(1, 1), 0x07);
  EXPECT_EQ(run.attribute_at(3, 2), 0x07);
  EXPECT_EQ(run.attribute_at(3, 78), 0x70);
}

TEST(MainMenu, SaysWhetherTheModifiersAreExact) {
  for (const bool exact : {true, false}) {
    WizardRun run;
    run.keyboard().set_exact_modifiers(exact);
    EXPECT_FALSE(run.run());
    const auto line = run.trimmed_row(5);
    EXPECT_EQ(line, exact ? " Exact modifiers: kitty keyboard protocol"
                          : " Inferred modifiers: no right Shift, locks read off");
    // The row keeps its leading blank, so its length is also its last used column: at most 57.
    EXPECT_LT(line.size(), 58u) << "clear of the special keys menu at column 58";
  }
}

// Esc in the field does not cancel: the "1" already showing is taken as the choice.
TEST(MainMenu, EscWithOneShowingStartsProgramKey) {
  WizardRun run;
  run.type(keys::esc());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(3, 2, 43), "Press key to program on Quillborne Keyboard");
  EXPECT_EQ(run.text_at(3, 50, 1), "\xB1");
  EXPECT_FALSE(run.state().saved);
}

TEST(MainMenu, ANumberThatIsNoChoiceDrawsTheMenuAgain) {
  for (const char* typed : {"5", "0", "-", "E"}) {
    WizardRun run;
    run.type_text(typed).type(keys::enter());
    EXPECT_FALSE(run.run());
    // Without this check a run that stopped before reading the typed keys would also pass, since
    // the menu would look the same.
    EXPECT_TRUE(run.keyboard().script_done()) << typed;
    EXPECT_EQ(run.text_at(3, 2, static_cast<int>(menu_text.size())), menu_text) << typed;
    EXPECT_EQ(run.text_at(3, 78, 1), "1") << typed << ": the field is offered afresh";
  }
}

TEST(MainMenu, SwitchesNumLockAndCapsLockOff) {
  WizardRun run;
  run.keyboard().hold(bits::num_lock | bits::caps_lock | bits::scroll_lock | bits::left_shift);
  EXPECT_FALSE(run.run());
  // Exact equality shows that only the two locks are cleared; Scroll Lock and the held Shift must
  // survive.
  EXPECT_EQ(run.keyboard().shift_state(), bits::scroll_lock | bits::left_shift);
}

TEST(Quit, WithoutASaveAsksFirst) {
  WizardRun run;
  run.menu(6);
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(10, 20, 38), "Okay to quit without saving file (Y/N)");
  EXPECT_EQ(run.text_at(10, 61, 1), "Y");
}

TEST(Quit, YesEndsTheProgramWithNothingTypedAhead) {
  WizardRun run;
  // The "dir" after the answer stands for keys typed too early: they must be thrown away rather
  // than left over when the program ends.
  run.menu(6).type_text("y").type(keys::enter()).type_text("dir");
  EXPECT_TRUE(run.run());
  EXPECT_TRUE(run.keyboard().take_type_ahead().empty());
  EXPECT_EQ(run.trimmed_row(10), "");
}

TEST(Quit, AnyOtherAnswerGoesBackToTheMenu) {
  // A blank counts as a refusal too, although the field is preset to "Y"; it replaces the preset.
  for (const char* answer : {"N", "x", " "}) {
    WizardRun run;
    run.menu(6).type_text(answer).type(keys::enter());
    EXPECT_FALSE(run.run()) << answer;
    EXPECT_EQ(run.text_at(3, 2, static_cast<int>(menu_text.size())), menu_text) << answer;
  }
}

TEST(Clear, AskedOnRowThree) {
  WizardRun run;
  run.menu(4);
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(3, 5, 31), "Okay to ERASE all entries (Y/N)");
  EXPECT_EQ(run.text_at(3, 50, 1), "Y");
  EXPECT_EQ(run.attribute_at(3, 50), 0x4F) << "the answer is edited in the alert attribute";
}

TEST(Clear, NoKeepsTheListYesEmptiesItAfterTheStartScreen) {
  WizardRun run;
  run.program("g", 1).type_text("a").type(keys::enter());
  run.menu(4).type_text("n").type(keys::enter());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.state().list.count, 4);
  // List lines count from 1, so this is the second of the definition's four lines.
  EXPECT_EQ(run.state().list.lines[2], "PRESS A");

  WizardRun cleared;
  cleared.program("g", 1).type_text("a").type(keys::enter());
  // Enter alone accepts the preset "Y", so no answer needs typing.
  cleared.menu(4).type(keys::enter());
  EXPECT_FALSE(cleared.run());
  EXPECT_EQ(cleared.state().list.count, 0);
  EXPECT_EQ(cleared.state().list.current_line, 0);
  // The lines themselves must be blanked, not just the count reset to 0.
  for (int line = 1; line <= 4; ++line) EXPECT_EQ(cleared.state().list.lines[line], "");
  // One showing comes from start-up and the second from Clear, hence twice the time.
  EXPECT_GE(cleared.machine().clock.monotonic(), 2 * start_screen_time)
      << "the start screen shows again";
  EXPECT_EQ(cleared.text_at(3, 2, static_cast<int>(menu_text.size())), menu_text);
}

}  // namespace
}  // namespace wizard::testing
