#pragma once

#include <functional>

namespace platform {

// Reads one variable of an environment: its value, or null when it is unset. The programs
// read the process's own; a test passes a lookup of its own instead of changing that.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The process's environment.
const char* process_environment(const char* name);

}  // namespace platform
