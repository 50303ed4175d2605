#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace language {

struct SourceFile {
  platform::DiskStatus status = platform::DiskStatus::ok;
  // The file's first lines, up to the number asked for, without the terminator line.
  std::vector<std::string> lines;
  // True when the file's last line was the terminator and was left out. A file that ends
  // otherwise keeps every line.
  bool terminated = false;
  // Lines beyond those kept, not counting a last line that is the terminator.
  std::size_t lines_left_out = 0;
  // Kept lines that were longer than platform::longest_kept_line and lost their ends.
  std::size_t lines_cut = 0;
  // Only the start of the file was read (platform::most_bytes_read): how it ends is not known.
  bool read_in_part = false;
};

// Reads a definition source file, keeping its first `keep` lines. Only a last line that is the
// terminator (is_terminator) is left out, whether or not it would have been kept; an earlier
// ENDMACROS line stays among the lines.
SourceFile read_source(platform::Disk& disk, std::string_view name, std::size_t keep);

// Writes the lines, each ended by CR LF, and then the line ENDMACROS unless the last line
// already is the terminator. No lines give a file holding ENDMACROS alone.
platform::DiskStatus write_source(platform::Disk& disk, std::string_view name,
                                  std::span<const std::string> lines);

}  // namespace language
