#include "platform/line_collector.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Where the next `byte` is at or after `from`; the size of the bytes when there is none.
std::size_t find_byte(std::string_view bytes, std::size_t from, char byte) {
  const void* found = std::memchr(bytes.data() + from, byte, bytes.size() - from);
  return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                          : bytes.size();
}

}  // namespace

// The next CR and the next LF are each looked for again only once they are passed, so that
// every byte is scanned at most twice, by memchr, whatever mix of line ends the file has.
void LineCollector::add(std::string_view bytes) {
  if (bytes.empty()) return;
  std::size_t at = 0;
  std::size_t next_cr = find_byte(bytes, 0, '\r');
  std::size_t next_lf = find_byte(bytes, 0, '\n');
  while (at < bytes.size()) {
    if (after_cr_) {
      after_cr_ = false;
      if (bytes[at] == '\n') {
        ++at;
        continue;
      }
    }
    if (next_cr < at) next_cr = find_byte(bytes, at, '\r');
    if (next_lf < at) next_lf = find_byte(bytes, at, '\n');
    const auto line_end = std::min(next_cr, next_lf);
    append(bytes.substr(at, line_end - at));
    if (line_end == bytes.size()) return;
    end_line();
    after_cr_ = bytes[line_end] == '\r';
    at = line_end + 1;
  }
}

ReadResult LineCollector::finish() {
  if (line_started_) end_line();
  return std::move(result_);
}

void LineCollector::append(std::string_view part) {
  if (part.empty()) return;
  line_started_ = true;
  const auto room = longest_kept_line - line_.size();
  if (part.size() > room) line_cut_ = true;
  line_.append(part.substr(0, std::min(room, part.size())));
}

void LineCollector::end_line() {
  if (result_.lines.size() < keep_) {
    if (line_cut_) ++result_.lines_cut;
    result_.lines.push_back(std::move(line_));
  } else {
    ++result_.lines_left_out;
    std::swap(result_.last_line, line_);
  }
  line_.clear();
  line_cut_ = false;
  line_started_ = false;
}

}  // namespace platform
