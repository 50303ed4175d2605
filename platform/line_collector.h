#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/line_splitter.h"

namespace platform {

// Turns the bytes of a text file, given in pieces of any size, into what a read keeps: the
// lines as LineSplitter finds them; the first `keep` lines are kept, each cut to
// longest_kept_line bytes, and the rest are counted. Holds at most the kept lines and the
// lines of one piece more, whatever the number of bytes.
class LineCollector {
 public:
  explicit LineCollector(std::size_t keep) : keep_(keep), splitter_(longest_kept_line) {}

  void add(std::string_view bytes);
  // The lines of all the bytes added, with the status ok.
  ReadResult finish();

 private:
  void take(TextLine line);

  std::size_t keep_;
  LineSplitter splitter_;
  std::vector<TextLine> completed_;
  ReadResult result_;
};

}  // namespace platform
