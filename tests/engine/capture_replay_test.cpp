// What the user types into KEYPILOT's macro, captured, compiled by the suite's compiler and
// played by the engine on the programmed key, gives back the keys typed, each with the Shift,
// Ctrl, Alt and Caps Lock it was typed with, in order.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/compiled_table.h"
#include "tests/engine/compile_text.h"
#include "tests/engine/engine_run.h"
#include "tests/wizard/wizard_run.h"

namespace {

using platform::Keystroke;
namespace keys = testing_support::keys;
namespace bits = platform::shift_bits;

// A key as typed: its code, and the modifiers and Caps Lock at its down.
struct Typed {
  int code;
  bool shift, ctrl, alt, caps;
  friend bool operator==(const Typed&, const Typed&) = default;
};

std::string shown(const std::vector<Typed>& typed) {
  std::ostringstream text;
  for (const auto& t : typed)
    text << (t.ctrl ? "C-" : "") << (t.alt ? "A-" : "") << (t.shift ? "S-" : "")
         << (t.caps ? "caps-" : "") << t.code << ' ';
  return text.str();
}

// The keystrokes a US keyboard stores for the main block's keys, with Shift, Ctrl, Alt or
// Caps Lock now and then.
Keystroke random_keystroke(std::mt19937& random) {
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::string_view characters =
      "abcdefghijklmnopqrstuvwxyz0123456789-=[];',./`\\ "
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()_+{}:\"<>?~|";
  const char letter = static_cast<char>('a' + pick(26));
  switch (pick(8)) {
    case 0:
      return keys::ctrl(letter);
    case 1:
      return keys::alt(letter);
    case 2: {
      // Caps Lock on: a letter comes in the other case.
      auto key = keys::ch(static_cast<char>(letter - 'a' + 'A'), bits::caps_lock);
      return key;
    }
    default:
      return keys::ch(
          characters[static_cast<std::size_t>(pick(static_cast<int>(characters.size())))]);
  }
}

std::vector<Typed> expected_of(const std::vector<Keystroke>& typed) {
  std::vector<Typed> expected;
  for (const auto& k : typed)
    expected.push_back({k.scan, (k.shift & (bits::left_shift | bits::right_shift)) != 0,
                        (k.shift & bits::ctrl) != 0, (k.shift & bits::alt) != 0,
                        (k.shift & bits::caps_lock) != 0});
  return expected;
}

// The keys other than modifiers and locks that went down, as typed.
std::vector<Typed> typed_by(const std::vector<engine::Event>& events) {
  engine::KeySet down;
  bool caps = false;
  std::vector<Typed> typed;
  for (const auto& e : events) {
    if (e.type != EV_KEY) continue;
    down.set(e.code, e.value != 0);
    if (e.value != 1) continue;
    switch (e.code) {
      case KEY_CAPSLOCK:
        caps = !caps;
        break;
      case KEY_LEFTSHIFT:
      case KEY_RIGHTSHIFT:
      case KEY_LEFTCTRL:
      case KEY_RIGHTCTRL:
      case KEY_LEFTALT:
      case KEY_RIGHTALT:
      case KEY_NUMLOCK:
        break;
      default:
        typed.push_back({e.code, down.test(KEY_LEFTSHIFT) || down.test(KEY_RIGHTSHIFT),
                         down.test(KEY_LEFTCTRL) || down.test(KEY_RIGHTCTRL),
                         down.test(KEY_LEFTALT) || down.test(KEY_RIGHTALT), caps});
    }
  }
  return typed;
}

TEST(CaptureReplayed, WhatIsTypedIntoKeypilotIsWhatTheProgrammedKeyTypes) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    std::vector<Keystroke> typed(std::uniform_int_distribution<int>(1, 12)(random));
    for (auto& k : typed) k = random_keystroke(random);

    wizard::testing::WizardRun wizard;
    wizard.program("f1", 1).type(typed).type(keys::enter());
    EXPECT_FALSE(wizard.run());
    const auto lines = wizard::testing::definition_at(wizard, 1);
    const auto compiled = engine_testing::compile_text(lines);
    ASSERT_FALSE(compiled.has_errors) << "seed " << seed << ": " << testing::PrintToString(lines);

    engine_testing::EngineRun run;
    run.engine.load(engine::table_of(compiled.definitions), run.now);
    run.tap("f1");
    const auto& out = run.drain();
    EXPECT_EQ(shown(typed_by(out)), shown(expected_of(typed)))
        << "seed " << seed << ": " << testing::PrintToString(lines);
    EXPECT_FALSE(run.engine.sent_down().any()) << "seed " << seed;
    EXPECT_EQ(run.engine.state(), 0) << "seed " << seed << ": the locks are back as they were";
  }
}

}  // namespace
