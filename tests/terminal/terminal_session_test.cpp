#include "platform/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using terminal::TerminalSession;

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += (all.empty() ? "" : " ") + line;
  return all;
}

// The message of a terminal too small for the screen fits it (no line wider than the terminal,
// no more lines than its rows), and whatever is shown of it is true: the size needed and the
// terminal's own size whole, and the way out wherever a line has room for it.
TEST(TooSmallMessage, FitsTheTerminalAndTellsItsSizeAndTheWayOut) {
  struct Case {
    int columns, rows;
    bool says_how_to_leave;
  };
  const Case cases[] = {{60, 20, true}, {40, 10, true}, {79, 30, true},
                        {80, 23, true}, {40, 1, true},  {20, 5, true},
                        {12, 8, true},  {3, 2, false},  {1, 1, false}};
  for (const auto& c : cases) {
    const auto where = std::to_string(c.columns) + " x " + std::to_string(c.rows);
    const auto lines = TerminalSession::too_small_message(c.rows, c.columns);
    ASSERT_FALSE(lines.empty()) << where;
    EXPECT_LE(lines.size(), static_cast<std::size_t>(c.rows)) << where;
    for (const auto& line : lines)
      EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns)) << where << ": " << line;
    if (!c.says_how_to_leave) continue;
    const auto text = joined(lines);
    EXPECT_NE(text.find("80 x 24"), std::string::npos) << where << ": " << text;
    EXPECT_NE(text.find(" " + where), std::string::npos) << where << ": " << text;
    EXPECT_NE(text.find("Ctrl-C"), std::string::npos) << where << ": " << text;
  }
}

TEST(TooSmallMessage, ARoomyTerminalGetsTheWholeMessageOneSentenceALine) {
  EXPECT_EQ(TerminalSession::too_small_message(20, 79),
            (std::vector<std::string>{"Screen needs 80 x 24; terminal is 79 x 20.",
                                      "Make it larger, or press Ctrl-C to leave (unsaved work "
                                      "goes to a .save file)."}));
  // A size is never split: cut at the width, "40 x 10" once read "40 x 1".
  EXPECT_EQ(TerminalSession::too_small_message(10, 40),
            (std::vector<std::string>{"Screen needs 80 x 24; terminal is", "40 x 10.",
                                      "Make it larger, or press Ctrl-C to leave",
                                      "(unsaved work goes to a .save file)."}));
}

}  // namespace
