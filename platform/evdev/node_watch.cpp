#include "platform/evdev/node_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace platform::evdev {

namespace {

bool is_event_node(std::string_view name) {
  return name.starts_with("event");
}

}  // namespace

NodeWatch::NodeWatch(const std::string& folder)
    : folder_(folder), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO);
}

NodeWatch::~NodeWatch() {
  if (fd_ >= 0) close(fd_);
}

std::vector<std::string> NodeWatch::take() {
  std::vector<std::string> paths;
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    const auto n = ::read(fd_, buffer.data(), buffer.size());
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      if (event->len > 0 && is_event_node(event->name)) {
        auto path = folder_ + "/" + event->name;
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return paths;
}

}  // namespace platform::evdev
