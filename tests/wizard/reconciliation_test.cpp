// Force codes from the shift flags of each keystroke, and the modifier state of an old macro.
#include "wizard/reconciliation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/case_names.h"

namespace wizard {
namespace {

namespace bits = platform::shift_bits;
constexpr int left = bits::left_shift;
constexpr int right = bits::right_shift;
constexpr int ctrl = bits::ctrl;
constexpr int alt = bits::alt;
constexpr int num = bits::num_lock;
constexpr int caps = bits::caps_lock;

// One run of keystrokes fed to a single modifier state. The entries of flags and words pair up by
// position, so a keystroke that changes nothing still needs its "" in words; the vectors are
// compared whole, and a missing entry fails the case.
struct Sequence {
  std::string name;
  std::vector<int> flags;  // of each keystroke in turn
  std::vector<std::string> words;
};

class Reconcile : public ::testing::TestWithParam<Sequence> {};

TEST_P(Reconcile, EachKeystrokeGetsTheCodesOfItsChange) {
  // The state starts empty and is passed to every call in turn, so each expected word depends on
  // the keystrokes before it. With flags left, left, left, 0 the first call gives " >>shift", the
  // next two find Shift already down and give "", and the last gives " <<shift".
  std::string state;
  std::vector<std::string> words;
  for (const int flags : GetParam().flags) words.push_back(reconcile_modifiers(flags, state));
  EXPECT_EQ(words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Reconcile,
    ::testing::Values(
        Sequence{
            "ShiftHeldOverSeveralKeys", {left, left, left, 0}, {" >>shift", "", "", " <<shift"}},
        Sequence{"RightShiftAddsNothing",
                 {right, right | left, right, 0},
                 {"", " >>shift", " <<shift", ""}},
        Sequence{"CapsLockOnThenOff", {0, caps, caps, 0}, {"", " >> capslock", "", " << capslock"}},
        Sequence{"NumLockOnThenOff", {num, 0}, {" >> numlock", " << numlock"}},
        Sequence{"CtrlAndAltTogether",
                 {ctrl | alt, ctrl | alt, 0},
                 {" >>ctrl >>alt", "", " <<ctrl <<alt"}},
        Sequence{"ShiftReleasedAsCtrlAndAltGoDown",
                 {left, ctrl | alt},
                 {" >>shift", " <<shift >>ctrl >>alt"}},
        Sequence{"ShiftAndCtrlReleasedTogether",
                 {left | ctrl, 0},
                 {" >>shift >>ctrl", " <<shift <<ctrl"}},
        Sequence{"ScrollLockAndInsertAddNothing", {bits::scroll_lock | bits::insert}, {""}},
        Sequence{"AllFiveInTheirOrder",
                 {left | ctrl | alt | num | caps, 0},
                 {" >>shift >>ctrl >>alt >> numlock >> capslock",
                  " <<shift <<ctrl <<alt << numlock << capslock"}},
        Sequence{"DownAgainAfterUp", {left, 0, left}, {" >>shift", " <<shift", " >>shift"}}),
    [](const auto& info) { return info.param.name; });

TEST(Reconcile, ARemovedCodeLeavesItsBlankAndTheStateTakesTheNewCodes) {
  std::string state = " >>shift >> numlock";
  // Neither Shift nor Num Lock is in the new flags, so both are released, and Ctrl goes down
  // between them because the order of the codes is fixed.
  EXPECT_EQ(reconcile_modifiers(ctrl, state), " <<shift >>ctrl << numlock");
  // The three leading blanks are one left by the removed " >>shift", one left by the removed " >>
  // numlock", and the one that begins " <<shift".
  EXPECT_EQ(state, "   <<shift >>ctrl << numlock");
  // Force-up codes in the state are never taken for force-down codes.
  EXPECT_EQ(reconcile_modifiers(ctrl | left, state), " >>shift");
}

// The state is matched without regard to case, while the release codes come out in lower case
// however the state spelled them.
TEST(Reconcile, CodesInTheStateAreFoundInEitherCase) {
  std::string state = " >>Shift >>ALT";
  EXPECT_EQ(reconcile_modifiers(0, state), " <<shift <<alt");
}

// A macro and the codes it leaves held at its end. The text also supplies the case name, which
// must be unique in the suite, so no two cases may share a macro.
struct OldMacro {
  std::string macro_text;
  std::string state;
};

class StateOfAnOldMacro : public ::testing::TestWithParam<OldMacro> {};

// Order decides, not mere presence: " >>shift A <<shift B >>shift C " still leaves " >>shift",
// because the last force-down has no release after it.
TEST_P(StateOfAnOldMacro, TheForceDownCodesNotReleasedAfterThem) {
  EXPECT_EQ(modifier_state_of(GetParam().macro_text), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Macros, StateOfAnOldMacro,
    ::testing::Values(OldMacro{"", ""}, OldMacro{" A B ", ""},
                      OldMacro{" >>shift H <<shift E L L O ", ""},
                      OldMacro{" >>shift A ", " >>shift"},
                      OldMacro{" >>shift A <<shift B >>shift C ", " >>shift"},
                      OldMacro{" >>ctrl >>alt X <<alt ", " >>ctrl"},
                      OldMacro{" >> numlock 7k ", " >> numlock"},
                      OldMacro{" >> numlock 7k << numlock ", ""},
                      OldMacro{" >> capslock A >>shift ", " >> capslock >>shift"},
                      OldMacro{" >>Alt 1k 3k 5k <<Alt ", ""}, OldMacro{" >>Shift A <<shift ", ""},
                      OldMacro{" A >>shift", " >>shift"}),
    [](const auto& info) { return testing_support::text_name(info.param.macro_text); });

// Joins the two functions: the state read from the macro is " >>shift >> numlock", and a keystroke
// without flags then releases both.
TEST(StateOfAnOldMacro, ItsCodesAreReleasedByTheNextKeystrokeWithoutThem) {
  auto state = modifier_state_of(" >>shift A >> numlock 7k ");
  EXPECT_EQ(reconcile_modifiers(0, state), " <<shift << numlock");
}

}  // namespace
}  // namespace wizard
