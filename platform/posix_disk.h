#pragma once

#include <unistd.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/dos_names.h"

namespace platform {

// The DOS disk on the host's file system, through a map of drive letters to folders.
// Replaces a host file with `bytes`, atomically: a temporary file in the same folder, synced,
// renamed over the target, the folder synced. A failure leaves the old file as it was. The new
// file keeps the old one's permissions (and owner, where the process may set it); a symbolic
// link stays a link. `sync` puts a file or folder on the disk, as fsync does (a test may make it
// fail).
using FileSync = int (*)(int fd);
DiskStatus replace_file(const std::string& path, std::string_view bytes, FileSync sync = ::fsync);

class PosixDisk : public Disk {
 public:
  // `spare_host_folders`: the host folders offered by spare_folders, first choice first.
  // `sync` as for replace_file.
  explicit PosixDisk(DriveMap drives = DriveMap(), std::vector<std::string> spare_host_folders = {},
                     FileSync sync = ::fsync);

  ReadResult read_lines(std::string_view name, std::size_t keep) override;
  DiskStatus write_lines(std::string_view name, std::span<const std::string> lines) override;
  bool file_exists(std::string_view pattern) override;
  // Ready when the letter is mapped to a folder that exists.
  bool drive_readable(std::string_view drive) override;
  DiskStatus create_new(std::string_view name) override;
  DiskStatus remove(std::string_view name) override;
  std::optional<std::string> host_path(std::string_view name) override;
  // Those of the spare host folders that exist and that a drive reaches.
  std::vector<std::string> spare_folders() override;

  const DriveMap& drives() const { return drives_; }

 private:
  DriveMap drives_;
  std::vector<std::string> spare_host_folders_;
  FileSync sync_;
};

// The disk status for an errno value of a failed file operation.
DiskStatus status_from_errno(int error);

}  // namespace platform
