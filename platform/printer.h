#pragma once

#include <string_view>

namespace platform {

// The first parallel printer: text lines and form feeds. Each call reports success;
// a failure is never hidden.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual bool print_line(std::string_view line) = 0;
  virtual bool form_feed() = 0;
  // Hands what was printed so far to the device or spooler.
  virtual bool finish() = 0;
};

}  // namespace platform
