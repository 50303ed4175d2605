#pragma once

#include <string>
#include <vector>

namespace platform::evdev {

// Watches a folder for event nodes that appear or change their attributes (inotify).
class NodeWatch {
 public:
  explicit NodeWatch(const std::string& folder = "/dev/input");
  ~NodeWatch();
  NodeWatch(const NodeWatch&) = delete;
  NodeWatch& operator=(const NodeWatch&) = delete;
  int fd() const { return fd_; }
  // The event nodes named since the last call, as paths.
  std::vector<std::string> take();

 private:
  std::string folder_;
  int fd_ = -1;
};

}  // namespace platform::evdev
