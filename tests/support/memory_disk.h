#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace testing_support {

// A DOS disk held in memory, with faults a test can switch on. Names are normalised to
// an upper-case full path with a drive ("keys.src" is C:\KEYS.SRC); drive C: is ready,
// other letters only when made ready.
class MemoryDisk : public platform::Disk {
 public:
  MemoryDisk();

  platform::ReadResult read_lines(std::string_view name) override;
  platform::DiskStatus write_lines(std::string_view name,
                                   std::span<const std::string> lines) override;
  bool file_exists(std::string_view pattern) override;
  platform::DiskStatus create_new(std::string_view name) override;
  platform::DiskStatus remove(std::string_view name) override;
  std::optional<std::string> host_path(std::string_view name) override;

  // Test access: raw bytes of files, folders, faults.
  void put(std::string_view name, std::string bytes);
  std::optional<std::string> contents(std::string_view name) const;
  bool has(std::string_view name) const { return contents(name).has_value(); }
  void add_folder(std::string_view name);
  void set_drive_ready(char drive, bool ready);
  void set_full(bool full) { full_ = full; }
  void set_read_only(bool read_only) { read_only_ = read_only; }
  int writes() const { return writes_; }

  static std::string normalise(std::string_view name);

 private:
  platform::DiskStatus check_writable(const std::string& key) const;
  bool drive_ready(const std::string& key) const;

  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
  std::set<char> ready_drives_{'C'};
  bool full_ = false;
  bool read_only_ = false;
  int writes_ = 0;
};

}  // namespace testing_support
