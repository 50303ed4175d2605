// Whatever is typed into a macro, with whatever Shift, Ctrl, Alt and lock states, the definition
// KEYPILOT writes, once compiled, presses exactly the keys that were typed, each with the
// modifiers it was typed with, in the order they were typed.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "language/checker.h"
#include "language/compiled_file.h"
#include "language/definition_compiler.h"
#include "language/key_words.h"
#include "platform/terminal/pc_keys.h"
#include "tests/wizard/wizard_run.h"

namespace wizard::testing {
namespace {

using language::Key;
using language::Modifier;
using language::ModifierSet;

// A key pressed and the modifiers active when it went down.
struct Pressed {
  Key key = Key::none;
  ModifierSet modifiers = 0;
  bool operator==(const Pressed&) const = default;
};

std::string described(const std::vector<Pressed>& keys) {
  std::string text;
  for (const auto& pressed : keys)
    text += std::string(language::key_word_of(pressed.key)) + "/" +
            std::to_string(pressed.modifiers) + " ";
  return text;
}

// The modifiers the capture records: Shift, Ctrl and Alt held, Num Lock and Caps Lock on.
ModifierSet modifiers_of(std::uint8_t shift) {
  ModifierSet set = 0;
  if ((shift & (bits::left_shift | bits::right_shift)) != 0) set |= language::bit(Modifier::shift);
  if ((shift & bits::ctrl) != 0) set |= language::bit(Modifier::ctrl);
  if ((shift & bits::alt) != 0) set |= language::bit(Modifier::alt);
  if ((shift & bits::num_lock) != 0) set |= language::bit(Modifier::num_lock);
  if ((shift & bits::caps_lock) != 0) set |= language::bit(Modifier::caps_lock);
  return set;
}

// The keys a compiled PRESS half presses, starting with nothing active: the modifiers as its
// force codes leave them.
std::vector<Pressed> pressed_by(const std::vector<language::Action>& press) {
  std::vector<Pressed> keys;
  ModifierSet active = 0;
  for (const auto& action : press) {
    switch (action.kind) {
      case language::ActionKind::force_down:
        active |= language::bit(action.modifier);
        break;
      case language::ActionKind::force_up:
        active &= static_cast<ModifierSet>(~language::bit(action.modifier));
        break;
      case language::ActionKind::key_down:
        keys.push_back({action.key, active});
        break;
      default:
        ADD_FAILURE() << "a step the capture does not write: " << static_cast<int>(action.kind);
    }
  }
  return keys;
}

struct Typing {
  Keystroke stroke;
  Key key;
};

class RandomTyping {
 public:
  explicit RandomTyping(unsigned seed) : random_(seed) {}

  // A key of the main block, a function, cursor or keypad key, with random modifiers; nothing
  // when the BIOS stores no keystroke for that combination.
  std::optional<Typing> next() {
    const auto shift = shift_state();
    if (number(0, 2) != 0) {
      static constexpr std::string_view characters =
          "abcdefghijklmnopqrstuvwxyz0123456789-=[];',./`\\";
      const char c = characters[static_cast<std::size_t>(number(0, characters.size() - 1))];
      const auto stroke = terminal::character_keystroke(c, shift);
      if (!stroke) return std::nullopt;
      return Typing{*stroke, language::key_named_by(std::string(1, c))};
    }
    struct Named {
      terminal::PcKey pc;
      Key key;
    };
    static constexpr Named named[] = {
        {terminal::PcKey::f1, Key::f1},
        {terminal::PcKey::f5, Key::f5},
        {terminal::PcKey::f11, Key::f11},
        {terminal::PcKey::f12, Key::f12},
        {terminal::PcKey::up, Key::up},
        {terminal::PcKey::left, Key::left},
        {terminal::PcKey::home, Key::home},
        {terminal::PcKey::page_down, Key::page_down},
        {terminal::PcKey::insert, Key::insert},
        {terminal::PcKey::del, Key::del},
        {terminal::PcKey::keypad_7, Key::keypad_7},
        {terminal::PcKey::keypad_0, Key::keypad_0},
        {terminal::PcKey::keypad_point, Key::keypad_point},
        {terminal::PcKey::keypad_minus, Key::keypad_minus},
        {terminal::PcKey::keypad_star, Key::keypad_star},
    };
    const auto& pick = named[number(0, std::size(named) - 1)];
    const auto stroke = terminal::pc_keystroke(pick.pc, shift);
    if (!stroke) return std::nullopt;
    return Typing{*stroke, pick.key};
  }

  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::uint8_t shift_state() {
    std::uint8_t shift = 0;
    if (number(0, 2) == 0) shift |= bits::left_shift;
    if (number(0, 4) == 0) shift |= bits::ctrl;
    if (number(0, 4) == 0) shift |= bits::alt;
    if (number(0, 3) == 0) shift |= bits::num_lock;
    if (number(0, 3) == 0) shift |= bits::caps_lock;
    return shift;
  }

  std::mt19937 random_;
};

language::CompiledDefinitions compiled(const std::vector<std::string>& lines, std::string& errors) {
  language::CompiledDefinitions definitions;
  language::DefinitionCompiler compiler([&](const language::CompiledDefinition& definition) {
    definitions.definitions.push_back(definition);
  });
  language::Checker checker(
      [&](const language::Diagnostic& d) {
        if (d.severity == language::Severity::error) errors += language::describe(d) + "\n";
      },
      &compiler);
  for (const auto& line : lines) checker.check_line(line);
  checker.check_line("ENDMACROS");
  checker.finish();
  return definitions;
}

TEST(CapturedMacros, CompiledPressExactlyTheKeysTypedWithTheirModifiersInOrder) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomTyping random(seed);
    std::vector<Pressed> typed;
    WizardRun run;
    run.program("f1", random.number(1, 16));
    // Few enough keys that the PRESS line stays within its 255 characters.
    for (int n = random.number(1, 8); n > 0; --n) {
      const auto typing = random.next();
      if (!typing) continue;
      run.type(typing->stroke);
      typed.push_back({typing->key, modifiers_of(typing->stroke.shift)});
    }
    run.type(keys::enter());
    run.run();
    const auto lines = definition_at(run, 1);
    std::string errors;
    const auto definitions = compiled(lines, errors);
    ASSERT_EQ(errors, "") << "seed " << seed;
    ASSERT_EQ(definitions.definitions.size(), 1u) << "seed " << seed;
    const auto& definition = definitions.definitions.front();
    EXPECT_EQ(described(pressed_by(definition.press)), described(typed)) << "seed " << seed << "\n"
                                                                         << lines[1];
    const auto read = language::read_compiled(language::encode_compiled(definitions));
    ASSERT_TRUE(read.definitions);
    EXPECT_EQ(*read.definitions, definitions);
  }
}

}  // namespace
}  // namespace wizard::testing
