#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The local sockets a daemon is asked through, and who is asking.
namespace platform {

// Who is at the other end of a connection, as the kernel tells (SO_PEERCRED, SO_PEERGROUPS):
// taken when the peer connected, so it cannot be forged by what the peer sends.
struct Peer {
  pid_t pid = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;  // the supplementary groups, where the kernel tells them
};
std::optional<Peer> peer_of(int connection_fd);

// True for root and for a peer whose group or one of whose groups is `group`.
bool is_root_or_member(const Peer& peer, gid_t group);

// A listening stream socket at a path, non-blocking and closed on exec. A stale socket file
// left by an earlier run is replaced; any other file at the path is left alone (an error).
// Once bound, the socket file is given `owner`, `group` and `mode`, and checked to be a
// socket that has them: a daemon never serves through a file someone else could have swapped.
class ListeningSocket {
 public:
  static std::optional<ListeningSocket> open(const std::string& path, uid_t owner, gid_t group,
                                             mode_t mode, std::string& error);
  ListeningSocket(ListeningSocket&& other) noexcept;
  ListeningSocket& operator=(ListeningSocket&& other) noexcept;
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  // Removes the socket file.
  ~ListeningSocket();

  int fd() const { return fd_; }
  // A connection waiting, non-blocking; -1 when none is.
  int accept() const;

 private:
  ListeningSocket(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// Connects to the socket at a path: the connected descriptor, or -1 with errno set.
int connect_to(const std::string& path);

// A folder for sockets: made when missing (mode 0755), refused when it is not a folder or
// when others than its owner may write into it.
bool prepare_socket_folder(const std::string& path, std::string& error);

}  // namespace platform
