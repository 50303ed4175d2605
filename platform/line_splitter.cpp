#include "platform/line_splitter.h"

#include <algorithm>

namespace platform {

LineSplitter::LineSplitter(std::size_t longest_kept) : longest_kept_(longest_kept) {}

void LineSplitter::take(std::string_view bytes) {
  open_.length += bytes.size();
  const auto room = longest_kept_ - std::min(longest_kept_, open_.text.size());
  open_.text.append(bytes.substr(0, std::min(room, bytes.size())));
}

void LineSplitter::feed(std::string_view bytes, std::vector<TextLine>& completed) {
  std::size_t start = 0;
  if (after_cr_ && !bytes.empty()) {
    after_cr_ = false;
    if (bytes.front() == '\n') start = 1;
  }
  while (start < bytes.size()) {
    const auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      take(bytes.substr(start));
      return;
    }
    take(bytes.substr(start, end - start));
    completed.push_back(std::move(open_));
    open_ = {};
    start = end + 1;
    if (bytes[end] != '\r') continue;
    if (start == bytes.size())
      after_cr_ = true;
    else if (bytes[start] == '\n')
      ++start;
  }
}

std::optional<TextLine> LineSplitter::finish() {
  after_cr_ = false;
  if (open_.length == 0) return std::nullopt;
  auto last = std::move(open_);
  open_ = {};
  return last;
}

}  // namespace platform
