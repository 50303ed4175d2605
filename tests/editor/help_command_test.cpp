// F1 in the editor: the help viewer over the lower panel while editing goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

const Attributes colours = colour_attributes();

// Down to the topic from the first, and Enter.
std::vector<Keystroke> choose(int topic) {
  std::vector<Keystroke> out{keys::home()};
  for (int k = 1; k < topic; ++k) out.push_back(keys::down());
  out.push_back(keys::enter());
  return out;
}

TEST(HelpCommand, ThePageStaysWhileTheUserEditsInTheSamePass) {
  EditorRun run;
  run.type(keys::f(1)).type(choose(1)).type_text("ab");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.pass().entry_mode, EntryMode::first_pass);
  EXPECT_EQ(run.line(1), "ab");
  EXPECT_EQ(run.text_at(2, 2, 2), "ab");
  EXPECT_EQ(run.text_at(11, 1, 30), "Remarks are preceeded by //.  ");
  EXPECT_EQ(run.row(23), std::string(80, ' ')) << "the page's empty rows stay blank";
  EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
}

TEST(HelpCommand, EscLeavesTheListWhileTypingChangesOnlyTheWindow) {
  EditorRun run;
  run.type({keys::f(1), keys::esc()}).type_text("x");
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.text_at(11, 35, 4), "Help");
  EXPECT_EQ(run.text_at(12, 26, 24), "How to use // REMARKS   ");
  EXPECT_EQ(run.text_at(2, 2, 1), "x");
}

TEST(HelpCommand, TheLastTopicIsKeptFromPassToPass) {
  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  // Topic 7, then a command that ends the pass, then F1 again.
  run.type(keys::f(1)).type(choose(7)).type({keys::f(3), keys::ch('n'), keys::f(1)});
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
  for (int topic = 1; topic <= 11; ++topic)
    EXPECT_EQ(run.attribute_at(11 + topic, 26), topic == 7 ? colours.status : colours.text)
        << topic;
}

class HelpHeaderTopic : public ::testing::TestWithParam<int> {};

TEST_P(HelpHeaderTopic, BringsBackTheHeaderAndRedrawsTheFrame) {
  EditorRun start;
  start.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  start.preset_lines({"ON a []", "PRESS A"});
  start.run();

  EditorRun run;
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  run.preset_lines({"ON a []", "PRESS A"});
  run.type(keys::f(1)).type(choose(GetParam()));
  EXPECT_FALSE(run.run());
  // The frame was drawn again: its top left arrow is back where the first turn of the edit
  // loop shaded it.
  EXPECT_EQ(run.character_at(1, 2), 27);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (row == 1 && column == 2) continue;
      ASSERT_EQ(run.character_at(row, column), start.character_at(row, column))
          << row << "," << column << "\n"
          << run.dump();
      ASSERT_EQ(run.attribute_at(row, column), start.attribute_at(row, column))
          << row << "," << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpHeaderTopic, ::testing::Values(10, 11),
                         [](const auto& info) { return "topic_" + std::to_string(info.param); });

}  // namespace
}  // namespace editor::testing
