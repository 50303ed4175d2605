#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include "tests/support/pty_program.h"

namespace testing_support {

// After the program has ended, its terminal is back in the line discipline it found:
// canonical input, echo and signal keys.
inline void expect_terminal_restored(const PtyProgram& program) {
  const auto settings = program.terminal_settings();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->c_lflag & ICANON);
  EXPECT_TRUE(settings->c_lflag & ECHO);
  EXPECT_TRUE(settings->c_lflag & ISIG);
}

}  // namespace testing_support
