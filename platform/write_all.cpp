/*
 * Pushes a whole buffer through write(), dropping from its front what each call took until nothing
 * is left. When the descriptor reports that it is full, the helper polls for room and the write is
 * tried again.
 */
#include "platform/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// Waits until a non-blocking descriptor can take bytes again, at most `limit`; false when
// polling fails or the time is up (errno ETIMEDOUT).
bool wait_until_writable(int fd, std::optional<std::chrono::milliseconds> limit) {
  const auto give_up =
      std::chrono::steady_clock::now() + limit.value_or(std::chrono::milliseconds{});
  for (;;) {
    int timeout = -1;
    if (limit) {
      // Worked out again on each round, so an interrupting signal does not restart the limit.
      // Rounding up keeps a last 0.4 ms from becoming a zero timeout.
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd writable{fd, POLLOUT, 0};
    const int ready = ::poll(&writable, 1, timeout);
    if (ready > 0) return true;
    if (ready == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool write_all(int fd, std::string_view bytes,
               std::optional<std::chrono::milliseconds> stall_limit) {
  while (!bytes.empty()) {
    const auto written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable(fd, stall_limit))
        continue;
      return false;
    }
    // Going on after a write that took nothing could loop for ever, so it counts as an I/O error.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace platform
