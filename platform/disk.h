#pragma once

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
  io_error,
};

const char* describe(DiskStatus status);

struct ReadResult {
  DiskStatus status = DiskStatus::ok;
  std::vector<std::string> lines;
};

// The DOS disk. Every name is a DOS name: an optional drive letter and colon, components
// separated by '\', matched case-insensitively. Lines are CP437 byte strings without their
// line ends.
class Disk {
 public:
  virtual ~Disk() = default;

  // Reads a text file; a line ends at CR, CR LF or LF, or at the end of the file.
  virtual ReadResult read_lines(std::string_view name) = 0;
  // Writes a text file, each line ended by CR LF. Atomic: a failed write leaves any old
  // file as it was.
  virtual DiskStatus write_lines(std::string_view name, std::span<const std::string> lines) = 0;
  // True when a regular file matches the name, whose last component may hold the DOS
  // wildcards ? and *. Folders never match.
  virtual bool file_exists(std::string_view pattern) = 0;
  // Creates an empty file, failing with `exists` when there is one already.
  virtual DiskStatus create_new(std::string_view name) = 0;
  virtual DiskStatus remove(std::string_view name) = 0;
  // The host path for a file name handed to an external program; existing components in
  // their host spelling. Nothing when the name cannot be mapped.
  virtual std::optional<std::string> host_path(std::string_view name) = 0;
};

}  // namespace platform
