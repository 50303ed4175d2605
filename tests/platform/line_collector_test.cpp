/*
 * Feeds text to the line collector whole, in two halves and byte by byte, and expects the same
 * lines however it was cut. The collect helper takes a fresh collector through its whole life, so
 * no state carries over from one comparison to the next. A last test checks the limit on the
 * length of a single line.
 */
#include "platform/line_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

platform::ReadResult collect(const std::vector<std::string_view>& pieces, std::size_t keep) {
  platform::LineCollector collector(keep);
  for (const auto piece : pieces) collector.add(piece);
  return collector.finish();
}

// A read hands the bytes over in pieces of whatever size the host gives; where they are cut
// must not matter, least of all between the CR and the LF of one line end.
TEST(LineCollector, WhereThePiecesAreCutDoesNotMatter) {
  const std::string texts[] = {"a\r\nb\rc\nd\n\r\ne",  "\r\r\n\n", "\r\n", "x\r", "\r", "ab",
                               "1\r\n2\r\n3\r\n4\r\n5"};
  for (const auto& text : texts) {
    for (const std::size_t keep : {0u, 2u, 100u}) {
      const auto whole = collect({text}, keep);
      // Both ends are included, so an empty piece comes first at cut 0 and last at the text's full
      // size.
      for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        const std::string_view bytes(text);
        const auto halves = collect({bytes.substr(0, cut), bytes.substr(cut)}, keep);
        EXPECT_EQ(halves.lines, whole.lines) << testing::PrintToString(text) << " cut at " << cut;
        EXPECT_EQ(halves.lines_left_out, whole.lines_left_out);
        EXPECT_EQ(halves.last_line, whole.last_line);
      }
      std::vector<std::string_view> bytes_one_by_one;
      for (std::size_t k = 0; k < text.size(); ++k)
        bytes_one_by_one.push_back(std::string_view(text).substr(k, 1));
      EXPECT_EQ(collect(bytes_one_by_one, keep).lines, whole.lines);
    }
  }
  // CR LF, a lone CR and a lone LF each end one line, so the LF and CR LF after d leave one empty
  // line.
  EXPECT_EQ(collect({"a\r\nb\rc\nd\n\r\ne"}, 100).lines, (Lines{"a", "b", "c", "d", "", "e"}));
}

TEST(LineCollector, ALineCutInPiecesStopsAtTheLongestKeptLine) {
  // Two such pieces already pass the limit, so the third reaches a line that is full.
  const std::string piece(platform::longest_kept_line / 2 + 1, 'x');
  const auto result = collect({piece, piece, piece, "\r\nend"}, 5);
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0], std::string(platform::longest_kept_line, 'x'));
  EXPECT_EQ(result.lines[1], "end");
  EXPECT_EQ(result.lines_cut, 1u);
}

}  // namespace
