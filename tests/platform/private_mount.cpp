/*
 * Mounts file systems for tests inside a mount namespace that the process enters on the first
 * request. Each factory enters it, mounts, and returns an object whose folder is empty unless
 * there is something to unmount. The destructor relies on that, and so does the move constructor.
 */
#include "tests/platform/private_mount.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace platform_testing {

namespace {

// Reads errno, so it must be called straight after the step that failed.
std::string failed(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

// Once per process: a mount namespace of its own, whose mounts do not reach the system's.
std::optional<std::string> enter_own_mount_namespace() {
  // The static keeps the outcome, so a failed first try is reported again to later callers and not
  // repeated.
  static const std::optional<std::string> failure = []() -> std::optional<std::string> {
    if (unshare(CLONE_NEWNS) != 0) return failed("unshare(CLONE_NEWNS)");
    // Mounts may be shared between namespaces even after unshare, so without this step new ones
    // could spread back to the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return failed("making / private");
    return std::nullopt;
  }();
  return failure;
}

}  // namespace

PrivateMount PrivateMount::tmpfs(const std::string& folder, std::size_t bytes) {
  if (auto failure = enter_own_mount_namespace()) return {{}, failure};
  const auto options = "size=" + std::to_string(bytes);
  if (mount("keysuite-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    return {{}, failed("mounting a tmpfs")};
  return {folder, std::nullopt};
}

PrivateMount PrivateMount::read_only(const std::string& folder) {
  if (auto failure = enter_own_mount_namespace()) return {{}, failure};
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return {{}, failed("bind mount")};
  PrivateMount bound(folder, std::nullopt);
  // The first bind call ignores the read-only flag, so it takes a remount. If that fails, the
  // folder stays set and the bind mount is still undone.
  if (mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    bound.failure_ = failed("remounting read-only");
  return bound;
}

PrivateMount::PrivateMount(PrivateMount&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), failure_(std::move(other.failure_)) {}

PrivateMount::~PrivateMount() {
  // MNT_DETACH takes the mount out of the tree even if a file on it is still open.
  if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
}

void fill_up_with(const std::string& file) {
  std::ofstream filler(file, std::ios::binary);
  const std::string block(4096, 'f');
  // 256 blocks of 4096 bytes make the limit of one megabyte. Flushing each block makes a full file
  // system show at once, and the next write then ends the loop.
  for (int n = 0; n < 256 && filler.write(block.data(), block.size()); ++n) filler.flush();
}

}  // namespace platform_testing
