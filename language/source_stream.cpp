/*
 * Turns a byte stream into lines, one block at a time. The constructor already reads the first
 * block, so starts_as_binary is known before any line is asked for. next_line hands out completed_
 * and refills it through read_block when it runs dry; once ended_ is set, nothing more is read.
 */
#include "language/source_stream.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string_view>

namespace language {

namespace {

constexpr char nul = '\0';

}  // namespace

SourceStream::SourceStream(std::istream& in) : in_(in), block_(block_size) {
  read_block();
  starts_as_binary_ = nul_position_.has_value();
}

std::optional<platform::TextLine> SourceStream::next_line() {
  // A loop, since a block that lies inside one long line completes none.
  while (next_completed_ == completed_.size()) {
    completed_.clear();
    next_completed_ = 0;
    if (!read_block()) return std::nullopt;
  }
  return std::move(completed_[next_completed_++]);
}

// Reads and splits the next block; false when there is nothing more to hand out.
bool SourceStream::read_block() {
  if (ended_) return false;
  errno = 0;
  in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
  const auto got = static_cast<std::size_t>(in_.gcount());
  take_block(got);
  if (in_.bad() && !ended_) {
    read_error_ = errno != 0 ? errno : EIO;
    ended_ = true;
  }
  // Only an empty read flushes the unfinished last line; after a read error or a NUL byte it is
  // dropped.
  if (got == 0 && !ended_) {
    ended_ = true;
    if (auto last = splitter_.finish()) completed_.push_back(std::move(*last));
  }
  lines_completed_ += static_cast<std::int64_t>(completed_.size());
  return !completed_.empty() || !ended_;
}

void SourceStream::take_block(std::size_t size) {
  const std::string_view bytes(block_.data(), size);
  const auto at = bytes.find(nul);
  splitter_.feed(bytes.substr(0, at), completed_);
  if (at == std::string_view::npos) return;
  const auto column =
      std::min<std::size_t>(splitter_.open_line_length(), std::numeric_limits<int>::max() - 1);
  nul_position_ = TextPosition{lines_completed_ + static_cast<std::int64_t>(completed_.size()) + 1,
                               static_cast<int>(column) + 1};
  ended_ = true;
}

}  // namespace language
