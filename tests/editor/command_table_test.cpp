/*
 * Checks which keystrokes start a command and what a command may do to the editor. One list of
 * keys serves two suites: the first looks each key up in the built-in table, the second presses
 * the function keys that are not in it in the middle of typing and compares the screen with a run
 * without them. The last tests put commands of their own into a built-in table and hand it to the
 * run, which shows that the edit loop goes by the table it is given.
 */
#include "editor/commands/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

namespace scan = console::scan;
using console::Key;

struct KeyCase {
  const char* label;
  Keystroke key;
  bool starts_command;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }
};

// The Ctrl and Alt codes count up from F1, so ctrl_f1 + 5 is Ctrl-F6.
const KeyCase key_cases[] = {
    {"f1", keys::f(1), true},
    {"f2", keys::f(2), true},
    {"f3", keys::f(3), true},
    {"f4", keys::f(4), true},
    {"f5", keys::f(5), false},
    {"f6", keys::f(6), true},
    {"f7", keys::f(7), true},
    {"f8", keys::f(8), true},
    {"f9", keys::f(9), true},
    {"f10", keys::f(10), true},
    {"f11", keys::f(11), false},
    {"f12", keys::f(12), false},
    {"shift_f1", keys::shift_f(1), false},
    {"shift_f6", keys::shift_f(6), false},
    {"ctrl_f6", keys::extended(scan::ctrl_f1 + 5), false},
    {"alt_f6", keys::extended(scan::alt_f1 + 5), false},
    {"alt_f10", keys::extended(scan::alt_f1 + 9), false},
    // A typed character that carries a function key's scan code is typed, not a command.
    {"character_with_the_scan_code_of_f6", {'x', scan::f6, 0}, false},
};

class BuiltInTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BuiltInTable, HoldsThePlainFunctionKeysButF5) {
  const auto table = built_in_commands();
  EXPECT_EQ(table.find(Key(GetParam().key)) != nullptr, GetParam().starts_command);
}

INSTANTIATE_TEST_SUITE_P(Keys, BuiltInTable, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// The function keys that start no command.
std::vector<KeyCase> keys_that_start_nothing() {
  std::vector<KeyCase> out;
  // The test for a zero ascii leaves out the x that carries F6's scan code: it would be typed and
  // so change the text.
  for (const auto& c : key_cases)
    if (c.key.ascii == 0 && !c.starts_command) out.push_back(c);
  return out;
}

// Each leaves the screen and the text as they were and the edit loop in the same pass.
class FunctionKeyWhileEditing : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FunctionKeyWhileEditing, ChangesNothingOnTheScreen) {
  EditorRun plain;
  // Left puts the cursor back on the b and typeover replaces it, so both runs end with "ac". A
  // trace of the extra key would show as a difference between the dumps.
  plain.type_text("ab").type(keys::left()).type_text("c");
  plain.run();

  EditorRun with_key;
  with_key.type_text("ab").type(GetParam().key).type(keys::left()).type_text("c");
  EXPECT_FALSE(with_key.run());
  EXPECT_EQ(with_key.line(1), "ac");
  EXPECT_EQ(with_key.dump(), plain.dump());
  EXPECT_EQ(with_key.pass().entry_mode, EntryMode::first_pass);
}

INSTANTIATE_TEST_SUITE_P(Keys, FunctionKeyWhileEditing,
                         ::testing::ValuesIn(keys_that_start_nothing()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CommandTable, ACommandPutOnAKeyTakesItsPlace) {
  auto table = built_in_commands();
  int runs = 0;
  // The count is captured by reference, so it has to outlive the run. F6 adds 1 and F5 adds 10,
  // and the total of 11 means that each ran once.
  table.set(scan::f6, [&runs](CommandContext&) {
    ++runs;
    return CommandEnd::back_to_editing;
  });
  table.set(scan::f5, [&runs](CommandContext&) {
    runs += 10;
    return CommandEnd::back_to_editing;
  });
  EditorRun run;
  run.type({keys::f(6), keys::f(5)}).type_text("a");
  // False here means that the built-in quit no longer hangs on F6.
  EXPECT_FALSE(run.run("", std::move(table)));
  EXPECT_EQ(runs, 11);
  EXPECT_EQ(run.line(1), "a");
}

TEST(CommandTable, ACommandWorksOnTheEditorsState) {
  auto table = built_in_commands();
  table.set(scan::f8, [](CommandContext& c) {
    c.document.text.lines[3] = "new";
    // The command writes the buffer directly, so it sets last_line and asks for the repaint
    // itself.
    c.document.text.last_line = 3;
    c.layout.view.cursor_line = 3;
    c.layout.view.repaint = true;
    return CommandEnd::back_to_editing;
  });
  EditorRun run;
  run.type({keys::f(8), keys::end()}).type_text("!");
  run.run("", std::move(table));
  EXPECT_EQ(run.line(3), "new!");
  EXPECT_EQ(run.text_at(4, 2, 4), "new!");
}

}  // namespace
}  // namespace editor::testing
