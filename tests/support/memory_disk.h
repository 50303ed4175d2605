#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace testing_support {

// A DOS disk held in memory that keeps the contract of the real disk, with faults a test can
// switch on. Names are taken apart as the real disk takes them ('/' is not a separator; "."
// and ".." work and never climb above the root) and held as an upper-case full path with a
// drive ("keys.src" is C:\KEYS.SRC: the current directory is the root of C:). Drive C: is
// ready, other letters only when made ready. A file can only be written or created in a folder
// that exists; the root always does, and put and add_folder make the folders they need.
class MemoryDisk : public platform::Disk {
 public:
  MemoryDisk();

  platform::ReadResult read_lines(std::string_view name, std::size_t keep) override;
  platform::DiskStatus write_lines(std::string_view name,
                                   std::span<const std::string> lines) override;
  bool file_exists(std::string_view pattern) override;
  bool drive_readable(std::string_view drive) override;
  platform::DiskStatus create_new(std::string_view name) override;
  platform::DiskStatus remove(std::string_view name) override;
  std::optional<std::string> host_path(std::string_view name) override;
  std::vector<std::string> spare_folders() override { return spare_folders_; }

  // Test access: raw bytes of files, folders, faults.
  void put(std::string_view name, std::string bytes);
  std::optional<std::string> contents(std::string_view name) const;
  bool has(std::string_view name) const { return contents(name).has_value(); }
  void add_folder(std::string_view name);
  void set_drive_ready(char drive, bool ready);
  void set_full(bool full) { full_ = full; }
  void set_read_only(bool read_only) { read_only_ = read_only; }
  // Every read of an existing file fails with io_error.
  void set_read_fault(bool fault) { read_fault_ = fault; }
  // The current folder (the root of C:) can no longer be found, as when it was removed: every
  // relative name on C: fails with no_current_folder.
  void set_current_folder_gone(bool gone) { current_folder_gone_ = gone; }
  // The folders spare_folders offers (none unless set).
  void set_spare_folders(std::vector<std::string> folders) { spare_folders_ = std::move(folders); }
  // A file that cannot be replaced, or a folder in which no file can be written, created or
  // removed: write_protected, as a read-only file or folder is on the real disk (where a
  // read-only file in a folder that may be written can still be removed).
  void protect(std::string_view name);
  // The k-th write operation from now (write_lines, create_new or remove; 1 is the next) fails
  // with `status` and changes nothing; the ones after it work again.
  void fail_write(int k, platform::DiskStatus status);
  // Successful write_lines calls.
  int writes() const { return writes_; }
  // Write operations asked for, whether they worked or not.
  int write_operations() const { return write_operations_; }
  // Called after each read of a file that is there, with the name read: a test can make the
  // file vanish (or change) between the read and the next look.
  std::function<void(std::string_view)> after_read;
  // The most lines any read was asked to keep.
  std::size_t most_lines_asked() const { return most_lines_asked_; }

  // The full upper-case path of a name; throws std::invalid_argument for a name the disk
  // would reject as invalid.
  static std::string normalise(std::string_view name);

 private:
  platform::DiskStatus check_writable(const std::string& key) const;
  // Counts a write operation; the fault set for it, if any.
  std::optional<platform::DiskStatus> next_write_fault();
  bool drive_ready(const std::string& key) const;
  bool folder_exists(const std::string& key) const;
  void add_folders_above(const std::string& key);

  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
  std::set<char> ready_drives_{'C'};
  std::set<std::string> protected_;
  bool full_ = false;
  bool read_only_ = false;
  bool read_fault_ = false;
  bool current_folder_gone_ = false;
  std::vector<std::string> spare_folders_;
  int writes_ = 0;
  int write_operations_ = 0;
  std::optional<int> failing_write_;
  platform::DiskStatus write_fault_ = platform::DiskStatus::ok;
  std::size_t most_lines_asked_ = 0;
};

}  // namespace testing_support
