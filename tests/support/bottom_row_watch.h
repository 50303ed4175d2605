#pragma once

#include <optional>
#include <string>

#include "tests/support/test_machine.h"

namespace testing_support {

// Looks at the screen's 25th row whenever a user could see the screen (each time the program
// asks for a key or waits for time to pass) and keeps the first screen on which that row showed
// anything but blanks, or the visible cursor stood on it: what a terminal of 24 rows would hide.
class BottomRowWatch {
 public:
  explicit BottomRowWatch(TestMachine& tm);

  // The screen, with the number of the look, where row 25 first showed something; nothing when
  // it never did.
  const std::optional<std::string>& first_shown() const { return first_shown_; }
  int looks() const { return looks_; }

 private:
  void look();

  const platform::Video& video_;
  std::optional<std::string> first_shown_;
  int looks_ = 0;
};

}  // namespace testing_support
