/*
 * Checks that text is split into the same lines whether it arrives whole or in pieces, and that a
 * shortened line still reports its full length. split_in_pieces feeds the splitter piece by piece,
 * then calls finish once for a last line that has no line end.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Split {
  Lines lines;
  std::vector<std::size_t> lengths;
};

// The text fed in pieces of `piece` bytes.
Split split_in_pieces(std::string_view text, std::size_t piece, std::size_t longest_kept) {
  platform::LineSplitter splitter(longest_kept);
  std::vector<platform::TextLine> completed;
  for (std::size_t at = 0; at < text.size(); at += piece)
    splitter.feed(text.substr(at, piece), completed);
  // finish yields a line only when text is left over: "ON a\r\nENDMACROS" gives ENDMACROS here,
  // while a text that stops right after a line end must not gain an empty line.
  if (auto last = splitter.finish()) completed.push_back(*last);
  Split split;
  for (const auto& line : completed) {
    split.lines.push_back(line.text);
    split.lengths.push_back(line.length);
  }
  return split;
}

TEST(LineSplitter, EveryKindOfLineEndGivesTheSameLinesHoweverTheTextIsCut) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"ON a\rPRESS b\r", {"ON a", "PRESS b"}},
      {"ON a\r\nPRESS b\r\n", {"ON a", "PRESS b"}},
      {"ON a\nPRESS b\n", {"ON a", "PRESS b"}},
      {"ON a\r\nENDMACROS", {"ON a", "ENDMACROS"}},
      {"", {}},
      {"\r\n", {""}},
      {"\r\r\n\n", {"", "", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\xB0\xDB\xFF \x80\r\n", {"\xB0\xDB\xFF \x80"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::split_text_lines(c.text), c.lines) << testing::PrintToString(c.text);
    // A piece of one byte parts \r from \n, which must still count as one line end. The empty text
    // skips this loop.
    for (std::size_t piece = 1; piece <= c.text.size(); ++piece)
      EXPECT_EQ(split_in_pieces(c.text, piece, platform::LineSplitter::keep_everything).lines,
                c.lines)
          << testing::PrintToString(c.text) << " in pieces of " << piece;
  }
}

TEST(LineSplitter, ALongLineKeepsItsFirstBytesAndItsWholeLength) {
  // With four bytes kept, ten x come back as xxxx with length 10.
  const std::string text = std::string(10, 'x') + "\r\n" + "ab\r\n" + std::string(7, 'y');
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    const auto split = split_in_pieces(text, piece, 4);
    EXPECT_EQ(split.lines, (Lines{"xxxx", "ab", "yyyy"})) << piece;
    EXPECT_EQ(split.lengths, (std::vector<std::size_t>{10, 2, 7})) << piece;
  }
}

}  // namespace
