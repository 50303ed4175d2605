#include "platform/posix_disk.h"

#include "platform/line_collector.h"
#include "platform/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t longest_name_in_temporary = 64;

bool has_wildcards(std::string_view name) {
  return name.find_first_of("?*") != std::string_view::npos;
}

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string leaf_of(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

mode_t mode_for_new_files() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string text_with_cr_lf(std::span<const std::string> lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// A symbolic link stays a link: the file it points to is the one replaced.
std::string file_behind_links(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// A temporary file beside the target; removed again unless it was renamed over the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target)
      : path_(folder_of(target) + "/." + leaf_of(target).substr(0, longest_name_in_temporary) +
              ".XXXXXX"),
        fd_(mkostemp(path_.data(), O_CLOEXEC)),
        created_(fd_ >= 0) {
    if (!created_) creation_error_ = errno;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !renamed_) unlink(path_.c_str());
  }

  bool created() const { return created_; }
  int creation_error() const { return creation_error_; }
  int fd() const { return fd_; }

  // Closes the file; the errno of a failed close, else 0.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

  // The errno of a failed rename, else 0.
  int rename_over(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool renamed_ = false;
  int creation_error_ = 0;
};

// The rename is only lasting once the folder is on the disk. A folder that cannot be opened
// for reading, or a file system that cannot sync folders, gives no way to make it so: the
// rename then stands as it is. Any other failure is reported, though the new file is in place
// by then, since it may not survive a crash.
int sync_folder(const std::string& folder, FileSync sync) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int error = sync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

// What the new file keeps of the old one: its permission bits and, where the process may set
// them, its owner and group (root saving someone's file leaves it theirs).
struct Keeping {
  mode_t mode = 0;
  std::optional<std::pair<uid_t, gid_t>> owner;
};

DiskStatus write_replacing(const std::string& target, std::string_view bytes,
                           const Keeping& keeping, FileSync sync) {
  TemporaryFile temporary(target);
  if (!temporary.created()) return status_from_errno(temporary.creation_error());
  if (!write_all(temporary.fd(), bytes)) return status_from_errno(errno);
  if (keeping.owner) {
    // Best effort: only root may give a file away, and a failure changes nothing of the text.
    [[maybe_unused]] const int ignored =
        fchown(temporary.fd(), keeping.owner->first, keeping.owner->second);
  }
  if (fchmod(temporary.fd(), keeping.mode) != 0) return status_from_errno(errno);
  if (sync(temporary.fd()) != 0) return status_from_errno(errno);
  if (const int error = temporary.close(); error != 0) return status_from_errno(error);
  if (const int error = temporary.rename_over(target); error != 0) return status_from_errno(error);
  if (const int error = sync_folder(folder_of(target), sync); error != 0)
    return status_from_errno(error);
  return DiskStatus::ok;
}

// Reads the file through the collector, up to most_bytes_read bytes; the errno of a failed
// read, else 0. True in `in_part` when the file goes on beyond that.
int read_into(int fd, LineCollector& lines, bool& in_part) {
  char buffer[65536];
  std::size_t total = 0;
  while (true) {
    const auto wanted = std::min(sizeof buffer, most_bytes_read + 1 - total);
    const auto got = ::read(fd, buffer, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    const auto size = static_cast<std::size_t>(got);
    total += size;
    if (total > most_bytes_read) {
      lines.add(std::string_view(buffer, size - 1));
      in_part = true;
      return 0;
    }
    lines.add(std::string_view(buffer, size));
  }
}

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool folder_holds_matching_file(const std::string& folder, std::string_view pattern) {
  bool found = false;
  for_each_entry(folder, [&](std::string_view name) {
    if (!found && matches_dos_pattern(pattern, name) &&
        is_regular_file(join_host_path(folder, name)))
      found = true;
  });
  return found;
}

}  // namespace

DiskStatus replace_file(const std::string& path, std::string_view bytes, FileSync sync) {
  const auto target = file_behind_links(path);
  Keeping keeping;
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return DiskStatus::write_protected;
    // The rename would replace a file its mode forbids writing, as long as the folder may be
    // written: a read-only file stays as it is, as DOS kept it.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return status_from_errno(errno);
    keeping.mode = info.st_mode & 07777;
    if (info.st_uid != geteuid() || info.st_gid != getegid())
      keeping.owner = std::pair(info.st_uid, info.st_gid);
  } else if (errno == ENOENT) {
    keeping.mode = mode_for_new_files();
  } else {
    return status_from_errno(errno);
  }
  return write_replacing(target, bytes, keeping, sync);
}

DiskStatus status_from_errno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DiskStatus::disk_full;
    case EROFS:
    case EACCES:
    case EPERM:
      return DiskStatus::write_protected;
    case ENOENT:
    case ENOTDIR:
      return DiskStatus::not_found;
    case EEXIST:
      return DiskStatus::exists;
    case ENAMETOOLONG:
      return DiskStatus::invalid_name;
    default:
      return DiskStatus::io_error;
  }
}

PosixDisk::PosixDisk(DriveMap drives, std::vector<std::string> spare_host_folders, FileSync sync)
    : drives_(std::move(drives)), spare_host_folders_(std::move(spare_host_folders)), sync_(sync) {}

ReadResult PosixDisk::read_lines(std::string_view name, std::size_t keep) {
  const auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return failed_read(resolved.status);
  // Opening a device may do something (rewind a tape, arm a watchdog): only a regular file is
  // opened. Without O_NONBLOCK a FIFO put in its place meanwhile would wait for a writer.
  struct stat before {};
  if (stat(resolved.path.c_str(), &before) != 0) return failed_read(status_from_errno(errno));
  if (!S_ISREG(before.st_mode)) return failed_read(DiskStatus::not_a_file);
  const OpenFile file(open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.fd() < 0) return failed_read(status_from_errno(errno));
  struct stat info {};
  if (fstat(file.fd(), &info) != 0) return failed_read(status_from_errno(errno));
  if (!S_ISREG(info.st_mode)) return failed_read(DiskStatus::not_a_file);
  LineCollector lines(keep);
  bool in_part = false;
  if (const int error = read_into(file.fd(), lines, in_part); error != 0)
    return failed_read(status_from_errno(error));
  auto result = lines.finish();
  if (in_part) {
    result.read_in_part = true;
    result.last_line.clear();
  }
  return result;
}

DiskStatus PosixDisk::write_lines(std::string_view name, std::span<const std::string> lines) {
  const auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return resolved.status;
  return replace_file(resolved.path, text_with_cr_lf(lines), sync_);
}

bool PosixDisk::drive_readable(std::string_view drive) {
  const char letter = drive.empty() ? drives_.current_drive() : drive.front();
  return resolve_dos_folder(drives_, std::string{letter, ':', '\\'}).status == DiskStatus::ok;
}

bool PosixDisk::file_exists(std::string_view pattern) {
  const auto resolved = resolve_dos_folder(drives_, pattern);
  if (resolved.status != DiskStatus::ok || resolved.leaf.empty()) return false;
  if (!has_wildcards(resolved.leaf) &&
      is_regular_file(join_host_path(resolved.folder, resolved.leaf)))
    return true;
  return folder_holds_matching_file(resolved.folder, resolved.leaf);
}

DiskStatus PosixDisk::create_new(std::string_view name) {
  const auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return resolved.status;
  const int fd = open(resolved.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return status_from_errno(errno);
  if (::close(fd) != 0) return status_from_errno(errno);
  return DiskStatus::ok;
}

DiskStatus PosixDisk::remove(std::string_view name) {
  const auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return resolved.status;
  struct stat info {};
  if (stat(resolved.path.c_str(), &info) != 0) return status_from_errno(errno);
  if (!S_ISREG(info.st_mode)) return DiskStatus::not_found;
  if (unlink(resolved.path.c_str()) != 0) return status_from_errno(errno);
  return DiskStatus::ok;
}

std::optional<std::string> PosixDisk::host_path(std::string_view name) {
  auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return std::nullopt;
  return std::move(resolved.path);
}

std::vector<std::string> PosixDisk::spare_folders() {
  std::vector<std::string> names;
  for (const auto& folder : spare_host_folders_)
    if (auto name = dos_folder_name(drives_, folder)) names.push_back(std::move(*name));
  return names;
}

}  // namespace platform
