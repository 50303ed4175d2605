// Undo (Ctrl+Z) and redo (Ctrl+R): what makes one step, where the cursor goes, what the steps
// keep, and how they meet Save and Load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/undo_history.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

// Given to a key function it makes the shifted key: down(S) marks a block and insert(S) pastes it.
constexpr std::uint8_t S = platform::shift_bits::left_shift;

std::vector<Keystroke> join(std::initializer_list<std::vector<Keystroke>> parts) {
  std::vector<Keystroke> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// n must not be negative: the cast to an unsigned size would turn it into a huge count.
std::vector<Keystroke> times(Keystroke key, int n) {
  return std::vector<Keystroke>(static_cast<std::size_t>(n), key);
}

const Keystroke undo_key = keys::ctrl('z');
const Keystroke redo_key = keys::ctrl('r');

struct ChangeCase {
  std::string name;
  std::vector<Keystroke> change;
  std::vector<std::string> changed;  // lines 1 to 4 after the change
  CursorPlace at;                    // where undo puts the cursor
};

// Must stay equal to the lines that run_after presets, with an empty fourth line for the place
// past the end of the text.
const std::vector<std::string> original = {"alpha", "beta", "gamma", ""};

class EachChange : public ::testing::TestWithParam<ChangeCase> {
 protected:
  static void run_after(EditorRun& run, std::initializer_list<std::vector<Keystroke>> parts) {
    // Needed only by the load case, but put on the disk for each run so that all cases start from
    // the same state.
    run.disk().put("OTHER.SRC", file_bytes({"other", "ENDMACROS"}));
    run.preset_lines({"alpha", "beta", "gamma"});
    run.type(join(parts));
    run.run();
  }
};

// A run is over when its script is used up, so each stage is a fresh editor that replays the
// change and then goes one key further. Home follows the change each time: it moves the cursor
// away, so undo has to bring it back by itself. After "-one two" the cursor goes from column 13 to
// column 1, and undo must set it to column 5.
TEST_P(EachChange, IsOneStepUndoneAndRedone) {
  const auto& c = GetParam();
  EditorRun changed;
  run_after(changed, {c.change, {keys::home()}});
  EXPECT_EQ(changed.lines(1, 4), c.changed);

  EditorRun undone;
  run_after(undone, {c.change, {keys::home(), undo_key}});
  EXPECT_EQ(undone.lines(1, 4), original) << "one Ctrl+Z takes back the whole step";
  EXPECT_EQ(undone.layout().view.cursor_line, c.at.line);
  EXPECT_EQ(undone.layout().view.cursor_column, c.at.column);
  // Undo restores the text but does not declare the document unchanged.
  EXPECT_TRUE(undone.document().modified);

  EditorRun redone;
  run_after(redone, {c.change, {keys::home(), undo_key, redo_key}});
  EXPECT_EQ(redone.lines(1, 4), c.changed);
  // Matters for the load case, where redo must bring back the name of the loaded file along with
  // its text.
  EXPECT_EQ(redone.document().current_file_name, changed.document().current_file_name);

  EditorRun twice;
  run_after(twice, {c.change, {keys::home(), undo_key, undo_key}});
  EXPECT_EQ(twice.lines(1, 4), original) << "nothing older to undo";
}

INSTANTIATE_TEST_SUITE_P(
    Undo, EachChange,
    ::testing::Values(ChangeCase{"a_run_of_typed_characters",
                                 join({go_to(2, 5), keys::text("-one two")}),
                                 {"alpha", "beta-one two", "gamma", ""},
                                 {2, 5}},
                      ChangeCase{"typing_over_in_typeover_mode",
                                 join({go_to(1, 2), keys::text("LP")}),
                                 {"aLPha", "beta", "gamma", ""},
                                 {1, 2}},
                      ChangeCase{"a_run_of_backspaces",
                                 join({go_to(3, 6), times(keys::backspace(), 3)}),
                                 {"alpha", "beta", "ga", ""},
                                 {3, 3}},
                      ChangeCase{"enter_splitting_a_line_in_insert_mode",
                                 join({go_to(1, 3), {keys::insert(), keys::enter()}}),
                                 {"al", "pha", "beta", "gamma"},
                                 {1, 3}},
                      ChangeCase{"a_deleted_line",
                                 join({go_to(2, 2), {keys::ctrl('y')}}),
                                 {"alpha", "gamma", "", ""},
                                 {2, 2}},
                      ChangeCase{"a_block_cut",
                                 join({go_to(1, 1), {keys::down(S), keys::del()}}),
                                 {"beta", "gamma", "", ""},
                                 {1, 1}},
                      ChangeCase{"a_block_pasted",
                                 join({go_to(1, 1), {keys::down(S), keys::end(), keys::insert(S)}}),
                                 {"alpha", "alpha", "beta", "gamma"},
                                 {2, 5}},
                      ChangeCase{"clear",
                                 join({go_to(2, 3), {keys::f(3), keys::ch('y')}}),
                                 {"", "", "", ""},
                                 {1, 1}},
                      ChangeCase{"a_load",
                                 join({go_to(3, 2), {keys::f(9)}, name_entry("other.src")}),
                                 {"other", "", "", ""},
                                 {3, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(UndoSteps, AMoveOrAnotherKindOfKeyEndsARun) {
  EditorRun run;
  // Left puts the cursor on the c, so the X replaces it and gives abX; Backspace leaves ab, and
  // "def" makes abdef. The first undo takes that back to ab, the second returns the X.
  run.type_text("abc").type(keys::left()).type_text("X").type(keys::backspace());
  run.type(keys::end()).type_text("def").type({undo_key, undo_key});
  run.run();
  // Steps: "abc", "X", the Backspace, "def"; two undone.
  EXPECT_EQ(run.line(1), "abX");
  EXPECT_EQ(run.editor().history().undo_steps(), 2u);
  EXPECT_EQ(run.editor().history().redo_steps(), 2u);
}

TEST(UndoSteps, ANewChangeForgetsWhatCouldBeRedone) {
  EditorRun run;
  run.type_text("one").type(keys::enter()).type_text("two");
  // Enter is a step of its own. The first undo removes "two", the second takes back Enter and
  // returns the cursor to the end of "one", so "new" is typed there. The redo key then finds
  // nothing to do.
  run.type({undo_key, undo_key}).type_text("new").type(redo_key);
  run.run();
  EXPECT_EQ(run.lines(1, 2), (std::vector<std::string>{"onenew", ""}));
  EXPECT_EQ(run.editor().history().redo_steps(), 0u);
}

TEST(UndoSteps, UndoBringsTheWindowToAChangeOutOfSight) {
  EditorRun run;
  run.preset_lines(numbered_lines(900));
  run.type(go_to(700, 1)).type_text("X").type(keys::ctrl_page_up()).type(undo_key);
  run.run();
  const auto& v = run.layout().view;
  EXPECT_EQ(run.line(700), "L700");
  EXPECT_EQ(v.cursor_line, 700);
  EXPECT_LE(v.top_line, 700);
  // The window shows the lines from top_line up to, but not including, top_line + height, hence
  // the strict comparison.
  EXPECT_GT(v.top_line + run.layout().window.height, 700);
  EXPECT_EQ(run.text_at(10, 2, 8), " 700:  1");
}

TEST(UndoSteps, PastASaveTheBufferChangesButTheFileStays) {
  // A Save that hands off ends the run; one that cannot write QUIL.BAT comes back to editing.
  EditorRun run;
  run.disk().add_folder("QUIL.BAT");
  run.type_text("first").type(keys::f(10)).type(name_entry("keep.src")).type(undo_key);
  run.run();
  EXPECT_EQ(run.line(1), "");
  EXPECT_TRUE(run.document().modified) << "the buffer no longer matches the file";
  // The file was written before the undo, so it holds "first" with the terminator that Save adds.
  // Undo changes the buffer alone.
  EXPECT_EQ(run.disk().contents("KEEP.SRC"), file_bytes({"first", "ENDMACROS"}));
  EXPECT_EQ(run.document().current_file_name, "KEEP.SRC") << "Save's name is no step";
}

TEST(UndoSteps, UndoingALoadBringsBackTheNameAndTheFrameShowsIt) {
  EditorRun run;
  run.disk().put("A.SRC", file_bytes({"from a"}));
  run.disk().put("B.SRC", file_bytes({"from b"}));
  // The keys are queued first but are read only after a.src has been loaded from the tail, so this
  // undo leads from B.SRC back to A.SRC.
  run.type(keys::f(9)).type(name_entry("b.src")).type(undo_key);
  run.run("a.src");
  EXPECT_EQ(run.line(1), "from a" + mark);
  EXPECT_EQ(run.document().current_file_name, "A.SRC");
  EXPECT_EQ(run.text_at(1, 38, 16), "File Name: A.SRC");
}

TEST(UndoSteps, AThousandTypedRunsAreKeptInMemoryTheirOwnSize) {
  // Each run is one character typed over the first of a line: a step of one line.
  EditorRun run;
  run.preset_lines(std::vector<std::string>(2000, std::string(200, '.')));
  std::vector<Keystroke> typing;
  for (int k = 0; k < 1200; ++k)
    typing.insert(typing.end(), {keys::ch('x'), keys::left(), keys::down()});
  run.type(keys::ctrl_page_up()).type(typing).type(times(undo_key, 1000));
  run.run();
  const auto& history = run.editor().history();
  EXPECT_EQ(history.undo_steps() + history.redo_steps(), UndoHistory::most_steps);
  // 1,000 steps of a 200-character line, before and after.
  EXPECT_LT(history.bytes_held(), 1000u * 2 * (200 + 2 * sizeof(std::string)));
  EXPECT_EQ(run.line(200), "x" + std::string(199, '.'));
  EXPECT_EQ(run.line(201), std::string(200, '.')) << "the thousand newest are undone";
}

}  // namespace
}  // namespace editor::testing
