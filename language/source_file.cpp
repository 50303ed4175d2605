/*
 * Moves definition sources between disk and memory, taking a closing terminator line off on
 * reading and making sure of one on writing.
 */
#include "language/source_file.h"

#include "language/line_form.h"
#include "language/words.h"

namespace language {

SourceFile read_source(platform::Disk& disk, std::string_view name, std::size_t keep) {
  auto read = disk.read_lines(name, keep);
  SourceFile file;
  file.status = read.status;
  if (read.status != platform::DiskStatus::ok) return file;
  file.lines = std::move(read.lines);
  file.lines_left_out = read.lines_left_out;
  file.lines_cut = read.lines_cut;
  file.read_in_part = read.read_in_part;
  // The last line read is not the file's last line here, so the terminator test would prove
  // nothing.
  if (file.read_in_part) return file;
  // The file's last line is then not among those kept, so last_line is tested instead: 12 lines
  // with keep 10 leave out 2, or 1 when the twelfth is the terminator.
  if (file.lines_left_out > 0) {
    file.terminated = is_terminator(read.last_line);
    if (file.terminated) --file.lines_left_out;
  } else if (!file.lines.empty() && is_terminator(file.lines.back())) {
    file.lines.pop_back();
    file.terminated = true;
  }
  return file;
}

platform::DiskStatus write_source(platform::Disk& disk, std::string_view name,
                                  std::span<const std::string> lines) {
  if (!lines.empty() && is_terminator(lines.back())) return disk.write_lines(name, lines);
  std::vector<std::string> terminated(lines.begin(), lines.end());
  terminated.emplace_back(terminator);
  return disk.write_lines(name, terminated);
}

}  // namespace language
