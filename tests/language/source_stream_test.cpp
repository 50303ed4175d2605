// A definition file read as a stream: the disk's line ends, a file that is not text, a read
// that fails, and files of any size in bounded memory.
#include "language/source_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "language/checker.h"

namespace {

using Lines = std::vector<std::string>;

// What one check gave: the diagnostics as text, in the order they were reported, and the checker's
// own result.
struct Checked {
  Lines diagnostics;
  language::StreamCheck result;
};

// The checker hands over each diagnostic through the callback while it reads, so the list is
// filled before check_stream returns.
Checked check(std::istream& in) {
  Checked checked;
  checked.result = language::check_stream(in, [&](const language::Diagnostic& diagnostic) {
    checked.diagnostics.push_back(language::describe(diagnostic));
  });
  return checked;
}

Checked check_text(const std::string& text) {
  std::istringstream in(text);
  return check(in);
}

TEST(CheckStream, EveryLineEndOfTheDiskGivesTheSamePlaces) {
  for (const std::string end : {"\r", "\r\n", "\n"}) {
    const auto text = "// \x82\xB0 remark" + end + "ON a []" + end + end + "PRESS x DONE" + end +
                      "ENDMACROS" + end;
    EXPECT_EQ(check_text(text).diagnostics,
              Lines{"4:9: error: expected RELEASE after the PRESS words, found 'DONE'"})
        << testing::PrintToString(end);
  }
}

TEST(CheckStream, AFileThatIsNotTextIsReportedOnceAtItsFirstNulByte) {
  const std::string binary("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 17);
  EXPECT_EQ(check_text(binary).diagnostics,
            Lines{"3:1: error: expected a text file, found a NUL byte: the file is not checked"});
}

// By now the first block has been checked, so errors before the NUL still count and only the rest
// is given up. The unfinished definition of b draws no error of its own.
TEST(CheckStream, ANulByteAfterTheFirstBlockEndsTheCheckThere) {
  std::string text;
  while (text.size() < language::SourceStream::block_size) text += "// filler\r\n";
  const auto lines = std::count(text.begin(), text.end(), '\n');
  text += "ON a [] PRESS x DONE\r\nON b";
  // Added as a char, since a string literal would end at the NUL and add nothing.
  text += '\0';
  text += " [] PRESS y\r\n";
  const auto nul_line = std::to_string(lines + 2);
  EXPECT_EQ(check_text(text).diagnostics,
            (Lines{std::to_string(lines + 1) +
                       ":17: error: expected RELEASE after the PRESS words, found 'DONE'",
                   nul_line + ":5: error: expected text, found a NUL byte: the rest of the file "
                              "is not checked"}));
}

// A stream whose reads fail once its `good` bytes are taken.
class FailingBuffer : public std::streambuf {
 public:
  // The pointers are taken from the member after the move, so they refer to storage that lives as
  // long as the buffer.
  explicit FailingBuffer(std::string good) : good_(std::move(good)) {
    setg(good_.data(), good_.data(), good_.data() + good_.size());
  }

 protected:
  // Called once the bytes given to setg are used up.
  int_type underflow() override { throw std::runtime_error("the disk went away"); }

 private:
  std::string good_;
};

TEST(CheckStream, AFailedReadIsReportedAndTheBlocksReadBeforeItAreChecked) {
  std::string block = "ON a [] PRESS x DONE\r\n";
  block.resize(language::SourceStream::block_size, '/');
  FailingBuffer buffer(block);
  std::istream in(&buffer);
  const auto checked = check(in);
  EXPECT_FALSE(checked.result.read);
  EXPECT_NE(checked.result.read_error, 0);
  EXPECT_EQ(checked.diagnostics,
            Lines{"1:17: error: expected RELEASE after the PRESS words, found 'DONE'"});
}

}  // namespace
