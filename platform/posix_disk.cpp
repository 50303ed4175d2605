#include "platform/posix_disk.h"
#include "platform/text_lines.h"
#include "platform/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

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
  explicit TemporaryFile(const std::string& target) {
    const auto leaf = leaf_of(target).substr(0, longest_name_in_temporary);
    path_ = folder_of(target) + "/." + leaf + ".XXXXXX";
    fd_ = mkstemp(path_.data());
    created_ = fd_ >= 0;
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

void sync_folder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

DiskStatus write_replacing(const std::string& target, std::string_view bytes, mode_t mode) {
  TemporaryFile temporary(target);
  if (!temporary.created()) return status_from_errno(temporary.creation_error());
  if (!write_all(temporary.fd(), bytes)) return status_from_errno(errno);
  if (fchmod(temporary.fd(), mode) != 0) return status_from_errno(errno);
  if (fsync(temporary.fd()) != 0) return status_from_errno(errno);
  if (const int error = temporary.close(); error != 0) return status_from_errno(error);
  if (const int error = temporary.rename_over(target); error != 0) return status_from_errno(error);
  sync_folder(folder_of(target));
  return DiskStatus::ok;
}

std::optional<std::string> read_whole_file(int fd) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    const auto got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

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

PosixDisk::PosixDisk(DriveMap drives) : drives_(std::move(drives)) {}

ReadResult PosixDisk::read_lines(std::string_view name) {
  const auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return {resolved.status, {}};
  const int fd = open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {status_from_errno(errno), {}};
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {DiskStatus::not_found, {}};
  }
  const auto bytes = read_whole_file(fd);
  const int read_error = errno;
  ::close(fd);
  if (!bytes) return {status_from_errno(read_error), {}};
  return {DiskStatus::ok, split_text_lines(*bytes)};
}

DiskStatus PosixDisk::write_lines(std::string_view name, std::span<const std::string> lines) {
  const auto resolved = resolve_dos_name(drives_, name);
  if (resolved.status != DiskStatus::ok) return resolved.status;
  const auto target = file_behind_links(resolved.path);

  mode_t mode = 0;
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return DiskStatus::write_protected;
    mode = info.st_mode & 07777;
  } else if (errno == ENOENT) {
    mode = mode_for_new_files();
  } else {
    return status_from_errno(errno);
  }
  return write_replacing(target, text_with_cr_lf(lines), mode);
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

}  // namespace platform
