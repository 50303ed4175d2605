#pragma once

#include <string_view>

namespace platform {

// Writes every byte to a blocking descriptor, going on after interruptions. False on an error
// (errno tells which).
bool write_all(int fd, std::string_view bytes);

}  // namespace platform
