// Every keystroke the terminal's key decoder can build, from every key of the PC keyboard in
// every shift state, sampled and translated by the macro capture: each gets the word of the
// key that was pressed (or acts), every word is one the definition language knows, and the key
// name written after ON is the key's. What the terminal produces and what the wizard and the
// language name cannot drift apart unnoticed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "language/keystroke_names.h"
#include "language/macro_words.h"
#include "platform/ascii.h"
#include "platform/pc_keyboard.h"
#include "platform/terminal/pc_keys.h"
#include "tests/wizard/wizard_run.h"
#include "wizard/macro_capture.h"
#include "wizard/macro_tables.h"

namespace wizard::testing {
namespace {

using platform::PcKey;
using platform::PcKeyEntry;

constexpr std::uint8_t shift_states[] = {
    0,
    bits::left_shift,
    bits::right_shift,
    bits::ctrl,
    bits::alt,
    bits::ctrl | bits::alt,
    bits::left_shift | bits::ctrl,
    bits::left_shift | bits::alt,
    bits::num_lock,
    bits::num_lock | bits::left_shift,
    bits::caps_lock,
    bits::caps_lock | bits::left_shift,
    bits::scroll_lock | bits::insert,
};

// What the macro capture makes of a key in a shift state, as its tables define it.
struct Expected {
  std::string words;
  KeyAction action = KeyAction::add_words;
};

Expected expected_for(const PcKeyEntry& key, platform::Keystroke stroke) {
  const bool alt = (stroke.shift & bits::alt) != 0;
  const bool ctrl = !alt && (stroke.shift & bits::ctrl) != 0;
  const bool shift = !alt && !ctrl && (stroke.shift & (bits::left_shift | bits::right_shift));
  if (!alt) {
    if (key.key == PcKey::enter) return {"", KeyAction::accept};
    if (key.key == PcKey::backspace) return {"", KeyAction::erase_last_word};
    if (key.key == PcKey::escape) return {"", KeyAction::special_keys};
  }
  // The word tables name no Shift+Tab.
  if (shift && key.key == PcKey::tab) return {};
  // Alt+Backspace is the extended Backspace.
  if (alt && key.key == PcKey::backspace) return {" backspace"};
  return {" " + std::string(platform::is_character_key(key) ? key.name : key.word)};
}

// The name after ON: a printable character as typed, any other keystroke its key's word in
// lower case; the keypad's keys by their keypad words, also with Ctrl.
std::string expected_key_name(const PcKeyEntry& key, platform::Keystroke stroke) {
  const bool alt = (stroke.shift & bits::alt) != 0;
  const bool printable = stroke.ascii > ' ' && stroke.ascii < 0x7F;
  if (alt && key.key == PcKey::backspace) return "backspace";
  if (printable && key.key >= platform::first_character_key) return {char(stroke.ascii)};
  std::string name(platform::is_character_key(key) ? key.name : key.word);
  for (auto& c : name) c = platform::lower_ascii(c);
  return name;
}

Translation sampled_and_translated(platform::Keystroke stroke) {
  WizardRun run;
  run.type(stroke);
  return translate_keystroke(sample_keystroke(run.machine()));
}

void expect_known_words(std::string_view words, const std::string& where) {
  std::size_t at = 0;
  while (at < words.size()) {
    const auto next = words.find(' ', at + 1);
    const auto word = words.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    EXPECT_TRUE(language::is_key_word(word)) << where << ": \"" << word << "\"";
    at = next == std::string_view::npos ? words.size() : next;
  }
}

std::optional<platform::Keystroke> decoded(const PcKeyEntry& key, std::uint8_t shift,
                                           bool keypad_navigation) {
  if (key.key >= platform::first_character_key)
    return terminal::character_keystroke(key.character, shift);
  return terminal::pc_keystroke(key.key, shift, keypad_navigation);
}

TEST(KeyVocabulary, EveryKeystrokeTheTerminalBuildsGetsItsKeysWordAndName) {
  int keystrokes = 0;
  for (const auto& key : platform::pc_keys) {
    for (const auto shift : shift_states) {
      for (const bool navigation : {false, true}) {
        const auto stroke = decoded(key, shift, navigation);
        if (!stroke) continue;
        ++keystrokes;
        const std::string where =
            std::string(key.word) + " in shift state " + std::to_string(shift) + " (ASCII " +
            std::to_string(stroke->ascii) + ", scan " + std::to_string(stroke->scan) + ")";
        const auto expected = expected_for(key, *stroke);
        const auto t = sampled_and_translated(*stroke);
        EXPECT_EQ(t.words, expected.words) << where;
        EXPECT_EQ(t.action, expected.action) << where;
        expect_known_words(t.words, where);
        const auto name = language::key_name_of(*stroke);
        EXPECT_EQ(name, expected_key_name(key, *stroke)) << where;
        if (!name.empty()) {
          EXPECT_TRUE(language::is_key_name(name)) << where << ": " << name;
        }
      }
    }
  }
  EXPECT_GT(keystrokes, 0);
}

// The keys that store nothing reach the program only as shift bits, never as a keystroke.
TEST(KeyVocabulary, ModifierAndLockKeysBuildNoKeystroke) {
  for (const auto key :
       {PcKey::left_shift, PcKey::right_shift, PcKey::left_ctrl, PcKey::right_ctrl, PcKey::left_alt,
        PcKey::right_alt, PcKey::caps_lock, PcKey::num_lock, PcKey::scroll_lock})
    for (const auto shift : shift_states)
      EXPECT_FALSE(terminal::pc_keystroke(key, shift)) << platform::pc_key(key).word;
}

}  // namespace
}  // namespace wizard::testing
