/*
 * Answers environment lookups through getenv, whose result the caller must not free.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

const char* process_environment(const char* name) {
  return std::getenv(name);
}

}  // namespace platform
