// Compiled definitions as the engine acts on them: what each kind of step does to the keys and
// modifiers, which definitions hold their key and which type a text, and where the modifiers
// and locks stand once a definition's key is up.
#include "engine/compiled_table.h"

#include <gtest/gtest.h>

#include "engine/linux_keys.h"
#include "tests/engine/engine_run.h"

namespace {

using engine_testing::EngineRun;
using engine_testing::transitions;
using engine_testing::typed;
using language::Action;
using language::CompiledDefinition;
using language::CompiledDefinitions;
using language::Key;
using language::Modifier;

CompiledDefinitions on_f1(std::vector<Action> press, std::vector<Action> release = {},
                          language::KeyCondition condition = {}) {
  return {{CompiledDefinition{Key::f1, condition, std::move(press), std::move(release), 1}}};
}

EngineRun loaded(const CompiledDefinitions& definitions) {
  EngineRun run;
  run.engine.load(engine::table_of(definitions), run.now);
  return run;
}

TEST(CompiledTable, PcKeysTakeTheirLinuxCodesAndTheKeyboardsOwnKeysNone) {
  // clang-format off
  struct Case { Key key; int code; };
  const Case cases[] = {
      {Key::esc, KEY_ESC},           {Key::a, KEY_A},               {Key::keypad_point, KEY_KPDOT},
      {Key::f11, KEY_F11},           {Key::f12, KEY_F12},           {Key::keypad_enter, KEY_KPENTER},
      {Key::right_ctrl, KEY_RIGHTCTRL}, {Key::keypad_slash, KEY_KPSLASH}, {Key::print_screen, KEY_SYSRQ},
      {Key::right_alt, KEY_RIGHTALT}, {Key::home, KEY_HOME},        {Key::up, KEY_UP},
      {Key::page_up, KEY_PAGEUP},    {Key::left, KEY_LEFT},         {Key::right, KEY_RIGHT},
      {Key::end, KEY_END},           {Key::down, KEY_DOWN},         {Key::page_down, KEY_PAGEDOWN},
      {Key::insert, KEY_INSERT},     {Key::del, KEY_DELETE},        {Key::pause, KEY_PAUSE},
      {Key::user, 0},                {Key::user_lock, 0},           {static_cast<Key>(0x54), 0},
      {static_cast<Key>(0xE02A), 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(engine::linux_key_code(c.key), c.code) << static_cast<int>(c.key);
    if (c.code != 0) {
      EXPECT_EQ(engine::pc_key_of(c.code), c.key);
    }
  }
  EXPECT_EQ(engine::pc_key_of(KEY_LEFTMETA), Key::none);
}

TEST(CompiledTable, EachStepOnTheKeysAndModifiers) {
  const auto down = Action::down;
  const auto up = Action::up;
  const auto force_down = Action::force_down;
  const auto force_up = Action::force_up;
  // clang-format off
  struct Case { const char* name; std::vector<Action> press, release; const char* held; const char* expected; };
  const Case cases[] = {
      {"a text is typed once",       {down(Key::h), down(Key::i)}, {up(Key::h), up(Key::i)}, "",
       "+h -h +i -i"},
      {"one key is held as that key", {force_down(Modifier::shift), down(Key::a)}, {up(Key::a)}, "",
       "+shift +a -a -shift"},
      {"a key not last is typed",    {down(Key::q), force_up(Modifier::shift)}, {up(Key::q)}, "",
       "+q -q"},
      {"Shift named as a key stays", {down(Key::left_shift), down(Key::a), down(Key::b)}, {}, "",
       "+shift +a -a +b -b -shift"},
      {"forced down only when not active", {force_down(Modifier::shift)}, {}, "rshift",
       "+rshift -rshift"},
      {"forced up whoever holds it", {force_up(Modifier::shift), down(Key::t)}, {up(Key::t)}, "shift",
       "+shift -shift +t -t +shift -shift"},
      {"a lock forced on is tapped on, then back", {force_down(Modifier::num_lock), down(Key::keypad_7)}, {}, "",
       "+numlock -numlock +7k -7k +numlock -numlock"},
      {"a lock forced off when off does nothing", {force_up(Modifier::caps_lock), down(Key::a)}, {}, "",
       "+a -a"},
      {"CLEAR lets everything go, RESTORE brings it back", {Action::save(), Action::clear(), down(Key::x), Action::restore()}, {}, "ctrl",
       "+ctrl -ctrl +x -x +ctrl -ctrl"},
      {"RESTORE without SAVE: the state at the key's down", {Action::clear(), Action::restore(), down(Key::x)}, {}, "alt",
       "+alt -alt +alt +x -x -alt"},
      {"an Alt code", {Action::alt_code(135)}, {}, "",
       "+alt +1k -1k +3k -3k +5k -5k -alt"},
      {"an Alt code of one digit", {Action::alt_code(7)}, {}, "",
       "+alt +7k -7k -alt"},
      {"an Alt code while Alt is held", {Action::alt_code(65)}, {}, "alt",
       "+alt +6k -6k +5k -5k -alt +alt -alt"},
      {"an up of a key not down does nothing", {}, {up(Key::z)}, "",
       ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto run = loaded(on_f1(c.press, c.release));
    const std::string held = c.held;
    if (!held.empty()) run.down(held);
    run.tap("f1");
    if (!held.empty()) run.up(held);
    EXPECT_EQ(transitions(run.drain()), c.expected) << c.name;
    EXPECT_FALSE(run.engine.sent_down().any()) << c.name;
  }
}

TEST(CompiledTable, UserAndUserLockAreTheKeyboardsOwnModifiers) {
  CompiledDefinitions definitions = {{
      {Key::right_ctrl, {}, {Action::down(Key::user)}, {Action::up(Key::user)}, 1},
      {Key::scroll_lock, {}, {Action::down(Key::user_lock)}, {Action::up(Key::user_lock)}, 2},
      {Key::a, {language::bit(Modifier::user), 0}, {Action::down(Key::u)}, {}, 3},
      {Key::a, {language::bit(Modifier::user_lock), 0}, {Action::down(Key::l)}, {}, 4},
      {Key::f1, {}, {Action::force_down(Modifier::user), Action::down(Key::a)}, {}, 5},
      {Key::f2, {}, {Action::force_down(Modifier::user_lock)}, {}, 6},
  }};
  auto run = loaded(definitions);
  run.tap("a");
  run.down("rctrl");
  run.tap("a");
  run.up("rctrl");
  run.tap("a");
  run.tap("scrllock");
  run.tap("a");
  run.tap("scrllock");
  run.tap("a");
  run.tap("f1");  // User forced within the definition: its own "a" sees it... as a key word
  run.tap("f2");  // a lock forced on goes back once its key is up
  run.tap("a");
  EXPECT_EQ(typed(run.drain()),
            "auala"
            "a"
            "a");
  EXPECT_EQ(run.engine.state() & engine::state_bit::user, 0);
}

}  // namespace
