/*
 * Feeds the editor long runs of random keystrokes over random files and checks its invariants
 * after each random key. One generator, seeded per case, makes the file first and the keys second,
 * so a change to the draws for the file also changes the keys that follow. The keys are queued
 * before the editor starts. The F7 command, replaced for the test, then looks at document, layout
 * and screen between keys and remembers the first breach. The cases vary file length, wrap column
 * and typing mix.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor/editor_invariants.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// F7 runs the check; every random key is followed by it.
const Keystroke check_key = keys::f(7);

// How often a random key types a character, in percent, and what is typed: blanks at random
// (a quarter of the characters), or words of 1 to `longest_word` characters with a blank
// between them, which make words as long as the window that wrap whole.
struct Typing {
  int share = 40;
  int longest_word = 0;
};

// Returns 2 * count strokes, as the check key is pushed after each random one; the test relies on
// that pairing when it compares the number of checks.
std::vector<Keystroke> random_keys(std::mt19937& random, int count, Typing typing) {
  const std::vector<Keystroke> keys_pool = {
      keys::enter(),     keys::backspace(), keys::tab(),          back_tab_key(),
      keys::del(),       keys::insert(),    keys::ctrl('n'),      keys::ctrl('y'),
      keys::alt('l'),    keys::alt('i'),    keys::up(),           keys::down(),
      keys::left(),      keys::right(),     keys::home(),         keys::end(),
      keys::page_up(),   keys::page_down(), keys::ctrl_left(),    keys::ctrl_right(),
      keys::ctrl_home(), keys::ctrl_end(),  keys::ctrl_page_up(), keys::ctrl_page_down()};
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::size_t> pick(0, keys_pool.size() - 1);
  // Starts above the blank (32), so a blank comes only from the choice below and words keep their
  // drawn length.
  std::uniform_int_distribution<int> character(33, 255);
  std::vector<Keystroke> out;
  int word_left = 0;
  for (int k = 0; k < count; ++k) {
    if (percent(random) < typing.share) {
      bool blank = false;
      if (typing.longest_word == 0) {
        blank = percent(random) < 25;
      } else if (word_left-- == 0) {
        // The counter starts at 0, so the first character typed is a blank. A drawn length of 3 is
        // tested as 3, 2 and 1, giving three characters, and at 0 the next blank follows; the -1
        // left by the decrement is overwritten at once.
        blank = true;
        word_left = std::uniform_int_distribution<int>(1, typing.longest_word)(random);
      }
      out.push_back({static_cast<std::uint8_t>(blank ? ' ' : character(random)), 0, 0});
    } else {
      out.push_back(keys_pool[pick(random)]);
    }
    out.push_back(check_key);
  }
  return out;
}

std::vector<std::string> random_file(std::mt19937& random, int lines) {
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> rare(0, 30);
  std::vector<std::string> out;
  for (int k = 0; k < lines; ++k) {
    // About one line in 31 gets 300 characters, far more than the 40 that bound the others.
    std::string line(static_cast<std::size_t>(rare(random) == 0 ? 300 : length(random)), 'a');
    for (auto& c : line) c = (rare(random) < 6) ? ' ' : static_cast<char>('a' + rare(random) % 26);
    if (rare(random) == 0) line += line_end_mark;
    out.push_back(line);
  }
  return out;
}

struct RandomRun {
  const char* label;
  unsigned seed;
  int file_lines;
  const char* wrap_column;
  Typing typing = {};
  friend void PrintTo(const RandomRun& c, std::ostream* os) { *os << c.label; }
};

class RandomKeys : public ::testing::TestWithParam<RandomRun> {};

TEST_P(RandomKeys, NeverLeaveTheEditorInAnUnsoundState) {
  const auto& p = GetParam();
  std::mt19937 random(p.seed);
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes("1", p.wrap_column));
  run.disk().put("RANDOM.SRC", file_bytes(random_file(random, p.file_lines)));
  run.type(random_keys(random, 6000, p.typing));
  int checks = 0;
  std::optional<std::string> first_broken;
  auto commands = built_in_commands();
  commands.set(console::scan::f7, [&](CommandContext& c) {
    ++checks;
    // Only the first breach is kept, because later ones may just follow from it.
    if (const auto broken = broken_invariant(c.document, c.layout, run.video());
        broken && !first_broken)
      first_broken = "after key " + std::to_string(checks) + ": " + *broken;
    return CommandEnd::back_to_editing;
  });
  run.run("RANDOM.SRC", std::move(commands));
  EXPECT_EQ(first_broken, std::nullopt);
  EXPECT_EQ(broken_invariant(run.document(), run.layout(), run.video()), std::nullopt);
  // Fewer checks would mean that some F7 never reached the command, so states went unexamined.
  EXPECT_EQ(checks, 6000);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomKeys,
    ::testing::Values(RandomRun{"short_text", 1, 30, "0"},
                      RandomRun{"short_text_wrapped", 2, 30, "12"},
                      RandomRun{"nearly_full_buffer", 3, 1995, "0"},
                      RandomRun{"long_words_wrapped_at_10", 6, 30, "10", {90, 100}},
                      RandomRun{"long_words_wrapped_at_11", 7, 30, "11", {90, 100}},
                      RandomRun{"long_words_wrapped_at_20", 8, 30, "20", {90, 100}},
                      RandomRun{"long_words_wrapped_at_78", 9, 30, "78", {90, 100}},
                      RandomRun{"long_words_wrapped_at_79", 10, 30, "79", {90, 100}},
                      RandomRun{"nearly_full_buffer_wrapped", 4, 1990, "40"},
                      RandomRun{"full_buffer", 5, 2300, "0"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace editor::testing
