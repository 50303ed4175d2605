#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

// Writes every byte, going on after interruptions and waiting on a descriptor that is
// non-blocking until it takes more. False on an error (errno tells which); the bytes before it
// may have been written. With `stall_limit`, a non-blocking descriptor that takes nothing for
// that long is given up on, with errno ETIMEDOUT.
bool write_all(int fd, std::string_view bytes,
               std::optional<std::chrono::milliseconds> stall_limit = std::nullopt);

}  // namespace platform
