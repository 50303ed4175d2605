/*
 * Keeps files in a map from full upper-case path to raw bytes, with sets for folders, ready drives
 * and protected paths. Operations on a name pass it through locate, which yields a failure or a
 * folder and leaf, then check the drive, then the entry and the faults switched on, and answer
 * with the first failure. write_lines, create_new and remove count themselves in next_write_fault
 * before the name is even parsed. put, contents, add_folder and protect go through normalise
 * instead and skip the drive and fault checks.
 */
#include "tests/support/memory_disk.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ascii.h"
#include "platform/dos_name_syntax.h"
#include "platform/line_collector.h"

namespace testing_support {

namespace {

using platform::DiskStatus;

constexpr char current_drive = 'C';

std::string root_of(char drive) {
  return std::string{drive, ':', '\\'};
}

std::string joined(const std::string& folder, std::string_view leaf) {
  return folder.back() == '\\' ? folder + std::string(leaf) : folder + '\\' + std::string(leaf);
}

bool is_root(const std::string& key) {
  return key.size() == 3;
}

std::string folder_of(const std::string& key) {
  const auto cut = key.rfind('\\');
  return cut == 2 ? key.substr(0, 3) : key.substr(0, cut);
}

// Where a name points: the key of its folder, and its last component unless the name names
// a folder itself (it ends in '\', or in "." or "..").
struct Location {
  DiskStatus status = DiskStatus::ok;
  std::string folder;
  std::string leaf;

  std::string key() const { return leaf.empty() ? folder : joined(folder, leaf); }
};

// With the current folder gone, a relative name on the current drive has nowhere to start.
Location locate(std::string_view name, bool current_folder_gone = false) {
  auto parsed = platform::parse_dos_name(name);
  if (parsed.status != DiskStatus::ok) return {parsed.status, {}, {}};
  if (current_folder_gone && !parsed.from_root &&
      parsed.drive.value_or(current_drive) == current_drive)
    return {DiskStatus::no_current_folder, {}, {}};
  Location location;
  auto& components = parsed.components;
  if (!parsed.ends_in_separator && !components.empty() &&
      !platform::is_dot_component(components.back())) {
    location.leaf = platform::upper_ascii(components.back());
    components.pop_back();
  }
  std::vector<std::string> below;
  for (const auto component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // At the root there is nothing to drop, so A\..\..\B.TXT ends as C:\B.TXT.
      if (!below.empty()) below.pop_back();
      continue;
    }
    below.push_back(platform::upper_ascii(component));
  }
  location.folder = root_of(parsed.drive.value_or(current_drive));
  for (const auto& component : below) location.folder = joined(location.folder, component);
  return location;
}

}  // namespace

MemoryDisk::MemoryDisk() = default;

std::string MemoryDisk::normalise(std::string_view name) {
  // The current_folder_gone_ fault is not passed on, so tests can still set up and inspect files
  // by relative names while it is on.
  const auto location = locate(name);
  if (location.status != DiskStatus::ok)
    throw std::invalid_argument("not a DOS name: " + std::string(name));
  return location.key();
}

bool MemoryDisk::drive_ready(const std::string& key) const {
  return ready_drives_.count(key[0]) != 0;
}

bool MemoryDisk::folder_exists(const std::string& key) const {
  return is_root(key) || folders_.count(key) != 0;
}

DiskStatus MemoryDisk::check_writable(const std::string& key) const {
  if (!folder_exists(folder_of(key))) return DiskStatus::not_found;
  // Only the path itself and its direct folder are looked up; protecting a folder does not reach
  // files in the folders below it.
  if (read_only_ || protected_.count(key) || protected_.count(folder_of(key)))
    return DiskStatus::write_protected;
  if (full_) return DiskStatus::disk_full;
  return DiskStatus::ok;
}

platform::ReadResult MemoryDisk::read_lines(std::string_view name, std::size_t keep) {
  most_lines_asked_ = std::max(most_lines_asked_, keep);
  const auto location = locate(name, current_folder_gone_);
  if (location.status != DiskStatus::ok) return platform::failed_read(location.status);
  const auto key = location.key();
  if (!drive_ready(key)) return platform::failed_read(DiskStatus::not_ready);
  if (folder_exists(key)) return platform::failed_read(DiskStatus::not_a_file);
  const auto it = files_.find(key);
  if (it == files_.end()) return platform::failed_read(DiskStatus::not_found);
  // Comes after the lookup, so a missing file still reports not_found rather than io_error.
  if (read_fault_) return platform::failed_read(DiskStatus::io_error);
  platform::LineCollector lines(keep);
  const std::string_view bytes = it->second;
  lines.add(bytes.substr(0, platform::most_bytes_read));
  auto result = lines.finish();
  if (bytes.size() > platform::most_bytes_read) {
    // The cut text does not end where the file ends, so no last line is given for it.
    result.read_in_part = true;
    result.last_line.clear();
  }
  // Runs last because the hook may remove or replace the file, and `bytes` views the stored
  // string. Failed reads return before it.
  if (after_read) after_read(name);
  return result;
}

std::optional<DiskStatus> MemoryDisk::next_write_fault() {
  ++write_operations_;
  // An unset failing_write_ equals no number, so the usual path returns here; a fault that is met
  // is cleared and strikes once.
  if (failing_write_ != write_operations_) return std::nullopt;
  failing_write_.reset();
  return write_fault_;
}

DiskStatus MemoryDisk::write_lines(std::string_view name, std::span<const std::string> lines) {
  if (const auto fault = next_write_fault()) return *fault;
  const auto location = locate(name, current_folder_gone_);
  if (location.status != DiskStatus::ok) return location.status;
  const auto key = location.key();
  if (!drive_ready(key)) return DiskStatus::not_ready;
  if (folder_exists(key)) return DiskStatus::write_protected;
  if (const auto status = check_writable(key); status != DiskStatus::ok) return status;
  std::string bytes;
  // Each line gets its own CR LF, so no lines at all give a file of zero bytes.
  for (const auto& line : lines) bytes += line + "\r\n";
  files_[key] = std::move(bytes);
  ++writes_;
  return DiskStatus::ok;
}

bool MemoryDisk::file_exists(std::string_view pattern) {
  const auto location = locate(pattern, current_folder_gone_);
  // An empty leaf means the pattern names a folder; only files_ is searched, so folders never
  // match.
  if (location.status != DiskStatus::ok || location.leaf.empty()) return false;
  if (!drive_ready(location.folder)) return false;
  return std::any_of(files_.begin(), files_.end(), [&](const auto& file) {
    const auto& key = file.first;
    return folder_of(key) == location.folder &&
           platform::matches_dos_pattern(location.leaf, key.substr(key.rfind('\\') + 1));
  });
}

bool MemoryDisk::drive_readable(std::string_view drive) {
  const auto letter = drive.empty() ? current_drive : platform::drive_letter(drive.front());
  return letter && ready_drives_.count(*letter) != 0;
}

DiskStatus MemoryDisk::create_new(std::string_view name) {
  if (const auto fault = next_write_fault()) return *fault;
  const auto location = locate(name, current_folder_gone_);
  if (location.status != DiskStatus::ok) return location.status;
  const auto key = location.key();
  if (!drive_ready(key)) return DiskStatus::not_ready;
  // Tested before check_writable, so a name that is taken gives exists even on a full or read-only
  // disk.
  if (files_.count(key) || folder_exists(key)) return DiskStatus::exists;
  if (const auto status = check_writable(key); status != DiskStatus::ok) return status;
  files_[key] = "";
  return DiskStatus::ok;
}

DiskStatus MemoryDisk::remove(std::string_view name) {
  if (const auto fault = next_write_fault()) return *fault;
  const auto location = locate(name, current_folder_gone_);
  if (location.status != DiskStatus::ok) return location.status;
  const auto key = location.key();
  if (!drive_ready(key)) return DiskStatus::not_ready;
  // check_writable is not used here, since a full disk does not stop a removal.
  if (!files_.count(key)) return DiskStatus::not_found;
  // As on the real disk, the folder decides whether a file may go, not the file's own mode.
  if (read_only_ || protected_.count(folder_of(key))) return DiskStatus::write_protected;
  files_.erase(key);
  return DiskStatus::ok;
}

std::optional<std::string> MemoryDisk::host_path(std::string_view name) {
  const auto location = locate(name, current_folder_gone_);
  if (location.status != DiskStatus::ok) return std::nullopt;
  const auto key = location.key();
  if (!drive_ready(key)) return std::nullopt;
  std::string path = "/dos/" + std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
  // Starts at the backslash after the colon: C:\A\B.TXT gives /dos/c/A/B.TXT. For a root the
  // trailing slash is dropped below, leaving /dos/c.
  for (std::size_t i = 2; i < key.size(); ++i) path.push_back(key[i] == '\\' ? '/' : key[i]);
  if (path.back() == '/') path.pop_back();
  return path;
}

void MemoryDisk::add_folders_above(const std::string& key) {
  for (auto folder = folder_of(key); !is_root(folder); folder = folder_of(folder))
    folders_.insert(folder);
}

void MemoryDisk::put(std::string_view name, std::string bytes) {
  // The write counts are left alone, so setting up files does not use up a fault set with
  // fail_write.
  const auto key = normalise(name);
  add_folders_above(key);
  files_[key] = std::move(bytes);
}

std::optional<std::string> MemoryDisk::contents(std::string_view name) const {
  const auto it = files_.find(normalise(name));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

void MemoryDisk::add_folder(std::string_view name) {
  const auto key = normalise(name);
  add_folders_above(key);
  if (!is_root(key)) folders_.insert(key);
}

void MemoryDisk::protect(std::string_view name) {
  protected_.insert(normalise(name));
}

void MemoryDisk::fail_write(int k, DiskStatus status) {
  // With 4 operations done, k = 1 marks the 5th. Only one fault is held, so a second call replaces
  // one still waiting.
  failing_write_ = write_operations_ + k;
  write_fault_ = status;
}

void MemoryDisk::set_drive_ready(char drive, bool ready) {
  const auto letter = platform::drive_letter(drive);
  if (!letter) return;
  if (ready)
    ready_drives_.insert(*letter);
  else
    ready_drives_.erase(*letter);
}

}  // namespace testing_support
