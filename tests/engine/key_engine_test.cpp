// The engine's logic on tables of definitions written in its own form: matching, the steps,
// holding and letting go, timing, keyboards, resync, repeat and the panic chord.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "engine/key_engine.h"
#include "tests/engine/engine_run.h"

namespace {

using engine::Condition;
using engine::Step;
using engine::StepKind;
using engine::Table;
using engine_testing::code_of;
using engine_testing::EngineRun;
using engine_testing::transitions;
using engine_testing::typed;
namespace bit = engine::state_bit;

// Steps written "h" (tap), "+shift" (down), "-shift" (up), ">shift" and "<numlock" (force
// codes), SAVE, CLEAR, RESTORE, +user, -user, ^userlock, "alt135".
std::vector<Step> steps(std::string_view text) {
  // Numbers carried by the force steps in place of key codes: ">shift" becomes force_down with 0,
  // "<numlock" force_up with 5.
  static const std::map<std::string, int> modifiers = {
      {"shift", 0},    {"ctrl", 1},    {"alt", 2},      {"user", 3},
      {"capslock", 4}, {"numlock", 5}, {"scrllock", 6}, {"userlock", 7}};
  std::vector<Step> list;
  std::istringstream words{std::string(text)};
  for (std::string w; words >> w;) {
    // Called only in the branches for a plain down or up. Looking up the rest of each word at once
    // would fail the test on words such as SAVE.
    const auto key = [&] { return static_cast<std::uint16_t>(code_of(w.substr(1))); };
    // The order of these tests matters. "+user" and "-user" must be caught before the general
    // signs, or they would be looked up as keys. The size checks leave "alt" and "-" as taps of
    // those keys, while "-k" lets go of the letter k and does not mean keypad minus.
    if (w == "SAVE")
      list.push_back({StepKind::save, 0});
    else if (w == "CLEAR")
      list.push_back({StepKind::clear, 0});
    else if (w == "RESTORE")
      list.push_back({StepKind::restore, 0});
    else if (w == "+user")
      list.push_back({StepKind::user_down, 0});
    else if (w == "-user")
      list.push_back({StepKind::user_up, 0});
    else if (w == "^userlock")
      list.push_back({StepKind::user_lock_toggle, 0});
    else if (w.starts_with("alt") && w.size() > 3)
      list.push_back({StepKind::alt_code, static_cast<std::uint16_t>(std::stoi(w.substr(3)))});
    else if (w[0] == '>' || w[0] == '<')
      list.push_back({w[0] == '>' ? StepKind::force_down : StepKind::force_up,
                      static_cast<std::uint16_t>(modifiers.at(w.substr(1)))});
    else if (w[0] == '+' && w.size() > 1)
      list.push_back({StepKind::down, key()});
    else if (w[0] == '-' && w.size() > 1)
      list.push_back({StepKind::up, key()});
    else
      list.push_back({StepKind::tap, static_cast<std::uint16_t>(code_of(w))});
  }
  return list;
}

// One definition, with both step lists in the notation of steps. The condition gives the state
// bits that must be on, then those that must be off; {} asks for nothing.
struct Def {
  const char* key;
  Condition condition;
  const char* press;
  const char* release;
};

// Keeps the order of the list, which decides between definitions of the same key: the first whose
// condition holds acts.
std::shared_ptr<Table> table(std::initializer_list<Def> definitions) {
  auto t = std::make_shared<Table>();
  for (const auto& d : definitions)
    t->add(static_cast<std::uint16_t>(code_of(d.key)), d.condition, steps(d.press),
           steps(d.release));
  return t;
}

EngineRun loaded(std::initializer_list<Def> definitions) {
  EngineRun run;
  run.engine.load(table(definitions), run.now);
  return run;
}

TEST(KeyEngine, KeysNoDefinitionTakesPassThroughInOrderEachWithItsOwnSyn) {
  auto run = loaded({{"g", {}, "h i", ""}});
  // transitions leaves out only EV_SYN events, so a scan code passed on to the output would show
  // up in the text and fail the comparison.
  run.send({0, EV_MSC, MSC_SCAN, 0x70004});
  run.down("a");
  run.send(engine::report_event(0));
  run.down("shift");
  run.repeat("a");
  run.up("a");
  run.up("shift");
  EXPECT_EQ(transitions(run.drain()), "+a +shift *a -a -shift");
  EXPECT_FALSE(run.engine.sent_down().any());
}

TEST(KeyEngine, TheFirstDefinitionWhoseConditionHoldsActs) {
  // clang-format off
  struct Case { const char* held; const char* expected; };
  const Case cases[] = {
      {"",           "b"},
      {"shift",      "S"},
      {"shift ctrl", "<C-S-g>"},   // [Shift] would match but forbids Ctrl: passes through
      {"alt",        "<A-S-a>"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // With Shift and Ctrl held, the first definition forbids Shift, the second forbids Ctrl, the
    // third lacks Alt and the fourth lacks User, so g itself goes out. With Alt alone the third
    // acts, and its right Shift makes <A-S-a>.
    auto run = loaded({
        {"g", {0, bit::shift | bit::alt}, "b", ""},
        {"g", {bit::shift, bit::ctrl}, "s", ""},
        {"g", {bit::alt, 0}, "+rshift a -rshift", ""},
        {"g", {bit::user, 0}, "n", ""},  // no User: never reached
    });
    std::istringstream mods{c.held};
    std::vector<std::string> held;
    for (std::string m; mods >> m;) held.push_back(m);
    for (const auto& m : held) run.down(m);
    run.tap("g");
    for (auto m = held.rbegin(); m != held.rend(); ++m) run.up(*m);
    EXPECT_EQ(typed(run.drain()), c.expected) << "with " << c.held;
    EXPECT_FALSE(run.engine.sent_down().any()) << "with " << c.held;
  }
}

TEST(KeyEngine, PressStepsOnTheWayDownReleaseStepsOnTheWayUp) {
  auto run = loaded({{"esc", {}, "+capslock", "-capslock"}});
  run.down("esc");
  EXPECT_EQ(transitions(run.drain()), "+capslock");
  EXPECT_TRUE(run.engine.state() & bit::caps_lock);
  run.up("esc");
  // drain returns the whole output so far, so the press appears again before the release.
  EXPECT_EQ(transitions(run.drain()), "+capslock -capslock");
}

// Which release steps run is settled at the press: x goes up even when the table loaded since
// would send -z, or when there is no table at all.
TEST(KeyEngine, TheReleaseReachesTheDefinitionThatFiredWhateverHappenedSince) {
  enum { nothing, modifiers_changed, table_swapped, table_unloaded };
  for (const int between : {nothing, modifiers_changed, table_swapped, table_unloaded}) {
    auto run = loaded({{"f1", {}, "+x", "-x"}, {"f1", {bit::shift, 0}, "+y", "-y"}});
    run.down("f1");
    if (between == modifiers_changed) run.down("shift");
    if (between == table_swapped) run.engine.load(table({{"f1", {}, "+z", "-z"}}), run.now);
    if (between == table_unloaded) run.engine.load(nullptr, run.now);
    run.up("f1");
    if (between == modifiers_changed) run.up("shift");
    const auto shown = transitions(run.drain());
    EXPECT_EQ(shown, between == modifiers_changed ? "+x +shift -x -shift" : "+x -x")
        << "case " << between;
    EXPECT_FALSE(run.engine.sent_down().any()) << "case " << between;
  }
}

TEST(KeyEngine, WhatAPressLeavesDownGoesUpWithItsKey) {
  // A PRESS that forces Shift down and a RELEASE that never lets it go.
  auto run = loaded({{"a", {}, "+shift b", "b"}});
  // Shift is still down while the release steps type the second b, hence "BB". What the definition
  // left down goes up after those steps.
  run.tap("a");
  EXPECT_EQ(transitions(run.drain()), "+shift +b -b +b -b -shift");
  EXPECT_EQ(typed(run.out), "BB");
}

TEST(KeyEngine, TwoKeyboardsHoldingOneKeyReleaseItWhenTheLastLetsGo) {
  EngineRun run;
  run.down("shift", 0);
  run.down("shift", 1);
  run.up("shift", 0);
  // Neither the second press nor the first release shows, since a key goes up only when its last
  // holder lets go.
  EXPECT_EQ(transitions(run.drain()), "+shift");
  EXPECT_TRUE(run.engine.state() & bit::shift);
  run.up("shift", 1);
  EXPECT_EQ(transitions(run.drain()), "+shift -shift");
  // A key of one keyboard sees the modifier held on another.
  auto two = loaded({{"g", {bit::shift, 0}, "x", ""}});
  two.down("shift", 1);
  two.tap("g", 0);
  two.up("shift", 1);
  EXPECT_EQ(typed(two.drain()), "X");
}

// Keyboard 1 and the definition both hold Shift, yet the output has one down and one up. The up
// waits for f1, the last holder, so the a is typed shifted.
TEST(KeyEngine, AKeyHeldByAKeyboardAndADefinitionStaysDownForTheOther) {
  auto run = loaded({{"f1", {}, "+shift", "-shift"}});
  run.down("shift", 1);
  run.down("f1", 0);
  run.up("shift", 1);  // the definition still holds it
  run.tap("a", 1);
  run.up("f1", 0);
  EXPECT_EQ(transitions(run.drain()), "+shift +a -a -shift");
}

TEST(KeyEngine, ALetterTwiceInARowIsLetGoBetween) {
  // clang-format off
  struct Case { const char* press; const char* release; const char* expected; };
  // In the second case the second +l first sends an up, so that the letter registers twice. Of the
  // two -l steps only the first has a key to let go.
  const Case cases[] = {
      {"l l",   "",      "+l -l +l -l"},
      {"+l +l", "-l -l", "+l -l +l -l"},
      {"+shift +shift", "-shift", "+shift -shift"},  // a modifier down is down
  };
  // clang-format on
  for (const auto& c : cases) {
    auto run = loaded({{"f1", {}, c.press, c.release}});
    run.tap("f1");
    EXPECT_EQ(transitions(run.drain()), c.expected) << c.press;
  }
}

TEST(KeyEngine, TransitionsOfADefinitionKeepTheGapAndATapItsHold) {
  engine::EngineSettings settings;
  // The gap between transitions, then the hold of a tap, in microseconds.
  settings.timing = {1000, 3000};
  EngineRun run(settings);
  run.engine.load(table({{"f1", {}, "a b", ""}}), run.now);
  run.down("f1");
  const auto pressed = run.now;
  // Sets the clock directly because down would add 10 ms and put c after the macro's end at 7000.
  run.now = pressed + 500;  // typed while the macro runs: follows it
  run.send(engine::key_event(0, code_of("c"), 1));
  const auto& out = run.drain();
  ASSERT_EQ(transitions(out), "+a -a +b -b +c");
  std::vector<engine::Microseconds> times;
  for (const auto& e : out)
    if (e.type == EV_KEY) times.push_back(e.time - pressed);
  // a is held for 3000, b follows after the gap of 1000 at 4000 and is held until 7000, and c,
  // typed at 500, waits for one more gap and goes out at 8000.
  EXPECT_EQ(times, (std::vector<engine::Microseconds>{0, 3000, 4000, 7000, 8000}));
  // Nothing is due before its time.
  EngineRun early(settings);
  early.engine.load(table({{"f1", {}, "a", ""}}), early.now);
  early.down("f1");
  // One microsecond short of the hold, so the release of a stays queued. The clock has not moved,
  // which lets the next check count from the press.
  EXPECT_EQ(transitions(early.drain(early.now + 2999)), "+a");
  EXPECT_EQ(*early.engine.next_due(), early.now + 3000);
}

TEST(KeyEngine, KeysPassedThroughKeepNoGapAmongThemselves) {
  EngineRun run;
  run.down("a");
  run.send(engine::key_event(0, code_of("b"), 1));
  run.send(engine::key_event(0, code_of("a"), 0));
  // All three inputs share one time. drain may move the clock to the last output, so a gap between
  // any two would leave the earlier ones behind it and fail here.
  for (const auto& e : run.drain()) EXPECT_EQ(e.time, run.now);
}

TEST(KeyEngine, SaveClearRestoreLetAForceCodeActAlone) {
  auto run =
      loaded({{"f1", {bit::alt | bit::shift, bit::ctrl}, "SAVE CLEAR +shift 2 s RESTORE", ""}});
  run.down("alt");
  run.down("shift");
  run.tap("f1");
  run.up("shift");
  run.up("alt");
  // CLEAR sends -shift -alt, and the step +shift puts Shift alone back for 2 and s. RESTORE then
  // has only Alt to press, as Shift is down already. The last two ups come from the user's own
  // keys.
  EXPECT_EQ(transitions(run.drain()),
            "+alt +shift -shift -alt +shift +2 -2 +s -s +alt -shift -alt");
  EXPECT_EQ(typed(run.out), "@S");
  EXPECT_FALSE(run.engine.sent_down().any());
}

// CLEAR has already let Ctrl go, so its real release sends nothing. RESTORE presses it again with
// no key holding it, and the end of the definition must let it go or Ctrl would stay stuck.
TEST(KeyEngine, AModifierRestoredAfterItsKeyWasLetGoGoesUpWithTheDefinition) {
  auto run = loaded({{"f1", {}, "SAVE CLEAR", "RESTORE"}});
  run.down("ctrl");
  run.down("f1");
  run.up("ctrl");
  run.up("f1");
  EXPECT_EQ(transitions(run.drain()), "+ctrl -ctrl +ctrl -ctrl");
  EXPECT_FALSE(run.engine.sent_down().any());
}

TEST(KeyEngine, LocksFollowTheLockKeysSentAndUserIsAModifierOfItsOwn) {
  // rctrl is taken by its definition, so no Ctrl goes out; otherwise the u would read <C-u>.
  auto run = loaded({
      {"esc", {}, "+capslock", "-capslock"},
      {"a", {bit::caps_lock, 0}, "c", ""},
      {"a", {bit::user, 0}, "u", ""},
      {"a", {bit::user_lock, 0}, "l", ""},
      {"rctrl", {}, "+user", "-user"},
      {"f2", {}, "^userlock", ""},
  });
  run.tap("a");
  run.tap("esc");
  run.tap("a");
  run.tap("esc");
  run.down("rctrl");
  run.tap("a");
  run.up("rctrl");
  run.tap("f2");
  run.tap("a");
  run.tap("f2");
  run.tap("a");
  // Plain a, then c under Caps Lock as "C", u with User held, l with the user lock on, and a again
  // once the second f2 has turned it off.
  EXPECT_EQ(typed(run.drain()), "aCula");
  // The lock states the keyboard's lights show count as well.
  auto lit = loaded({{"a", {bit::num_lock, 0}, "n", ""}});
  lit.engine.set_locks(bit::num_lock);
  lit.tap("a");
  EXPECT_EQ(typed(lit.drain()), "n");
}

TEST(KeyEngine, ARepeatRepeatsTheKeyADefinitionLeftDownAndNeverAText) {
  // clang-format off
  struct Case { const char* press; const char* release; const char* expected; };
  // What counts is whether the press steps left a key down. "h i" lets both keys go, so the
  // repeats send nothing. In the last case Shift goes up with esc though there are no release
  // steps.
  const Case cases[] = {
      {"+capslock", "-capslock", "+capslock *capslock *capslock -capslock"},
      {"h i",       "",          "+h -h +i -i"},
      {"+shift",    "",          "+shift *shift *shift -shift"},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto run = loaded({{"esc", {}, c.press, c.release}});
    run.down("esc");
    run.repeat("esc");
    run.repeat("esc");
    run.up("esc");
    EXPECT_EQ(transitions(run.drain()), c.expected) << c.press;
  }
}

TEST(KeyEngine, EventsAfterSynDroppedWaitForTheResyncWhichLetsGoWhatIsUp) {
  auto run = loaded({{"f1", {}, "+x", "-x"}});
  run.down("a");
  run.down("f1");
  run.down("shift", 1);
  run.send({0, EV_SYN, SYN_DROPPED, 0});
  // Falls between the drop and the report that ends it, so it is not acted on; the -a seen below
  // comes from the resync.
  run.up("a");  // lost in the overflow
  run.send(engine::report_event(0));
  EXPECT_EQ(run.last, engine::Verdict::resync);
  // Empty, which tells the engine that no key of keyboard 0 is down any more. Letting f1 go this
  // way still runs its release steps, hence -x. Shift belongs to keyboard 1 and stays.
  engine::KeySet still_down;
  run.engine.resync(0, still_down, run.now);
  EXPECT_EQ(transitions(run.drain()), "+a +x +shift -a -x");
  run.tap("b");  // keyboard 0 goes on; keyboard 1 never dropped anything
  run.up("shift", 1);
  EXPECT_EQ(transitions(run.drain()), "+a +x +shift -a -x +b -b -shift");
}

// The chord must work in any order and across keyboards: its last key comes from keyboard 1. Two
// of the three keys are not enough, and the third brings the panic verdict at once.
TEST(KeyEngine, ThePanicChordLetsEveryKeyGoAndStops) {
  // clang-format off
  const char* const orders[][3] = {
      {"esc", "backsp", "enter"}, {"enter", "esc", "backsp"}, {"backsp", "enter", "esc"}};
  // clang-format on
  for (const auto& order : orders) {
    // The definitions take every key of the chord: it acts all the same.
    auto run = loaded({{"esc", {}, "+x", "-x"},
                       {"enter", {}, "+shift y", ""},
                       {"backsp", {}, "+z", "-z"},
                       {"f1", {}, "a b c d e f g h", ""}});
    run.down("ctrl", 1);
    run.down("f1");
    run.down(order[0]);
    run.down(order[1]);
    EXPECT_EQ(run.last, engine::Verdict::go_on);
    // Sends part of the output before the chord is complete, so keys are down when the engine
    // stops.
    run.drain(run.now + 3000);
    run.down(order[2], 1);
    EXPECT_EQ(run.last, engine::Verdict::panic);
    EXPECT_TRUE(run.engine.stopped());
    // Typed after the stop: it must not reach the output.
    run.tap("q");
    run.drain();
    EXPECT_FALSE(run.engine.sent_down().any()) << transitions(run.out);
    EXPECT_EQ(typed(run.out).find('q'), std::string::npos);
  }
}

TEST(KeyEngine, ReleaseEverythingSendsUpOnlyWhatWasSentDown) {
  auto run = loaded({{"f1", {}, "+shift a b c", ""}});
  run.down("ctrl");
  run.down("f1");
  run.drain(run.now + 1500);  // +ctrl +shift +a gone out; the rest still queued
  EXPECT_EQ(transitions(run.out), "+ctrl +shift +a");
  run.engine.release_everything(run.now);
  run.drain();
  // The queued b and c are dropped, and each key already sent down gets its up. The ups are
  // expected in order of key code: ctrl 29, a 30, shift 42.
  EXPECT_EQ(transitions(run.out), "+ctrl +shift +a -ctrl -a -shift");
}

// Both keys are held during the load, so nothing goes up at that moment. The empty table no longer
// defines f1, yet its release still lets Shift go.
TEST(KeyEngine, LoadingLetsGoWhatNothingHoldsAndKeepsWhatKeysHold) {
  auto run = loaded({{"f1", {}, "+shift", "-shift"}});
  run.down("f1");
  run.down("a");
  run.engine.load(table({}), run.now);
  EXPECT_EQ(transitions(run.drain()), "+shift +a");
  run.up("a");
  run.up("f1");
  EXPECT_EQ(transitions(run.drain()), "+shift +a -a -shift");
}

TEST(KeyEngine, RepeatedAndStrayTransitionsOfTheInputAreIgnored) {
  EngineRun run;
  run.up("a");      // never went down
  run.repeat("b");  // never went down
  run.down("c");
  run.down("c");
  run.up("c");
  // Codes past the key range, and code 0 on the next line, are dropped without output.
  run.send({0, EV_KEY, KEY_CNT + 5, 1});
  run.send({0, EV_KEY, 0, 1});
  run.send(engine::key_event(0, code_of("d"), 1), 99);  // no such keyboard
  EXPECT_EQ(transitions(run.drain()), "+c -c");
}

}  // namespace
