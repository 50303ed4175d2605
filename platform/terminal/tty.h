#pragma once

#include <termios.h>

#include <optional>

namespace terminal {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

// The terminal's size in cells, if it tells.
std::optional<WindowSize> window_size(int fd);

// Raw mode: bytes as typed (no echo, no line editing, no signals from Ctrl-C, Ctrl-\ or
// Ctrl-Z, no CR/LF translation in or out), one byte at a time.
termios raw_mode(const termios& original);

}  // namespace terminal
