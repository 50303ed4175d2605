#pragma once

#include <string_view>

namespace platform {

// Writes every byte, going on after interruptions and waiting on a descriptor that is
// non-blocking until it takes more. False on an error (errno tells which); the bytes before it
// may have been written.
bool write_all(int fd, std::string_view bytes);

}  // namespace platform
