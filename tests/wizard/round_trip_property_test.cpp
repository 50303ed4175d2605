// Whatever keys are pressed, the file KEYPILOT saves passes the checker, holds nothing but text
// lines, and comes back byte for byte through Load and Save.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/key.h"
#include "language/checker.h"
#include "language/keystroke_names.h"
#include "tests/wizard/wizard_run.h"
#include "wizard/macro_tables.h"

namespace wizard::testing {
namespace {

class RandomKeys {
 public:
  explicit RandomKeys(unsigned seed) : random_(seed) {}

  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Keys of every kind: the usual keys of a PC keyboard and, now and then, any pair of codes a
  // keyboard can store.
  Keystroke any_key() {
    const std::uint8_t shift = shift_flags();
    switch (number(0, 9)) {
      case 0:
        return {byte(), byte(), shift};
      case 1:
        return keys::extended(byte(), shift);
      case 2:
        return keys::f(number(1, 12));
      case 3: {
        const Keystroke cursor_keys[] = {
            keys::up(shift),      keys::down(shift),     keys::left(shift),   keys::right(shift),
            keys::home(shift),    keys::end(shift),      keys::insert(shift), keys::del(shift),
            keys::page_up(shift), keys::page_down(shift)};
        return cursor_keys[number(0, 9)];
      }
      case 4:
        return keys::ctrl(static_cast<char>('a' + number(0, 25)));
      case 5:
        return keys::alt(static_cast<char>('a' + number(0, 25)));
      case 6: {
        const Keystroke named[] = {keys::enter(),    keys::keypad_enter(), keys::tab(),
                                   keys::back_tab(), keys::backspace(),    keys::ch(' ')};
        return named[number(0, 5)];
      }
      default:
        return keys::ch(static_cast<char>(number(33, 126)), shift);
    }
  }

  // One burst for the key to program, never holding Esc (which leaves Program Key).
  std::vector<Keystroke> burst() {
    std::vector<Keystroke> keys;
    if (number(0, 3) == 0) {
      const char* const typed_names[] = {"-k", "f1", "F12", "capslock", "enterk", "a-B", "gg"};
      keys = keys::text(typed_names[number(0, 6)]);
    } else {
      for (int n = number(1, 3); n > 0;) {
        const auto key = any_key();
        if (console::Key(key).is_character(console::ascii::esc)) continue;
        keys.push_back(key);
        n = keys.size() == 1 && number(0, 2) != 0 ? 0 : n - 1;
      }
    }
    return keys;
  }

  // A keystroke of a macro that adds words or erases one: not Enter nor Esc, which act.
  Keystroke macro_key() {
    for (;;) {
      const auto key = any_key();
      const SampledKeystroke sampled{key.shift, key.scan, key.ascii, {}};
      const auto action = translate_keystroke(sampled).action;
      if (action == KeyAction::add_words || action == KeyAction::erase_last_word) return key;
    }
  }

 private:
  std::uint8_t byte() { return static_cast<std::uint8_t>(number(0, 255)); }
  std::uint8_t shift_flags() {
    namespace bits = platform::shift_bits;
    const std::uint8_t choices[] = {
        0, 0, 0, bits::left_shift, bits::ctrl, bits::alt, bits::num_lock, bits::caps_lock};
    return choices[number(0, 7)];
  }

  std::mt19937 random_;
};

// Special keys menu entries that add a word; the help box and Abort are left out.
constexpr int special_entries_adding_words[] = {1, 2,  3,  4,  5,  6,  7,  8,
                                                9, 10, 11, 12, 13, 14, 16, 17};

void program_random_definition(WizardRun& run, RandomKeys& random) {
  run.menu(1);
  for (;;) {
    const auto burst = random.burst();
    run.key_to_program(burst);
    if (language::key_name_of_burst(burst)) break;
    run.type(keys::enter());  // the pause after the burst was refused
  }
  run.condition(random.number(1, 16));
  for (int n = random.number(0, 6); n > 0; --n) {
    if (random.number(0, 4) == 0)
      run.special_key(special_entries_adding_words[random.number(0, 15)]);
    else
      run.type(random.macro_key());
  }
  run.type(keys::enter());
}

void save_as(WizardRun& run, std::string_view name) {
  run.menu(3).file_name(name).type(keys::enter());  // the "is ready" pause
}

std::string errors_of(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string errors;
  language::check_stream(in, [&](const language::Diagnostic& d) {
    if (d.severity == language::Severity::error)
      errors += std::to_string(d.line) + ":" + std::to_string(d.column) + " " + d.text + "\n";
  });
  return errors;
}

std::string control_bytes_of(const std::string& bytes) {
  std::string found;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    const bool line_end = (c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ||
                          (c == '\n' && k > 0 && bytes[k - 1] == '\r');
    if ((c < ' ' && !line_end) || c == 0x7F)
      found += std::to_string(c) + "@" + std::to_string(k) + " ";
  }
  return found;
}

// The key names of the ON lines that name no single key.
std::string unnamed_keys_of(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string found;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("ON ")) continue;
    const auto name = line.substr(3, line.find(' ', 3) - 3);
    if (!language::is_key_name(name)) found += name + " ";
  }
  return found;
}

TEST(SavedFiles, RandomKeysAndMacrosGiveFilesThatCheckAndLoadBackByteForByte) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomKeys random(seed);
    WizardRun run;
    for (int n = random.number(1, 4); n > 0; --n) program_random_definition(run, random);
    save_as(run, "FIRST");
    run.menu(2).file_name("FIRST");
    save_as(run, "SECOND");
    EXPECT_FALSE(run.run());
    const auto first = run.machine().disk.contents("FIRST.SRC");
    const auto second = run.machine().disk.contents("SECOND.SRC");
    ASSERT_TRUE(first && second) << "seed " << seed << "\n" << run.dump();
    EXPECT_EQ(*second, *first) << "seed " << seed;
    EXPECT_EQ(errors_of(*first), "") << "seed " << seed << "\n" << *first;
    EXPECT_EQ(control_bytes_of(*first), "") << "seed " << seed << "\n" << *first;
    EXPECT_EQ(unnamed_keys_of(*first), "") << "seed " << seed << "\n" << *first;
  }
}

}  // namespace
}  // namespace wizard::testing
