// The screen's 25th row stays blank on every screen QUILMAC shows, so that a terminal of 24 rows
// shows all of it: the edit screen, the help, every command's prompts and messages, and the
// screens a run ends on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/help_pages.h"
#include "tests/editor/editor_run.h"
#include "tests/support/bottom_row_watch.h"

namespace editor::testing {
namespace {

using Keys = std::vector<Keystroke>;

// Two cases search this file: "f1" stands in its ON line and "f9" stands nowhere, so one search
// finds a match and the other none.
const std::string keys_src =
    file_bytes({"// a remark", "ON f1 [ ]", "PRESS H I", "RELEASE H I", "DONE", "ENDMACROS"});

// The left side is a copy, so joining leaves the caller's keys as they are. A braced list cannot
// stand beside +, which is why the cases below write Keys{...} around theirs.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Keys text(std::string_view t) {
  return keys::text(t);
}

// Every topic of the help in turn, each chosen from the list.
Keys every_help_page() {
  Keys out;
  for (int topic = 0; topic < help_topic_count; ++topic) {
    out.push_back(keys::f(1));
    // Home comes before the Down keys so that the count starts from the top of the list on each
    // visit. Topic 2, for example, is F1, Home, Down, Down, Enter.
    out.push_back(keys::home());
    for (int k = 0; k < topic; ++k) out.push_back(keys::down());
    out.push_back(keys::enter());
  }
  return out;
}

struct ScreenCase {
  const char* label;
  Keys keys;
  // Shown on the screen the run ends on, so that the keys are known to have reached it.
  const char* last_screen_shows;
  const char* command_tail = "keys.src";
  // The members are filled by position, so a case that sets this one has to spell out the command
  // tail before it, as the wrapping case does.
  bool wrapping = false;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.label; }
};

class EveryScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EveryScreen, LeavesTheBottomRowBlank) {
  const auto& c = GetParam();
  EditorRun run;
  // The second value turns wrapping on with 20 and leaves it off with 0.
  run.disk().put("COLRSTAT.MNU", settings_bytes("1", c.wrapping ? "20" : "0"));
  run.disk().put("KEYS.SRC", keys_src);
  // A hundred lines more than the buffer takes, so that loading it brings up the notice about the
  // cut.
  run.disk().put("BIG.SRC", file_bytes(numbered(2100)));
  // The watch goes on the machine before the run, because it has to see the screens in between and
  // not just the last.
  testing_support::BottomRowWatch watch(run.machine());
  run.type(c.keys);
  run.run(c.command_tail);
  EXPECT_EQ(watch.first_shown(), std::nullopt);
  // Guards the check above, which would also hold if the watch had never looked. The editing case
  // has 7 keys, so 7 / 2 = 3 and at least 4 looks are needed; a case without keys needs 1.
  EXPECT_GT(watch.looks(), static_cast<int>(c.keys.size()) / 2);
  EXPECT_NE(run.dump().find(c.last_screen_shows), std::string::npos) << run.dump();
}

// Each label becomes part of a test name, so it has to be unique and made of letters, digits and
// underscores. In the last case Z is typed over the first slash of "// a remark", which gives the
// "Z/ a remark" looked for once the save has been confirmed.
INSTANTIATE_TEST_SUITE_P(
    Screens, EveryScreen,
    ::testing::Values(
        ScreenCase{"editing", text("XY") + Keys{keys::enter(), keys::insert()} + text("abc"),
                   "F1-Help F2-Config"},
        ScreenCase{"started_empty", {}, "F1-Help", ""},
        ScreenCase{
            "started_on_a_file_cut_at_2000_lines", {}, "only the first 2000 are loaded", "big.src"},
        ScreenCase{"wrapping", text("one two three four five six seven"), "F1-Help", "keys.src",
                   true},
        ScreenCase{"block_selected", {keys::down(2), keys::down(2), keys::right(2)}, "F1-Help"},
        ScreenCase{"help_list", {keys::f(1), keys::down()}, "To select help"},
        ScreenCase{"every_help_page", every_help_page(), "F1-Help"},
        ScreenCase{"configuration", {keys::f(2)}, "<C>olor     <M>onochrome"},
        ScreenCase{"configuration_chosen", {keys::f(2), keys::ch('m'), keys::enter()}, "F1-Help"},
        ScreenCase{"clear_question", {keys::f(3)}, "OKAY TO CLEAR (Y/N)"},
        ScreenCase{"print_margins", {keys::f(4), keys::enter(), keys::enter()}, "Bottom Margin"},
        ScreenCase{"printed", {keys::f(4), keys::enter(), keys::enter(), keys::enter()}, "F1-Help"},
        ScreenCase{"quit_question", {keys::f(6)}, "OKAY TO CLEAR (Y/N)"},
        ScreenCase{"quit_confirmed", {keys::f(6), keys::ch('y')}, ""},
        ScreenCase{"search_prompt", {keys::f(7)}, "Enter the key switch to search"},
        ScreenCase{"search_without_match", Keys{keys::f(7)} + text("f9") + Keys{keys::enter()},
                   "Match not found"},
        ScreenCase{"search_with_match", Keys{keys::f(7)} + text("f1") + Keys{keys::enter()},
                   "ON f1 [ ]"},
        ScreenCase{"new_definition", {keys::f(8)}, "RELEASE"},
        ScreenCase{"load_prompt", {keys::f(9)}, "Enter file name to LOAD"},
        ScreenCase{"load_invalid_name", Keys{keys::f(9)} + name_entry("A B.SRC"),
                   "Not a valid file name format"},
        ScreenCase{"load_missing_file", Keys{keys::f(9)} + name_entry("NONE.SRC"),
                   "File does not Exists"},
        ScreenCase{"load_cut_at_2000_lines", Keys{keys::f(9)} + name_entry("BIG.SRC"),
                   "only the first 2000 are loaded"},
        ScreenCase{"save_prompt", {keys::f(10)}, "Enter file name to save"},
        ScreenCase{"save_wrong_extension", Keys{keys::f(10)} + name_entry("KEYS.TXT"),
                   "Incorrect Extension"},
        ScreenCase{"save_over_a_file", Keys{keys::ch('Z'), keys::f(10), keys::enter()},
                   "File Exists, Over write (Y/N)"},
        ScreenCase{"saved_and_handed_off",
                   Keys{keys::ch('Z'), keys::f(10), keys::enter(), keys::ch('y')}, "Z/ a remark"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace editor::testing
