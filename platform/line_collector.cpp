/*
 * Feeds pieces of a file to the splitter and sorts each finished line into kept or counted. finish
 * flushes an unended last line and moves the result out, so it must be the final call.
 */
#include "platform/line_collector.h"

#include <utility>

namespace platform {

void LineCollector::add(std::string_view bytes) {
  splitter_.feed(bytes, completed_);
  for (auto& line : completed_) take(std::move(line));
  completed_.clear();
}

ReadResult LineCollector::finish() {
  if (auto last = splitter_.finish()) take(std::move(*last));
  return std::move(result_);
}

void LineCollector::take(TextLine line) {
  if (result_.lines.size() < keep_) {
    if (line.length > line.text.size()) ++result_.lines_cut;
    result_.lines.push_back(std::move(line.text));
  } else {
    ++result_.lines_left_out;
    // Each line left out replaces the one before, so the file's last line remains at the end.
    result_.last_line = std::move(line.text);
  }
}

}  // namespace platform
