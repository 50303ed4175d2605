#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace platform {

// Turns the bytes of a text file, given in pieces of any size, into what a read keeps: lines
// end at CR, CR LF or LF, or at the end of the file; the first `keep` lines are kept, each
// cut to longest_kept_line bytes, and the rest are counted. Holds at most the kept lines and
// one line more, whatever the number of bytes.
class LineCollector {
 public:
  explicit LineCollector(std::size_t keep) : keep_(keep) {}

  void add(std::string_view bytes);
  // The lines of all the bytes added, with the status ok.
  ReadResult finish();

 private:
  void append(std::string_view part);
  void end_line();

  std::size_t keep_;
  ReadResult result_;
  std::string line_;           // the line being read, cut to longest_kept_line
  bool line_cut_ = false;      // line_ lost bytes past longest_kept_line
  bool line_started_ = false;  // bytes came after the last line end
  bool after_cr_ = false;      // the last byte was a CR: a LF next belongs to the same line end
};

}  // namespace platform
