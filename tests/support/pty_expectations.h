#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "tests/support/pty_program.h"

namespace testing_support {

// For a program whose session leader ends while it runs. The kernel then sends the orphaned
// process group SIGHUP and SIGCONT, and a SIGCONT that comes while LeakSanitizer stops the
// program at exit (PTRACE_ATTACH) discards that stop: its tracer waits for ever and the
// program spins waiting for the tracer. The leak check at exit is left to the other runs.
inline const std::string no_leak_check_at_exit = "ASAN_OPTIONS=detect_leaks=0";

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
