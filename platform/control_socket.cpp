/*
 * Opens Unix stream sockets at file paths, connects to them, and asks the kernel who is at the
 * other end of a connection. ListeningSocket::open tries an existing socket file with connect_to
 * before removing it, then binds, sets owner and mode, checks them, and only then listens. The
 * ListeningSocket object holds both the descriptor and the file's path, and its destructor gives
 * up both.
 */
#include "platform/control_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string described(int error) {
  return std::strerror(error);
}

bool fill_address(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // One byte is left for the terminating zero, which the cleared address supplies: where sun_path
  // has 108 bytes, 107 fit and 108 are refused.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// True when the file at `path` is a socket no one serves any more.
bool is_stale_socket(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  const int fd = connect_to(path);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  // Only a refused connection marks the file as stale. Any other error, such as a missing
  // permission, leaves it in place. This relies on connect_to keeping errno across its close.
  return errno == ECONNREFUSED;
}

}  // namespace

std::optional<Peer> peer_of(int connection_fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(connection_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return std::nullopt;
  Peer peer{credentials.pid, credentials.uid, credentials.gid, {}};
#ifdef SO_PEERGROUPS
  // When the buffer is too small the kernel answers ERANGE and puts the size needed in `size`. For
  // 100 groups of 4 bytes that is 400, so the next try has 101 entries and is then cut to 100.
  std::vector<gid_t> groups(64);
  for (int tries = 0; tries < 4; ++tries) {
    socklen_t size = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
    if (getsockopt(connection_fd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &size) == 0) {
      groups.resize(size / sizeof(gid_t));
      peer.groups = std::move(groups);
      break;
    }
    // Other errors leave the groups empty, and membership is then judged by uid and primary group
    // alone.
    if (errno != ERANGE) break;
    groups.resize(size / sizeof(gid_t) + 1);
  }
#endif
  return peer;
}

bool is_root_or_member(const Peer& peer, gid_t group) {
  return peer.uid == 0 || peer.gid == group ||
         std::find(peer.groups.begin(), peer.groups.end(), group) != peer.groups.end();
}

std::optional<ListeningSocket> ListeningSocket::open(const std::string& path, uid_t owner,
                                                     gid_t group, mode_t mode, std::string& error) {
  sockaddr_un address{};
  if (!fill_address(path, address)) {
    error = path + ": too long for a socket's name";
    return std::nullopt;
  }
  if (is_stale_socket(path)) ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = "socket: " + described(errno);
    return std::nullopt;
  }
  // Holding the descriptor from here on closes it on every early return. The path stays empty
  // until bind succeeds, so a failed bind never removes another daemon's file.
  ListeningSocket socket(fd, "");
  // Nobody may connect before the owner and mode are set.
  const mode_t mask = ::umask(0177);
  // The mask leaves at most mode 0600 on the new file. It belongs to the whole process, so it is
  // put back before the result is looked at.
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bind_error = errno;
  ::umask(mask);
  if (bound != 0) {
    error = path + ": " +
            (bind_error == EADDRINUSE ? std::string("another daemon is serving it")
                                      : described(bind_error));
    return std::nullopt;
  }
  // From here on the destructor also removes the file, so the failures below leave none behind.
  socket.path_ = path;
  // The group is set before the mode, so the final mode never applies to the group the file was
  // created with.
  if (::chown(path.c_str(), owner, group) != 0 || ::chmod(path.c_str(), mode) != 0) {
    error = path + ": cannot set its owner and mode: " + described(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != owner ||
      info.st_gid != group || (info.st_mode & 07777) != mode) {
    error = path + ": not the socket just made, or not with its owner and mode";
    return std::nullopt;
  }
  // Connections are refused until this call, so no peer gets in before the checks above have
  // passed.
  if (::listen(fd, 16) != 0) {
    error = path + ": listen: " + described(errno);
    return std::nullopt;
  }
  return socket;
}

ListeningSocket::ListeningSocket(ListeningSocket&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  // The emptied source must neither close the descriptor nor remove the file when it is destroyed.
  other.fd_ = -1;
  other.path_.clear();
}

ListeningSocket& ListeningSocket::operator=(ListeningSocket&& other) noexcept {
  // The socket held before passes to `other` and lasts until that object is destroyed.
  std::swap(fd_, other.fd_);
  std::swap(path_, other.path_);
  return *this;
}

ListeningSocket::~ListeningSocket() {
  if (!path_.empty()) ::unlink(path_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

int ListeningSocket::accept() const {
  for (;;) {
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection >= 0 || errno != EINTR) return connection;
  }
}

int connect_to(const std::string& path) {
  sockaddr_un address{};
  if (!fill_address(path, address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // close may change errno, and callers read the reason connect failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool prepare_socket_folder(const std::string& path, std::string& error) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    error = path + ": cannot make the folder: " + described(errno);
    return false;
  }
  struct stat info {};
  // lstat does not follow links, so a symbolic link to a folder is refused as well.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = path + ": not a folder";
    return false;
  }
  if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    error = path + ": others than its owner could put files in it";
    return false;
  }
  return true;
}

}  // namespace platform
