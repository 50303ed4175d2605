// The reading of text files and of definition source files on any bytes: binary, NUL bytes,
// any mix of CR, LF and CR LF, lines longer than a read keeps, more lines than asked for.
// What must hold: the lines a read keeps are exactly those of the bytes, however the bytes come
// in pieces (as reads of a file give them); a definition file leaves out only a last
// ENDMACROS line; and what is written back reads back as the same lines.
//
// Input: [lines to keep, 255 for all][size of the pieces, 0 for one piece][set-up: 255 puts a
// run of the next byte, as long as a kept line, before the text][the text].
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "language/line_form.h"
#include "language/source_file.h"
#include "platform/line_collector.h"
#include "tests/support/memory_disk.h"

namespace {

using fuzzing::require;
using platform::longest_kept_line;

// The lines of a text file, by the rule a read follows: a line ends at CR, CR LF or LF, or at the
// end of the file.
std::vector<std::string> lines_of(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++start;
  }
  return lines;
}

std::string kept_part(const std::string& line) {
  return line.substr(0, longest_kept_line);
}

void check_read(const platform::ReadResult& read, const std::vector<std::string>& all,
                std::size_t keep) {
  const auto kept = std::min(keep, all.size());
  require(read.status == platform::DiskStatus::ok, "a read failed");
  require(read.lines.size() == kept, "not the number of lines asked for");
  require(read.lines_left_out == all.size() - kept, "lines left out miscounted");
  std::size_t cut = 0;
  for (std::size_t k = 0; k < kept; ++k) {
    require(read.lines[k] == kept_part(all[k]), "a line read is not the line of the file");
    if (all[k].size() > longest_kept_line) ++cut;
  }
  require(read.lines_cut == cut, "cut lines miscounted");
  if (kept < all.size())
    require(read.last_line == kept_part(all.back()), "not the file's last line");
}

platform::ReadResult read_in_pieces(std::string_view bytes, std::size_t piece, std::size_t keep) {
  platform::LineCollector collector(keep);
  if (piece == 0) piece = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) collector.add(bytes.substr(at, piece));
  return collector.finish();
}

void check_definition_file(const std::string& bytes, const std::vector<std::string>& all,
                           std::size_t keep) {
  testing_support::MemoryDisk disk;
  disk.put("FUZZ.SRC", bytes);
  const auto file = language::read_source(disk, "FUZZ.SRC", keep);
  require(file.status == platform::DiskStatus::ok, "a definition file could not be read");
  const bool ends_with_terminator = !all.empty() && language::is_terminator(all.back());
  require(file.terminated == ends_with_terminator, "the terminator taken for what it is not");
  const auto lines_before_terminator = all.size() - (ends_with_terminator ? 1 : 0);
  require(file.lines.size() + file.lines_left_out == lines_before_terminator,
          "lines lost or counted twice around the terminator");

  // Written back and read again: the same lines, but a last one that is itself the terminator.
  require(language::write_source(disk, "COPY.SRC", file.lines) == platform::DiskStatus::ok,
          "a definition file could not be written");
  const auto copy = language::read_source(disk, "COPY.SRC", file.lines.size() + 1);
  auto expected = file.lines;
  if (!expected.empty() && language::is_terminator(expected.back())) expected.pop_back();
  require(copy.terminated, "a definition file written without its terminator");
  require(copy.lines == expected, "lines written do not read back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto keep_byte = input.byte();
  const std::size_t keep = keep_byte == 255 ? static_cast<std::size_t>(-1) : keep_byte;
  const std::size_t piece = input.byte();
  const auto setup = input.byte();
  std::string bytes;
  if (setup == 255) bytes.assign(longest_kept_line, static_cast<char>(input.byte()));
  bytes += input.rest();

  const auto all = lines_of(bytes);
  check_read(read_in_pieces(bytes, piece, keep), all, keep);
  check_definition_file(bytes, all, keep);
  return 0;
}
