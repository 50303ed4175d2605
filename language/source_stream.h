#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <vector>

#include "platform/disk.h"
#include "platform/line_splitter.h"

namespace language {

// Where a byte stands in a text: line and column, both from 1.
struct TextPosition {
  std::int64_t line = 0;
  int column = 0;
};

// Reads a definition source from a stream a block at a time, with the line ends of the disk
// (CR, CR LF or LF), so that a file of any size takes the same memory. A line longer than
// `longest_kept_line` keeps only its first characters. The text ends at the first NUL byte:
// a text file holds none.
class SourceStream {
 public:
  static constexpr std::size_t block_size = std::size_t{64} * 1024;
  static constexpr std::size_t longest_kept_line = platform::longest_kept_line;

  explicit SourceStream(std::istream& in);

  // A NUL byte among the first block's bytes: the stream holds no text at all.
  bool starts_as_binary() const { return starts_as_binary_; }

  // The next line; nothing at the end of the text, at a read error and at a NUL byte.
  std::optional<platform::TextLine> next_line();

  // Where the NUL byte that ended the text stands.
  const std::optional<TextPosition>& nul_position() const { return nul_position_; }
  // The errno of a failed read, 0 when every read succeeded.
  int read_error() const { return read_error_; }

 private:
  bool read_block();
  void take_block(std::size_t size);

  std::istream& in_;
  std::vector<char> block_;
  platform::LineSplitter splitter_{longest_kept_line};
  std::vector<platform::TextLine> completed_;
  std::size_t next_completed_ = 0;
  std::int64_t lines_completed_ = 0;
  bool ended_ = false;
  bool starts_as_binary_ = false;
  std::optional<TextPosition> nul_position_;
  int read_error_ = 0;
};

}  // namespace language
