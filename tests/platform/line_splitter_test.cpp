/*
 * Feeds a LineSplitter the same text in pieces of each size from one byte to the whole, so that
 * line ends and long lines get cut at different places. feed() adds the lines completed so far,
 * and finish() hands over a last line that had no end.
 */
#include "platform/line_splitter.h"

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
  if (auto last = splitter.finish()) completed.push_back(*last);
  Split split;
  for (const auto& line : completed) {
    split.lines.push_back(line.text);
    split.lengths.push_back(line.length);
  }
  return split;
}

TEST(LineSplitter, TheLinesAreTheSameHoweverTheTextIsCutIntoPieces) {
  // CR, LF and CR LF each end one line. After "RELEASE b\n" come CR LF, CR, CR LF and LF, which
  // makes the four empty lines.
  const std::string text = "ON a\rPRESS b\r\nRELEASE b\n\r\n\r\r\n\n\xB0\xFF\r\nENDMACROS";
  const Lines lines = {"ON a", "PRESS b", "RELEASE b", "", "", "", "", "\xB0\xFF", "ENDMACROS"};
  for (std::size_t piece = 1; piece <= text.size(); ++piece)
    EXPECT_EQ(split_in_pieces(text, piece, platform::LineSplitter::keep_everything).lines, lines)
        << "pieces of " << piece;
  // The added CR ends ENDMACROS and must not bring an empty line after it.
  EXPECT_EQ(split_in_pieces(text + "\r", 1, platform::LineSplitter::keep_everything).lines, lines);
}

TEST(LineSplitter, ALongLineKeepsItsFirstBytesAndItsWholeLength) {
  const std::string text = std::string(10, 'x') + "\r\n" + "ab\r\n" + std::string(7, 'y');
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    const auto split = split_in_pieces(text, piece, 4);
    EXPECT_EQ(split.lines, (Lines{"xxxx", "ab", "yyyy"})) << piece;
    EXPECT_EQ(split.lengths, (std::vector<std::size_t>{10, 2, 7})) << piece;
  }
}

}  // namespace
