#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DiskStatus {
  ok,
  not_found,        // no such file or folder
  exists,           // exclusive creation met an existing file
  not_ready,        // drive letter not mapped, or its folder is missing
  write_protected,  // no permission, or a read-only file system
  disk_full,
  invalid_name,  // the name cannot be mapped to a host path
  not_a_file,    // a folder or a device where a file was to be read
  io_error,
  // A relative name while the current folder cannot be found (it was removed): such a name
  // is never taken from the drive's root instead.
  no_current_folder,
};

const char* describe(DiskStatus status);

// The longest line a read keeps whole; a longer line keeps its first longest_kept_line bytes.
inline constexpr std::size_t longest_kept_line = 65536;
// The most of a file a read looks at, so that a file far larger than any text (a disc image, a
// log) neither fills the memory nor keeps the program waiting: a larger file reads as if it
// ended there.
inline constexpr std::size_t most_bytes_read = std::size_t{256} << 20;

// What a read keeps of a text file: its first lines, as many as asked for, and a count of the
// rest. However large the file, a read holds no more than those lines.
struct ReadResult {
  DiskStatus status = DiskStatus::ok;
  std::vector<std::string> lines;
  // The lines after those kept: counted, not kept.
  std::size_t lines_left_out = 0;
  // When lines were left out: the file's last line (cut like a kept one), so that a caller can
  // tell how the file ends.
  std::string last_line;
  // Kept lines longer than longest_kept_line, whose ends were dropped.
  std::size_t lines_cut = 0;
  // The file is larger than most_bytes_read: the lines and counts are those of its start, and
  // its last line is not known.
  bool read_in_part = false;
};

// A read that kept nothing, for the reason given.
inline ReadResult failed_read(DiskStatus status) {
  ReadResult result;
  result.status = status;
  return result;
}

// The DOS disk. Every name is a DOS name: an optional drive letter and colon, components
// separated by '\', matched case-insensitively. Lines are CP437 byte strings without their
// line ends.
class Disk {
 public:
  virtual ~Disk() = default;

  // Reads a text file, keeping its first `keep` lines; a line ends at CR, CR LF or LF, or at
  // the end of the file. A folder or a device is not_a_file.
  virtual ReadResult read_lines(std::string_view name, std::size_t keep) = 0;
  // Writes a text file, each line ended by CR LF. Atomic: a failed write leaves any old
  // file as it was.
  virtual DiskStatus write_lines(std::string_view name, std::span<const std::string> lines) = 0;
  // True when a regular file matches the name, whose last component may hold the DOS
  // wildcards ? and *. Folders never match.
  virtual bool file_exists(std::string_view pattern) = 0;
  // True when files can be read on a drive: `drive` is its letter, or empty for the current
  // drive. Writes nothing.
  virtual bool drive_readable(std::string_view drive) = 0;
  // Creates an empty file, failing with `exists` when there is one already.
  virtual DiskStatus create_new(std::string_view name) = 0;
  virtual DiskStatus remove(std::string_view name) = 0;
  // The host path for a file name handed to an external program; existing components in
  // their host spelling. Nothing when the name cannot be mapped.
  virtual std::optional<std::string> host_path(std::string_view name) = 0;
  // Folders, as DOS names ending in '\', that may take a copy of unsaved work when the
  // current folder cannot: the user's home folder, then the temporary folder, first choice
  // first; only those a drive reaches.
  virtual std::vector<std::string> spare_folders() = 0;
};

}  // namespace platform
